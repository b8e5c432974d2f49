// The page tree, walked here alone and never deeper than kMaxPageTreeDepth:
// a damaged tree read the way a tolerant reader does, the checks that a
// tree holds together, the way to a page by the counts.
#include "PdfDocumentImpl.h"

#include <set>

namespace tanu::platform {

namespace {

// Visited pages lose their ancestors when the tree is flattened, so the walk gathers the values of
// these keys on the way down and rebuildBrokenPageTree writes them onto the pages.
const char* const kInheritable[] = {"/Resources", "/MediaBox", "/CropBox", "/Rotate"};

struct Leaf {
    QPDFObjectHandle page;
    // Inheritable attributes of the page's ancestors, nearest first.
    std::vector<std::pair<std::string, QPDFObjectHandle>> inherited;
    // Listed before, or not an object of its own: a page of its own needs a copy.
    bool needsCopy = false;
};

// An explicit /Type decides first; the kids decide only when it is neither /Pages nor /Page. A
// dictionary with a /Kids array and no /Type is thus a node, while a /Page with such an array
// stays a page, which the callers then treat as unsound.
bool isPageNode(QPDFObjectHandle node)
{
    QPDFObjectHandle type = node.getKey("/Type");
    if (type.isNameAndEquals("/Pages"))
        return true;
    return !type.isNameAndEquals("/Page") && node.getKey("/Kids").isArray();
}

// The walk of a page tree: it changes nothing.
class TreeWalk {
  public:
    // Without `keepPages` only the nodes are kept. `reach`, when given, is
    // shown each kid, array of kids and inherited attribute before it
    // is read.
    explicit TreeWalk(bool keepPages = true, const std::function<void(QPDFObjectHandle)>* reach = nullptr)
        : keepPages_(keepPages), reach_(reach)
    {
    }

    // Collects the pages under `top` in reading order; returns whether the
    // tree is exactly as qpdf needs it (every count right, every kid a page
    // or a node whose /Parent is its node, nothing reached twice).
    bool walk(QPDFObjectHandle top)
    {
        // The top goes in before the descent, so a kid that leads back to it is met as a repeated
        // node and not entered again.
        nodes_.insert(top.getObjGen());
        visit(top, {}, 0);
        return consistent_;
    }
    std::vector<Leaf>& leaves() { return leaves_; }
    // `top` and the nodes below it, each read once.
    std::set<QPDFObjGen>& nodes() { return nodes_; }
    // The pages met, each once.
    std::size_t pageCount() const { return pages_.size(); }

  private:
    // Returns the number of pages listed below `node`, repeated ones included, which is what
    // /Count has to match. `inherited` is taken by value: what one node adds reaches its own kids
    // but not its siblings. Damage only clears consistent_, and the walk goes on to collect what
    // it can.
    int visit(QPDFObjectHandle node, std::vector<std::pair<std::string, QPDFObjectHandle>> inherited, int depth)
    {
        for (const char* key : kInheritable) {
            QPDFObjectHandle value = node.getKey(key);
            if (reach_)
                (*reach_)(value);
            // Put in front, so a parent's /MediaBox comes before a grandparent's and the first
            // entry found for a key is the one that applies.
            if (!value.isNull())
                inherited.insert(inherited.begin(), {key, value});
        }
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (reach_)
            (*reach_)(kids);
        // A node at the depth limit gives up its pages, and the cleared flag keeps the result from
        // passing as a whole tree.
        if (!kids.isArray() || depth >= kMaxPageTreeDepth) {
            consistent_ = false;
            return 0;
        }
        int count = 0;
        for (QPDFObjectHandle kid : kids.aitems()) {
            if (reach_)
                (*reach_)(kid);
            if (!kid.isDictionary()) {
                consistent_ = false;
                continue;
            }
            // A wrong /Parent is damage, but the kid is still read: it is the /Kids array that
            // puts it here.
            if (kid.getKey("/Parent").getObjGen() != node.getObjGen())
                consistent_ = false;
            if (isPageNode(kid)) {
                // A node met again is a loop (or a shared subtree): read once.
                if (!kid.isIndirect() || !nodes_.insert(kid.getObjGen()).second) {
                    consistent_ = false;
                    continue;
                }
                count += visit(kid, inherited, depth + 1);
                continue;
            }
            // qpdf reads a page with kids of any kind as a node of pages.
            if (!kid.getKey("/Type").isNameAndEquals("/Page") || kid.hasKey("/Kids"))
                consistent_ = false;
            // The same page listed twice is shown twice, as its own copy.
            const bool needsCopy = !kid.isIndirect() || !pages_.insert(kid.getObjGen()).second;
            if (needsCopy)
                consistent_ = false;
            if (keepPages_)
                leaves_.push_back({kid, inherited, needsCopy});
            ++count;
        }
        // Compared after the kids are walked, so with the pages really found: one page and a node
        // holding three need a /Count of 4.
        QPDFObjectHandle declared = node.getKey("/Count");
        if (!declared.isInteger() || declared.getIntValue() != count)
            consistent_ = false;
        return count;
    }

