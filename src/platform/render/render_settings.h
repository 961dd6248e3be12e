#pragma once

// The player's graphics options. Write to them at any time; the next frame follows.
//
//     GraphicsSettings().shadowMapSize = 2048;

namespace NORV {

enum class RenderQuality { Low, Medium, High, Ultra };

struct RenderSettings {
    /// The usual values of a quality level.
    static RenderSettings For(RenderQuality quality);

    /// The factor on the distances up to which details are drawn.
    float DetailScale() const;
    /// Generated models are built no finer than this level of detail, 0 being the finest. A model keeps the parts of
    /// its own level; only its surfaces are coarser. Models already built keep theirs until they are built again.
    int FinestModelLevel() const;

    /// Chooses shader detail, edge smoothing, texture filtering and how far shadows reach.
    RenderQuality quality = RenderQuality::High;
    /// The scene is drawn at the window's size times both of these. The interface is always drawn sharp.
    float renderScale = 1;
    float resolutionScale = 1;
    /// Bloom and blur work on pictures this many times smaller than usual.
    float effectDownsampling = 1;
    int shadowMapSize = 2048;  ///< 256 to 4096
    int mipmapLimit = 0;       ///< how many of the largest mipmaps are left out, 0 to 2
    bool toneMap = true;
    bool colorTable = true;
    bool bloom = true;
    bool vignette = true;
    /// Puts the whole scene out of focus, behind a screen that wants the eye for itself.
    bool sceneBlur = false;
};

RenderSettings& GraphicsSettings();

}  // namespace NORV
