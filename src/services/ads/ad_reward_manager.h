#pragma once

#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "economy/data/ad_reward_data.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {

/// Stands in front of the rewarded placements that pay an item: it keeps their watch limits, asks for the ad, and has
/// the back-end grant the reward. A watch counts only once it is granted.
class AdRewardManager : public VelkorManager {
protected:
    void OnManagerCreate() override;

private:
    using Answer = Action<const RewardAdResponse&>;

    /// One request, from its check to its answer.
    struct Watch {
        std::string placement;
        /// The placement's record once this watch counts.
        UserAdRewardsData record;
        std::string itemId;
        int amount = 0;
        Answer answer;
    };

    void OnBackendLogin(const LoginResult& login);
    void RewardAdRequest(const std::string& placement, bool forceShowAd, const Answer& answer);
    void RequestGrant(const Watch& watch);
    void OnGrantAnswered(const Watch& watch, const FunctionAnswer<GrantAdRewardsResult>& grant);

    Asset<AdsRewardsData> m_AdRewards;
    Asset<BoolScriptableEvent> m_Processing{Events::Processing};
};

}  // namespace NORV::Velkor
