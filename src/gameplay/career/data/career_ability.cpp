/*
 * Turns ability items' display properties into typed records and hides the differences between the
 * three kinds of ability. A game record holds the limits and a player record the charges left;
 * FullyCharged builds the second from the first. RuleOf and ChargesOf then give the limits and the
 * counter in one common form, so refill code need not know the concrete class. A new kind of
 * ability has to be added to the readers and to both of these functions.
 */
#include "gameplay/career/data/career_ability.h"

#include "gameplay/data/stored_type.h"
#include "platform/base/json_record.h"
#include "platform/base/type_id.h"

namespace NORV::Velkor {
namespace {

// The member pointer selects which counter to fill, so one template serves all three record
// classes despite their differently named fields.
template <class Record>
std::shared_ptr<PlayerAbilityData> Charged(int Record::* charges, int count, DateTime now) {
    auto record = std::make_shared<Record>();
    (*record).*charges = count;
    // Stamped with the caller's time, so that the record counts as changed at the moment it was
    // filled.
    record->updatedTime = now.Ticks();
    return record;
}

}  // namespace

// The base lists its subtypes here, so a new player record class belongs in this list as well as
// in ReadPlayerAbilityData.
DEFINE_JSON(
    PlayerAbilityData, (), (updatedTime),
    .Subtype<DrifterPlayerFakeIdData>().Subtype<PlayerStopAbilityData>().Subtype<PlayerPoliceWantedBustAbilityData>());
DEFINE_JSON(DrifterPlayerFakeIdData, (PlayerAbilityData), (allowedFakeId));
DEFINE_JSON(PlayerStopAbilityData, (PlayerAbilityData), (allowedStops));
DEFINE_JSON(PlayerPoliceWantedBustAbilityData, (PlayerAbilityData), (allowedBusts));
DEFINE_JSON(GameCareerAbilityData, (), (type, playerDataType, abilityType, currencyId, currencyAmount, waitTimeInHour));
DEFINE_JSON(DrifterGameFakeIdData, (GameCareerAbilityData), (maxSubStackOfFakeIds, subFakeIdsToGive));
DEFINE_JSON(GameStopAbilityData, (GameCareerAbilityData), (maxSubStackOfStop, subStopsToGive));
DEFINE_JSON(PoliceWantedBustAbilityData, (GameCareerAbilityData), (maxSubStackOfBusts, subBustsToGive));

std::shared_ptr<PlayerAbilityData> DrifterGameFakeIdData::FullyCharged(DateTime now) const {
    return Charged(&DrifterPlayerFakeIdData::allowedFakeId, maxSubStackOfFakeIds, now);
}

// With the default limit of 20, the new record starts with allowedStops at 20; subStopsToGive
// plays no part here.
std::shared_ptr<PlayerAbilityData> GameStopAbilityData::FullyCharged(DateTime now) const {
    return Charged(&PlayerStopAbilityData::allowedStops, maxSubStackOfStop, now);
}

std::shared_ptr<PlayerAbilityData> PoliceWantedBustAbilityData::FullyCharged(DateTime now) const {
    return Charged(&PlayerPoliceWantedBustAbilityData::allowedBusts, maxSubStackOfBusts, now);
}

std::shared_ptr<GameCareerAbilityData> ReadGameAbilityData(const Json& displayProperties) {
    const JsonReadOptions strict;
    return StoredType::Read<GameCareerAbilityData, DrifterGameFakeIdData, GameStopAbilityData,
                            PoliceWantedBustAbilityData>(JsonReader(displayProperties, strict));
}

// The class name comes from the caller, not from the JSON, unlike in ReadGameAbilityData.
std::shared_ptr<PlayerAbilityData> ReadPlayerAbilityData(const std::string& className, const Json& displayProperties) {
    const JsonReadOptions strict;
    // Null becomes an empty object, so a record of the named class is still made, with its fields
    // at their defaults and thus 0 charges.
    const Json properties = displayProperties.is_null() ? Json::object() : displayProperties;
    auto record = StoredType::ReadClass<PlayerAbilityData, DrifterPlayerFakeIdData, PlayerStopAbilityData,
                                        PlayerPoliceWantedBustAbilityData>(className, JsonReader(properties, strict));
    if (!record) Log::Error("Invalid player data class name: {0}", className);
    return record;
}

// The order is limit, charges per refill, then hours between refills: a default
// GameStopAbilityData gives {20, 5, 1}.
ChargeRule RuleOf(const GameCareerAbilityData& game) {
    if (const auto* stop = dynamic_cast<const GameStopAbilityData*>(&game))
        return {stop->maxSubStackOfStop, stop->subStopsToGive, stop->waitTimeInHour};
    if (const auto* fakeId = dynamic_cast<const DrifterGameFakeIdData*>(&game))
        return {fakeId->maxSubStackOfFakeIds, fakeId->subFakeIdsToGive, fakeId->waitTimeInHour};
    if (const auto* bust = dynamic_cast<const PoliceWantedBustAbilityData*>(&game))
        return {bust->maxSubStackOfBusts, bust->subBustsToGive, bust->waitTimeInHour};
    // For an unmatched class both counts are 0, but the item's own wait is kept.
    return {0, 0, game.waitTimeInHour};
}

// The pointer leads into the record itself: writing through it changes the charges but not
// updatedTime, and it must not outlive the record.
int* ChargesOf(PlayerAbilityData& player) {
    if (auto* stop = dynamic_cast<PlayerStopAbilityData*>(&player)) return &stop->allowedStops;
    if (auto* fakeId = dynamic_cast<DrifterPlayerFakeIdData*>(&player)) return &fakeId->allowedFakeId;
    if (auto* bust = dynamic_cast<PlayerPoliceWantedBustAbilityData*>(&player)) return &bust->allowedBusts;
    return nullptr;
}

}  // namespace NORV::Velkor
