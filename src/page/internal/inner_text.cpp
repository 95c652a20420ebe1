/*
 * Computes an element's text the way innerText does, from a Gumbo parse tree and each element's
 * tag, attributes and style attribute. Rendering walks the ancestor chain from the top down to
 * decide whether the element shows at all and what layout it inherits; if it does not show,
 * InnerTexts::of returns the plain text content. Otherwise collect walks the subtree without
 * recursion into Items: text runs with their white-space mode, literal line breaks and tabs, and
 * requests for line breaks. joined then collapses white space and turns each run of break requests
 * into newlines.
 */
#include "page/internal/inner_text.h"

#include "page/internal/ascii_text.h"
#include "page/internal/page_document.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace qudrim::page {

namespace {

// What one style attribute sets; an empty optional leaves that property to the tag's default or to
// the parent.
struct Style {
    std::optional<Display> display;
    std::optional<bool> visible;
    std::optional<WhiteSpace> whiteSpace;
};

// Maps a lower-cased, trimmed display value to the few kinds the layout knows. Unlisted values
// such as inline-block or table-row-group count as Inline; empty and the global keywords give no
// value, so the caller keeps the default.
std::optional<Display> displayValue(std::string_view v)
{
    if (v == "none")
        return Display::None;
    if (v == "block" || v == "flex" || v == "grid" || v == "list-item" || v == "table" || v == "flow-root" ||
        v == "table-caption" || v.starts_with("block ") || v.ends_with(" flow-root"))
        return Display::Block;
    if (v == "table-row")
        return Display::TableRow;
    if (v == "table-cell")
        return Display::TableCell;
    if (v.empty() || v == "inherit" || v == "initial" || v == "unset" || v == "revert")
        return std::nullopt;
    return Display::Inline;
}

// The declarations of a style attribute that decide what shows: the last
// of each property counts.
Style styleAttribute(const char* attribute)
{
    Style style;
    if (!attribute)
        return style;
    // Comments go first, in one pass: an attribute may hold very many.
    const std::string lowered = asciiLowered(attribute);
    std::string text;
    for (size_t at = 0; at < lowered.size();) {
        const size_t open = std::min(lowered.find("/*", at), lowered.size());
        text.append(lowered, at, open - at);
        if (open == lowered.size())
            break;
        const size_t close = lowered.find("*/", open + 2);
        at = close == std::string::npos ? lowered.size() : close + 2;
    }
    size_t start = 0;
    // The <= lets the last declaration, which has no ';' after it, be read; an empty attribute
    // yields one empty declaration, which has no colon and is skipped.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string_view declaration = std::string_view(text).substr(start, end - start);
        start = end + 1;
        const size_t colon = declaration.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view property = trimAsciiWhitespace(declaration.substr(0, colon));
        std::string_view value = trimAsciiWhitespace(declaration.substr(colon + 1));
        // Drops a trailing "!important", so "display: none !important" compares as "none"; the
        // flag itself is not kept.
        if (const size_t bang = value.find('!');
            bang != std::string_view::npos && trimAsciiWhitespace(value.substr(bang + 1)) == "important")
            value = trimAsciiWhitespace(value.substr(0, bang));
        // A later declaration of a property overwrites an earlier one, so
        // "display:none;display:block" gives Block; an unrecognised visibility or white-space
        // value, or an empty or global-keyword display, leaves the earlier one in place.
        if (property == "display") {
            if (const auto d = displayValue(value))
                style.display = d;
        } else if (property == "visibility") {
            if (value == "hidden" || value == "collapse")
                style.visible = false;
            else if (value == "visible")
                style.visible = true;
        } else if (property == "white-space") {
            if (value == "pre" || value == "pre-wrap" || value == "break-spaces")
                style.whiteSpace = WhiteSpace::Pre;
            else if (value == "pre-line")
                style.whiteSpace = WhiteSpace::PreLine;
            else if (value == "normal" || value == "nowrap")
                style.whiteSpace = WhiteSpace::Collapse;
        }
    }
    return style;
}

