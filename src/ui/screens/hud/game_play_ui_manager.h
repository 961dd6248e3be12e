#pragma once

#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/store/reward_popups.h"

namespace NORV::Velkor {

class ChallengeMode;
struct GameplayChallengeCompleteArgs;
struct IncomingChallengeArgs;

/// The view manager of play. It shows the HUD, and answers the events of play with their screens.
class GamePlayUiManager final : public VelkorUIManager {
public:
    GamePlayUiManager();

    std::vector<TypeId> viewsToHideOnChallengeStart;
    std::vector<TypeId> viewsToHideOnChallengeEnd;

protected:
    void OnManagerCreate() override;
    void AddListeners() override;

private:
    void AddWantedListeners();
    void OnCutSequenceMessageEvent(const std::string& message);
    void OnShowHideOutMessage();
    void OnGameChallengeStart(Ref<ChallengeMode> challenge);
    void OnChallengeWinnerEvent(const GameplayChallengeCompleteArgs& result);
    /// The server saw the other winner: the screen of the result shown gives way to the server's.
    void OnChallengeResultCorrected(const GameplayChallengeCompleteArgs& result);
    void OnChallengePlayer(const std::string& userId);
    void OnIncomingChallenge(const IncomingChallengeArgs& challenge);
    Routine HideViewsOnChallenge();
    void HideViews(const std::vector<TypeId>& types);

    double m_ShowedHideOutMessageTime = -999;
    RewardPopups m_Rewards{this};
};

}  // namespace NORV::Velkor
