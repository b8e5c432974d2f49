/*
 * Draws a document's pages in a Qt Quick item and turns mouse, wheel, key and pinch input into
 * scrolling, zooming, text selection and link jumps. State comes in through refresh, which has the
 * picture source load a new document or revision; onLoaded then gives the layout its page sizes,
 * and viewChanged asks for the pictures and links of what is in view. Pictures land in the
 * source's cache, and updatePaintNode composes a whole frame from whatever is there. Answers
 * arrive later than they were asked for, so they are matched against shownIdentity_ and
 * lastRevision_, or a selection counter, before use. Jobs run on worker threads and carry copies;
 * the item's own members are touched only in their continuations on the main thread.
 */
#include "app/Canvas/PdfCanvasItem.h"

#include "app/Canvas/PictureNode.h"
#include "core/Engine/PDFPageRenderer.h"
#include "platform/pdf/PdfPageReader.h"

#include <QCursor>
#include <QGuiApplication>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace tanu::app {

using platform::Point;

// The item starts with a picture source of its own, so source_ is set from here on;
// setPictureSource can later swap in one shared with other views.
PdfCanvasItem::PdfCanvasItem(QQuickItem* parent) : QQuickItem(parent), overlay_(layout_, nullptr)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setFlag(ItemIsFocusScope, false);
    setFlag(ItemAcceptsInputMethod, false);
    setActiveFocusOnTab(true);
    setFlag(ItemHasContents);
    setPictureSource(std::make_shared<PagePictureSource>());
}

// Null and the source already in use are ignored, so source_ never becomes null and no signal is
// connected twice.
void PdfCanvasItem::setPictureSource(std::shared_ptr<PagePictureSource> source)
{
    if (!source || source == source_)
        return;
    if (source_) {
        // The empty list withdraws what this canvas still has waiting in the old source, which may
        // go on serving other views.
        source_->request(this, PagePictureSource::Priority::canvas, {}, {});
        disconnect(source_.get(), nullptr, this, nullptr);
    }
    source_ = std::move(source);
    connect(source_.get(), &PagePictureSource::loaded, this, &PdfCanvasItem::onLoaded);
    connect(source_.get(), &PagePictureSource::pictureArrived, this, &PdfCanvasItem::onPicture);
    // The load first reports provisional sizes, all taken from one page; this brings the real
    // ones. They count only after onLoaded has run for the same revision. Equal sizes still set
    // hasEveryPageSize_ but leave the layout alone; different ones move pages, so pictures and
    // links are asked for again.
    connect(source_.get(), &PagePictureSource::sizesRead, this,
            [this](quint64 identity, int revision, std::vector<platform::Size> sizes) {
                if (identity != shownIdentity_ || revision != lastRevision_ || !loaded_)
                    return;
                hasEveryPageSize_ = true;
                if (sizes == layout_.pageSizes())
                    return;
                layout_.setPageSizes(std::move(sizes));
                viewChanged();
            });
    // A document shown already is loaded anew from this source.
    if (state_.document.identity != 0) {
        // refresh compares against state_ and then overwrites it, so the state is copied out and
        // state_ emptied first: the document then counts as changed and is loaded. Clearing the
        // identity and revision also keeps page sizes from being carried over.
        CanvasState state = state_;
        state_ = {};
        lastRevision_ = -1;
        shownIdentity_ = 0;
        refresh(state);
    }
}

// Requests are filed under this object's address, so they are withdrawn before the address stops
// being valid.
PdfCanvasItem::~PdfCanvasItem()
{
    source_->request(this, PagePictureSource::Priority::canvas, {}, {});
}

void PdfCanvasItem::setActions(CanvasActions* actions)
{
    actions_ = actions;
    overlay_.setActions(actions);
    pushOverlay();
}

// Picture resolution: zoom times the screen's pixel ratio. A zoom of 1.5 on a screen with ratio 2
// needs 3 pixels a point. Without a window the ratio counts as 1.
double PdfCanvasItem::pixelsPerPoint() const
{
    qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return layout_.scale() * dpr;
}