    bool keepPages_;
    const std::function<void(QPDFObjectHandle)>* reach_;
    std::set<QPDFObjGen> nodes_, pages_;
    std::vector<Leaf> leaves_;
    bool consistent_ = true;
};

} // namespace

// Climbs from the page through /Parent and returns the first value that is not null, or a null
// object when there is none. The bound on hops also ends a chain of parents that runs in a circle.
QPDFObjectHandle inheritedAttribute(QPDFObjectHandle page, const std::string& key,
                                    const std::function<void(QPDFObjectHandle)>& reach)
{
    QPDFObjectHandle node = page;
    for (int hops = 0; hops < kMaxPageTreeDepth && node.isDictionary(); ++hops) {
        QPDFObjectHandle value = node.getKey(key);
        if (reach)
            reach(value);
        if (!value.isNull())
            return value;
        node = node.getKey("/Parent");
        if (reach)
            reach(node);
    }
    return QPDFObjectHandle::newNull();
}

// True only when the tree was replaced. False means that it was consistent already, or that the
// file has no page to build one from; the document is unchanged in both cases.
bool rebuildBrokenPageTree(QPDF& qpdf)
{
    QPDFObjectHandle root = qpdf.getRoot();
    QPDFObjectHandle top = root.getKey("/Pages");
    TreeWalk walk;
    // A /Pages that is missing or not an object of its own is not walked at all, which leaves no
    // leaves and leads to the search through the file's objects below.
    if (top.isDictionary() && top.isIndirect() && walk.walk(top))
        return false;

    std::vector<Leaf> leaves = std::move(walk.leaves());
    // The copies are of the pages as the walk met them, before any is changed.
    for (Leaf& leaf : leaves)
        if (leaf.needsCopy)
            leaf.page = qpdf.makeIndirectObject(leaf.page.shallowCopy());
    if (leaves.empty()) {
        // No tree to speak of: the page objects of the file, in their order.
        for (QPDFObjectHandle object : qpdf.getAllObjects())
            if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Page") &&
                !object.getKey("/Kids").isArray())
                leaves.push_back({object, {}});
        if (leaves.empty())
            return false;
    }
    // One flat node holding every page; what the pages inherited is put on them.
    QPDFObjectHandle flat = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    for (Leaf& leaf : leaves) {
        // The page's own value wins, then the nearest ancestor's: once a key is set, later entries
        // for it are passed over.
        for (const auto& [key, value] : leaf.inherited)
            if (!leaf.page.hasKey(key))
                leaf.page.replaceKey(key, value);
        // A page needs a size, and none was found on it or above it. At 72 points to the inch this
        // is 8.5 by 11 inches.
        if (!leaf.page.hasKey("/MediaBox"))
            leaf.page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle({0, 0, 612, 792}));
        leaf.page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        // Kids left on the page would make qpdf take it for a node again.
        leaf.page.removeKey("/Kids");
        leaf.page.replaceKey("/Parent", flat);
        kids.appendItem(leaf.page);
    }
    flat.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
    flat.replaceKey("/Kids", kids);
    flat.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(leaves.size())));
    root.replaceKey("/Pages", flat);
    // qpdf keeps its own list of pages, which does not follow changes made directly to the tree;
    // without this it would go on giving out the old one.
    qpdf.updateAllPagesCache();
    return true;
}

} // namespace tanu::platform

