/*
 * Turns history text into checked draws and draws back into history text. readHistoryFile loads
 * the whole file into memory and passes it to readHistoryText, which splits it into lines, parses
 * each one with ParseHisLine and checks it with faultOf. Reading stops at the first line that is
 * refused. Writing builds the whole text with historyLines and replaces the file through
 * writeFileAtomically. The progress callback is shared by loading and checking, and when it
 * returns false the read stops with no draws.
 */
#include "history/history_file.h"

#include "domain/plain_text.h"
#include "draw/draw_check.h"
#include "history/export_file.h"
#include "history/history_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace qudrim::history {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How often a read tells of its progress: a file of 200 MB about 200 times.
constexpr size_t kProgressBytes = 1024 * 1024;

// Lines are screened this cheaply before parsing, so a skipped line never reaches ParseHisLine and
// leaves previousIssue untouched. For example, "--- 2.5 ---" has no adjacent digits and is
// skipped.
bool hasDigitPair(std::string_view line)
{
    for (size_t i = 0; i + 1 < line.size(); ++i)
        if (isDigit(line[i]) && isDigit(line[i + 1]))
            return true;
    return false;
}

// The first fault of a line that gives a draw, if any.
std::optional<RefusedLine> faultOf(const ParsedLine& parsed, std::optional<int32_t> previousIssue)
{
    RefusedLine r;
    r.issue = parsed.issue;
    // The count is checked first because a short line holds leftover numbers from the line before,
    // which draw::checkDraw would otherwise judge.
    if (parsed.pairs < 7) {
        r.fault = LineFault::FewerThanSeven;
        r.count = parsed.pairs;
        return r;
    }
    // previousIssue here is the last accepted draw, not the last parsed line, so a passed-over
    // line with issue 0 or below does not count. The first accepted draw has no previous issue.
    const auto bad = draw::checkDraw(parsed.issue, parsed.numbers, previousIssue);
    if (!bad)
        return std::nullopt;
    // Every DrawFault other than OutOfRange and Repeated maps to IssueNotAscending.
    r.fault = bad->fault == draw::DrawFault::OutOfRange ? LineFault::OutOfRange
        : bad->fault == draw::DrawFault::Repeated       ? LineFault::Repeated
                                                        : LineFault::IssueNotAscending;
    r.number = bad->number;
    r.previousIssue = bad->previousIssue;
    return r;
}

std::string systemError(const char* what, const fs::path& file, int error)
{
    return std::string(what) + " " + file.string() + ": " + std::strerror(error);
}

}  // namespace

HistoryText readHistoryText(std::string_view content, int32_t issueBefore, const ProgressCallback& progress)
{
    if (content.starts_with(kByteOrderMark))
        content.remove_prefix(kByteOrderMark.size());

    HistoryText out;
    int32_t previousIssue = issueBefore;
    std::array<int, 7> previousNumbers{};
    std::optional<int32_t> lastAccepted;
    int lineNumber = 0;
    size_t pos = 0;
    size_t reported = 0;
    // The first report happens before any work, so a callback can cancel even an empty text.
    if (progress && !progress(ProgressStep::Checking, 0, content.size())) {
        out.cancelled = true;
        return out;
    }
    while (pos < content.size()) {
        // Reports are spaced by at least kProgressBytes of content. For example, with 3.5 MB the
        // reports come near 1, 2 and 3 MB, plus the first one at 0.
        if (progress && pos - reported >= kProgressBytes) {
            reported = pos;
            if (!progress(ProgressStep::Checking, pos, content.size())) {
                out.draws.clear();
                out.cancelled = true;
                return out;
            }
        }
        size_t end = pos;
        while (end < content.size() && content[end] != '\n' && content[end] != '\r')
            ++end;
        const std::string_view line = content.substr(pos, end - pos);
        // CR LF is one line end; a lone CR or LF is one too.
        pos = end;
        if (pos < content.size())
            pos += (content[pos] == '\r' && pos + 1 < content.size() && content[pos + 1] == '\n') ? 2u : 1u;
        ++lineNumber;

        if (!hasDigitPair(line))
            continue;
        const ParsedLine parsed = ParseHisLine(line, previousIssue, previousNumbers);
        // The parsed issue and numbers carry over even when the line is passed over below, because
        // the next line without its own issue counts on from this one.
        previousIssue = parsed.issue;
        previousNumbers = parsed.numbers;
        if (parsed.issue <= 0)
            continue;
        if (auto fault = faultOf(parsed, lastAccepted)) {
            fault->lineNumber = lineNumber;
            fault->text = std::string(line);
            // A refused text yields no draws at all: the file is taken whole or not at all.
            out.draws.clear();
            out.refused = std::move(fault);
            return out;
        }
        draw::DrawInput d;
        d.issue = parsed.issue;
        d.zodiacIssue = parsed.issue;
        d.numbers = parsed.numbers;
        out.draws.push_back(d);
        lastAccepted = parsed.issue;
    }
    return out;
}

HistoryText readHistoryFile(const fs::path& file, int32_t issueBefore, const ProgressCallback& progress)
{
    std::error_code ec;
    // A folder is refused by name here, since the system's error for opening one would not say so.
    if (fs::is_directory(file, ec))
        throw HistoryFileError(file.string() + " is a folder, not a file");
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    // errno may be left 0 by a failed open, so ENOENT stands in for the message.
    if (!in)
        throw HistoryFileError(systemError("cannot open", file, errno ? errno : ENOENT));
    // A file of some hundred megabytes takes a second or two to load: that
    // is told of as well, in large blocks.
    std::string content;
    size_t size = 0;
    // When the size cannot be learned, size stays 0. Progress then reports the loaded byte count
    // as the total, through std::max.
    if (const auto s = fs::file_size(file, ec); !ec) {
        size = static_cast<size_t>(s);
        content.reserve(size);
    }
    std::array<char, 1 << 16> block;
    HistoryText cancelled;
    cancelled.cancelled = true;
    if (progress && !progress(ProgressStep::Loading, 0, size))
        return cancelled;
    size_t reported = 0;
    // The last block is usually partial, which makes read() fail, but gcount() is still above 0,
    // so those bytes are appended before the loop ends.
    while (in.read(block.data(), block.size()) || in.gcount() > 0) {
        content.append(block.data(), static_cast<size_t>(in.gcount()));
        if (progress && content.size() - reported >= kProgressBytes) {
            reported = content.size();
            if (!progress(ProgressStep::Loading, content.size(), std::max(size, content.size())))
                return cancelled;
        }
    }
    if (in.bad())
        throw HistoryFileError(systemError("cannot read", file, errno ? errno : EIO));
    return readHistoryText(content, issueBefore, progress);
}

std::string historyLines(std::span<const draw::DrawInput> draws)
{
    std::string text;
    // The reserve only sizes the buffer ahead of time; the text grows past it when lines are
    // longer.
    text.reserve(draws.size() * (29 + kLineEnd.size()));
    for (const draw::DrawInput& d : draws) {
        text += PrintHisLine(d.issue, d.numbers);
        text += kLineEnd;
    }
    return text;
}

void writeHistoryFile(const fs::path& file, std::span<const draw::DrawInput> draws)
{
    try {
        writeFileAtomically(file, historyLines(draws));
    } catch (const ExportError& e) {
        throw HistoryFileError(e.what());
    }
}

}  // namespace qudrim::history
