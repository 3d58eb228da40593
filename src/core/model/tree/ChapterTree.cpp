/*
 * Keeps a tree of chapters, a document root and object nodes for one object kind of a document,
 * and stores it as text in the document's holder object for that kind. Reload parses the holder's
 * text through ReadStream or, when it is empty, builds a root holding every undeleted object of
 * the kind and saves that. Each line reads "a<depth>,<code>,<caption>", written in pre-order by
 * WriteStream, where the code is an object's reference or one of three negative codes. Nodes own
 * their children through unique_ptr, in the parent's list or m_roots, and Detach resets the raw
 * parent pointer. The move, add and delete methods change only the tree in memory; SaveTree writes
 * it back.
 */
#include "core/model/tree/ChapterTree.h"

#include "core/base/IMessages.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/records/EmbeddedName.h"

#include <algorithm>
#include <charconv>

namespace quor {

namespace {

// Second-field codes for nodes without an object; any other code is read as an object reference.
constexpr int kCodeNothing = -1, kCodeRoot = -2, kCodeChapter = -3;

// A decimal integer (optional sign); `fallback` for anything else.
int DecimalOr(std::string_view s, int fallback)
{
    // from_chars rejects a leading '+', so it is stripped first. Example: "+3" gives 3, "-2" gives
    // -2, and "3x", "" or a lone "+" give the fallback.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return fallback;
    return value;
}

// A caption must stay on its line.
std::string OneLine(std::string_view caption)
{
    // Each CR and LF becomes a space, so a caption cannot split a node across the lines ReadStream
    // parses.
    std::string out(caption);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

} // namespace

int TreeNode::Depth() const
{
    // Counts parent links, so a top-level node has depth 0; this is linear in the depth and is
    // called for every node written or read.
    int d = 0;
    for (const TreeNode* p = parent; p; p = p->parent)
        ++d;
    return d;
}

int TreeNode::Position() const
{
    // Top-level nodes have no parent, so they also report -1, although they do sit in m_roots.
    if (!parent)
        return -1;
    for (std::size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

bool TreeNode::IsDescendantOf(const TreeNode* node) const
{
    // Strict: a node is not its own descendant, so MoveInto checks node == target on its own.
    for (const TreeNode* p = parent; p; p = p->parent)
        if (p == node)
            return true;
    return false;
}

ChapterTree::ChapterTree(TUVAset* document, int kind) : m_doc(document), m_kind(kind) {}

// Only the testoHtml and custom kinds have a holder; for any other kind Reload, SaveTree,
// AddChapter and AddObject do nothing.
TUVAoggetto* ChapterTree::TreeObject() const
{
    if (!m_doc)
        return nullptr;
    if (m_kind == testoHtml)
        return m_doc->PageTreeObject();
    if (m_kind == custom)
        return m_doc->CustomTreeObject();
    return nullptr;
}

std::string ChapterTree::IconOfKind() const { return m_kind == custom ? "i.ini" : "i.txt"; }

TreeNode* ChapterTree::Append(TreeNode* parent, std::unique_ptr<TreeNode> node)
{
    // The returned pointer stays valid while the node stays in some list, since the vector moves
    // the unique_ptrs, not the nodes.
    node->parent = parent;
    auto& list = parent ? parent->children : m_roots;
    list.push_back(std::move(node));
    return list.back().get();
}

std::vector<std::unique_ptr<TreeNode>>& ChapterTree::SiblingsOf(TreeNode* node)
{
    return node->parent ? node->parent->children : m_roots;
}

std::unique_ptr<TreeNode> ChapterTree::Detach(TreeNode* node)
{
    auto& list = SiblingsOf(node);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.get() == node; });
    // A node missing from its sibling list yields null and the tree is left unchanged.
    if (it == list.end())
        return nullptr;
    // The caller takes ownership; dropping it destroys the node and its whole subtree.
    std::unique_ptr<TreeNode> owned = std::move(*it);
    list.erase(it);
    owned->parent = nullptr;
    return owned;
}

void ChapterTree::Reload()
{
    TUVAoggetto* holder = TreeObject();
    if (!holder)
        return;
    // Every node pointer held elsewhere dangles after this.
    m_roots.clear();
    const std::string text = holder->ContentText();
    if (!text.empty()) {
        // A non-empty stream is taken as it is; objects missing from it are not added.
        ReadStream(text, m_doc->Messages());
        return;
    }
    auto root = std::make_unique<TreeNode>();
    root->caption = records::WithoutFolder(m_doc->UVAFileName());
    root->data = TreeNodeData::Document;
    root->icon = "i.uva";
    TreeNode* top = Append(nullptr, std::move(root));
    // Each non-null, undeleted object of the kind goes under one root named after the file,
    // without its folder, in list order.
    const auto& list = m_doc->List(m_kind);
    for (const auto& obj : list) {
        if (!obj || obj->IsDeleted())
            continue;
        auto node = std::make_unique<TreeNode>();
        node->caption = obj->GetName();
        node->data = TreeNodeData::Object;
        node->object = obj.get();
        node->icon = IconOfKind();
        Append(top, std::move(node));
    }
    // Written back at once, so the next Reload parses this tree instead of building it again.
    SaveTree();
}

void ChapterTree::ReadStream(std::string_view text, IMessages& messages)
{
    m_roots.clear();
    TreeNode* previous = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // CR LF is one line end; a lone CR or LF is one too.
        pos = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
        if (line.empty() || line.front() != 'a') {
            messages.Error("error decoding nodes");
            continue;
        }
        const std::size_t comma1 = line.find(',');
        const std::size_t comma2 = comma1 == std::string_view::npos ? std::string_view::npos : line.find(',', comma1 + 1);
        // Without a first comma, depth and code both fall back to 1; without a second comma the
        // caption is empty. Example: "a2,-3,Intro" gives depth 2, code -3, caption "Intro".
        const int depth = DecimalOr(comma1 == std::string_view::npos ? std::string_view() : line.substr(1, comma1 - 1), 1);
        const int code = DecimalOr(comma1 == std::string_view::npos
                                       ? std::string_view()
                                       : line.substr(comma1 + 1, comma2 == std::string_view::npos ? std::string_view::npos
                                                                                                 : comma2 - comma1 - 1),
                                   1);
        const std::string caption(comma2 == std::string_view::npos ? std::string_view() : line.substr(comma2 + 1));

        TreeNode* parent = nullptr;
        // The first node kept always becomes top-level, whatever its written depth; later depths
        // are compared with the actual depth of the last node kept.
        if (previous) {
            const int pd = previous->Depth();
            if (depth == pd) {
                parent = previous->parent;
            } else if (depth == pd + 1) {
                parent = previous;
            } else if (depth < pd) {
                TreeNode* ancestor = previous->parent;
                while (ancestor && ancestor->Depth() > depth)
                    ancestor = ancestor->parent;
                parent = ancestor ? ancestor->parent : nullptr;   // a negative depth lands at the top
            } else {
                // A jump of more than one level deeper is reported and the line is dropped.
                messages.Error("error loading nodes");
                continue;
            }
        }
        auto node = std::make_unique<TreeNode>();
        node->caption = caption;
        if (code == kCodeChapter) {
            node->data = TreeNodeData::Chapter;
            node->icon = "i.hlp";
        } else if (code == kCodeRoot) {
            node->data = TreeNodeData::Document;
            node->icon = "i.uva";
        } else if (code != kCodeNothing && RefKind(code) == m_kind) {
            node->icon = IconOfKind();
            TUVAoggetto* obj = m_doc ? m_doc->GetObjectByRef(code) : nullptr;
            // A deleted page or prototype is no longer there to show.
            if (obj && !obj->IsDeleted() && obj->Kind() == m_kind) {
                node->data = TreeNodeData::Object;
                node->object = obj;
                // The caption comes from the object; the one in the stream, "x" when written by
                // WriteStream, is ignored.
                node->caption = obj->GetName();
            }
        }
        previous = Append(parent, std::move(node));
    }
}

std::string ChapterTree::WriteStream() const
{
    std::string out;
    for (const TreeNode* node : PreOrder()) {
        // The actual depth is written, so top-level nodes are written at 0 whatever depth they
        // were read with.
        out += "a" + std::to_string(node->Depth()) + ",";
        switch (node->data) {
        case TreeNodeData::Object: out += std::to_string(node->object->GetRef()) + ",x"; break;
        case TreeNodeData::Chapter: out += std::to_string(kCodeChapter) + "," + OneLine(node->caption); break;
        case TreeNodeData::Document: out += std::to_string(kCodeRoot) + "," + OneLine(node->caption); break;
        case TreeNodeData::Nothing: out += std::to_string(kCodeNothing) + "," + OneLine(node->caption); break;
        }
        out += "\r\n";
    }
    return out;
}

void ChapterTree::SaveTree()
{
    TUVAoggetto* holder = TreeObject();
    if (!holder)
        return;
    const std::string text = WriteStream();
    // The holder's content is replaced by the bytes of the text.
    holder->SetContentBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<TreeNode*> ChapterTree::PreOrder() const
{
    std::vector<TreeNode*> out;
    std::vector<TreeNode*> stack;
    // Roots and children are pushed in reverse so that they pop in order. Example: roots A(B, C)
    // and D give A, B, C, D.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TreeNode* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

TreeNode* ChapterTree::FindRef(ObjectRef ref) const
{
    // The first object node in pre-order with that reference wins; the search is linear.
    for (TreeNode* n : PreOrder())
        if (n->data == TreeNodeData::Object && n->object->GetRef() == ref)
            return n;
    return nullptr;
}

std::vector<TUVAoggetto*> ChapterTree::ObjectsInTree() const
{
    std::vector<TUVAoggetto*> out;
    for (TreeNode* n : PreOrder())
        if (n->data == TreeNodeData::Object)
            out.push_back(n->object);
    return out;
}

bool ChapterTree::MoveUp(TreeNode* node)
{
    if (!node)
        return false;
    auto& list = SiblingsOf(node);
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.get() == node; });
    // Swaps only within the sibling list; the first sibling cannot move up and the node never
    // changes parent.
    if (it == list.end() || it == list.begin())
        return false;
    std::iter_swap(it, it - 1);
    return true;
}

bool ChapterTree::MoveDown(TreeNode* node)
{
    if (!node)
        return false;
    auto& list = SiblingsOf(node);
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.get() == node; });
    if (it == list.end() || it + 1 == list.end())
        return false;
    std::iter_swap(it, it + 1);
    return true;
}