namespace tanu::platform {

// Checks the link between one node and one kid, without looking below the kid. A page counts 1; a
// node's count is what it declares, which only a walk into it can prove.
std::optional<PageTreeKid> soundKid(QPDFObjectHandle node, QPDFObjectHandle kid)
{
    if (!kid.isDictionary() || !kid.isIndirect() || kid.getKey("/Parent").getObjGen() != node.getObjGen())
        return std::nullopt;
    PageTreeKid entry{kid, isPageNode(kid), 1};
    if (entry.isNode) {
        QPDFObjectHandle kidCount = kid.getKey("/Count");
        if (!kid.getKey("/Type").isNameAndEquals("/Pages") || !isPageCount(kidCount))
            return std::nullopt;
        entry.count = kidCount.getIntValue();
    } else if (!kid.getKey("/Type").isNameAndEquals("/Page") || kid.hasKey("/Kids")) {
        // qpdf reads anything with kids as a node.
        return std::nullopt;
    }
    return entry;
}

// Checks a single level: no kid listed twice, and the kids' counts adding up to the node's /Count.
// Two pages and a node declaring 3 fit a /Count of 5; were that node to declare 4, the sum would
// be 6 and the result none.
std::optional<std::vector<PageTreeKid>> soundKids(QPDFObjectHandle node,
                                                  const std::function<void(QPDFObjectHandle)>& reach)
{
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (reach)
        reach(kids);
    QPDFObjectHandle declared = node.getKey("/Count");
    if (!kids.isArray() || !declared.isInteger())
        return std::nullopt;
    std::vector<PageTreeKid> result;
    std::set<QPDFObjGen> seen;
    long long count = 0;
    for (QPDFObjectHandle kid : kids.aitems()) {
        if (reach)
            reach(kid);
        std::optional<PageTreeKid> entry = soundKid(node, kid);
        if (!entry || !seen.insert(kid.getObjGen()).second)
            return std::nullopt;
        count += entry->count;
        result.push_back(std::move(*entry));
    }
    if (declared.getIntValue() != count)
        return std::nullopt;
    return result;
}

// Goes through the tree in reading order and stops at the first unsound level or callback
// returning false. Since the sums are checked at each level down to the pages, true means that the
// declared counts are the real ones.
bool walkSoundNode(QPDFObjectHandle node, int depth, const std::function<bool(QPDFObjectHandle)>& onNode,
                   const std::function<bool(QPDFObjectHandle)>& onPage)
{
    // onNode is asked before the kids are read, so a caller that remembers nodes can stop a loop
    // before it is entered.
    if (depth >= kMaxPageTreeDepth || !onNode(node))
        return false;
    auto kids = soundKids(node);
    if (!kids)
        return false;
    for (const PageTreeKid& kid : *kids)
        if (kid.isNode ? !walkSoundNode(kid.object, depth + 1, onNode, onPage) : !onPage(kid.object))
            return false;
    return true;
}

// The walk's verdict is dropped on purpose: a damaged tree still gives the nodes that could be
// reached. Empty when /Pages is not an indirect dictionary.
std::set<QPDFObjGen> pageTreeNodes(QPDF& qpdf)
{
    QPDFObjectHandle top = qpdf.getRoot().getKey("/Pages");
    if (!top.isDictionary() || !top.isIndirect())
        return {};
    TreeWalk walk(false);
    walk.walk(top);
    return std::move(walk.nodes());
}

std::optional<long long> soundPageCount(QPDF& qpdf)
{
    QPDFObjectHandle top = qpdf.getRoot().getKey("/Pages");
    if (!top.isDictionary() || !top.isIndirect() || !top.getKey("/Type").isNameAndEquals("/Pages"))
        return std::nullopt;
    // Nodes and pages share one set, so an object reached twice in either role ends the walk with
    // no count.
    std::set<QPDFObjGen> seen;
    auto once = [&](QPDFObjectHandle object) { return seen.insert(object.getObjGen()).second; };
    long long pages = 0;
    auto page = [&](QPDFObjectHandle object) {
        ++pages;
        return once(object);
    };
    if (!walkSoundNode(top, 0, once, page))
        return std::nullopt;
    return pages;
}

// Goes down to the page by the declared counts, checking the nodes on the way but not those it
// passes by; soundNodesBeside looks into these. For index 4 over kids counting 3, 1 and 5, `left`
// becomes 1, then 0, and the third kid is entered for its first page.
std::optional<QPDFObjectHandle> soundPageAt(QPDF& qpdf, int index, const std::function<void(QPDFObjectHandle)>& reach)
{
    if (reach)
        reach(qpdf.getTrailer().getKey("/Root"));
    QPDFObjectHandle node = qpdf.getRoot().getKey("/Pages");
    if (reach)
        reach(node);
    if (index < 0 || !node.isDictionary() || !node.isIndirect() || !node.getKey("/Type").isNameAndEquals("/Pages"))
        return std::nullopt;
    // Only the nodes of this descent; meeting one again means the tree loops.
    std::set<QPDFObjGen> path;
    long long left = index;
    for (int depth = 0; depth < kMaxPageTreeDepth; ++depth) {
        if (!path.insert(node.getObjGen()).second)
            return std::nullopt;
        auto kids = soundKids(node, reach);
        if (!kids)
            return std::nullopt;
        const PageTreeKid* next = nullptr;
        for (const PageTreeKid& kid : *kids) {
            if (left < kid.count) {
                next = &kid;
                break;
            }
            left -= kid.count;
        }
        // No kid holds the index, as when it lies past the last page.
        if (!next)
            return std::nullopt;
        if (!next->isNode)
            return next->object;
        // `left` is now the page's position within this node. The handle is copied out here
        // because `next` points into `kids`, which ends with this round.
        node = next->object;
    }
    return std::nullopt;
}

// The quick way to a page: it follows the counts without checking sums or parents, and turns to
// qpdf's full list as soon as they lead nowhere. `index` must be 0 or more; past the last page the
// handle returned is uninitialized.
QPDFObjectHandle pageByCounts(QPDF& qpdf, int index)
{
    QPDFObjectHandle node = qpdf.getRoot().getKey("/Pages");
    std::set<QPDFObjGen> seen;
    int left = index;
    for (int depth = 0; depth < kMaxPageTreeDepth && node.isDictionary(); ++depth) {
        if (!seen.insert(node.getObjGen()).second)
            break;
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray())
            break;
        QPDFObjectHandle next;
        for (int i = 0; i < kids.getArrayNItems(); ++i) {
            QPDFObjectHandle kid = kids.getArrayItem(i);
            if (!kid.isDictionary())
                break;
            if (kid.getKey("/Kids").isArray()) {
                QPDFObjectHandle count = kid.getKey("/Count");
                if (!isPageCount(count))
                    break;
                if (left < count.getIntValue()) {
                    next = kid;
                    break;
                }
                left -= static_cast<int>(count.getIntValue()); // at most `left`
            } else if (left == 0) {
                return kid;
            } else {
                --left;
            }
        }
        // The kids ran out or one could not be used, so the counts are given up.
        if (!next.isInitialized())
            break;
        node = next;
    }
    // Reading this list makes qpdf go through the whole tree, the cost that the descent above
    // avoids.
    const auto& pages = qpdf.getAllPages();
    return index < static_cast<int>(pages.size()) ? pages[size_t(index)] : QPDFObjectHandle();
}

