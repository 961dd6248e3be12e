#pragma once

#include "platform/scene/routine.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/party/party_views.h"

namespace NORV {
class Text;
}

namespace NORV::Velkor {

class BaseProfileModel;

/// The popup of an invitation into a party: it counts 30 seconds down and then declines by itself.
class PartyInviteView final : public VelkorDataView<PartyInviteViewData> {
public:
    static constexpr double InviteSeconds = 30;

    Ref<Text> popupTimerText, playerNameText;
    Ref<BaseProfileModel> baseProfileModel;

    void OnAffirmativeClicked();
    void OnNegativeClicked();
    /// "30s" down to "00s": the nearest whole second, in two digits at least.
    static std::string TimerText(double secondsLeft);

protected:
    void OnDataShown(const PartyInviteViewData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetInvitationData();
    Routine AutoDeActivate();
    Routine StayOnTop();
    void Answer(uint8_t responseCode);

    std::string m_PartyId;
    OnlineUserModel m_Invitee;
    RoutineHandle m_TimerTween;
    RoutineHandle m_StayOnTop;
};

/// What every member sees while the leader takes the party into a game: a count from 5 to 0.
class PartyMatchingView final : public VelkorBaseView {
public:
    static constexpr double StartDelaySeconds = 0.5;
    static constexpr int CountFrom = 5;

    Ref<Text> countDownTimerText;

protected:
    void OnViewShown() override;
    void OnViewHiding() override;

private:
    Routine CountDown();

    RoutineHandle m_TimerTween;
};

}  // namespace NORV::Velkor