bool isHtml(const GumboNode* n)
{
    return (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE) &&
        n->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

GumboTag tagOf(const GumboNode* n) { return n->v.element.tag; }

bool tagIn(GumboTag t, std::initializer_list<GumboTag> tags)
{
    return std::find(tags.begin(), tags.end(), t) != tags.end();
}

// Whether an element the parser has no tag for is named `name` (lower case).
bool isUnknownNamed(const GumboNode* n, std::string_view name)
{
    if (tagOf(n) != GUMBO_TAG_UNKNOWN)
        return false;
    // original_tag is the source text of the start tag; the Gumbo call narrows the piece to the
    // name, which is lower-cased, so <DIALOG open> matches "dialog".
    GumboStringPiece piece = n->v.element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return asciiLowered(std::string_view(piece.data, piece.length)) == name;
}

// The display a browser's own style sheet gives an HTML element.
Display defaultDisplay(const GumboNode* n)
{
    // The checks run in order and the first match wins: a hidden attribute makes even a tr or td
    // None, and a dialog without open is None before it could be Block.
    const GumboTag t = tagOf(n);
    if (tagIn(t,
              {GUMBO_TAG_AREA, GUMBO_TAG_BASE, GUMBO_TAG_BASEFONT, GUMBO_TAG_DATALIST, GUMBO_TAG_HEAD, GUMBO_TAG_LINK,
               GUMBO_TAG_META, GUMBO_TAG_NOEMBED, GUMBO_TAG_NOFRAMES, GUMBO_TAG_PARAM, GUMBO_TAG_RP, GUMBO_TAG_SCRIPT,
               GUMBO_TAG_STYLE, GUMBO_TAG_TEMPLATE, GUMBO_TAG_TITLE, GUMBO_TAG_NOSCRIPT}))
        return Display::None;
    if (t == GUMBO_TAG_INPUT) {
        const char* type = attributeOf(n, "type");
        if (type && asciiLowered(type) == "hidden")
            return Display::None;
    }
    const bool dialog = isUnknownNamed(n, "dialog");
    if (dialog && !attributeOf(n, "open"))
        return Display::None;
    if (attributeOf(n, "hidden"))
        return Display::None;
    if (t == GUMBO_TAG_TR)
        return Display::TableRow;
    if (t == GUMBO_TAG_TD || t == GUMBO_TAG_TH)
        return Display::TableCell;
    if (dialog || isUnknownNamed(n, "search"))
        return Display::Block;
    if (tagIn(t,
              {GUMBO_TAG_HTML,    GUMBO_TAG_BODY,      GUMBO_TAG_ADDRESS,    GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_CENTER,
               GUMBO_TAG_DIV,     GUMBO_TAG_FIGURE,    GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FOOTER,     GUMBO_TAG_FORM,
               GUMBO_TAG_HEADER,  GUMBO_TAG_HR,        GUMBO_TAG_LEGEND,     GUMBO_TAG_LISTING,    GUMBO_TAG_MAIN,
               GUMBO_TAG_P,       GUMBO_TAG_PLAINTEXT, GUMBO_TAG_PRE,        GUMBO_TAG_XMP,        GUMBO_TAG_ARTICLE,
               GUMBO_TAG_ASIDE,   GUMBO_TAG_H1,        GUMBO_TAG_H2,         GUMBO_TAG_H3,         GUMBO_TAG_H4,
               GUMBO_TAG_H5,      GUMBO_TAG_H6,        GUMBO_TAG_HGROUP,     GUMBO_TAG_NAV,        GUMBO_TAG_SECTION,
               GUMBO_TAG_DIR,     GUMBO_TAG_DD,        GUMBO_TAG_DL,         GUMBO_TAG_DT,         GUMBO_TAG_MENU,
               GUMBO_TAG_OL,      GUMBO_TAG_UL,        GUMBO_TAG_LI,         GUMBO_TAG_FIELDSET,   GUMBO_TAG_DETAILS,
               GUMBO_TAG_SUMMARY, GUMBO_TAG_TABLE,     GUMBO_TAG_CAPTION,    GUMBO_TAG_OPTION,     GUMBO_TAG_OPTGROUP,
               GUMBO_TAG_FRAMESET}))
        return Display::Block;
    return Display::Inline;
}

// Only these tags switch to Pre; every other HTML element passes on the parent's mode, which a
// style attribute may still change in layoutOf.
WhiteSpace defaultWhiteSpace(const GumboNode* n, WhiteSpace inherited)
{
    if (tagIn(tagOf(n), {GUMBO_TAG_PRE, GUMBO_TAG_LISTING, GUMBO_TAG_XMP, GUMBO_TAG_PLAINTEXT, GUMBO_TAG_TEXTAREA}))
        return WhiteSpace::Pre;
    return inherited;
}

// Elements whose children are no boxes of their own: replaced elements and
// form controls show something other than their content.
bool contentNotShown(const GumboNode* n)
{
    return tagIn(tagOf(n),
                 {GUMBO_TAG_TEXTAREA, GUMBO_TAG_IFRAME, GUMBO_TAG_VIDEO, GUMBO_TAG_AUDIO, GUMBO_TAG_CANVAS,
                  GUMBO_TAG_IMG, GUMBO_TAG_INPUT, GUMBO_TAG_EMBED});
}

// Visibility and white space come from the parent's layout, display does not: it starts from the
// tag's default, and the style attribute is applied last over all three.
Layout layoutOf(const GumboNode* n, const Layout& parent)
{
    Layout l;
    l.visible = parent.visible;
    l.whiteSpace = parent.whiteSpace;
    // A template is None whatever its style says; the style attribute is never read for it.
    if (n->type == GUMBO_NODE_TEMPLATE) {
        l.display = Display::None;
        return l;
    }
    if (!isHtml(n)) {
        // SVG and MathML: only their text shows, and an SVG picture stands
        // on a line of its own.
        const bool svgRoot = tagOf(n) == GUMBO_TAG_SVG && n->v.element.tag_namespace == GUMBO_NAMESPACE_SVG;
        l.display = svgRoot ? Display::Block : Display::Inline;
    } else {
        l.display = defaultDisplay(n);
        l.whiteSpace = defaultWhiteSpace(n, l.whiteSpace);
    }
    const Style style = styleAttribute(attributeOf(n, "style"));
    if (style.display)
        l.display = *style.display;
    if (style.visible)
        l.visible = *style.visible;
    if (style.whiteSpace)
        l.whiteSpace = *style.whiteSpace;
    return l;
}

bool isText(const GumboNode* n)
{
    return n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA;
}

void appendDecoded(std::u32string& out, const char* utf8)
{
    // Decodes UTF-8 by the lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0 three, else
    // four, each continuation byte adding six bits. For C3 A9 the lead gives 0x03, then (0x03 <<
    // 6) | 0x29 = 0xE9.
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        char32_t c;
        int extra;
        if (*s < 0x80) {
            c = *s;
            extra = 0;
        } else if (*s < 0xE0) {
            c = *s & 0x1F;
            extra = 1;
        } else if (*s < 0xF0) {
            c = *s & 0x0F;
            extra = 2;
        } else {
            c = *s & 0x07;
            extra = 3;
        }
        ++s;
        // Stops at the terminating NUL, so a sequence cut short at the end never reads past it.
        for (int k = 0; k < extra && *s; ++k, ++s)
            c = (c << 6) | (*s & 0x3F);
        out.push_back(c);
    }
}

