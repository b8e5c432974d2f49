// The outline and the links of a PdfDocument: reading the outline, taking
// the outline and links along with copied pages, and keeping only some pages.
//
// - Crafted files never make these loop or grow without bound: outline trees
//   are cut at kMaxOutlineDepth levels and kMaxOutlineItems items, named
//   destinations and indirections followed at most kMaxDestinationHops far.
// - A destination leads to a page of the page tree, to a page object not in
//   it (PdfDestination::Kind::pageNotInDocument), or nowhere; copied
//   destinations are made explicit, named ones looked up first.
// - Nothing leads to a page left out: its links are dropped, and an outline
//   item leading to it goes, its kept items taking its place.

#include "platform/pdf/PdfDocument.h"

#include "PdfDocumentImpl.h"
#include "PlatformInternals.h"
#include "platform/pdf/PdfError.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace tanu::platform {

namespace {

// Outline trees deeper or larger than this are cut off (crafted files).
constexpr int kMaxOutlineDepth = 128;
constexpr int kMaxOutlineItems = 200000;
// Name trees and destination indirections followed at most this far.
constexpr int kMaxDestinationHops = 8;

} // namespace

QPDFObjectHandle explicitDestination(QPDF& qpdf, QPDFObjectHandle dest, int hops, PendingDestination* pending)
{
    if (hops > kMaxDestinationHops)
        return QPDFObjectHandle::newNull();
    if (pending && (dest.isIndirect() || (pending->stopAtNames && dest.isString()))) {
        pending->hops = hops;
        if (dest.isIndirect())
            pending->object = dest.getObjGen();
        else
            pending->name = dest.getStringValue();
        return QPDFObjectHandle::newNull();
    }
    if (dest.isArray())
        return dest;
    if (dest.isDictionary())
        return explicitDestination(qpdf, dest.getKey("/D"), hops + 1, pending);
    if (dest.isName()) {
        QPDFObjectHandle dests = qpdf.getRoot().getKey("/Dests");
        if (dests.isDictionary())
            return explicitDestination(qpdf, dests.getKey(dest.getName()), hops + 1, pending);
    } else if (dest.isString()) {
        QPDFObjectHandle names = qpdf.getRoot().getKey("/Names");
        QPDFObjectHandle tree = names.isDictionary() ? names.getKey("/Dests") : QPDFObjectHandle::newNull();
        if (tree.isDictionary()) {
            QPDFObjectHandle value;
            QPDFNameTreeObjectHelper helper(tree, qpdf);
            if (helper.findObject(dest.getUTF8Value(), value))
                return explicitDestination(qpdf, value, hops + 1, pending);
            // Names are byte strings; try the raw form too.
            if (helper.findObject(dest.getStringValue(), value))
                return explicitDestination(qpdf, value, hops + 1, pending);
        }
    }
    return QPDFObjectHandle::newNull();
}

PdfDestination resolveDestination(QPDF& qpdf, QPDFObjectHandle dest, const PageOfTarget& pageOf, int hops)
{
    QPDFObjectHandle array = explicitDestination(qpdf, dest, hops);
    if (!array.isArray() || array.getArrayNItems() < 1)
        return {};
    return pageOf(array.getArrayItem(0));
}

namespace {

// Where a destination's target page is in qpdf's own page list.
PdfDestination pageInPageList(QPDF& qpdf, QPDFObjectHandle target)
{
    if (!target.isDictionary())
        return {};
    try {
        return {PdfDestination::Kind::page, qpdf.findPage(target.getObjGen())};
    } catch (const std::exception&) {
        return {PdfDestination::Kind::pageNotInDocument, -1};
    }
}

// Where `dest` leads in qpdf's own page list.
PdfDestination resolveInPageList(QPDF& qpdf, QPDFObjectHandle dest)
{
    return resolveDestination(qpdf, dest, [&](QPDFObjectHandle target) { return pageInPageList(qpdf, target); });
}

class OutlineReader {
  public:
    explicit OutlineReader(const DestinationResolver& resolve) : resolve_(resolve) {}

    PdfOutlineNode readRoot(QPDFObjectHandle outlines)
    {
        PdfOutlineNode root;
        seen_.insert(outlines.getObjGen());
        readChildren(outlines, root, 0);
        return root;
    }