// --- refresh from the studio ------------------------------------------------

void PdfCanvasItem::refresh(const CanvasState& state)
{
    // The changes have to be worked out before state_ is overwritten below, since they are the
    // difference between the two.
    const CanvasChanges changes = CanvasChanges::between(state_, state);
    const bool reload = changes.document;
    // The zoom is compared with the layout's scale too: a pinch moves it first.
    if (!changes.any() && std::fabs(layout_.scale() - state.zoomFactor) <= 0.005)
        return;
    state_ = state;
    // A reload only starts here. loaded_ stays false until onLoaded, and until then page moves,
    // search jumps and picture requests are held back; onLoaded makes up for them from state_.
    if (reload) {
        // The next revision of the document shown keeps the pictures of
        // the pages it did not change, and shows the others until they are
        // drawn again.
        source_->show(state.document);
        // This has to run while shownIdentity_, lastRevision_ and the layout still describe the
        // old revision. If new page 2 is old page 3 unchanged, carriedSizes_[2] gets the old size
        // of page 3; changed or inserted pages stay empty and take the provisional size.
        if (state.document.identity == shownIdentity_ && state.document.origins &&
            state.document.originRevision == lastRevision_) {
            // The sizes of the pages kept, until the new revision's are read.
            carriedSizes_.assign(state.document.origins->size(), std::nullopt);
            const auto& sizes = layout_.pageSizes();
            for (size_t p = 0; p < carriedSizes_.size(); ++p) {
                const CanvasPageOrigin& origin = (*state.document.origins)[p];
                if (origin.same && origin.page >= 0 && size_t(origin.page) < sizes.size())
                    carriedSizes_[p] = sizes[size_t(origin.page)];
            }
        } else {
            carriedSizes_.clear();
        }
        shownIdentity_ = state.document.identity;
        lastRevision_ = state.document.revision;
        loaded_ = false;
        hasEveryPageSize_ = false;
        // Links, selection and applied matches belong to the pages of the old revision. With
        // appliedMatches_ reset, applySearch treats even an identical list of matches as new.
        links_.clear();
        linksAsked_.clear();
        selectionText_.clear();
        selectionRects_.clear();
        appliedMatches_.reset();
        reportedToStudio_.clear();
        if (state.document.identity != 0 && state.document.bytes) {
            // The scale is set before the picture key is built, because pixelsPerPoint reads it
            // from the layout. If the first page's picture at exactly this scale was kept, load is
            // told not to draw it again.
            layout_.setScale(state.zoomFactor);
            const int first = std::max(0, state.activePageIndex);
            const bool drawn =
                tiles().contains({shownIdentity_, lastRevision_, first, CanvasTileKey::quantize(pixelsPerPoint())});
            source_->load(state.document, first, pixelsPerPoint(), !drawn);
        } else {
            // No document or no bytes: the layout gets no pages and loaded_ stays false, so
            // nothing is requested.
            layout_.setPageSizes({});
        }
    }
    if (std::fabs(layout_.scale() - state.zoomFactor) > 0.005) {
        layout_.setScale(state.zoomFactor);
        emit scaleChanged();
        viewChanged();
    }
    // Only a page the studio asks for moves the view: not the page it had
    // before, nor the echo of a page this canvas reported while the reader
    // scrolled on (going back to it would undo the scrolling since).
    auto echo = std::find(reportedToStudio_.begin(), reportedToStudio_.end(), state.activePageIndex);
    const bool isEcho = echo != reportedToStudio_.end();
    // The echo is dropped together with the reports before it. With 3, 4 and 5 reported and 4
    // coming back, 3 and 4 go and 5 still waits for its echo.
    if (isEcho)
        reportedToStudio_.erase(reportedToStudio_.begin(), echo + 1);
    // During a reload the move is left to onLoaded, as the layout does not have the new page sizes
    // yet.
    if (!reload && loaded_ && !isEcho && state.activePageIndex != appliedPage_ &&
        layout_.currentPage() != state.activePageIndex && state.activePageIndex >= 0 &&
        state.activePageIndex < layout_.pageCount())
        goToPageSuppressed(state.activePageIndex);
    appliedPage_ = state.activePageIndex;
    if (reload || changes.matches)
        applySearch();
    if (reload || changes.overlay)
        pushOverlay();
    if (reload || changes.matches || changes.overlay)
        update();
}