// The text content: every text node's characters in tree order.
std::u32string textContent(const GumboNode* element)
{
    std::u32string out;
    // Each entry holds a node and the index of its next child, so deep trees use heap memory
    // instead of the call stack.
    std::vector<std::pair<const GumboNode*, size_t>> stack{{element, 0}};
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const GumboVector& children = childrenOf(node);
        // A template node is popped before its children are read, so template contents add
        // nothing, even when the template is the element asked for.
        if (next >= children.length || node->type == GUMBO_NODE_TEMPLATE) {
            stack.pop_back();
            continue;
        }
        const auto* child = static_cast<const GumboNode*>(children.data[next++]);
        if (isText(child))
            appendDecoded(out, child->v.text.text);
        else if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE)
            stack.emplace_back(child, 0);
    }
    return out;
}

// The pieces of the text before the lines are made: text to lay out, a
// string that stands as it is (a line break, a tab), and a number of line
// breaks that a block asks for around it.
struct Item {
    enum Kind { Text, String, Breaks } kind;
    std::u32string text;
    WhiteSpace whiteSpace = WhiteSpace::Collapse;
    int breaks = 0;
};

// Which of an element's children have boxes: a select shows its options
// and option groups only, a closed details its first summary only.
bool childShown(const GumboNode* parent, const GumboNode* child, bool& summarySeen)
{
    // Text children fail these checks, so text directly inside a select, optgroup or closed
    // details is dropped; summarySeen lives in the parent's frame, so only the first summary
    // passes.
    if (!isHtml(parent))
        return true;
    const GumboTag t = tagOf(parent);
    if (t == GUMBO_TAG_SELECT || t == GUMBO_TAG_OPTGROUP)
        return isHtml(child) && tagIn(tagOf(child), {GUMBO_TAG_OPTION, GUMBO_TAG_OPTGROUP});
    if (t == GUMBO_TAG_DETAILS && !attributeOf(parent, "open")) {
        if (summarySeen || !isHtml(child) || tagOf(child) != GUMBO_TAG_SUMMARY)
            return false;
        summarySeen = true;
        return true;
    }
    return true;
}

