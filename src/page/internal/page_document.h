// A results page's document as a web browser builds it: the HTML
// standard's tokenizer and tree construction (the gumbo parser), read as a
// browser with scripting on reads it, within a budget of time and memory.
#pragma once

#include "page/internal/read_meter.h"

#include <gumbo.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qudrim::page {

class PageDocument {
public:
    // `text` (UTF-8) parsed as a browser with scripting on parses it: the
    // content of a noscript element is text that no one sees, and never
    // elements. The parser reads noscript as a browser without scripting
    // does, so the contents of all noscript elements are blanked together
    // and the page parsed once more; only where a blanked content changes
    // which noscript elements the page has does it take another parse.
    // None when the parses ran out of the budget `meter` keeps (the parser
    // needs time that grows with the square of the nesting or of an
    // element's attributes on some pages).
    static std::unique_ptr<PageDocument> parse(std::string text, ReadMeter& meter);

    ~PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    const GumboNode* document() const;
    // The elements of the document, those of template contents included.
    size_t elementCount() const;
    // The first element in tree order whose id is `id`, as getElementById
    // finds it: template contents are not searched.
    const GumboNode* elementById(std::string_view id) const;
    // The encoding named by the first meta tag, in the order the tree
    // builder meets them, that names one: its charset attribute, or the
    // charset of its content when its http-equiv is Content-Type.
    std::optional<std::string> declaredEncoding() const;

    // One parse: the parser's tree and the text and memory it points into.
    struct Parse;

private:
    explicit PageDocument(std::unique_ptr<Parse> parse);
    std::unique_ptr<Parse> parse_;
};

// Element helpers on the parser's nodes.
bool isHtmlElement(const GumboNode* node, GumboTag tag);
// The value of the element's attribute `name`, or none.
const char* attributeOf(const GumboNode* element, const char* name);
// The element's children, template contents included.
const GumboVector& childrenOf(const GumboNode* node);

}  // namespace qudrim::page
