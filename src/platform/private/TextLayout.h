#pragma once

#ifndef TANU_PLATFORM_INTERNAL
#error "TextLayout.h is private to the platform layer"
#endif

// Private to the platform layer: the Pango state shared by TextLine and
// TextFrame.

#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

#include <pango/pangocairo.h>

#include <string>
#include <string_view>
#include <utility>

namespace tanu::platform::textlayout {

// Owns one GObject reference.
template <typename T> class GObjectRef {
  public:
    GObjectRef() = default;
    explicit GObjectRef(T* object) : object_(object) {}
    ~GObjectRef()
    {
        if (object_)
            g_object_unref(object_);
    }
    GObjectRef(GObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectRef& operator=(GObjectRef&& other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    T* object_ = nullptr;
};

// A layout in device-independent metrics: 72 units per point, no hinting,
// unrounded glyph positions, so a text measures the same on screen, in a
// bitmap and in a PDF. None when the text is not valid UTF-8.
GObjectRef<PangoLayout> makeLayout(std::string_view utf8, const Font& font);

// Pango units to points.
inline double points(int pangoUnits)
{
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}

// A Pango rectangle (y down from the baseline) as a y-up rectangle about the baseline.
inline Rect yUpRect(const PangoRectangle& r)
{
    return {points(r.x), -points(r.y + r.height), points(r.width), points(r.height)};
}

} // namespace tanu::platform::textlayout
