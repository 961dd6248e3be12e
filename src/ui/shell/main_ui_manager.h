#pragma once

#include <deque>

#include "economy/data/economy_events.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/store/reward_popups.h"

namespace NORV::Velkor {

struct ChatMessage;

struct CarPurchaseResponse;

/// The garage's layer. It opens the home screen, and the popups that the menu's events call for.
class MainUIManager final : public VelkorUIManager {
public:
    MainUIManager();

    /// Whether the home screen opens by itself once the game is initialised.
    bool canShowHomeView = true;

protected:
    void OnManagerCreate() override;
    void AddListeners() override;
    void Initialize() override;

private:
    void OnCanShowHomeViewEvent(bool status) { canShowHomeView = status; }
    /// Shows the popup for the name that an e-mail account lacks, over the home screen; false when there is none to
    /// ask.
    bool AskForAccountName();
    void ShowWhatsNew();
    void OnClickOnCarEvent();
    /// Not behind a level-up, nor before the home screen that the start opens, which would come over the reward.
    bool CanShowReward() const;
    void OnShowGiftSentRewardEvent(const RewardClaimedArg& gift);
    void OnLevelUpdate(const LevelUpdateArg& update);
    void OnLevelViewClosed();
    void ShowNextPopup();
    void OnPurchaseCarResponseEvent(const CarPurchaseResponse& response);
    /// A friend's invitation into its room on the room service.
    void OnPrivateMessage(const std::shared_ptr<ChatMessage>& message);

    /// The first is on the screen.
    std::deque<LevelUpdateArg> m_LevelUpdates;
    /// The start opens the home screen once the game is initialised.
    bool m_IsInitialized = false;
    RewardPopups m_Rewards{this, [this] { return CanShowReward(); }};
};

}  // namespace NORV::Velkor
