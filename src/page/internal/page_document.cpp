#include "page/internal/page_document.h"

#include "page/internal/ascii_text.h"
#include "page/internal/page_encoding.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qudrim::page {

namespace {

// All the parser's memory, taken from large blocks and given back at once.
// The parser frees nothing on its own (its tree is dropped with the blocks),
// and the walk that frees a tree node by node would go as deep as the tree.
// Past the budget's memory or time, or once the read is stopped, the parse
// is abandoned: the allocator jumps back out of it, and nothing but these
// blocks is left to free.
class Arena {
public:
    explicit Arena(ReadMeter& meter) : meter_(meter) {}
    ~Arena()
    {
        while (blocks_) {
            Block* previous = blocks_->previous;
            std::free(blocks_);
            blocks_ = previous;
        }
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    static void* allocate(void* self, size_t size) { return static_cast<Arena*>(self)->allocate(size); }
    static void deallocate(void*, void*) {}

    std::jmp_buf abandon;

private:
    struct alignas(std::max_align_t) Block {
        Block* previous;
    };
    static constexpr size_t kAlign = alignof(std::max_align_t);
    static constexpr size_t kBlockBytes = 1024 * 1024;
    // Checking the clock at every allocation would cost more than the parse.
    static constexpr unsigned kClockEvery = 256;

    void* allocate(size_t size)
    {
        size = std::max<size_t>(kAlign, (size + kAlign - 1) / kAlign * kAlign);
        if (!meter_.take(size) || (++calls_ % kClockEvery == 0 && meter_.exhausted()))
            std::longjmp(abandon, 1);
        if (size > left_) {
            const bool own = size > kBlockBytes / 8;
            const size_t bytes = sizeof(Block) + (own ? size : kBlockBytes);
            auto* block = static_cast<Block*>(std::malloc(bytes));
            if (!block) {
                meter_.reach(ReadLimit::Memory);
                std::longjmp(abandon, 1);
            }
            block->previous = blocks_;
            blocks_ = block;
            char* start = reinterpret_cast<char*>(block) + sizeof(Block);
            if (own)
                return start;
            next_ = start;
            left_ = kBlockBytes;
        }
        void* p = next_;
        next_ += size;
        left_ -= size;
        return p;
    }

    Block* blocks_ = nullptr;
    char* next_ = nullptr;
    size_t left_ = 0;
    unsigned calls_ = 0;
    ReadMeter& meter_;
};

// Kept apart so that nothing with a destructor lives between the jump's
// start and its end.
GumboOutput* parseOrAbandon(Arena& arena, const GumboOptions& options, const char* text, size_t length)
{
    if (setjmp(arena.abandon) != 0)
        return nullptr;
    return gumbo_parse_with_options(&options, text, length);
}

bool isElement(const GumboNode* n) { return n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE; }

// Every node of the tree under `root` in tree order, template contents
// included unless `intoTemplates` is false; no recursion, as a tree may be
// as deep as it has elements.
template <class Visit> void forEachNode(const GumboNode* root, bool intoTemplates, Visit&& visit)
{
    const GumboNode* node = root;
    while (node) {
        const bool descend = visit(node) && (node->type != GUMBO_NODE_TEMPLATE || intoTemplates) &&
            (node->type == GUMBO_NODE_DOCUMENT || isElement(node)) && childrenOf(node).length > 0;
        if (descend) {
            node = static_cast<const GumboNode*>(childrenOf(node).data[0]);
            continue;
        }
        // Up to the next sibling of the node or of an ancestor.
        while (node && node != root) {
            const GumboNode* parent = node->parent;
            const GumboVector& siblings = childrenOf(parent);
            const size_t next = node->index_within_parent + 1;
            if (next < siblings.length) {
                node = static_cast<const GumboNode*>(siblings.data[next]);
                break;
            }
            node = parent;
        }
        if (node == root)
            break;
    }
}

bool isRawTextEndTagDelimiter(char c) { return isAsciiWhitespace(c) || c == '/' || c == '>'; }

// Where the raw text of a noscript element that starts at `from` ends, as a
// browser with scripting on reads it: at the first "</noscript" followed by
// a blank, '/' or '>', or at the end of the text.
size_t rawTextEnd(std::string_view text, size_t from)
{
    static constexpr std::string_view kEnd = "</noscript";
    for (size_t i = text.find("</", from); i != std::string_view::npos; i = text.find("</", i + 1)) {
        if (i + kEnd.size() >= text.size())
            return text.size();
        bool match = true;
        for (size_t k = 2; k < kEnd.size() && match; ++k) {
            const char c = text[i + k];
            match = asciiLower(c) == kEnd[k];
        }
        if (match && isRawTextEndTagDelimiter(text[i + kEnd.size()]))
            return i;
    }
    return text.size();
}

}  // namespace

struct PageDocument::Parse {
    Parse(std::string t, ReadMeter& meter) : text(std::move(t)), arena(meter) {}
    std::string text;
    Arena arena;
    GumboOutput* output = nullptr;

