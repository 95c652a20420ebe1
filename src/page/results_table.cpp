#include "page/results_table.h"

#include "page/internal/inner_text.h"
#include "page/internal/page_document.h"
#include "page/internal/page_encoding.h"
#include "page/internal/read_meter.h"

#include <algorithm>
#include <memory>

namespace qudrim::page {

namespace {

// At least as many as the start tags of the page: every '<' before an
// ASCII letter, in comments and scripts too.
size_t startTagsAtMost(std::string_view text)
{
    size_t count = 0;
    for (size_t i = text.find('<'); i != std::string_view::npos && i + 1 < text.size(); i = text.find('<', i + 1)) {
        const char c = text[i + 1];
        count += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return count;
}

// The page parsed from its characters in `encoding`; none when the read
// came to a limit (the meter's).
std::unique_ptr<PageDocument> parsedAs(std::string_view bytes, const std::string& encoding, ReadMeter& meter)
{
    std::string text = decodeAs(bytes, encoding);
    if (startTagsAtMost(text) > kMaxPageElements) {
        meter.reach(ReadLimit::Elements);
        return nullptr;
    }
    return PageDocument::parse(std::move(text), meter);
}

// A row of the table with how it shows.
struct TableRow {
    const GumboNode* row;
    Rendering rendering;
};

void appendRows(const GumboNode* section, const Rendering& shown, std::vector<TableRow>& rows)
{
    const GumboVector& children = childrenOf(section);
    for (size_t i = 0; i < children.length; ++i)
        if (const auto* n = static_cast<const GumboNode*>(children.data[i]); isHtmlElement(n, GUMBO_TAG_TR))
            rows.push_back({n, shown.child(n)});
}

// The table's rows as its rows collection has them: those of its head
// sections first, then those of its body sections and those directly in
// it, in tree order, those of its foot sections last.
std::vector<TableRow> tableRows(const GumboNode* table)
{
    const Rendering shown = Rendering::of(table);
    std::vector<TableRow> head, body, foot;
    const GumboVector& children = childrenOf(table);
    for (size_t i = 0; i < children.length; ++i) {
        const auto* n = static_cast<const GumboNode*>(children.data[i]);
        if (isHtmlElement(n, GUMBO_TAG_TR))
            body.push_back({n, shown.child(n)});
        else if (isHtmlElement(n, GUMBO_TAG_THEAD))
            appendRows(n, shown.child(n), head);
        else if (isHtmlElement(n, GUMBO_TAG_TBODY))
            appendRows(n, shown.child(n), body);
        else if (isHtmlElement(n, GUMBO_TAG_TFOOT))
            appendRows(n, shown.child(n), foot);
    }
    head.insert(head.end(), body.begin(), body.end());
    head.insert(head.end(), foot.begin(), foot.end());
    return head;
}

ResultsTable refused(ReadLimit limit)
{
    ResultsTable result;
    result.problem = limit == ReadLimit::Stopped ? PageProblem::Stopped : PageProblem::TooComplex;
    result.limit = limit;
    return result;
}

}  // namespace

ResultsTable readResultsTable(std::string_view page, std::string_view contentType, const ReadBudget& budget)
{
    ResultsTable result;
    if (page.size() > kMaxPageBytes) {
        result.problem = PageProblem::TooLarge;
        return result;
    }
    ReadMeter meter(budget);
    const SniffedEncoding sniffed = sniffEncoding(page, contentType);
    const std::string_view bytes = page.substr(sniffed.byteOrderMark);
    std::unique_ptr<PageDocument> document = parsedAs(bytes, sniffed.encoding, meter);
    if (!document)
        return refused(meter.limit());
    // A meta tag that the parse meets names the encoding, unless the
    // encoding was certain before: the page is read again in it, as a
    // browser reloads it.
    if (sniffed.confidence == Confidence::Tentative && !isUtf16(sniffed.encoding)) {
        if (const std::optional<std::string> named = document->declaredEncoding()) {
            const std::string declared = meantByMeta(*named);
            if (declared != sniffed.encoding) {
                document = parsedAs(bytes, declared, meter);
                if (!document)
                    return refused(meter.limit());
            }
        }
    }
    if (document->elementCount() > kMaxPageElements)
        return refused(ReadLimit::Elements);

    const GumboNode* main = document->elementById("main");
    if (!main || !isHtmlElement(main, GUMBO_TAG_TABLE)) {
        result.problem = PageProblem::NoTable;
        return result;
    }
    // The cells' texts are part of the read: the budget covers them too.
    // The clock is read every few cells, as reading it costs about as much
    // as the text of a plain cell.
    constexpr size_t kClockEvery = 16;
    size_t cellCount = 0;
    InnerTexts texts;
    for (const auto& [row, shown] : tableRows(main)) {
        std::vector<std::u32string> cells;
        const GumboVector& children = childrenOf(row);
        for (size_t i = 0; i < children.length; ++i) {
            const auto* c = static_cast<const GumboNode*>(children.data[i]);
            if (!isHtmlElement(c, GUMBO_TAG_TD) && !isHtmlElement(c, GUMBO_TAG_TH))
                continue;
            if (cellCount++ % kClockEvery == 0 && meter.exhausted())
                return refused(meter.limit());
            cells.push_back(texts.of(c, shown.child(c)));
        }
        result.rows.push_back(std::move(cells));
    }
    return result;
}

}  // namespace qudrim::page