// Counts the pages under `parts` with a stack instead of recursion. None, with `met` untouched, as
// soon as something is not plainly a node or a page. On success `met` holds the nodes and pages
// reached, ordered by object number and not by reading order.
std::optional<int> pagesBelow(QPDF& qpdf, const std::vector<QPDFObjGen>& parts, std::vector<QPDFObjGen>& met)
{
    std::set<QPDFObjGen> seen;
    std::vector<QPDFObjGen> pending(parts.rbegin(), parts.rend());
    int pages = 0;
    while (!pending.empty()) {
        QPDFObjGen og = pending.back();
        pending.pop_back();
        // This stops loops and also refuses overlapping parts: a node given together with a page
        // beneath it reaches that page twice.
        if (!seen.insert(og).second)
            return std::nullopt;
        QPDFObjectHandle object = qpdf.getObject(og);
        if (!object.isDictionary())
            return std::nullopt;
        if (object.hasKey("/Kids")) {
            QPDFObjectHandle kids = object.getKey("/Kids");
            if (!kids.isArray())
                return std::nullopt;
            // Pushed from last to first, so that the first kid is taken off the stack next.
            for (int i = kids.getArrayNItems(); i-- > 0;) {
                QPDFObjectHandle kid = kids.getArrayItem(i);
                if (!kid.isIndirect())
                    return std::nullopt;
                pending.push_back(kid.getObjGen());
            }
        } else if (object.getKey("/Type").isNameAndEquals("/Page")) {
            ++pages;
        } else {
            return std::nullopt;
        }
    }
    met.assign(seen.begin(), seen.end());
    return pages;
}