void PdfCanvasItem::goToPageSuppressed(int index)
{
    isSuppressingPageSync_ = true;
    layout_.goToPage(index);
    isSuppressingPageSync_ = false;
    viewChanged();
}

// Scrolls to the current match. It does nothing before the document is loaded, and onLoaded calls
// it again. What was applied is remembered even when there is no current match (a negative index),
// so choosing one later counts as a change.
void PdfCanvasItem::applySearch()
{
    // Only a change of the matches or of the current one moves the view, so
    // refreshes while the reader scrolls leave the view where it is.
    if (!loaded_)
        return;
    if (appliedMatches_ && *appliedMatches_ == state_.searchMatches && appliedMatchIndex_ == state_.activeMatchIndex)
        return;
    appliedMatches_ = state_.searchMatches;
    appliedMatchIndex_ = state_.activeMatchIndex;
    int index = state_.activeMatchIndex;
    if (index >= 0 && index < static_cast<int>(state_.searchMatches.size())) {
        const CanvasPageRects& match = state_.searchMatches[size_t(index)];
        if (!match.rects.empty()) {
            // A match can have several rectangles, for instance when it runs over a line end; the
            // view is scrolled to the box around them. (10,20)-(50,30) and (5,32)-(40,42) give x
            // 5, y 20, width 45, height 22.
            platform::Rect all = match.rects.front();
            for (const auto& r : match.rects) {
                double x0 = std::min(all.minX(), r.minX()), y0 = std::min(all.minY(), r.minY());
                double x1 = std::max(all.maxX(), r.maxX()), y1 = std::max(all.maxY(), r.maxY());
                all = {x0, y0, x1 - x0, y1 - y0};
            }
            layout_.scrollToVisible(match.pageIndex, all);
            viewChanged();
        }
    }
}

// Copies the editing state into the overlay. The cursor comes last because it is asked of the
// overlay, which must have its new modes and tool by then.
void PdfCanvasItem::pushOverlay()
{
    overlay_.setRedactionMode(state_.isRedactionMode);
    overlay_.pendingRedactions = state_.pendingRedactions;
    overlay_.setEditMode(state_.isEditMode);
    overlay_.setActiveTool(state_.activeEditTool);
    overlay_.pendingEdits = state_.pendingEdits;
    overlay_.selectedEditID = state_.selectedEditID;
    updateCursor();
}

void PdfCanvasItem::onLoaded(quint64 identity, int revision, std::vector<platform::Size> sizes)
{
    // A load that was overtaken by a newer document or revision still reports; its sizes must not
    // reach the layout.
    if (identity != shownIdentity_ || revision != lastRevision_)
        return;
    // The reported sizes are provisional, so known ones replace them: with three pages reported as
    // portrait and a landscape size carried for page 1, page 1 is laid out landscape at once.
    // Should the page counts differ, nothing is carried.
    if (carriedSizes_.size() == sizes.size())
        for (size_t p = 0; p < sizes.size(); ++p)
            if (carriedSizes_[p])
                sizes[p] = *carriedSizes_[p];
    carriedSizes_.clear();
    layout_.setPageSizes(std::move(sizes));
    layout_.setViewportSize({width(), height()});
    // Set before the page move below, whose viewChanged would otherwise ask for no pictures.
    loaded_ = true;
    // The page asked for is clamped to the document: page 12 of 5 pages becomes 4. With no pages
    // the result is 0, which the next test rejects.
    int index = std::max(0, std::min(state_.activePageIndex, layout_.pageCount() - 1));
    if (index < layout_.pageCount())
        goToPageSuppressed(index);
    applySearch();
    emit layoutChanged();
    emit documentLoaded();
    viewChanged();
}