// Whether a later child of `parent` than the one at `index` is a table
// cell that shows; `lastCell` keeps the index of the last such child once
// it is known (npos: none).
bool cellFollows(const GumboNode* parent, const Layout& parentLayout, size_t index, std::optional<size_t>& lastCell)
{
    // The scan runs once per parent frame, when its first cell ends; later cells reuse lastCell,
    // so a row of n cells costs O(n). A cell's display comes from layoutOf, so a style attribute
    // can make any child a cell; visibility is not checked.
    if (!lastCell) {
        lastCell = std::string::npos;
        const GumboVector& children = childrenOf(parent);
        for (size_t i = children.length; i-- > 0;) {
            const auto* c = static_cast<const GumboNode*>(children.data[i]);
            if (c->type == GUMBO_NODE_ELEMENT && layoutOf(c, parentLayout).display == Display::TableCell) {
                lastCell = i;
                break;
            }
        }
    }
    // With cells at indices 1, 3 and 5, lastCell is 5: cells 1 and 3 get a tab after them, cell 5
    // none.
    return *lastCell != std::string::npos && index < *lastCell;
}

// The standard's rendered text collection, without recursion.
std::vector<Item> collect(const GumboNode* element, const Layout& elementLayout, InnerTexts& texts)
{
    std::vector<Item> items;
    struct Frame {
        const GumboNode* node;
        Layout layout;
        size_t next = 0;
        bool summarySeen = false;
        std::optional<size_t> lastCell;
    };
    // Runs when an element is pushed: a p asks for two breaks, a block for one, a table cell for
    // zero, which adds no newline but still ends the line for collapsing in joined. An invisible
    // element adds nothing, though visible descendants still do.
    auto enter = [&](const GumboNode* n, const Layout& l) {
        if (!l.visible)
            return;
        if (isHtml(n) && tagOf(n) == GUMBO_TAG_P)
            items.push_back({Item::Breaks, {}, {}, 2});
        if (l.display == Display::Block || l.display == Display::TableCell)
            items.push_back({Item::Breaks, {}, {}, l.display == Display::Block ? 1 : 0});
    };
    // Runs when an element is popped, with its parent's frame; a cell's tab and a row's newline
    // come before the breaks a p or block asks for. A p is also a block, so it asks for 2 and 1,
    // and joined keeps the larger.
    auto leave = [&](const GumboNode* n, const Layout& l, Frame& parent) {
        if (!l.visible)
            return;
        if (isHtml(n) && tagOf(n) == GUMBO_TAG_BR)
            items.push_back({Item::String, U"\n"});
        if (l.display == Display::TableCell) {
            items.push_back({Item::Breaks, {}, {}, 0});
            if (cellFollows(parent.node, parent.layout, n->index_within_parent, parent.lastCell))
                items.push_back({Item::String, U"\t"});
        }
        // The newline comes only when another row follows in the same table, so the last row ends
        // without one.
        if (l.display == Display::TableRow && texts.rowFollows(n))
            items.push_back({Item::String, U"\n"});
        if (isHtml(n) && tagOf(n) == GUMBO_TAG_P)
            items.push_back({Item::Breaks, {}, {}, 2});
        if (l.display == Display::Block)
            items.push_back({Item::Breaks, {}, {}, 1});
    };

    // The element itself gets no enter or leave, so its own block breaks, cell tab or row newline
    // never appear in its text.
    std::vector<Frame> stack{{element, elementLayout, 0, false, std::nullopt}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const GumboVector& children = childrenOf(f.node);
        // The element asked for always shows its content; a textarea, img, input and the like
        // inside it still gets enter and leave for its breaks, but its children are never visited.
        const bool ownContentShown = f.node == element || !contentNotShown(f.node);
        if (f.next >= children.length || !ownContentShown) {
            // Copied before pop_back, which destroys the frame f refers to.
            const Frame done = f;
            stack.pop_back();
            if (!stack.empty())
                leave(done.node, done.layout, stack.back());
            continue;
        }
        const auto* child = static_cast<const GumboNode*>(children.data[f.next++]);
        if (!childShown(f.node, child, f.summarySeen))
            continue;
        // Text under a visibility:hidden element is dropped, yet its element children are still
        // walked, since one may set visibility:visible.
        if (isText(child)) {
            if (f.layout.visible)
                items.push_back({Item::Text, {}, f.layout.whiteSpace});
            if (f.layout.visible)
                appendDecoded(items.back().text, child->v.text.text);
            continue;
        }
        if (child->type != GUMBO_NODE_ELEMENT)
            continue;  // comments, and template contents
        const Layout l = layoutOf(child, f.layout);
        // A display:none subtree is skipped whole; no descendant's style can bring it back.
        if (l.display == Display::None)
            continue;
        enter(child, l);
        stack.push_back({child, l, 0, false, std::nullopt});
    }
    return items;
}

