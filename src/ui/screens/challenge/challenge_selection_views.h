#pragma once

// One-on-one challenges matched on the room service: the lobby's list of the four types with their rewards, and the
// wait for an opponent, which counts two minutes down and invites the "Global" channel when one is left.

#include "gameplay/missions/data/challenge_data.h"
#include "platform/tween/tween.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Text;
}

namespace NORV::Velkor {

class ChallengeSelectionView;
class RelayRoomService;

/// "Join Street Race Message" and its kin: the string key of a type's invitation; empty for another value.
std::string ChallengeInviteMessageKey(ChallengeModeType type);

/// The waiting panel: a count from 120 to 0 that starts half a second after the panel shows.
class MatchMaking final : public Component {
public:
    static constexpr int WaitSeconds = 120;
    static constexpr int InviteAt = 60;
    static constexpr float StartDelay = 0.5f;

    Ref<Text> countDownTimerText;
    Ref<ChallengeSelectionView> challengeSelectionView;

    /// The panel's cancel button.
    void CancelMatchMaking();
    /// One step of the count; sends the invitation the first time it reads exactly 60.
    void OnCount(int value);

private:
    void OnEnable() override;
    void OnDisable() override;

    bool m_IsInviteSentToGlobal = false;
    Tween m_TimerTween;
};

class ChallengeSelectionView final : public VelkorBaseView {
public:
    /// The waiting panel, which carries the MatchMaking component.
    Ref<SceneObject> matchMakingRect;
    /// Where each type's reward chips go.
    OrderedMap<ChallengeModeType, Ref<SceneObject>> challengeRewardItemDictionary;
    /// Hidden; copied for each chip.
    Ref<SceneObject> challengeRewardItem;

    /// Bound to each type's card, with the type's name.
    void OnChallengeSelected(const std::string& mode);
    void OnBack();
    void CancelMatchMaking();
    void SendInviteInGlobalChat();
    void SendChallengeJoinedMessage();
    void SendChallengeRoomClosedMessage();
    void OnConnectedToMaster() {}
    void OnRoomJoined(bool isStarted);
    void OnMemberUpdate();
    bool IsInviteMessageSent() const { return m_IsInviteMessageSent; }

protected:
    void OnViewShown() override;
    void OnDestroy() override;

private:
    void SetRewardDetails();
    /// The room service's answers are heard only from the choice of a type to the match or the cancel.
    void Listen(bool isListening);
    void OnJoinFailed();
    void Announce(const auto& config) const;

    bool m_IsInviteMessageSent = false;
    bool m_IsAttempting = false;
    ChallengeModeType m_ChallengeModeType = ChallengeModeType::StreetRace;
    RelayRoomService* m_RelayRoomService = nullptr;
};

void RegisterChallengeScreens();

}  // namespace NORV::Velkor