// The picture is already in the cache, so a repaint is enough to show it. tileArrived is emitted
// for pages outside the view as well.
void PdfCanvasItem::onPicture(CanvasTileKey key)
{
    if (key.document != shownIdentity_ || key.revision != lastRevision_)
        return;
    // A page ahead of the view changes nothing shown.
    const std::vector<int> visible = layout_.visiblePages();
    if (std::find(visible.begin(), visible.end(), key.page) != visible.end())
        update();
    emit tileArrived();
}

// --- view changes -------------------------------------------------------------

void PdfCanvasItem::viewChanged()
{
    requestTiles();
    requestLinks();
    if (layout_.currentPage() != reportedPage_) {
        reportedPage_ = layout_.currentPage();
        emit currentPageChanged();
        schedulePageChanged();
    }
    emit layoutChanged();
    update();
}

// Reports the page on a later turn of the event loop, so that the studio is not called from inside
// the refresh, load or scroll that moved the view. handlePageChanged reads the current page only
// then.
void PdfCanvasItem::schedulePageChanged()
{
    QPointer<PdfCanvasItem> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->handlePageChanged();
    });
}

void PdfCanvasItem::handlePageChanged()
{
    if (isSuppressingPageSync_ || !loaded_)
        return;
    int page = layout_.currentPage();
    if (page >= 0 && page != state_.activePageIndex && actions_) {
        // Noted before the call, so that a refresh arriving while goToPage still runs already
        // recognises the page as an echo.
        reportedToStudio_.push_back(page);
        actions_->goToPage(page);
    }
    update();
}

// Asks for the pictures the view needs now. The new list replaces the previous one, so pages
// scrolled past drop out unless their drawing has started; an empty list, when everything is
// there, withdraws the rest.
void PdfCanvasItem::requestTiles()
{
    if (!loaded_ || width() <= 0 || height() <= 0)
        return;
    std::vector<int> visible = layout_.visiblePages();
    // Then the pages just below and above, so normal scrolling finds them ready.
    std::vector<int> ahead;
    if (!visible.empty()) {
        // Taken before the sort below, while the front and back of the list are still the first
        // and last visible page. With pages 4 and 5 visible the order ahead is 6, 7, 3, 8, less
        // those outside the document.
        int last = visible.back(), first = visible.front();
        for (int extra : {last + 1, last + 2, first - 1, last + 3})
            if (extra >= 0 && extra < layout_.pageCount())
                ahead.push_back(extra);
    }
    // The page that fills most of the view first: after a jump, the edge of
    // the page before it waits.
    const double viewHeight = layout_.viewportSize().height;
    // Height of the page inside the view. In a view 800 high, a page from -700 to 100 shows 100
    // and the next, from 110 to 910, shows 690, so the second is drawn first. Equal heights keep
    // their page order.
    auto shown = [&](int page) {
        platform::Rect rect = *layout_.pageRect(page);
        return std::min(rect.maxY(), viewHeight) - std::max(rect.minY(), 0.0);
    };
    std::stable_sort(visible.begin(), visible.end(), [&](int a, int b) { return shown(a) > shown(b); });
    source_->request(this, PagePictureSource::Priority::canvas, state_.document,
                     planTiles(tiles(), shownIdentity_, lastRevision_, visible, ahead, pixelsPerPoint()));
}

