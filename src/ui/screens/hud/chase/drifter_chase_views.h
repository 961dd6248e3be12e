#pragma once

/// What a drifter sees of a chase, and the two notices that everybody sees: the warning that police are on the
/// player's tail, the bar of police hits that will stop the car, the arrest and busted screens, and the notices that a
/// wanted drifter was busted or got away.

#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/chase/chase_widgets.h"

namespace NORV::Velkor {

struct DrifterWantedLevelChangedEventArgs;

/// Hides its view after `autoHideTimeInSec`, then calls what the view was handed for its end.
Routine AutoHideView(VelkorBaseView& view, int seconds, Action<> afterHide);

class RunFromPoliceView final : public VelkorBaseView {
public:
    int autoHideTimeInSec = 5;

protected:
    void OnViewShown() override;

private:
    RoutineHandle m_AutoHide;
};

class DrifterHitDataView final : public VelkorDataView<DrifterHitDataViewData> {
public:
    Ref<Image> hitPointsSlider;
    Ref<Text> hitPointsText;

protected:
    void OnDataShown(const DrifterHitDataViewData& data) override;

private:
    void OnDestroy() override;
    void Fill(int current, int total);
    void OnWantedHealthStatusUpdate(const WantedHealthStatusUpdateArgs& update);
};

/// The drifter's wanted level went up: the new stars, how many were gained, and the hit points toward the next one.
/// Once made it follows every change of the level by itself.
class DrifterWantedRankUpView final : public VelkorDataView<DrifterWantedRankUpViewData> {
public:
    int autoHideTimeInSec = 5;
    Ref<Text> increasedWantedStarsText, currentHitPoints, maxHitPoints;
    Ref<StarRow> selectedStars;
    Ref<Image> progressBarFillImage;

protected:
    void OnViewCreate() override;
    void OnDataShown(const DrifterWantedRankUpViewData& data) override;

private:
    void OnDestroy() override;
    void OnDrifterWantedLevelChanged(const DrifterWantedLevelChangedEventArgs& level);
    void Fill(const DrifterWantedRankUpViewData& data);
    Routine HideLater();

    RoutineHandle m_AutoHide;
};

class PoliceArrestView final : public VelkorBaseView {
public:
    void CloseView() { Hide(false, false); }
};

class DrifterBustedView final : public VelkorDataView<DrifterBustedViewData> {
public:
    Ref<BaseProfileModel> policeBaseProfileModel, drifterBaseProfileModel;
    Ref<Text> policeName, drifterName;
    Ref<CareerBadgeUiItem> policeCareerBadge, drifterCareerBadge;
    Ref<StarRow> selectedStars;
    Ref<Button> tabToContinueBtn;
    Ref<SceneObject> tabToContinueTxt;

    void CloseView() { Hide(false, false); }

protected:
    void OnDataShown(const DrifterBustedViewData& data) override;
    void OnViewHiding() override;

private:
    void OnDisable() override;
    void EnableContinue();
    void OnGrounded(bool isGrounded);

    bool m_IsWaitingForGround = false;
};

class BustedNotificationView final : public VelkorDataView<BustedNotificationViewData> {
public:
    int autoHideTimeInSec = 5;
    Ref<Text> wantedPlayerNameText;
    Ref<StarRow> selectedStars;

protected:
    void OnDataShown(const BustedNotificationViewData& data) override;

private:
    RoutineHandle m_AutoHide;
};

class DrifterEscapeNotificationView final : public VelkorDataView<DrifterEscapeNotificationViewData> {
public:
    int autoHideTimeInSec = 5;
    Ref<Text> wantedPlayerNameText;

protected:
    void OnDataShown(const DrifterEscapeNotificationViewData& data) override;

private:
    RoutineHandle m_AutoHide;
};

}  // namespace NORV::Velkor