  private:
    void readChildren(QPDFObjectHandle parent, PdfOutlineNode& node, int depth)
    {
        if (depth >= kMaxOutlineDepth)
            return;
        QPDFObjectHandle item = parent.getKey("/First");
        while (item.isDictionary() && items_ < kMaxOutlineItems) {
            // Every item is visited once: a /Next or /First pointing back ends the walk there.
            if (item.isIndirect() && !seen_.insert(item.getObjGen()).second)
                break;
            ++items_;
            PdfOutlineNode child;
            QPDFObjectHandle title = item.getKey("/Title");
            if (title.isString())
                child.label = title.getUTF8Value();
            if (item.hasKey("/Dest"))
                child.destination = resolve_(item.getKey("/Dest"));
            QPDFObjectHandle action = item.getKey("/A");
            if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
                child.goToAction = resolve_(action.getKey("/D"));
            readChildren(item, child, depth + 1);
            node.children.push_back(std::move(child));
            item = item.getKey("/Next");
        }
    }

    const DestinationResolver& resolve_;
    std::set<QPDFObjGen> seen_;
    int items_ = 0;
};

} // namespace

namespace {

// An explicit destination to `page` with the view of the explicit destination `array`.
QPDFObjectHandle destinationTo(QPDFObjectHandle page, QPDFObjectHandle array)
{
    QPDFObjectHandle result = QPDFObjectHandle::newArray();
    result.appendItem(page);
    for (int i = 1; i < array.getArrayNItems(); ++i) {
        QPDFObjectHandle view = array.getArrayItem(i);
        result.appendItem(view.isNumber() || view.isName() || view.isNull() ? QPDFObjectHandle::parse(view.unparse())
                                                                            : QPDFObjectHandle::newNull());
    }
    return result;
}

// Copies outline items of one document into another whose pages are mapped.
class OutlineCopier {
  public:
    OutlineCopier(QPDF& source, QPDF& target, const std::vector<int>& pageFor,
                  const std::vector<QPDFObjectHandle>& targetPages)
        : source_(source), target_(target), pageFor_(pageFor), targetPages_(targetPages)
    {
    }

    // A new item not yet in the target, with its kept children.
    struct Item {
        QPDFObjectHandle dictionary;
        bool open = false;
        std::vector<Item> children;
    };

    std::vector<Item> copyChildren(QPDFObjectHandle parent, int depth)
    {
        std::vector<Item> kept;
        if (depth >= kMaxOutlineDepth)
            return kept;
        QPDFObjectHandle item = parent.getKey("/First");
        while (item.isDictionary() && items_ < kMaxOutlineItems) {
            if (item.isIndirect() && !seen_.insert(item.getObjGen()).second)
                break;
            ++items_;
            copyItem(item, depth, kept);
            item = item.getKey("/Next");
        }
        return kept;
    }

    // Links the items under `parent` (an indirect dictionary), after its
    // present children; returns how many items became visible under it.
    static int link(QPDF& target, QPDFObjectHandle parent, std::vector<Item>& items)
    {
        QPDFObjectHandle previous = parent.getKey("/Last");
        if (!previous.isDictionary())
            previous = QPDFObjectHandle::newNull();
        int visible = 0;
        for (Item& item : items) {
            QPDFObjectHandle object = target.makeIndirectObject(item.dictionary);
            object.replaceKey("/Parent", parent);
            if (previous.isNull()) {
                parent.replaceKey("/First", object);
            } else {
                previous.replaceKey("/Next", object);
                object.replaceKey("/Prev", previous);
            }
            parent.replaceKey("/Last", object);
            previous = object;
            int below = link(target, object, item.children);
            if (!item.children.empty())
                object.replaceKey("/Count", QPDFObjectHandle::newInteger(item.open ? below : -below));
            visible += 1 + (item.open ? below : 0);
        }
        return visible;
    }