// Lists the missing pictures in the order they should be drawn: small quick ones for visible pages
// with nothing to show, then sharp ones for the visible pages, then sharp ones for those ahead.
// With an empty cache, 2 pixels a point, pages 4 and 5 visible and 6 ahead, that is quick 4, quick
// 5, sharp 4, sharp 5, sharp 6.
std::vector<PagePictureSource::Request> PdfCanvasItem::planTiles(const CanvasTileCache& tiles, std::uint64_t document,
                                                                 int revision, const std::vector<int>& visible,
                                                                 const std::vector<int>& ahead, double pixelsPerPoint)
{
    const int scale = CanvasTileKey::quantize(pixelsPerPoint);
    const double quick = pixelsPerPoint * quickScale;
    // Up to one pixel a point the sharp picture is small and quick already: a
    // smaller one drawn first only puts it off.
    const bool quickHelps = pixelsPerPoint > 1.0;
    std::vector<PagePictureSource::Request> requests;
    for (int page : visible) {
        CanvasTileKey key{document, revision, page, scale};
        if (quickHelps && !tiles.hasAnyPicture(key))
            requests.push_back({{document, revision, page, CanvasTileKey::quantize(quick)}, quick});
    }
    for (const auto* pages : {&visible, &ahead})
        for (int page : *pages) {
            CanvasTileKey key{document, revision, page, scale};
            if (!tiles.contains(key))
                requests.push_back({key, pixelsPerPoint});
        }
    return requests;
}

// Fetches the links of visible pages, once a page for each load: linksAsked_ notes the page when
// it is asked for, not when the answer comes, so scrolling does not ask again meanwhile.
void PdfCanvasItem::requestLinks()
{
    if (!loaded_)
        return;
    for (int page : layout_.visiblePages()) {
        if (!linksAsked_.insert(page).second)
            continue;
        QPointer<PdfCanvasItem> self(this);
        std::uint64_t identity = shownIdentity_;
        int revision = lastRevision_;
        // Nothing needs them before the page is drawn.
        source_->query(
            state_.document, page,
            [self, page, identity, revision](const core::PDFPageRenderer& reader) {
                // Runs on a worker thread, so it uses only the reader and its copies. self is
                // looked at in the continuation, on the main thread, where the item cannot go away
                // between the check and the use.
                std::vector<platform::PdfLink> links = reader.reader().links(page);
                return std::function<void()>([self, page, identity, revision, links] {
                    if (self && self->shownIdentity_ == identity && self->lastRevision_ == revision)
                        self->links_[page] = links;
                });
            },
            PagePictureSource::QueryOrder::afterCanvas);
    }
}

// The picture to paint for a page: the one at the current scale, else a stale one, which keeps the
// page filled while the sharp one is drawn. Null means there is neither, and blankVisiblePages
// counts the page as blank.
const QImage* PdfCanvasItem::tileFor(int page) const
{
    CanvasTileKey key{shownIdentity_, lastRevision_, page, CanvasTileKey::quantize(pixelsPerPoint())};
    CanvasTileCache& pictures = source_->pictures();
    if (const QImage* sharp = pictures.find(key))
        return sharp;
    return pictures.findStale(key);
}

int PdfCanvasItem::blankVisiblePages() const
{
    int blank = 0;
    for (int page : layout_.visiblePages())
        if (!tileFor(page))
            ++blank;
    return blank;
}

// True only for a picture at the current quantized scale; a quick or stale one that tileFor would
// settle for does not count.
bool PdfCanvasItem::hasSharpTile(int page) const
{
    return tiles().contains({shownIdentity_, lastRevision_, page, CanvasTileKey::quantize(pixelsPerPoint())});
}

void PdfCanvasItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The layout learns the new size before viewChanged works out the visible pages from it. A
    // mere move of the item requests nothing, while a resize repaints even without a document
    // because the frame is as large as the item.
    layout_.setViewportSize({newGeometry.width(), newGeometry.height()});
    if (oldGeometry.size() != newGeometry.size())
        update();
    if (loaded_ && oldGeometry.size() != newGeometry.size())
        viewChanged();
}

