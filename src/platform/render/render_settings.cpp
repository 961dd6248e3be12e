/*
 * Turns a quality level into option values and holds the one settings object that the whole
 * program shares.
 */
#include "platform/render/render_settings.h"

namespace NORV {

RenderSettings RenderSettings::For(RenderQuality quality) {
    const bool hasEffects = quality > RenderQuality::Low;
    // The shift doubles the shadow map with each level: 512, 1024, 2048, then 4096, so the order
    // of the enum matters.
    return {.quality = quality,
            .renderScale = hasEffects ? 1 : 0.75f,
            .shadowMapSize = 512 << static_cast<int>(quality),
            .colorTable = hasEffects,
            .bloom = hasEffects};
}

float RenderSettings::DetailScale() const {
    return quality == RenderQuality::Low ? 0.6f : quality == RenderQuality::Medium ? 0.8f : 1;
}

int RenderSettings::FinestModelLevel() const {
    return quality == RenderQuality::Low ? 1 : 0;
}

RenderSettings& GraphicsSettings() {
    static RenderSettings settings;
    return settings;
}

}  // namespace NORV
