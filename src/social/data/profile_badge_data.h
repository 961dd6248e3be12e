#pragma once

/// The three progress badges of a profile, and the rules that give each its tier.

#include <string>
#include <vector>

#include "core/data/scriptable_data.h"
#include "platform/base/json.h"
#include "platform/render/render_types.h"

namespace NORV::Velkor {

enum class TierType { None = -1, Iron, Bronze, Silver, Gold, Platinum, Diamond, Master };
BOOST_DESCRIBE_ENUM(TierType, None, Iron, Bronze, Silver, Gold, Platinum, Diamond, Master)

struct Tier {
    TierType tierType = TierType::Iron;
    int minThreshold = 0;
};
DECLARE_JSON(Tier);

struct BadgeConfig {
    std::string badge;
    std::vector<Tier> tiers;
};
DECLARE_JSON(BadgeConfig);

struct PlayerBadge {
    std::string badgeName;
    TierType tierType = TierType::Iron;
    /// Its place on the profile.
    int slotNo = 0;

    bool operator==(const PlayerBadge&) const = default;
};
DECLARE_JSON(PlayerBadge);

struct ProfileBadgeWrapper {
    /// From title data at sign-in, the same rules that the server goes by.
    std::vector<BadgeConfig> badges;
    std::vector<PlayerBadge> playerBadges;
};

/// The last tier of the list whose threshold the value reaches, in the list's order; Iron below all of them, and
/// for a badge without rules.
TierType TierReached(const BadgeConfig* config, int progress);

namespace Constant {
/// The title data that holds the tier rules of every badge.
inline constexpr char TitleProfileBadgeData[] = "ProfileBadgeData";
/// What the player has paid in the phone's store, in cents. Only the server counts it.
inline constexpr char StatisticMoneySpent[] = "VTD";
}  // namespace Constant

class ProfileBadgeData : public BaseScriptableData<ProfileBadgeWrapper> {
public:
    /// By badge name.
    OrderedMap<std::string, OrderedMap<TierType, SpritePtr>> spriteMapping;
};

class Badge {
public:
    virtual ~Badge() = default;

    /// The JSON of the player's whole badge list, with this badge's tier worked out afresh. It changes no asset.
    std::string CheckProgress() const;
    const std::string& BadgeName() const { return m_BadgeName; }

protected:
    Badge(std::string badgeName, int slotNo) : m_BadgeName(std::move(badgeName)), m_SlotNo(slotNo) {}

    virtual int Progress() const = 0;
    virtual TierType CurrentTier() const;

private:
    std::string m_BadgeName;
    int m_SlotNo;
};

namespace Constant {
inline constexpr char PlayerSpenderBadge[] = "Player Spender";
inline constexpr char EngineMasterBadge[] = "Engine Master";
inline constexpr char ProDrifterBadge[] = "Pro Drifter";
}  // namespace Constant

/// By what the player has spent.
class PlayerSpenderBadge : public Badge {
public:
    PlayerSpenderBadge() : Badge(Constant::PlayerSpenderBadge, 0) {}

protected:
    int Progress() const override;
};

/// By the player's best engine.
class EngineMasterBadge : public Badge {
public:
    EngineMasterBadge() : Badge(Constant::EngineMasterBadge, 1) {}

protected:
    int Progress() const override;
};

/// By the drift points of all time.
class ProDrifterBadge : public Badge {
public:
    ProDrifterBadge() : Badge(Constant::ProDrifterBadge, 2) {}

protected:
    int Progress() const override;
    TierType CurrentTier() const override;
};

}  // namespace NORV::Velkor
