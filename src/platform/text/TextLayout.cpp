#include "TextLayout.h"

namespace tanu::platform::textlayout {

namespace {
PangoWeight toPango(Font::Weight weight)
{
    return static_cast<PangoWeight>(static_cast<int>(weight));
}

PangoStyle toPango(Font::Slant slant)
{
    switch (slant) {
    case Font::Slant::italic:
        return PANGO_STYLE_ITALIC;
    case Font::Slant::oblique:
        return PANGO_STYLE_OBLIQUE;
    case Font::Slant::upright:
        break;
    }
    return PANGO_STYLE_NORMAL;
}

struct FontDescription {
    PangoFontDescription* description = pango_font_description_new();
    ~FontDescription() { pango_font_description_free(description); }
};

struct FontOptions {
    cairo_font_options_t* options = cairo_font_options_create();
    ~FontOptions() { cairo_font_options_destroy(options); }
};
} // namespace

GObjectRef<PangoLayout> makeLayout(std::string_view utf8, const Font& font)
{
    if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr))
        return {};
    if (utf8.size() > static_cast<size_t>(G_MAXINT))
        return {};

    // The thread's own font map (Pango keeps one per thread).
    PangoFontMap* fontMap = pango_cairo_font_map_get_default();
    GObjectRef<PangoContext> context(pango_font_map_create_context(fontMap));
    pango_cairo_context_set_resolution(context.get(), 72.0);
    FontOptions options;
    cairo_font_options_set_hint_style(options.options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context.get(), options.options);
    pango_context_set_round_glyph_positions(context.get(), FALSE);

    GObjectRef<PangoLayout> layout(pango_layout_new(context.get()));
    FontDescription description;
    pango_font_description_set_family(description.description, font.family().c_str());
    pango_font_description_set_weight(description.description, toPango(font.weight()));
    pango_font_description_set_style(description.description, toPango(font.slant()));
    pango_font_description_set_absolute_size(description.description, font.pointSize() * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description.description);
    pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
    return layout;
}

} // namespace tanu::platform::textlayout