  private:
    void copyItem(QPDFObjectHandle item, int depth, std::vector<Item>& kept)
    {
        Item copy;
        copy.dictionary = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle title = item.getKey("/Title");
        copy.dictionary.replaceKey("/Title",
                                   QPDFObjectHandle::newString(title.isString() ? title.getStringValue() : ""));
        QPDFObjectHandle count = item.getKey("/Count");
        copy.open = count.isInteger() && count.getIntValue() > 0;
        for (const char* key : {"/C", "/F"}) {
            QPDFObjectHandle value = item.getKey(key);
            if (value.isInteger() || (value.isArray() && value.getArrayNItems() == 3))
                copy.dictionary.replaceKey(key, QPDFObjectHandle::parse(value.unparseResolved()));
        }
        // Where it points: a page here, a page left out, a web address, nowhere.
        enum { nowhere, here, leftOut, web } target = nowhere;
        QPDFObjectHandle dest = item.getKey("/Dest");
        QPDFObjectHandle action = item.getKey("/A");
        if (dest.isNull() && action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
            dest = action.getKey("/D");
        if (!dest.isNull()) {
            QPDFObjectHandle array = explicitDestination(source_, dest);
            PdfDestination resolved = resolveInPageList(source_, dest);
            if (resolved.kind == PdfDestination::Kind::page) {
                int index = resolved.pageIndex < static_cast<int>(pageFor_.size())
                                ? pageFor_[static_cast<size_t>(resolved.pageIndex)]
                                : -1;
                if (index >= 0 && index < static_cast<int>(targetPages_.size())) {
                    copy.dictionary.replaceKey("/Dest", destinationTo(targetPages_[static_cast<size_t>(index)], array));
                    target = here;
                } else {
                    target = leftOut;
                }
            }
        } else if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/URI") &&
                   action.getKey("/URI").isString()) {
            QPDFObjectHandle uri = QPDFObjectHandle::newDictionary();
            uri.replaceKey("/S", QPDFObjectHandle::newName("/URI"));
            uri.replaceKey("/URI", QPDFObjectHandle::newString(action.getKey("/URI").getStringValue()));
            copy.dictionary.replaceKey("/A", uri);
            target = web;
        }
        copy.children = copyChildren(item, depth + 1);
        if (target == here || target == web || (target == nowhere && !copy.children.empty())) {
            kept.push_back(std::move(copy));
        } else {
            for (Item& child : copy.children)
                kept.push_back(std::move(child));
        }
    }

    QPDF& source_;
    QPDF& target_;
    const std::vector<int>& pageFor_;
    const std::vector<QPDFObjectHandle>& targetPages_;
    std::set<QPDFObjGen> seen_;
    int items_ = 0;
};

// Adds copied items after the document's own outline items.
void linkOutlineItems(QPDF& qpdf, std::vector<OutlineCopier::Item>& items)
{
    QPDFObjectHandle root = qpdf.getRoot();
    QPDFObjectHandle target = root.getKey("/Outlines");
    if (!target.isDictionary() || !target.isIndirect()) {
        target = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        target.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        root.replaceKey("/Outlines", target);
    }
    QPDFObjectHandle count = target.getKey("/Count");
    long long visible = OutlineCopier::link(qpdf, target, items);
    if (count.isInteger())
        visible += std::clamp<long long>(count.getIntValue(), -kMaxPageCount, kMaxPageCount);
    target.replaceKey("/Count", QPDFObjectHandle::newInteger(std::clamp(visible, -kMaxPageCount, kMaxPageCount)));
}

// Replaces every reference to one of `gone` by null in what the `pages`
// reach (their annotations, resources and whatever those lead to), as a
// copy of the pages alone would have them; other pages are not entered.
void dropReferencesTo(const std::set<QPDFObjGen>& gone, const std::vector<QPDFObjectHandle>& pages)
{
    std::set<QPDFObjGen> seen;
    for (const QPDFObjectHandle& page : pages)
        seen.insert(page.getObjGen());
    std::vector<QPDFObjectHandle> pending(pages.begin(), pages.end());
    // Whether `value` is to be dropped; queues it to be walked when it is new.
    auto visit = [&](QPDFObjectHandle value) {
        if (value.isIndirect()) {
            QPDFObjGen og = value.getObjGen();
            if (gone.count(og))
                return true;
            if (seen.insert(og).second)
                pending.push_back(value);
        } else if (value.isDictionary() || value.isArray() || value.isStream()) {
            pending.push_back(value);
        }
        return false;
    };
    while (!pending.empty()) {
        QPDFObjectHandle object = pending.back();
        pending.pop_back();
        if (object.isStream())
            object = object.getDict();
        if (object.isArray()) {
            int n = object.getArrayNItems();
            for (int i = 0; i < n; ++i)
                if (visit(object.getArrayItem(i)))
                    object.setArrayItem(i, QPDFObjectHandle::newNull());
        } else if (object.isDictionary()) {
            // A page's or a page tree node's parent is the tree, not content:
            // not entered, and dropped when it goes.
            QPDFObjectHandle type = object.getKey("/Type");
            bool inTree = type.isNameAndEquals("/Page") || type.isNameAndEquals("/Pages");
            for (const std::string& key : object.getKeys()) {
                QPDFObjectHandle value = object.getKey(key);
                bool drop =
                    inTree && key == "/Parent" ? value.isIndirect() && gone.count(value.getObjGen()) > 0 : visit(value);
                if (drop)
                    object.replaceKey(key, QPDFObjectHandle::newNull());
            }
        }
    }
}

// The annotations of a page that are dictionaries, in their order.
std::vector<QPDFObjectHandle> annotationsOf(QPDFObjectHandle page)
{
    std::vector<QPDFObjectHandle> result;
    QPDFObjectHandle annots = page.getKey("/Annots");
    for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i)
        if (annots.getArrayItem(i).isDictionary())
            result.push_back(annots.getArrayItem(i));
    return result;
}

