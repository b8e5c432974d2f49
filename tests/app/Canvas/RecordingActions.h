/*
 * Lets a test see what a canvas asked for, without a studio behind it. Each override appends a
 * word to the shared calls list and, except for deletion, its arguments to a vector of its own, so
 * calls gives the order across kinds and the vectors give the details. Making an item and adding
 * it are separate: makeEditItem only returns the item, which reaches added when the caller passes
 * it to addEditItem. Nothing here empties the lists, so a test interested only in later calls
 * clears them itself.
 */
#pragma once

#include "app/Canvas/CanvasActions.h"

#include <string>
#include <vector>

namespace tanu::test {

// A stand-in for the studio: records every call the canvas makes, in order,
// and builds items the way the studio does (the tool's kind, the given
// geometry, amber at line width 2).
class RecordingActions : public app::CanvasActions {
  public:
    struct Made {
        core::PDFEditTool tool;
        int pageIndex;
        platform::Rect rect;
        std::vector<std::vector<core::PDFNormalizedPoint>> strokes;
        std::optional<core::PDFNormalizedPoint> start, end;
    };
    std::vector<std::string> calls;
    std::vector<Made> made;
    std::vector<core::PDFEditItem> added;
    std::vector<std::optional<platform::Uuid>> selected;
    std::vector<std::pair<core::PDFEditItem, bool>> updated;
    std::vector<core::RedactionRegion> redactions;
    std::vector<int> pages;
    std::vector<double> zooms;
    std::vector<std::string> urls;
    std::vector<std::string> copied;
    // Set to true, it makes makeEditItem refuse every tool, for testing what a caller does without
    // an item.
    bool makeNothing = false;

    std::optional<core::PDFEditItem> makeEditItem(core::PDFEditTool tool, int pageIndex, const platform::Rect& rect,
                                                  const std::vector<std::vector<core::PDFNormalizedPoint>>& strokes,
                                                  std::optional<core::PDFNormalizedPoint> start,
                                                  std::optional<core::PDFNormalizedPoint> end) override
    {
        calls.push_back("make");
        // Recorded before the refusal below, so made also holds the requests that gave no item.
        made.push_back({tool, pageIndex, rect, strokes, start, end});
        if (makeNothing || tool == core::PDFEditTool::select)
            return std::nullopt;
        // Holds only while the item kinds follow the order of the tools, one value lower. The
        // select tool has no kind and has already returned.
        auto kind = static_cast<core::PDFEditItemKind>(static_cast<int>(tool) - 1);
        return core::PDFEditItem(platform::Uuid::random(), pageIndex, kind, rect, "Text", "Helvetica", 14, false, false,
                                 core::PDFEditColor(0.9, 0.52, 0.06, 1), std::nullopt, 2, 1, strokes, start, end,
                                 std::nullopt, false);
    }
    void addEditItem(const core::PDFEditItem& item) override
    {
        calls.push_back("add");
        added.push_back(item);
    }
    void selectEditItem(std::optional<platform::Uuid> id) override
    {
        // An empty id means the selection is cleared; it is stored in selected as well, so both
        // lists grow together.
        calls.push_back(id ? "select" : "deselect");
        selected.push_back(id);
    }
    void updateEditItem(const core::PDFEditItem& item, bool recordUndo) override
    {
        calls.push_back(recordUndo ? "update+undo" : "update");
        updated.emplace_back(item, recordUndo);
    }
    void deleteSelectedEdit() override { calls.push_back("delete"); }
    void addRedaction(const core::RedactionRegion& region) override
    {
        calls.push_back("redact");
        redactions.push_back(region);
    }
    void goToPage(int index) override
    {
        calls.push_back("page");
        pages.push_back(index);
    }
    void setZoomFactor(double zoom) override
    {
        calls.push_back("zoom");
        zooms.push_back(zoom);
    }
    void openUrl(const std::string& url) override
    {
        calls.push_back("url");
        urls.push_back(url);
    }
    void copyText(const std::string& text) override
    {
        calls.push_back("copy");
        copied.push_back(text);
    }
};

} // namespace tanu::test
