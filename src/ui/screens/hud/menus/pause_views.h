#pragma once

// The small screens that interrupt play.

#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class UITweenPreset;
}

namespace NORV::Velkor {

class PauseMenuView final : public VelkorBaseView {
public:
    void OnResume();
    void OnSettings();
    void OnQuitRace();
};

/// The start of a challenge. The countdown is its show animation; when that is over it hides itself.
class CountDownTimerView final : public VelkorBaseView {
protected:
    void OnViewShowOver() override;
};

/// The letterbox bars and the black fade of a cut sequence, which the sequence's messages drive.
class CutSceneCinematicView final : public VelkorBaseView {
public:
    Ref<UITweenPreset> cutSequenceBarTween, blackFadeTween;

protected:
    void OnViewShown() override;
    void OnViewHidden() override;

private:
    void OnCutSequenceMessage(const std::string& message);
};

}  // namespace NORV::Velkor