void PdfCanvasItem::setContentY(double y)
{
    layout_.scrollTo(layout_.scrollX(), y);
    viewChanged();
}

void PdfCanvasItem::setContentX(double x)
{
    layout_.scrollTo(x, layout_.scrollY());
    viewChanged();
}

void PdfCanvasItem::scrollBy(double dx, double dy)
{
    layout_.scrollTo(layout_.scrollX() + dx, layout_.scrollY() + dy);
    viewChanged();
}

// Multiplies the zoom. Factors that are not finite or not positive are dropped, such as the 0 a
// pinch value of -1 gives. The scale is then read back from the layout, so state_ and the studio
// get the value really in use.
void PdfCanvasItem::zoomBy(double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return;
    layout_.setScale(layout_.scale() * factor);
    emit scaleChanged();
    // The studio keeps the zoom: without this the next refresh would undo it.
    state_.zoomFactor = layout_.scale();
    if (actions_)
        actions_->setZoomFactor(layout_.scale());
    viewChanged();
}

void PdfCanvasItem::setReadingTheme(int theme)
{
    // Clamped before the value is used as a theme: -1 becomes 0 and 7 becomes 2.
    auto value = static_cast<CanvasTheme>(std::clamp(theme, 0, 2));
    if (value == theme_)
        return;
    theme_ = value;
    emit readingThemeChanged();
    update();
}

// --- painting -------------------------------------------------------------------

QImage PdfCanvasItem::renderFrame(qreal devicePixelRatio) const
{
    // Rounded up so that the frame covers the item: 300.5 wide at ratio 1.5 is 450.75, so 451
    // pixels. An item without a size still gets one pixel, as an image of size 0 could not be
    // painted on.
    QSize size(std::max(1, int(std::ceil(width() * devicePixelRatio))),
               std::max(1, int(std::ceil(height() * devicePixelRatio))));
    // Opaque: the painter fills the whole frame, and the window draws
    // nothing of what lies under it.
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    CanvasScene scene;
    scene.layout = &layout_;
    scene.overlay = &overlay_;
    scene.tile = [this](int page) { return tileFor(page); };
    scene.searchMatches = state_.searchMatches;
    scene.activeMatchIndex = state_.activeMatchIndex;
    scene.textSelection = selectionRects_;
    scene.theme = theme_;
    CanvasPainter::paint(image, scene);
    return image;
}

// With Qt's threaded render loop this runs on the render thread while the main thread is blocked,
// which is why it may read the layout, the state and the picture cache. The same does not hold for
// other code on that thread.
QSGNode* PdfCanvasItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage frame = renderFrame(dpr);
    ++paintedFrames_;
    // Counts the frames in which at least one visible page had no picture at all, not even a stale
    // one.
    if (loaded_ && blankVisiblePages() > 0)
        ++blankFrames_;
    // The rectangle comes from the frame's pixels, not the item's size, so one image pixel meets
    // one screen pixel: 451 pixels at ratio 1.5 are drawn 300.67 wide, not squeezed into 300.5.
    return pictureNode(*this, old, frame, QRectF(QPointF(0, 0), QSizeF(frame.size()) / dpr));
}

// --- input -------------------------------------------------------------------------

namespace {
Point viewPoint(const CanvasLayout& layout, const QPointF& itemPoint)
{
    return layout.fromItem({itemPoint.x(), itemPoint.y()});
}
} // namespace

// While the overlay takes events the press is its own. Otherwise the press only notes its position
// and clears the old selection; whether it becomes a link click or a selection is decided by the
// moves that follow.
void PdfCanvasItem::mousePressEvent(QMouseEvent* event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    Point p = viewPoint(layout_, event->position());
    if (overlay_.takesEvents()) {
        overlay_.mouseDown(p);
    } else {
        pressView_ = p;
        dragged_ = false;
        selectionPage_ = -1;
        if (!selectionText_.empty() || !selectionRects_.empty()) {
            selectionText_.clear();
            selectionRects_.clear();
            emit selectionChanged();
        }
    }
    event->accept();
    update();
}

