#pragma once

#include <optional>

#include "online/data/wanted_system_events.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace NORV {
class Button;
class Graphic;
class Image;
class Text;
class TweenAnimation;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

class GamePlayView;

/// Points that float up when a drifter wrecks something.
class WantedPointAnimationItem final : public Component {
public:
    Ref<UITweenPreset> uiTweenPreset;
    Ref<Text> wantedPointText;

    void Init(int points);
    bool IsPlaying() const;
};

/// What the HUD shows in every mode: pause, the minimap, getting in and out, and a drifter's wanted level.
class CommonGamePlayGroup final : public Component {
public:
    Ref<GamePlayView> gamePlayView;
    Ref<SceneObject> enterAndExitButton;
    /// B leaves play only while this could open the pause menu, whose Quit is the same way out.
    Ref<Button> pauseButton;

    int autoHideTimeInSec = 5;
    Ref<UITweenPreset> starIndicatorTweenPreset;
    std::vector<Ref<Graphic>> selectedStars;
    std::vector<Ref<TweenAnimation>> selectedStarsAnimation;
    /// The hit points towards the next star.
    Ref<Image> progressBarFillImage;
    /// The time that the wanted level has left; the second serves while it decays fast.
    Ref<Image> decalFillImage, decalFillWithShine;
    Ref<Image> wantedMiniMapEffectImage;
    std::vector<Ref<WantedPointAnimationItem>> wantedPointAnimationItems;

    void OnPauseGame();
    void OnMiniMap();
    void ManageEnterOrExitButton(bool isShown) { enterAndExitButton->SetActive(isShown); }

private:
    void OnCreate() override;
    /// B: straight back to the garage, in solo and online play alike.
    void OnFrame() override;
    void OnDrifterWantedLevelChanged(const DrifterWantedLevelChangedEventArgs& level);
    void OnDrifterDecayStateChanged(const DrifterDecayStateChangeEventArgs& decay);
    void OnShowWrecking(int gainedPoints);

    void SetStarIndicator(int stars);
    void StopStarAnimations();
    /// `overrun` is the end of the bar to run into before starting again from the other.
    void AnimateHitBar(float target, std::optional<float> overrun);
    void SpinMiniMapEffect(int stars);
    void BlinkMiniMapEffect(bool isFast);
    void ShowChaseColors();
    void SweepShine(int repetitions);

    std::optional<DrifterWantedLevelChangedEventArgs> m_WantedLevel;
    bool m_IsPlayerDecaying = false;
    Tween m_HitBar, m_AutoHide, m_StopStars, m_DecayBar, m_Shine;
    Tween m_MiniMapEffectDoRotate, m_MiniMapEffectDoFade;
};

}  // namespace NORV::Velkor
