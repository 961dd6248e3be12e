#pragma once

namespace NORV {

/// How a tween's progress is shaped. "In" starts slowly, "Out" ends slowly.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InFlash,
    OutFlash,
    InOutFlash,
};

/// What a tween uses until it is given an ease.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Maps 0 to 0 and 1 to 1; back and elastic eases leave that range in between. `progress` is clamped.
float EvaluateEase(Ease ease, float progress);

}  // namespace NORV
