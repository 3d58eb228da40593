// TNonVisCornice.cpp: frame map reading and writing, frame-set HTML.
#include "core/composition/frames/TNonVisCornice.h"

#include "core/model/ObjectRef.h"

namespace quor {

// Records come depth first, and a record belongs to the innermost open frame whose id equals its
// parentId.
std::unique_ptr<TNonVisCornice> TNonVisCornice::ReadMap(std::span<const std::uint8_t> data, std::int32_t recordSize)
{
    if (recordSize <= 0)
        return nullptr;
    const std::size_t size = static_cast<std::size_t>(recordSize);
    // A trailing partial record is ignored.
    const std::size_t count = data.size() / size;
    if (count == 0)
        return nullptr;
    auto recordAt = [&](std::size_t i) { return FrameRecord::Read(data.subspan(i * size, size)); };

    auto root = std::make_unique<TNonVisCornice>();
    root->record = recordAt(0);
    // The recursive definition read with an explicit stack, so that a deep map
    // from a damaged file cannot exhaust the call stack.
    std::vector<TNonVisCornice*> open{root.get()};
    // On a mismatch the open frame is closed and the same record is tried against its parent: with
    // root 1, A under 1, B under A and C under 1, C pops B and A and attaches to the root. Once
    // the stack is empty, the remaining records are dropped.
    for (std::size_t i = 1; i < count && !open.empty();) {
        FrameRecord r = recordAt(i);
        // At kMaxFrameDepth a matching record is not nested deeper; the frame is closed instead.
        if (r.parentId == open.back()->record.id && open.size() < static_cast<std::size_t>(kMaxFrameDepth)) {
            auto child = std::make_unique<TNonVisCornice>();
            child->record = std::move(r);
            TNonVisCornice* c = child.get();
            open.back()->children.push_back(std::move(child));
            open.push_back(c);
            ++i;
        } else {
            open.pop_back();
        }
    }
    return root;
}

void TNonVisCornice::WriteNode(ByteWriter& out, std::int32_t parentId) const
{
    // Parent id and children flag come from the tree, not from the stored record, so the written
    // map always matches its structure.
    FrameRecord r = record;
    r.parentId = parentId;
    r.hasChildren = children.empty() ? 0 : 1;
    r.Write(out);
    for (const auto& c : children)
        c->WriteNode(out, record.id);
}

void TNonVisCornice::WriteMap(ByteWriter& out) const
{
    WriteNode(out, -1);
}

std::vector<std::uint8_t> TNonVisCornice::MapBytes() const
{
    ByteWriter out;
    WriteMap(out);
    return out.Data();
}

int TNonVisCornice::FrameCount() const
{
    int n = 1;
    for (const auto& c : children)
        n += c->FrameCount();
    return n;
}

std::vector<const TNonVisCornice*> TNonVisCornice::Leaves() const
{
    std::vector<const TNonVisCornice*> out;
    // Children are pushed in reverse so they are popped left to right and the leaves come out in
    // document order.
    std::vector<const TNonVisCornice*> todo{this};
    while (!todo.empty()) {
        const TNonVisCornice* n = todo.back();
        todo.pop_back();
        if (n->IsLeaf())
            out.push_back(n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            todo.push_back(it->get());
    }
    return out;
}

std::vector<TNonVisCornice*> TNonVisCornice::Leaves()
{
    std::vector<TNonVisCornice*> out;
    // Shares the const walk and removes const from its results, which is sound because this object
    // is not const here.
    for (const TNonVisCornice* n : static_cast<const TNonVisCornice*>(this)->Leaves())
        out.push_back(const_cast<TNonVisCornice*>(n));
    return out;
}

namespace {

// Names come from the document: keep them from closing the attribute.
std::string AttributeText(const std::string& s)
{
    // Double quotes, ampersands and angle brackets become entities, so a name cannot end the
    // quoted value or start a tag.
    std::string out;
    for (char c : s) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string SizeText(const FrameRecord& r)
{
    // Any size kind other than pixels or rest is written as a percent.
    switch (r.sizeKind) {
    case fsPixels: return std::to_string(r.pixels);
    case fsRest: return "*";
    default: return std::to_string(r.percent) + "%";
    }
}

} // namespace

void TNonVisCornice::Html(std::string& out, const std::function<std::string(std::int32_t)>& pageFile,
                          std::vector<std::int32_t>* pagesMet) const
{
    if (!children.empty()) {
        out += "<FRAMESET ";
        const auto p = record.placement;
        // Placement 1, 4 and 5 lay children out in rows, as SplitsRows does; 0, 2 and 3 lay them
        // out in columns.
        if (p == 1 || p == 4 || p == 5)
            out += "ROWS=";
        else if (p <= 3)
            out += "COLS=";
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (i)
                out += ",";
            out += SizeText(children[i]->record);
        }
        const std::string spacing = std::to_string(record.spacing);
        // The parent's spacing sets both BORDER and FRAMESPACING for the whole set.
        out += " BORDER=" + spacing + " FRAMESPACING=" + spacing + " >\r\n";
        for (const auto& c : children)
            c->Html(out, pageFile, pagesMet);
        out += "</FRAMESET>\r\n";
        return;
    }
    std::string source;
    if (pageFile) {
        // A frame whose page no longer exists is left out: a FRAME without a
        // source would show the frame set itself again.
        source = pageFile(record.page);
        if (source.empty())
            return;
        source = AttributeText(source);
    } else {
        // Without a page-file resolver the source is "$" plus the page reference in hex.
        source = "$" + RefHex(record.page);
    }
    out += "<FRAME NAME=\"" + AttributeText(record.name) + "\" SRC=\"" + source + "\" SCROLLING=";
    out += record.scrolling ? "auto " : "no ";
    if (!record.border)
        out += "FRAMEBORDER=no ";
    out += record.resizable ? ">\r\n" : "NORESIZE>\r\n";
    // Only leaves that were written are recorded, so a page left out above does not appear in
    // pagesMet.
    if (pagesMet)
        pagesMet->push_back(record.page);
}

std::string TNonVisCornice::FrameSetHtml(const std::function<std::string(std::int32_t)>& pageFile,
                                         std::vector<std::int32_t>* pagesMet) const
{
    std::string out;
    Html(out, pageFile, pagesMet);
    return out;
}

} // namespace quor