bool isCollapsible(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f'; }

// The items laid out in lines and joined as innerText joins them.
std::u32string joined(const std::vector<Item>& items)
{
    // First the white space: what each text item shows once its runs of
    // collapsible blanks are one, and those at a line's start or end gone.
    std::vector<Item> laid;
    // lineStart and pendingBlank carry across text items, so blanks between inline elements
    // collapse to one: "a " then "b" gives "a" and " b", read as "a b".
    bool lineStart = true;
    bool pendingBlank = false;
    auto lineEnds = [&] {
        lineStart = true;
        pendingBlank = false;
    };
    for (const Item& item : items) {
        // Strings and break requests end a line, so blanks right after them count as at a line
        // start and are dropped.
        if (item.kind != Item::Text) {
            lineEnds();
            laid.push_back(item);
            continue;
        }
        std::u32string shown;
        for (const char32_t c : item.text) {
            const bool newline = c == U'\n';
            // Pre keeps every character, pre-line only newlines; a kept newline becomes its own
            // "\n" item and starts a new line.
            if (item.whiteSpace == WhiteSpace::Pre || (item.whiteSpace == WhiteSpace::PreLine && newline)) {
                if (pendingBlank)
                    shown.push_back(U' ');
                if (newline) {
                    if (!shown.empty())
                        laid.push_back({Item::String, shown});
                    shown.clear();
                    laid.push_back({Item::String, U"\n"});
                    lineEnds();
                    continue;
                }
                shown.push_back(c);
                pendingBlank = false;
                lineStart = false;
                continue;
            }
            // A collapsible blank only marks a pending space, emitted before the next visible
            // character, so blanks at a line's start or end vanish: "  x  y  " gives "x y".
            if (isCollapsible(c)) {
                pendingBlank = !lineStart;
                continue;
            }
            if (pendingBlank)
                shown.push_back(U' ');
            pendingBlank = false;
            lineStart = false;
            shown.push_back(c);
        }
        if (!shown.empty())
            laid.push_back({Item::String, shown});
    }

    // Then the line breaks blocks ask for: none at the start or end, the
    // most of each run between.
    size_t first = 0, last = laid.size();
    // Break requests before the first or after the last string give nothing, so the result never
    // starts or ends with block newlines.
    while (first < last && laid[first].kind == Item::Breaks)
        ++first;
    while (last > first && laid[last - 1].kind == Item::Breaks)
        --last;
    std::u32string out;
    // -1 means no request since the last string, and a run of only zero-break requests adds
    // nothing. For "x", 1, 2, 1, "y" the run is 2, giving "x\n\ny".
    int run = -1;
    for (size_t i = first; i < last; ++i) {
        const Item& item = laid[i];
        if (item.kind == Item::Breaks) {
            run = std::max(run, item.breaks);
            continue;
        }
        if (run > 0)
            out.append(static_cast<size_t>(run), U'\n');
        run = -1;
        out += item.text;
    }
    return out;
}

}  // namespace