bool ChapterTree::MoveInto(TreeNode* node, TreeNode* target)
{
    // Refuses to move the document root, to move into a target that is not a chapter or root, or
    // to move into the node itself or its own subtree, which would cut the subtree off in a cycle.
    if (!node || !target || node == target || node->data == TreeNodeData::Document || !target->IsChapterOrRoot() ||
        target->IsDescendantOf(node))
        return false;
    std::unique_ptr<TreeNode> owned = Detach(node);
    if (!owned)
        return false;
    // The node goes to the end of the target's children, with its subtree.
    Append(target, std::move(owned));
    return true;
}

TreeNode* ChapterTree::AddChapter(TreeNode* parent, std::string_view caption)
{
    // Needs a holder for the kind and a chapter or root parent; the caption is flattened to one
    // line.
    if (!TreeObject() || !parent || !parent->IsChapterOrRoot())
        return nullptr;
    auto node = std::make_unique<TreeNode>();
    node->caption = OneLine(caption);
    node->data = TreeNodeData::Chapter;
    node->icon = "i.hlp";
    return Append(parent, std::move(node));
}

TreeNode* ChapterTree::AddObject(TreeNode* parent, ObjectRef ref)
{
    if (!TreeObject() || !parent || !parent->IsChapterOrRoot())
        return nullptr;
    // m_doc is not null here, since TreeObject returned a holder.
    TUVAoggetto* obj = m_doc->GetObjectByRef(ref);
    if (!obj || obj->IsDeleted())
        return nullptr;
    auto node = std::make_unique<TreeNode>();
    node->caption = obj->GetName();
    node->data = TreeNodeData::Object;
    node->object = obj;
    node->icon = IconOfKind();
    return Append(parent, std::move(node));
}

bool ChapterTree::DeleteNode(TreeNode* node)
{
    // The document root cannot be deleted; the node and its subtree are destroyed with the
    // ownership Detach returns.
    if (!node || node->data == TreeNodeData::Document)
        return false;
    return Detach(node) != nullptr;
}

bool ChapterTree::CanRename(const TreeNode* node, bool editable)
{
    if (!node)
        return false;
    // Document and Nothing nodes can always be renamed, chapters only when editable, and objects
    // only when editable and of the custom kind.
    switch (node->data) {
    case TreeNodeData::Document:
    case TreeNodeData::Nothing: return true;
    case TreeNodeData::Chapter: return editable;
    case TreeNodeData::Object: return editable && node->object->Kind() == custom;
    }
    return false;
}

void ChapterTree::Rename(TreeNode* node, std::string_view caption)
{
    if (!node)
        return;
    if (node->data == TreeNodeData::Object) {
        // The object itself is renamed, and the node takes back the name the object reports, which
        // may differ from the text given.
        node->object->SetName(caption);
        node->caption = node->object->GetName();
        return;
    }
    node->caption = OneLine(caption);
}

} // namespace quor