// Where an annotation leads inside its document: its /Dest, else the /D of its
// GoTo action; null when neither.
QPDFObjectHandle linkDestination(QPDFObjectHandle annotation)
{
    if (annotation.hasKey("/Dest"))
        return annotation.getKey("/Dest");
    QPDFObjectHandle action = annotation.getKey("/A");
    if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
        return action.getKey("/D");
    return QPDFObjectHandle::newNull();
}

// The explicit destinations that a document's links stand for. Its named
// destinations are read once, when the first link names one: a look-up in
// the name tree per link costs more than reading the whole tree.
class LinkDestinations {
  public:
    explicit LinkDestinations(QPDF& qpdf) : qpdf_(qpdf) {}

    // As explicitDestination(qpdf, dest).
    QPDFObjectHandle explicitOf(QPDFObjectHandle dest)
    {
        if (!dest.isString())
            return explicitDestination(qpdf_, dest);
        if (!names_)
            names_ = readNames();
        if (!*names_)
            return explicitDestination(qpdf_, dest);
        for (const std::string& key : {dest.getUTF8Value(), dest.getStringValue()}) {
            auto found = (*names_)->find(key);
            if (found != (*names_)->end())
                return explicitDestination(qpdf_, found->second, 1);
        }
        return QPDFObjectHandle::newNull();
    }