Rendering Rendering::of(const GumboNode* element)
{
    std::vector<const GumboNode*> chain;
    for (const GumboNode* n = element; n && (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE);
         n = n->parent)
        chain.push_back(n);
    Rendering r;
    // Applies child from the outermost ancestor down, starting from the default: shown, Inline,
    // visible, collapsing.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        r = r.child(*it);
    return r;
}

Rendering Rendering::child(const GumboNode* child) const
{
    Rendering r;
    r.layout_ = layoutOf(child, layout_);
    // One false link hides everything below: the parent must show and let its content show, and
    // the child must not be display:none.
    r.shown_ = shown_ && contentShown_ && r.layout_.display != Display::None;
    // Children of a form control, replaced element or template never show, though the element
    // itself may.
    r.contentShown_ = !contentNotShown(child) && child->type != GUMBO_NODE_TEMPLATE;
    return r;
}

size_t InnerTexts::lastRowChild(const GumboNode* node)
{
    // Memoised per node, so all the rows of one tbody share a single scan of their siblings.
    if (const auto it = lastRowChild_.find(node); it != lastRowChild_.end())
        return it->second;
    auto isRow = [](const GumboNode* n) { return isHtml(n) && tagOf(n) == GUMBO_TAG_TR; };
    size_t last = std::string::npos;
    const GumboVector& children = childrenOf(node);
    // Scanning from the end, the first match is the last such child; npos is stored when there is
    // none.
    for (size_t i = children.length; i-- > 0 && last == std::string::npos;) {
        const auto* c = static_cast<const GumboNode*>(children.data[i]);
        // A tbody, thead or tfoot counts only when a tr is its direct child.
        if (isRow(c) ||
            (isHtml(c) && tagIn(tagOf(c), {GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT}) &&
             std::any_of(childrenOf(c).data, childrenOf(c).data + childrenOf(c).length,
                         [&](void* g) { return isRow(static_cast<const GumboNode*>(g)); })))
            last = i;
    }
    lastRowChild_.emplace(node, last);
    return last;
}

bool InnerTexts::rowFollows(const GumboNode* node)
{
    // Up from the node, one level at a time, to the first level with a row
    // after it, or to the table; every node passed on the way has the same
    // answer.
    std::vector<const GumboNode*> passed;
    bool follows = false;
    // In table > tbody > (tr0, tr1), tr0 gets true at tbody, its index 0 being below the last row
    // index 1. tr1 climbs to tbody, which has no row section after it in the table, so the climb
    // stops at the table with false, cached for tr1 and tbody.
    for (const GumboNode* n = node;;) {
        const GumboNode* parent = n->parent;
        if (!parent || parent->type == GUMBO_NODE_DOCUMENT)
            break;
        // A node already answered ends the climb with its answer, so rows share the climb above
        // the first one answered.
        if (const auto it = rowFollows_.find(n); it != rowFollows_.end()) {
            follows = it->second;
            break;
        }
        passed.push_back(n);
        const size_t last = lastRowChild(parent);
        // A row after this node at this level decides true; otherwise only a higher level can hold
        // one.
        if (last != std::string::npos && n->index_within_parent < last) {
            follows = true;
            break;
        }
        // The table bounds the search: rows after it do not count.
        if (isHtml(parent) && tagOf(parent) == GUMBO_TAG_TABLE)
            break;
        n = parent;
    }
    // Each passed node had no row after it at its own level, so the answer found above is its
    // answer too.
    for (const GumboNode* n : passed)
        rowFollows_.emplace(n, follows);
    return follows;
}

std::u32string InnerTexts::of(const GumboNode* element, const Rendering& rendering)
{
    // An element that does not show gives its raw text content, with no collapsing, breaks or
    // tabs.
    if (!rendering.shown())
        return textContent(element);
    return joined(collect(element, rendering.layout(), *this));
}

std::u32string innerText(const GumboNode* element)
{
    // A fresh InnerTexts per call; its caches pay off only when one object serves many elements of
    // one tree.
    InnerTexts texts;
    return texts.of(element, Rendering::of(element));
}

}  // namespace qudrim::page
