#pragma once

#include "platform/base/curve.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/garage/garage_views.h"

namespace NORV {
class UITweenPreset;
}

namespace NORV::Velkor {

/// A new player picks one of some hidden cars as a reward. Which car they get is the server's to say.
class ChooseCarView final : public VelkorDataView<ChooseCarViewData> {
public:
    Ref<UITweenPreset> buttonTween;
    /// The hidden cars, which light up in turn until one is picked.
    std::vector<Ref<CanvasGroup>> revealCanvasGroups;
    /// Active once a car has been picked.
    std::vector<Ref<SceneObject>> selectedRevealItems;
    AnimationCurve revealEaseCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    /// Seconds: of one fade, and from one pulse to the next.
    float duration = 0.5f, delay = 0.7f;

    void OnTabSelected();
    void OnConfirmClick();

private:
    void OnEnable() override { StartRoutine(AnimateIdle()); }
    Routine AnimateIdle();
    Routine DoFade(Ref<CanvasGroup> canvas, float toAlpha);
    void OnClaimed(bool isSuccess, const std::string& carIdOrErrorMessage);
    void OnCarSpawnComplete();
    void ShowShowcase();

    Ref<CarConfiguration> m_RandomCarConfig;
};

void BuildChooseCarView(ChooseCarView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
