#pragma once

#include <memory>

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "car/garage/data/car_events.h"
#include "core/base/manager.h"
#include "platform/base/ordered_map.h"
#include "social/data/profile_badge_data.h"

namespace NORV::Velkor {

/// Keeps the tiers of the player's three badges and writes them to the player's public read-only data whenever what
/// a badge measures has moved it to another tier. Other players' cards read that list as it stands.
class ProfileBadgeManager : public VelkorManager {
public:
    /// By badge name, one rule each.
    OrderedMap<std::string, std::shared_ptr<Badge>> badgesContainer;

    /// Works the badge's tier out afresh and writes the list when it differs from the stored one.
    void OnHandleBadgeContributions(const std::string& badgeName);
    /// Whether an entry of `badges` has a name or a tier that the stored list lacks.
    bool CheckForMismatch(const std::vector<PlayerBadge>& badges) const;

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void Initialize() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void OnCarEngineUpgraded(const EngineUpgradedEventEventArg& upgrade);
    void OnStatisticUpdatedEvent(const std::string& statistic);
    void InitializeDefaultBadges();
    void CheckProgressOfCurrentBadges();
    void UpdatePlayerBadgeTitleData(const std::string& badges);

    Asset<ProfileBadgeData> m_ProfileBadgeData;
    Asset<BackendLoginScriptableEvent> m_Login;
    Asset<EngineUpgradedScriptableEvent> m_EngineUpgraded;
    Asset<StringScriptableEvent> m_StatisticUpdated{Events::StatisticUpdated};
};

}  // namespace NORV::Velkor