    size_t offsetOf(const GumboStringPiece& piece) const { return static_cast<size_t>(piece.data - text.data()); }
};

namespace {

std::unique_ptr<PageDocument::Parse> parsed(std::string text, ReadMeter& meter)
{
    auto p = std::make_unique<PageDocument::Parse>(std::move(text), meter);
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &Arena::allocate;
    options.deallocator = &Arena::deallocate;
    options.userdata = &p->arena;
    // The parser would copy the whole stack of open elements into every
    // error it records: no error is recorded.
    options.max_errors = 0;
    p->output = parseOrAbandon(p->arena, options, p->text.data(), p->text.size());
    if (!p->output)
        return nullptr;
    return p;
}

// The content of a noscript element as a browser with scripting on reads
// it: raw text from the end of its start tag (`from`) to `end`.
struct NoscriptContent {
    size_t from = 0;
    size_t end = 0;
    bool operator==(const NoscriptContent&) const = default;
};

// The contents of the noscript elements of a parse that are not blank in
// the page's `original` text, in the order of the page; a noscript inside
// the raw text of one before is none. Blanking keeps every offset, so
// those of the parse are those of the original.
std::vector<NoscriptContent> contentsToBlank(const PageDocument::Parse& p, std::string_view original)
{
    std::vector<std::pair<size_t, const GumboNode*>> noscripts;
    forEachNode(p.output->document, true, [&](const GumboNode* n) {
        if (isHtmlElement(n, GUMBO_TAG_NOSCRIPT) && n->v.element.original_tag.length > 0)
            noscripts.emplace_back(p.offsetOf(n->v.element.original_tag), n);
        return true;
    });
    std::sort(noscripts.begin(), noscripts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<NoscriptContent> contents;
    size_t done = 0;
    for (const auto& [start, element] : noscripts) {
        if (start < done)
            continue;
        const size_t from = start + element->v.element.original_tag.length;
        done = rawTextEnd(original, from);
        if (!trimAsciiWhitespace(original.substr(from, done - from)).empty())
            contents.push_back({from, done});
    }
    return contents;
}

std::string withBlanks(std::string_view original, const std::vector<NoscriptContent>& contents)
{
    std::string text(original);
    for (const NoscriptContent& c : contents)
        std::fill(text.begin() + static_cast<std::ptrdiff_t>(c.from), text.begin() + static_cast<std::ptrdiff_t>(c.end),
                  ' ');
    return text;
}

}  // namespace

bool isHtmlElement(const GumboNode* node, GumboTag tag)
{
    return isElement(node) && node->v.element.tag == tag && node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

const char* attributeOf(const GumboNode* element, const char* name)
{
    if (!isElement(element))
        return nullptr;
    const GumboAttribute* a = gumbo_get_attribute(&element->v.element.attributes, name);
    return a ? a->value : nullptr;
}

const GumboVector& childrenOf(const GumboNode* node)
{
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

PageDocument::PageDocument(std::unique_ptr<Parse> parse) : parse_(std::move(parse)) {}
PageDocument::~PageDocument() = default;

std::unique_ptr<PageDocument> PageDocument::parse(std::string text, ReadMeter& meter)
{
    // A parse whose noscript elements have blank contents and that finds
    // a noscript element at every content it was given blanked reads the
    // page as a browser with scripting on: up to the first noscript the
    // page is read alike; from its content's end on the browser and this
    // parse both read markup again; and so on to the page's end. Until a
    // parse is such a one, the contents it finds are blanked in the
    // original page and the page is parsed again. Each parse leaves the
    // page alike up to the first content it changes, and the next parse
    // finds that content again, so the parses end; as the contents of
    // noscript elements hardly ever change which noscript elements a page
    // has, the second parse is nearly always the last.
    std::string original;  // kept once a content is blanked
    std::vector<NoscriptContent> blanked;
    while (true) {
        std::unique_ptr<Parse> p = parsed(std::move(text), meter);
        if (!p)
            return nullptr;
        std::vector<NoscriptContent> contents = contentsToBlank(*p, blanked.empty() ? p->text : original);
        if (contents == blanked)
            return std::unique_ptr<PageDocument>(new PageDocument(std::move(p)));
        if (blanked.empty())
            original = std::move(p->text);
        blanked = std::move(contents);
        text = withBlanks(original, blanked);
    }
}

const GumboNode* PageDocument::document() const { return parse_->output->document; }

size_t PageDocument::elementCount() const
{
    size_t count = 0;
    forEachNode(document(), true, [&](const GumboNode* n) {
        count += isElement(n);
        return true;
    });
    return count;
}

const GumboNode* PageDocument::elementById(std::string_view id) const
{
    const GumboNode* found = nullptr;
    forEachNode(document(), false, [&](const GumboNode* n) {
        if (found)
            return false;
        if (const char* value = attributeOf(n, "id"); value && id == value)
            found = n;
        return !found;
    });
    return found;
}

std::optional<std::string> PageDocument::declaredEncoding() const
{
    std::optional<std::string> first;
    size_t firstAt = 0;
    forEachNode(document(), true, [&](const GumboNode* n) {
        if (!isHtmlElement(n, GUMBO_TAG_META))
            return true;
        const size_t at = parse_->offsetOf(n->v.element.original_tag);
        if (first && at >= firstAt)
            return true;
        std::optional<std::string> named;
        if (const char* charset = attributeOf(n, "charset"))
            named = encodingForLabel(charset);
        else if (const char* equiv = attributeOf(n, "http-equiv"); equiv && equalsIgnoringCase(equiv, "content-type"))
            if (const char* content = attributeOf(n, "content"))
                named = encodingFromMetaContent(content);
        if (named) {
            first = std::move(named);
            firstAt = at;
        }
        return true;
    });
    return first;
}

}  // namespace qudrim::page
