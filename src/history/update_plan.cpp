/*
 * Plans an online update and judges what it reads. planUpdate picks the years and the issue to
 * read after, gatherUpdate turns the pages read into one write, and firstMissingIssue checks that
 * each page's new draws follow on without a gap. Issues are year × 1000 plus the number within the
 * year.
 */
#include "history/update_plan.h"

namespace qudrim::history {

std::vector<int32_t> UpdatePlan::years() const
{
    std::vector<int32_t> ys;
    for (int32_t y = startYear; y <= endYear; ++y)
        ys.push_back(y);
    return ys;
}

UpdatePlan planUpdate(std::optional<int32_t> oldestIssue, std::optional<int32_t> newestIssue, int yearsKept,
                      int32_t currentYear)
{
    UpdatePlan plan;
    plan.endYear = currentYear;
    const bool stored = oldestIssue && newestIssue;
    // For example, current year 100, oldest issue 95005, yearsKept 4: 100 − 95 = 5 > 4, so the
    // history is replaced and reading starts at year 96.
    plan.replaceHistory = stored && currentYear - *oldestIssue / 1000 > yearsKept;
    if (!stored || plan.replaceHistory) {
        plan.lastIssue = 0;
        plan.startYear = currentYear - yearsKept;
        return plan;
    }
    plan.lastIssue = *newestIssue;
    plan.startYear = *newestIssue / 1000;
    return plan;
}

UpdateWrite gatherUpdate(const UpdatePlan& plan, std::span<const std::vector<draw::DrawInput>> pages)
{
    UpdateWrite write;
    write.mode = plan.replaceHistory ? draw::HistoryWrite::ReplaceAll : draw::HistoryWrite::Append;
    // A replacing run that stopped before its last year returns the write with changesHistory
    // false and no draws.
    if (plan.replaceHistory && pages.size() < plan.years().size())
        return write;
    int32_t last = plan.lastIssue;
    for (const auto& page : pages)
        for (const draw::DrawInput& d : page)
            if (d.issue > last) {
                write.draws.push_back(d);
                last = d.issue;
            }
    write.changesHistory = !write.draws.empty();
    return write;
}

std::optional<int32_t> firstMissingIssue(int32_t year, int32_t newest, std::span<const draw::DrawInput> page,
                                         bool pastYear, bool rowsLeftOut)
{
    const int32_t newestYear = newest / 1000;
    // For year 100: newest 100012 expects 100013; newest 99150 or 0 expects 100001; newest 97040
    // expects 97041, so any new draw on this page fails the check.
    int32_t expected = newestYear == year       ? newest + 1
        : newest == 0 || newestYear == year - 1 ? year * 1000 + 1
                                                : newest + 1;
    int32_t last = newest;
    for (const draw::DrawInput& d : page) {
        if (d.issue <= last)
            continue;
        if (d.issue != expected)
            return expected;
        last = d.issue;
        ++expected;
    }
    // For a past year, a walk that left rows out, or one where no draw reached this year after a
    // preceding draw, reports the next expected issue.
    if (pastYear && (rowsLeftOut || (newest != 0 && last / 1000 < year)))
        return expected;
    return std::nullopt;
}

}  // namespace qudrim::history