void PdfCanvasItem::mouseMoveEvent(QMouseEvent* event)
{
    Point p = viewPoint(layout_, event->position());
    if (overlay_.takesEvents()) {
        overlay_.mouseDragged(p);
    } else if (pressView_) {
        // Small shifts of the hand still count as a click: a move by (2,2) is 2.83 long and
        // ignored, one by (2,3) is 3.61 and starts a selection. Once dragging, coming back near
        // the start does not undo it.
        if (!dragged_ && std::hypot(p.x - pressView_->x, p.y - pressView_->y) < 3)
            return;
        dragged_ = true;
        // The selection starts where the button went down, not where the drag was recognised, and
        // stays on that page: later points are converted to its coordinates even when the pointer
        // is over another page.
        if (selectionPage_ < 0) {
            auto page = layout_.pageAt(*pressView_, true);
            if (!page)
                return;
            selectionPage_ = *page;
            selectionFrom_ = layout_.pageFromView(*page, *pressView_);
        }
        selectionTo_ = layout_.pageFromView(selectionPage_, p);
        updateSelection();
    }
    event->accept();
    update();
}

void PdfCanvasItem::mouseReleaseEvent(QMouseEvent* event)
{
    Point p = viewPoint(layout_, event->position());
    // A running interaction is also checked, so a drag the overlay began gets its mouseUp even if
    // the overlay stopped taking events in between.
    if (overlay_.takesEvents() || overlay_.interaction()) {
        overlay_.mouseUp(p);
    } else if (pressView_) {
        if (!dragged_)
            activateLinkAt(p);
        pressView_.reset();
    }
    event->accept();
    update();
}

