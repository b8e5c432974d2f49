/*
 * Declares one stateless drawing routine for each media emblem, all with the same parameters: the
 * context to draw on and the tone that supplies the colours. The caller picks a routine by name,
 * since this class offers no lookup by identity and no result to report an unsuitable one.
 */
#pragma once

#include "kit/Design/TanuEmblemTone.h"

namespace tanu::platform {
// A forward declaration is enough because the routines take the context by reference; code that
// calls into it needs the full header.
class GraphicsContext;
}

namespace tanu::kit {

// The emblems of the media family (identity positions 35–51 but 38, which the
// renderer draws itself from the shared display frame), one routine each.
class TanuEmblemArtworkMedia {
  public:
    // The routines are static and share nothing, so they can be called in any order, and one
    // signature lets them fit a common function pointer type.
    static void drawTanuMusic(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuMixer(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuPodcast(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuPhotos(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuVideo(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuCamera(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuPDF(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuDraw(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuPalette(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuFonts(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuIcons(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuRadio(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuVoice(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuReader(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuAnimate(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    static void drawTanuSubtitles(platform::GraphicsContext& context, const TanuEmblemTone& tone);
};

} // namespace tanu::kit
