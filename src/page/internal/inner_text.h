// The text of an element as a browser's innerText gives it, for what a
// results page holds: text as CSS lays it out (runs of white space one
// blank, none at the start or end of a line, kept in pre), a line break for
// <br> and at the edges of blocks (two around a paragraph), a tab between
// the cells and a line break between the rows of a table inside, and
// nothing of what is not shown: display:none (the hidden attribute, a
// style attribute, script, style, template, noscript, head and the like),
// visibility:hidden, the content of form controls and frames. The layout
// is read from the elements and their style attributes alone; style sheets
// are not applied.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace qudrim::page {

enum class Display { None, Inline, Block, TableRow, TableCell };
enum class WhiteSpace { Collapse, Pre, PreLine };

// How an element is laid out, and what it passes on to its content.
struct Layout {
    Display display = Display::Inline;
    bool visible = true;
    WhiteSpace whiteSpace = WhiteSpace::Collapse;
};

// How an element shows, as it and its ancestors decide: not at all (it or
// an ancestor is display:none, or it is inside a form control, a replaced
// element or a template), or laid out with what its ancestors pass on.
// Worked out from the top down, one element after its parent, so that the
// cells of a table under any depth of elements cost no more than the table.
class Rendering {
public:
    // Along the element's ancestors, from the outermost down.
    static Rendering of(const GumboNode* element);
    // That of `child`, an element child of the element this is of.
    Rendering child(const GumboNode* child) const;

    bool shown() const { return shown_; }
    const Layout& layout() const { return layout_; }

private:
    Layout layout_;
    bool shown_ = true;
    bool contentShown_ = true;  // its children can show
};

// The innerText of elements of one document. What a text needs of the
// rows around it (whether another row follows in its table) is kept for
// the texts after it, so that the texts of all the cells of a table take
// time linear in the document.
class InnerTexts {
public:
    // An element that is not shown at all has its text content instead, as
    // innerText gives it.
    std::u32string of(const GumboNode* element, const Rendering& rendering);

    // Whether a table row follows `node` in the table around it: a tr after
    // it, or a section holding one, up to the table.
    bool rowFollows(const GumboNode* node);

private:
    // The index of the node's last child that is a row or a section holding
    // one; none is npos.
    size_t lastRowChild(const GumboNode* node);

    std::unordered_map<const GumboNode*, bool> rowFollows_;
    std::unordered_map<const GumboNode*, size_t> lastRowChild_;
};

// The innerText of one element.
std::u32string innerText(const GumboNode* element);

}  // namespace qudrim::page
