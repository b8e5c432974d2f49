#pragma once

#include "app/Canvas/CanvasActions.h"
#include "app/Canvas/CanvasLayout.h"
#include "app/Canvas/CanvasOverlay.h"
#include "app/Canvas/CanvasPainter.h"
#include "app/Canvas/CanvasState.h"
#include "app/Canvas/CanvasTileCache.h"
#include "app/Canvas/PagePictureSource.h"
#include "platform/pdf/PdfPage.h"

#include <QQuickItem>

#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace tanu::app {

// The PDF canvas: pages laid out and rendered off the main thread, search
// highlights, text selection and copy, links, the edit and redaction overlay
// and the reading theme. It keeps in step with the studio through refresh()
// and reports what the reader does through CanvasActions: a refresh redoes
// only the parts of the state that changed, and one that changes nothing
// shown paints nothing.
class PdfCanvasItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(double scaleFactor READ scaleFactor NOTIFY scaleChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY layoutChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY layoutChanged)
    Q_PROPERTY(double contentY READ contentY WRITE setContentY NOTIFY layoutChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY layoutChanged)
    Q_PROPERTY(double contentX READ contentX WRITE setContentX NOTIFY layoutChanged)
    Q_PROPERTY(int readingTheme READ readingTheme WRITE setReadingTheme NOTIFY readingThemeChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
  public:
    explicit PdfCanvasItem(QQuickItem* parent = nullptr);
    ~PdfCanvasItem() override;

    void setActions(CanvasActions* actions);
    // Where the pictures come from: the window's source, shared with its
    // other views (without one the canvas has a source of its own).
    void setPictureSource(std::shared_ptr<PagePictureSource> source);
    PagePictureSource& pictureSource() const { return *source_; }
    void refresh(const CanvasState& state);

    double scaleFactor() const { return layout_.scale(); }
    int currentPage() const { return layout_.currentPage(); }
    int pageCount() const { return layout_.pageCount(); }
    double contentHeight() const { return layout_.contentSize().height; }
    double contentY() const { return layout_.scrollY(); }
    void setContentY(double y);
    double contentWidth() const { return layout_.contentSize().width; }
    double contentX() const { return layout_.scrollX(); }
    void setContentX(double x);
    int readingTheme() const { return static_cast<int>(theme_); }
    void setReadingTheme(int theme);
    bool hasSelection() const { return !selectionText_.empty(); }

    // Copies the selected text through the actions; nothing without a selection.
    Q_INVOKABLE void copySelection();

    // The frame as the item shows it, at the item's size.
    QImage renderFrame(qreal devicePixelRatio = 1) const;

    const CanvasLayout& layout() const { return layout_; }
    const CanvasOverlay& overlay() const { return overlay_; }
    const CanvasTileCache& tiles() const { return source_->pictures(); }
    const std::string& selectedText() const { return selectionText_; }
    // The links of a page once they were read (pages are read as they become visible).
    const std::vector<platform::PdfLink>* links(int page) const
    {
        auto found = links_.find(page);
        return found == links_.end() ? nullptr : &found->second;
    }
    bool isLoaded() const { return loaded_; }
    // Whether the layout has every page's own size (until then the pages
    // after the first are placed at its size).
    bool hasEveryPageSize() const { return hasEveryPageSize_; }
    // Visible pages without any image, sharp or stale, right now.
    int blankVisiblePages() const;
    // Whether pages are still being read or drawn for the canvas.
    bool isDrawing() { return !source_->isIdle(); }
    // Whether the visible page has its image at the current scale.
    bool hasSharpTile(int page) const;
    // Frames painted, and those that showed a visible page without any image.
    int paintedFrames() const { return paintedFrames_; }
    int blankFrames() const { return blankFrames_; }
    // Scrolls by view points (positive: towards the end of the document).
    void scrollBy(double dx, double dy);
    // Zooms as a pinch does: the scale moves, the new zoom goes to the studio.
    void zoomBy(double factor);

    // What to draw for the pages in view (`visible`, the one that shows
    // most first) and those just ahead, in order: a page in view without any
    // picture (a jump far away) first gets a small one, drawn quickly at a
    // quarter of the scale, so it is never shown empty for long (unless the
    // rasteriser's least resolution is half the scale or more: then it would
    // be hardly quicker); then the sharp pictures missing, pages in view first.
    static std::vector<PagePictureSource::Request> planTiles(const CanvasTileCache& tiles, std::uint64_t document,
                                                             int revision, const std::vector<int>& visible,
                                                             const std::vector<int>& ahead, double pixelsPerPoint);
    static constexpr double quickScale = 0.25;

    // Whether a link address may be opened: absolute http, https or mailto.
    static bool isOpenableUrl(const std::string& url);

  signals:
    void scaleChanged();
    void currentPageChanged();
    void layoutChanged();
    void readingThemeChanged();
    void selectionChanged();
    // A document finished loading and its first page is placed.
    void documentLoaded();
    void tileArrived();

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void onLoaded(quint64 identity, int revision, std::vector<platform::Size> sizes);
    void onPicture(CanvasTileKey key);
    void pushOverlay();
    void applySearch();
    void goToPageSuppressed(int index);
    void viewChanged();
    void schedulePageChanged();
    void handlePageChanged();
    void requestTiles();
    void requestLinks();
    void updateCursor();
    void updateSelection();
    void activateLinkAt(platform::Point viewPoint);
    double pixelsPerPoint() const;
    const QImage* tileFor(int page) const;

    CanvasActions* actions_ = nullptr;
    CanvasState state_;
    CanvasLayout layout_;
    CanvasOverlay overlay_;
    std::shared_ptr<PagePictureSource> source_;
    CanvasTheme theme_ = CanvasTheme::standard;

    int lastRevision_ = -1;
    std::uint64_t shownIdentity_ = 0;
    bool loaded_ = false;
    bool hasEveryPageSize_ = false;
    bool isSuppressingPageSync_ = false;
    int reportedPage_ = -1;
    // The studio's page at the last refresh, and the pages this canvas told
    // the studio it shows that have not come back in a refresh yet.
    int appliedPage_ = -1;
    std::deque<int> reportedToStudio_;
    std::optional<std::vector<CanvasPageRects>> appliedMatches_;
    int appliedMatchIndex_ = -1;

    // The sizes of the pages a new revision kept, until it is loaded.
    std::vector<std::optional<platform::Size>> carriedSizes_;
    std::map<int, std::vector<platform::PdfLink>> links_;
    std::set<int> linksAsked_;

    // Text selection outside the overlay's modes.
    std::optional<platform::Point> pressView_;
    bool dragged_ = false;
    int selectionPage_ = -1;
    platform::Point selectionFrom_, selectionTo_;
    std::string selectionText_;
    std::vector<CanvasPageRects> selectionRects_;
    int selectionGeneration_ = 0;

    int paintedFrames_ = 0;
    int blankFrames_ = 0;
};

} // namespace tanu::app