// Follows the counts to page `index` and walks nodes beside the way: those declaring no pages
// wherever they stand, and with `pagesBefore` also those ahead of the page. For index 7 over nodes
// of 5, 0 and 4, `left` falls to 2 and the third is entered; the empty one is walked in any case,
// the first only with `pagesBefore`.
bool soundNodesBeside(QPDF& qpdf, int index, bool pagesBefore, std::set<QPDFObjGen>& walked,
                      const std::function<void(QPDFObjectHandle)>& reach)
{
    QPDFObjectHandle node = qpdf.getRoot().getKey("/Pages");
    long long left = index;
    for (int depth = 0; depth < kMaxPageTreeDepth && node.isDictionary(); ++depth) {
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray())
            return false;
        QPDFObjectHandle next;
        for (QPDFObjectHandle kid : kids.aitems()) {
            if (!kid.isDictionary())
                return false;
            if (!isPageNode(kid)) {
                // `left` counts down only until the kid is chosen. The loop still runs on, because
                // a node after it that claims to be empty has to be checked too.
                if (!next.isInitialized() && left-- == 0)
                    next = kid;
                continue;
            }
            QPDFObjectHandle count = kid.getKey("/Count");
            if (!isPageCount(count))
                return false;
            long long size = count.getIntValue();
            bool before = !next.isInitialized();
            if (before && left < size) {
                next = kid;
                continue;
            }
            if (before)
                left -= size;
            // A node the way passes by: every page it holds must be in its
            // count. Walked once per document.
            if ((size == 0 || (before && pagesBefore)) && !walked.count(kid.getObjGen())) {
                // An empty function is passed as a null pointer, since the walk tests only the
                // pointer before calling through it.
                TreeWalk walk(false, reach ? &reach : nullptr);
                if (!walk.walk(kid) || static_cast<long long>(walk.pageCount()) != size)
                    return false;
                // Recorded only once it has passed, so a later call with the same set can skip it.
                walked.insert(kid.getObjGen());
            }
        }
        if (!next.isInitialized())
            return false;
        if (!isPageNode(next))
            return true;
        node = next;
    }
    return false;
}

} // namespace tanu::platform