  private:
    // None when the tree cannot be read whole: names are then looked up one by one.
    std::optional<std::map<std::string, QPDFObjectHandle>> readNames()
    {
        QPDFObjectHandle names = qpdf_.getRoot().getKey("/Names");
        QPDFObjectHandle tree = names.isDictionary() ? names.getKey("/Dests") : QPDFObjectHandle::newNull();
        if (!tree.isDictionary())
            return std::map<std::string, QPDFObjectHandle>();
        try {
            return QPDFNameTreeObjectHelper(tree, qpdf_).getAsMap();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    QPDF& qpdf_;
    std::optional<std::optional<std::map<std::string, QPDFObjectHandle>>> names_;
};

// Makes each link of `copy` (a copy of the page `original` of `source`, the
// same annotations in the same order) that leads to a page of `source` whose
// copy `copyOf` gives (by its index in `source`; null for none) lead to that
// copy by an explicit destination. Copying a page leaves its links to pages
// not copied yet, and named destinations, leading nowhere. Links already
// leading there and links to pages without a copy stay as they are. True
// when a link changed.
bool relinkAnnotations(QPDF& source, LinkDestinations& destinations, QPDFObjectHandle original, QPDFObjectHandle copy,
                       const std::function<QPDFObjectHandle(int)>& copyOf)
{
    const std::vector<QPDFObjectHandle> originals = annotationsOf(original);
    const std::vector<QPDFObjectHandle> copies = annotationsOf(copy);
    if (originals.size() != copies.size())
        return false;
    bool changed = false;
    for (size_t i = 0; i < originals.size(); ++i) {
        QPDFObjectHandle dest = linkDestination(originals[i]);
        if (dest.isNull())
            continue;
        QPDFObjectHandle array = destinations.explicitOf(dest);
        if (!array.isArray() || array.getArrayNItems() < 1)
            continue;
        PdfDestination resolved = pageInPageList(source, array.getArrayItem(0));
        if (resolved.kind != PdfDestination::Kind::page)
            continue;
        QPDFObjectHandle page = copyOf(resolved.pageIndex);
        if (!page.isDictionary())
            continue;
        QPDFObjectHandle annotation = copies[i];
        QPDFObjectHandle current = linkDestination(annotation);
        if (current.isArray() && current.getArrayNItems() >= 1 &&
            current.getArrayItem(0).getObjGen() == page.getObjGen())
            continue;
        // A destination of the document's own that already leads there is shared, not copied.
        QPDFObjectHandle explicitDest = array.isIndirect() && array.getArrayItem(0).getObjGen() == page.getObjGen()
                                            ? array
                                            : destinationTo(page, array);
        if (annotation.hasKey("/Dest")) {
            annotation.replaceKey("/Dest", explicitDest);
        } else {
            // The action may be shared with other annotations: this one gets its own.
            QPDFObjectHandle action = annotation.getKey("/A").shallowCopy();
            action.replaceKey("/D", explicitDest);
            annotation.replaceKey("/A", action);
        }
        changed = true;
    }
    return changed;
}

} // namespace

bool PdfDocument::keepOnlyPages(const std::vector<int>& order)
{
    impl_->awaitStructure();
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    QPDF& qpdf = *impl_->qpdf;
    try {
        // The fields of a form would have to be sorted page by page: its pages are copied instead.
        if (QPDFAcroFormDocumentHelper(qpdf).hasAcroForm())
            return false;
        const std::vector<QPDFObjectHandle> pages = impl_->pages();
        const int count = static_cast<int>(pages.size());
        for (int index : order)
            if (index < 0 || index >= count)
                throw PdfError("page index out of range");
        // As a copy would have them: inherited attributes on each page.
        qpdf.pushInheritedAttributesToPage();
        // Each listed page once as itself; a repeat as a second page over its objects.
        std::vector<int> pageFor(pages.size(), -1);
        std::vector<QPDFObjectHandle> kept;
        std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> repeats;
        for (int index : order) {
            QPDFObjectHandle page = pages[static_cast<size_t>(index)];
            if (pageFor[static_cast<size_t>(index)] < 0) {
                pageFor[static_cast<size_t>(index)] = static_cast<int>(kept.size());
                kept.push_back(page);
            } else {
                kept.push_back(QPDFPageObjectHelper(page).shallowCopyPage().getObjectHandle());
                repeats.emplace_back(kept.back(), page);
            }
        }
        // The bookmarks are read while the old pages are still the document's.
        std::vector<OutlineCopier::Item> items;
        QPDFObjectHandle outlines = qpdf.getRoot().getKey("/Outlines");
        if (outlines.isDictionary()) {
            try {
                items = OutlineCopier(qpdf, qpdf, pageFor, kept).copyChildren(outlines, 0);
            } catch (const std::exception&) {
                items.clear(); // an unreadable outline: the pages without bookmarks
            }
        }
        // Links by name lead nowhere without the old catalog: to kept pages they lead by page.
        auto keptPage = [&](int index) {
            return pageFor[static_cast<size_t>(index)] >= 0 ? pages[static_cast<size_t>(index)]
                                                            : QPDFObjectHandle::newNull();
        };
        try {
            LinkDestinations destinations(qpdf);
            for (size_t i = 0; i < pages.size(); ++i)
                if (pageFor[i] >= 0)
                    relinkAnnotations(qpdf, destinations, pages[i], pages[i], keptPage);
        } catch (const std::exception&) {
            // unreadable links lead where they led
        }
        // What goes: the pages left out, the old tree and catalog; nothing kept leads there.
        // With every page kept only the old tree and catalog go, which pages do not lead to.
        std::set<QPDFObjGen> gone = pageTreeNodes(qpdf);
        gone.insert(qpdf.getRoot().getObjGen());
        bool leftOut = false;
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pageFor[i] < 0) {
                gone.insert(pages[i].getObjGen());
                leftOut = true;
            }
        }
        if (leftOut)
            dropReferencesTo(gone, kept);

