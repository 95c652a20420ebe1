/*
 * Runs an online update in two steps. readUpdatePages asks the source for each planned year in
 * order, reads and checks each page, and collects its new draws. storeUpdate then hands what
 * gatherUpdate chose to AddLishi in one call. `newest` carries the highest issue seen from page to
 * page, so each page's follow-on check depends on the pages before it, and leading years that are
 * missing or empty are passed over until a draw appears.
 */
#include "history/update_run.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace qudrim::history {

ResultsPage ResultsPageSource::read(const PageFetch& page, int32_t year, int32_t lastIssue)
{
    // Reads within ReadKjYear's default budget.
    return ReadKjYear(page.body, page.contentType, year, lastIssue);
}

UpdateOutcome runOnlineUpdate(store::HistoryStore& store, const UpdatePlan& plan, const CodeBases& bases,
                              ResultsPageSource& source)
{
    return storeUpdate(store, readUpdatePages(plan, source), bases);
}

UpdateRead readUpdatePages(const UpdatePlan& plan, ResultsPageSource& source)
{
    UpdateRead run;
    UpdateOutcome& outcome = run.outcome;
    std::vector<std::vector<draw::DrawInput>> pages;
    // Starts at the newest stored issue, or 0 when the history is empty or to be replaced.
    int32_t newest = plan.lastIssue;
    // Only the first missing leading year is kept, to be reported if no year ever gives a draw.
    std::optional<std::pair<int32_t, PageFetch>> firstPassedOver;  // a missing page
    for (const int32_t year : plan.years()) {
        const PageFetch page = source.fetch(year);
        outcome.year = year;
        if (page.outcome == PageFetch::Outcome::Cancelled) {
            outcome.fault = UpdateFault::Cancelled;
            return run;
        }
        // Before the first draw a missing page is a year before the site's
        // first one.
        if (page.outcome == PageFetch::Outcome::Missing && newest == 0) {
            if (!firstPassedOver)
                firstPassedOver.emplace(year, page);
            // The empty entry keeps `pages` in step with plan.years(), which gatherUpdate relies
            // on when it counts pages.
            pages.emplace_back();
            ++outcome.yearsPassedOver;
            continue;
        }
        // A Failed page, or a Missing one once a draw precedes it, stops the run; the pages read
        // before it are still gathered.
        if (page.outcome != PageFetch::Outcome::Read) {
            outcome.fault = UpdateFault::PageNotFetched;
            outcome.reason = page.reason;
            outcome.detail = page.detail;
            break;
        }
        // The page is read against plan.lastIssue, not `newest`, so it may repeat draws an earlier
        // page gave; the follow-on check and gatherUpdate skip any that are not above the last
        // one.
        ResultsPage read = source.read(page, year, plan.lastIssue);
        if (read.problem == page::PageProblem::Stopped) {
            outcome.fault = UpdateFault::Cancelled;
            return run;
        }
        if (!read.hasTable()) {
            outcome.fault = UpdateFault::PageUnreadable;
            outcome.problem = read.problem;
            outcome.limit = read.limit;
            break;
        }
        // A page that skips a draw would leave a hole that no later update
        // fills, as every update starts after the newest stored draw.
        if (const auto missing = firstMissingIssue(year, newest, read.draws, year < plan.endYear, read.rowsLeftOut)) {
            outcome.fault = UpdateFault::DrawsDoNotFollow;
            outcome.firstMissing = *missing;
            break;
        }
        // Before any draw, a page without draws also counts as a passed-over leading year.
        if (newest == 0 && read.draws.empty())
            ++outcome.yearsPassedOver;
        // Raises `newest` to the highest issue so far, for the next page's check.
        for (const draw::DrawInput& d : read.draws)
            newest = std::max(newest, d.issue);
        pages.push_back(std::move(read.draws));
    }
    // pagesRead includes the empty entries of passed-over years.
    outcome.pagesRead = pages.size();
    // A site without a page of any of the years, or with pages of none but
    // years without draws, is most likely the wrong site: that is said.
    if (outcome.fault == UpdateFault::None && newest == 0 && firstPassedOver) {
        outcome.fault = UpdateFault::PageNotFetched;
        outcome.year = firstPassedOver->first;
        outcome.reason = firstPassedOver->second.reason;
        outcome.detail = firstPassedOver->second.detail;
        outcome.pagesRead = 0;
        return run;
    }
    // Gathers the pages read so far: after a fault an appending run still keeps their draws, while
    // a replacing run with too few pages writes nothing.
    run.write = gatherUpdate(plan, pages);
    return run;
}

UpdateOutcome storeUpdate(store::HistoryStore& store, const UpdateRead& read, const CodeBases& bases)
{
    UpdateOutcome outcome = read.outcome;
    const UpdateWrite& write = read.write;
    // Cancelled stores nothing; other faults still store what the pages read gave, and a write
    // without draws leaves the store untouched.
    if (outcome.fault == UpdateFault::Cancelled || !write.changesHistory)
        return outcome;
    outcome.drawsFound = write.draws.size();
    try {
        // All gathered draws go to AddLishi in a single call, in the plan's write mode.
        draw::AddLishi(store, write.draws, bases, draw::PreListMode::Unwritten, write.mode);
    } catch (const std::exception& e) {
        outcome.fault = UpdateFault::StoreRefused;
        outcome.detail = e.what();
        outcome.failure = store::failureOf(e);
        return outcome;
    }
    // `stored` is set only after AddLishi returns, so it stays 0 after a refusal.
    outcome.stored = write.draws.size();
    return outcome;
}

}  // namespace qudrim::history