// Shows the hand over links. While the overlay takes events the cursor is left as updateCursor set
// it. A page whose links have not arrived yet shows the arrow.
void PdfCanvasItem::hoverMoveEvent(QHoverEvent* event)
{
    if (overlay_.takesEvents())
        return;
    Point p = viewPoint(layout_, event->position());
    bool overLink = false;
    if (auto page = layout_.pageAt(p, false)) {
        Point onPage = layout_.pageFromView(*page, p);
        auto found = links_.find(*page);
        if (found != links_.end())
            for (const auto& link : found->second)
                if (link.area.contains(onPage))
                    overLink = true;
    }
    setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PdfCanvasItem::activateLinkAt(Point p)
{
    auto page = layout_.pageAt(p, false);
    if (!page)
        return;
    Point onPage = layout_.pageFromView(*page, p);
    auto found = links_.find(*page);
    if (found == links_.end())
        return;
    // The first link under the point decides, and a page inside the document goes before a URL. If
    // that link has neither a valid page nor an openable URL, the click does nothing, and links
    // below it are not tried.
    for (const auto& link : found->second) {
        if (!link.area.contains(onPage))
            continue;
        if (link.targetPageIndex >= 0 && link.targetPageIndex < layout_.pageCount()) {
            layout_.goToPage(link.targetPageIndex);
            viewChanged();
        } else if (link.uri && isOpenableUrl(*link.uri) && actions_) {
            actions_->openUrl(*link.uri);
        }
        return;
    }
}

// Lets through only absolute mailto, http and https URLs, so a link in a document cannot start a
// file or another scheme. A mailto URL has no host and carries its recipient in the path, hence
// the separate test.
bool PdfCanvasItem::isOpenableUrl(const std::string& url)
{
    QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative())
        return false;
    QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !parsed.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

void PdfCanvasItem::updateSelection()
{
    // A drag sends one query per move, and answers may come after later moves. Only the answer to
    // the newest counts: with queries 5, 6 and 7 under way, 5 and 6 are dropped when they arrive.
    int generation = ++selectionGeneration_;
    QPointer<PdfCanvasItem> self(this);
    int page = selectionPage_;
    Point from = selectionFrom_, to = selectionTo_;
    source_->query(state_.document, page, [self, generation, page, from, to](const core::PDFPageRenderer& reader) {
        std::string text = reader.reader().selectedText(page, from, to);
        std::vector<platform::Rect> areas = reader.reader().selectionAreas(page, from, to);
        return std::function<void()>([self, generation, page, text, areas] {
            if (!self || self->selectionGeneration_ != generation)
                return;
            self->selectionText_ = text;
            self->selectionRects_ = {CanvasPageRects{page, areas}};
            emit self->selectionChanged();
            self->update();
        });
    });
}

// Copies the text last delivered by updateSelection; without any, the clipboard is left as it is.
void PdfCanvasItem::copySelection()
{
    if (!selectionText_.empty() && actions_)
        actions_->copyText(selectionText_);
}

void PdfCanvasItem::wheelEvent(QWheelEvent* event)
{
    QPoint pixels = event->pixelDelta();
    // Touchpads report pixels, which are used as they are. Wheels report angles, 120 for a usual
    // notch, which becomes 48 units of scrolling.
    QPointF delta = pixels.isNull() ? QPointF(event->angleDelta()) / 120.0 * 48.0 : QPointF(pixels);
    if (event->modifiers() & Qt::ControlModifier) {
        // The power makes zooming symmetric: a notch of 48 multiplies by about 1.075, and a notch
        // back divides by the same.
        zoomBy(std::pow(1.0015, delta.y()));
    } else {
        scrollBy(-delta.x(), -delta.y());
    }
    event->accept();
}

void PdfCanvasItem::keyPressEvent(QKeyEvent* event)
{
    // In edit mode the overlay sees the key first, as Key::other if it is none of the three. A key
    // it does not take goes on to copying and scrolling below.
    if (overlay_.isEditMode()) {
        CanvasOverlay::Key key = CanvasOverlay::Key::other;
        if (event->key() == Qt::Key_Backspace)
            key = CanvasOverlay::Key::deleteBackward;
        if (event->key() == Qt::Key_Delete)
            key = CanvasOverlay::Key::deleteForward;
        if (event->key() == Qt::Key_Escape)
            key = CanvasOverlay::Key::escape;
        if (overlay_.keyDown(key)) {
            event->accept();
            update();
            return;
        }
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    // A page step leaves 40 units of the old view in sight: 560 in a view 600 high. Very low views
    // still move by 40, so the step never reaches zero or turns negative.
    double page = std::max(40.0, height() - 40);
    switch (event->key()) {
    case Qt::Key_Down:
        scrollBy(0, 40);
        break;
    case Qt::Key_Up:
        scrollBy(0, -40);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        scrollBy(0, page);
        break;
    case Qt::Key_PageUp:
        scrollBy(0, -page);
        break;
    case Qt::Key_Home:
        layout_.goToPage(0);
        viewChanged();
        break;
    case Qt::Key_End:
        layout_.goToPage(layout_.pageCount() - 1);
        viewChanged();
        break;
    default:
        // Returns before the accept below, so that a key not used here can pass on to the parent
        // item.
        QQuickItem::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool PdfCanvasItem::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is the change since the last event: 0.05 zooms by 1.05.
            zoomBy(1.0 + gesture->value());
            return true;
        }
    }
    return QQuickItem::event(event);
}

void PdfCanvasItem::updateCursor()
{
    switch (overlay_.cursor()) {
    case CanvasOverlay::Cursor::crosshair:
        setCursor(Qt::CrossCursor);
        break;
    case CanvasOverlay::Cursor::arrow:
        setCursor(Qt::ArrowCursor);
        break;
    case CanvasOverlay::Cursor::iBeam:
        setCursor(Qt::IBeamCursor);
        break;
    case CanvasOverlay::Cursor::none:
        // Removes the item's own cursor, so that the one of the item or window around it shows.
        unsetCursor();
        break;
    }
}

} // namespace tanu::app
