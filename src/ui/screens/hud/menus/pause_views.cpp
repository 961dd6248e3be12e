/*
 * Connects the screens that interrupt play to their neighbours. The pause menu leads back to play,
 * to the settings or to the results, and the countdown closes once its animation is over. The cut
 * scene view listens for messages while it is shown and turns them into tweens.
 */
#include "ui/screens/hud/menus/pause_views.h"

#include "camera_character/data/camera_data.h"
#include "car/data/drift_data.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/hud/hud_views.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {

void PauseMenuView::OnResume() {
    Log::Info("::: Resume Game :::");
    ContextUIManager()->ShowView<GamePlayView>();
    Hide(false, false);
}

void PauseMenuView::OnSettings() {
    // The settings open on the global layer, and the pause menu is not hidden.
    ViewManagerOf(ViewLayer::Global)->ShowView<GameSettingsView>();
}

void PauseMenuView::OnQuitRace() {
    // Scoring ends first because the result screen reads the drift points as it is shown.
    Asset(Events::EndDriftScoring)->Raise();
    Hide(false, false);
    ContextUIManager()->ShowView<GamePlayResultView>();
}

void CountDownTimerView::OnViewShowOver() {
    Hide(false, false);
}

void CutSceneCinematicView::OnViewShown() {
    // Removing first keeps a single listener if the view is shown twice without being hidden.
    Asset(Events::CutSequenceMessage)->RemoveListeners(this);
    Asset(Events::CutSequenceMessage)->AddListener(this, &CutSceneCinematicView::OnCutSequenceMessage);
}

void CutSceneCinematicView::OnViewHidden() {
    Asset(Events::CutSequenceMessage)->RemoveListeners(this);
}

// The bars and the fade move independently; other messages change nothing.
void CutSceneCinematicView::OnCutSequenceMessage(const std::string& message) {
    if (message == CutSequenceMessages::CinematicBarStarted) cutSequenceBarTween->PlayTweenIn();
    if (message == CutSequenceMessages::CinematicBarEnded) cutSequenceBarTween->PlayTweenOut();
    if (message == "BlackFadingStarted") blackFadeTween->PlayTweenIn();
    if (message == "BlackFadingEnded") blackFadeTween->PlayTweenOut();
}

}  // namespace NORV::Velkor