        // A catalog of the page tree alone, as a new document has; no information dictionary.
        QPDFObjectHandle tree = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        tree.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
        tree.replaceKey("/Kids", QPDFObjectHandle::newArray(kept));
        tree.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(kept.size())));
        for (QPDFObjectHandle page : kept)
            page.replaceKey("/Parent", tree);
        QPDFObjectHandle catalog = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        catalog.replaceKey("/Type", QPDFObjectHandle::newName("/Catalog"));
        catalog.replaceKey("/Pages", tree);
        QPDFObjectHandle trailer = qpdf.getTrailer();
        for (const std::string& key : trailer.getKeys())
            if (key != "/ID" && key != "/Encrypt" && key != "/Size")
                trailer.removeKey(key);
        trailer.replaceKey("/Root", catalog);
        qpdf.updateAllPagesCache();

        QPDFAcroFormDocumentHelper form(qpdf);
        for (auto& [copy, page] : repeats) {
            giveAnnotationsTheirOwnObjects(qpdf, page);
            form.fixCopiedAnnotations(copy, page, form);
        }
        if (!items.empty())
            linkOutlineItems(qpdf, items);
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(std::string("the pages could not be kept: ") + e.what());
    }
    impl_->madeOfItsPages = true;
    impl_->changed();
    return true;
}

void PdfDocument::appendOutline(const PdfDocument& source, const std::vector<int>& pageFor)
{
    impl_->awaitStructure();
    source.impl_->awaitStructure();
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    const auto& from = source.impl_;
    if (!from->qpdf)
        throw PdfError("the outline's document is locked");
    try {
        QPDFObjectHandle outlines = from->qpdf->getRoot().getKey("/Outlines");
        if (!outlines.isDictionary())
            return;
        OutlineCopier copier(*from->qpdf, *impl_->qpdf, pageFor, impl_->pages());
        std::vector<OutlineCopier::Item> items = copier.copyChildren(outlines, 0);
        if (items.empty())
            return;
        linkOutlineItems(*impl_->qpdf, items);
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(std::string("the outline could not be copied: ") + e.what());
    }
    impl_->changed();
}

void PdfDocument::relinkCopiedPages(const PdfDocument& source, int first, const std::vector<int>& copies)
{
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    const auto& from = source.impl_;
    if (!from->qpdf)
        throw PdfError("the links' document is locked");
    if (from == impl_)
        return;
    try {
        const std::vector<QPDFObjectHandle>& originals = from->pages();
        const std::vector<QPDFObjectHandle>& pages = impl_->pages();
        const int sourceCount = static_cast<int>(originals.size());
        const int count = static_cast<int>(pages.size());
        // The first copy of each page of the source.
        std::vector<int> pageFor(originals.size(), -1);
        for (size_t k = 0; k < copies.size(); ++k) {
            const int index = copies[k], at = first + static_cast<int>(k);
            if (index >= 0 && index < sourceCount && at >= 0 && at < count && pageFor[static_cast<size_t>(index)] < 0)
                pageFor[static_cast<size_t>(index)] = at;
        }
        auto copyOf = [&](int index) {
            const int at = index >= 0 && index < sourceCount ? pageFor[static_cast<size_t>(index)] : -1;
            return at >= 0 ? pages[static_cast<size_t>(at)] : QPDFObjectHandle::newNull();
        };
        LinkDestinations destinations(*from->qpdf);
        bool changed = false;
        for (size_t k = 0; k < copies.size(); ++k) {
            const int index = copies[k], at = first + static_cast<int>(k);
            if (index >= 0 && index < sourceCount && at >= 0 && at < count)
                changed |= relinkAnnotations(*from->qpdf, destinations, originals[static_cast<size_t>(index)],
                                             pages[static_cast<size_t>(at)], copyOf);
        }
        if (changed)
            impl_->changed();
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(std::string("the links could not be kept: ") + e.what());
    }
}

std::optional<PdfOutlineNode> readOutline(QPDF& qpdf, const DestinationResolver& resolve)
{
    QPDFObjectHandle outlines = qpdf.getRoot().getKey("/Outlines");
    if (!outlines.isDictionary())
        return std::nullopt;
    return OutlineReader(resolve).readRoot(outlines);
}

std::optional<PdfOutlineNode> PdfDocument::outlineRoot() const
{
    impl_->awaitStructure();
    if (!impl_->qpdf)
        return std::nullopt;
    QPDF& qpdf = *impl_->qpdf;
    try {
        return readOutline(qpdf, [&](QPDFObjectHandle dest) { return resolveInPageList(qpdf, dest); });
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tanu::platform
