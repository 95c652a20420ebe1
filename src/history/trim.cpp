/*
 * Trims the history from its end. readTrimAnswer turns the typed answer into a value.
 * drawsUpToIssue or drawsWithoutLast picks the leading stored draws to keep. trimHistory then
 * checks that those draws come back unchanged from history lines, writes them to the backup file,
 * rebuilds the store from that file with Dqzd and compacts it with CompactDb. A failed step ends
 * the trim before the next one runs.
 */
#include "history/trim.h"

#include "domain/plain_text.h"
#include "history/history_file.h"

#include <algorithm>
#include <limits>

namespace qudrim::history {

namespace {

// Both issue fields take the stored row's issue.
draw::DrawInput inputOf(const DrawRow& row)
{
    draw::DrawInput d;
    d.issue = row.issue;
    d.zodiacIssue = row.issue;
    d.numbers = row.numbers();
    return d;
}

// Copies rows 0 to count − 1 of the snapshot, so count must not exceed history.count(); both
// callers keep it within that.
std::vector<draw::DrawInput> firstDraws(const store::Snapshot& history, int count)
{
    std::vector<draw::DrawInput> draws;
    draws.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        draws.push_back(inputOf(history.row(k)));
    return draws;
}

}  // namespace

TrimAnswer readTrimAnswer(std::string_view text)
{
    // A typed answer may carry a tab, pasted with it.
    text = trimmed(text, " \t");
    TrimAnswer answer;
    if (text.empty())
        return answer;
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+')
        text.remove_prefix(1);
    if (text.empty()) {
        answer.kind = TrimAnswer::Kind::NotNumber;
        return answer;
    }
    int64_t v = 0;
    for (char c : text) {
        if (!isDigit(c)) {
            answer.kind = TrimAnswer::Kind::NotNumber;
            return answer;
        }
        // Past the largest issue the value no longer matters, only that it is too large.
        v = std::min<int64_t>(v * 10 + (c - '0'), int64_t{std::numeric_limits<int32_t>::max()} + 1);
    }
    // A negative answer, or 0, is Nothing rather than an error; this check comes before the size
    // check, so a negative answer with too many digits is Nothing too.
    if (negative || v == 0)
        return answer;
    if (v > std::numeric_limits<int32_t>::max()) {
        answer.kind = TrimAnswer::Kind::NotNumber;
        return answer;
    }
    answer.kind = TrimAnswer::Kind::Value;
    answer.value = static_cast<int32_t>(v);
    return answer;
}

std::vector<draw::DrawInput> drawsUpToIssue(const store::Snapshot& history, int32_t lastKept)
{
    int count = 0;
    // Stops at the first row above lastKept, so it relies on the rows ascending by issue.
    while (count < history.count() && history.row(count).issue <= lastKept)
        ++count;
    return firstDraws(history, count);
}

std::vector<draw::DrawInput> drawsWithoutLast(const store::Snapshot& history, int32_t dropped)
{
    // A drop at or above the count keeps nothing; for example, 10 rows with 3 dropped keeps the
    // first 7.
    const int count = dropped >= history.count() ? 0 : history.count() - dropped;
    return firstDraws(history, count);
}

const draw::DrawInput* firstDrawNotReadBack(std::span<const draw::DrawInput> draws, int32_t issueBefore)
{
    // A line that stops the read names its draw, unless a draw before it
    // already came back otherwise.
    const HistoryText back = readHistoryText(historyLines(draws), issueBefore);
    if (back.refused) {
        // lineNumber counts from 1, so it is also the number of draws before the refused line;
        // that shorter prefix is checked first, each recursion working on a strictly shorter span.
        const auto refused = static_cast<size_t>(back.refused->lineNumber - 1);
        if (const draw::DrawInput* earlier = firstDrawNotReadBack(draws.first(refused), issueBefore))
            return earlier;
        return &draws[refused];
    }
    // With no refusal, the draws that came back are matched one by one; a draw past the end of
    // what came back, or one with another issue or other numbers, is the first not read back.
    for (size_t k = 0; k < draws.size(); ++k)
        if (k >= back.draws.size() || back.draws[k].issue != draws[k].issue ||
            back.draws[k].numbers != draws[k].numbers)
            return &draws[k];
    return nullptr;
}

TrimOutcome trimHistory(store::HistoryStore& store, std::span<const draw::DrawInput> kept,
                        const std::filesystem::path& backupFile, int32_t issueBefore, const CodeBases& bases)
{
    TrimOutcome outcome;
    // The history comes back from the file: a draw that would not read back
    // unchanged would be stored under another issue or with other numbers.
    if (const draw::DrawInput* odd = firstDrawNotReadBack(kept, issueBefore)) {
        outcome.fault = TrimFault::NotReadBack;
        outcome.issue = odd->issue;
        return outcome;
    }
    try {
        // The backup is written only after the check, so NotReadBack leaves no file behind.
        writeHistoryFile(backupFile, kept);
    } catch (const HistoryFileError& e) {
        outcome.fault = TrimFault::BackupNotWritten;
        outcome.detail = e.what();
        return outcome;
    }
    // The store is rebuilt from the file just written, not from `kept`, which is why the read-back
    // check above must pass first.
    outcome.rebuild = Dqzd(store, backupFile, issueBefore, bases);
    if (outcome.rebuild.fault != RebuildFault::None) {
        outcome.fault = TrimFault::RebuildFailed;
        return outcome;
    }
    // Compaction runs only after a successful rebuild; its result is kept in the outcome without
    // turning the trim into a fault.
    outcome.compaction = CompactDb(store);
    return outcome;
}

}  // namespace qudrim::history
