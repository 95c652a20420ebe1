/*
 * Builds the text export of the stored history: each row is printed as a history line by
 * PrintHisLine and ended by kLineEnd, and the whole text is written at once by writeFileAtomically
 * under a name that carries the last row's issue.
 */
#include "history/text_export.h"

#include "history/history_line.h"

namespace qudrim::history {

std::string historyTextFileName(int64_t lastIssue) { return "更新至" + std::to_string(lastIssue) + "期历史号码.txt"; }

std::string historyTextOf(const std::vector<DrawRow>& rows)
{
    std::string text;
    // Reserves 29 bytes plus the line end per row; a line of another length only makes the string
    // grow again.
    text.reserve(rows.size() * (29 + kLineEnd.size()));
    for (const DrawRow& row : rows) {
        text += PrintHisLine(row.issue, row.numbers());
        text += kLineEnd;
    }
    return text;
}

ExportOutcome exportHistoryText(const std::filesystem::path& folder, const std::vector<DrawRow>& rows)
{
    ExportOutcome outcome;
    // An empty history returns the default outcome and writes nothing.
    if (rows.empty())
        return outcome;
    try {
        // The last row names the file, so the rows must come in ascending order for the name to
        // carry the newest issue.
        const std::filesystem::path file = folder / pathFromUtf8(historyTextFileName(rows.back().issue));
        writeFileAtomically(file, historyTextOf(rows));
        outcome.file = file;
    } catch (const std::exception& e) {
        outcome.fault = ExportFault::NotWritten;
        outcome.detail = e.what();
    }
    return outcome;
}

}  // namespace qudrim::history
