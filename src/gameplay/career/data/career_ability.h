#pragma once
/// Abilities are limited powers whose charges refill over time. The ability's catalogue item gives its limits; the
/// player's own item holds the charges left. Both are display properties.

#include <memory>

#include "gameplay/career/data/charge_stack.h"
#include "platform/base/date_time.h"
#include "platform/base/delegate.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

class DrifterAbilityController;
class PoliceAbilityController;

struct PlayerAbilityData {
    virtual ~PlayerAbilityData() = default;

    /// When the charges last changed, in ticks.
    int64_t updatedTime = 0;
};
DECLARE_JSON(PlayerAbilityData);

struct DrifterPlayerFakeIdData : PlayerAbilityData {
    int allowedFakeId = 0;
};
DECLARE_JSON(DrifterPlayerFakeIdData);

struct PlayerStopAbilityData : PlayerAbilityData {
    int allowedStops = 0;
};
DECLARE_JSON(PlayerStopAbilityData);

struct PlayerPoliceWantedBustAbilityData : PlayerAbilityData {
    int allowedBusts = 0;
};
DECLARE_JSON(PlayerPoliceWantedBustAbilityData);

struct GameCareerAbilityData {
    virtual ~GameCareerAbilityData() = default;
    /// The record that a player starts with.
    virtual std::shared_ptr<PlayerAbilityData> FullyCharged(DateTime now) const = 0;

    std::string type;
    /// The class names of the player's record and of the ability itself.
    std::string playerDataType;
    std::string abilityType;
    /// The price of the effect when no charge is left.
    std::string currencyId;
    int currencyAmount = 0;
    /// Between two refills.
    float waitTimeInHour = 1;
    /// Not in JSON.
    std::string catalogItemId;
};
DECLARE_JSON(GameCareerAbilityData);

struct DrifterGameFakeIdData : GameCareerAbilityData {
    std::shared_ptr<PlayerAbilityData> FullyCharged(DateTime now) const override;

    int maxSubStackOfFakeIds = 0;
    int subFakeIdsToGive = 0;
};
DECLARE_JSON(DrifterGameFakeIdData);

struct GameStopAbilityData : GameCareerAbilityData {
    std::shared_ptr<PlayerAbilityData> FullyCharged(DateTime now) const override;

    int maxSubStackOfStop = 20;
    int subStopsToGive = 5;
};
DECLARE_JSON(GameStopAbilityData);

struct PoliceWantedBustAbilityData : GameCareerAbilityData {
    std::shared_ptr<PlayerAbilityData> FullyCharged(DateTime now) const override;

    int maxSubStackOfBusts = 20;
    int subBustsToGive = 5;
};
DECLARE_JSON(PoliceWantedBustAbilityData);

/// Picks the class by "type". Null for null JSON; throws `JsonError` for an unknown class.
std::shared_ptr<GameCareerAbilityData> ReadGameAbilityData(const Json& displayProperties);
/// Null JSON gives a record without charges. An unknown class is logged and gives null.
std::shared_ptr<PlayerAbilityData> ReadPlayerAbilityData(const std::string& className, const Json& displayProperties);

/// The refill of that ability's charges; all zero for an unknown record.
ChargeRule RuleOf(const GameCareerAbilityData& gameAbilityData);
/// The charges that the record holds; null for an unknown record.
int* ChargesOf(PlayerAbilityData& playerAbilityData);

/// One live ability of the active career.
class CareerAbility : public Owner {
public:
    virtual ~CareerAbility() = default;

    /// Answers later. Before it answers yes, one charge is used.
    virtual void CanPerformAbility(Action<bool> canExecuteResponse) = 0;
    /// Stops the refills, when the career ends.
    virtual void DeActiveAbility() = 0;
};

template <class Controller>
class RoleCareerAbility : public CareerAbility {
public:
    virtual void InitializeAbility(Controller& controller) = 0;
};

template <class Controller, class GData, class PData>
class ChargedCareerAbility : public RoleCareerAbility<Controller> {
public:
    ChargedCareerAbility(std::shared_ptr<GData> gameAbilityData, std::shared_ptr<PData> playerAbilityData)
        : m_GameAbilityData(std::move(gameAbilityData)), m_PlayerAbilityData(std::move(playerAbilityData)) {}

    const GData& GameAbilityData() const { return *m_GameAbilityData; }
    /// Null when the catalogue names an unknown record class.
    PData* GetPlayerAbilityData() const { return m_PlayerAbilityData.get(); }

private:
    std::shared_ptr<GData> m_GameAbilityData;
    std::shared_ptr<PData> m_PlayerAbilityData;
};

template <class GData, class PData>
using DrifterCareerAbility = ChargedCareerAbility<DrifterAbilityController, GData, PData>;
template <class GData, class PData>
using PoliceCareerAbility = ChargedCareerAbility<PoliceAbilityController, GData, PData>;

}  // namespace NORV::Velkor
