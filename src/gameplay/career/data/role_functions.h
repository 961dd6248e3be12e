#pragma once
/// The records of the cloud functions that the two role controllers call during a chase: storing an ability's charges,
/// paying for a stop or a fake licence, bribing the police, and counting the drifter's stops.

#include "backend/data/function_records.h"
#include "gameplay/career/data/career_type.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionUpdateCareerAbility = "Update Career Ability";
inline constexpr const char* FunctionSubtractCurrency = "Subtract Currency";
inline constexpr const char* FunctionBribePolice = "Bribe Police";
inline constexpr const char* FunctionUpdateStatisticsV2 = "Update Statistics V2";
inline constexpr const char* PlacementStopDrifter = "StopDrifter";
inline constexpr const char* PlacementForceShowFakeId = "ForceShowFakeID";
/// A skip of the tutorial's engine lessons pays for the upgrades they would have bought.
inline constexpr const char* PlacementEngineLessons = "EngineUpgradeStep";
/// Server data of a drifter: the bribes it paid that have not yet let it out of an officer's car.
inline constexpr const char* ServerDataBribesPaid = "BribesPaid";
/// Server data of a drifter: the fake licences it paid for or spent an allowance on, not yet booked for experience.
inline constexpr const char* ServerDataFakeIdsSpent = "FakeIdsSpent";
}  // namespace Constant

/// `udpatedData` is the ability's player record as JSON text; the name is the one the back-end reads.
struct UpdateCareerAbilityDataRequest : BackendCommonFunctionRequest {
    CareerType selectedCareer = CareerType::None;
    std::string itemId;
    std::string udpatedData;
};
DECLARE_JSON(UpdateCareerAbilityDataRequest);

/// `placement` names what is paid for; the server prices it from its own data.
struct SubtractCurrentRequest : BackendCommonFunctionRequest {
    std::string itemId;
    int amount = 0;
    std::string placement;
};
DECLARE_JSON(SubtractCurrentRequest);

struct BribePoliceRequest : BackendCommonFunctionRequest {
    std::string itemId;
    int amount = 0;
};
DECLARE_JSON(BribePoliceRequest);

struct BribePoliceResult : UpdatedCurrencyResult {
    /// -1 when unchanged.
    int drifterXp = -1;
};
DECLARE_JSON(BribePoliceResult);

struct BribesPaid {
    int count = 0;
};
DECLARE_JSON(BribesPaid);

struct FakeIdsSpent {
    int count = 0;
};
DECLARE_JSON(FakeIdsSpent);

struct UpdateStatisticsV2Request : BackendCommonFunctionRequest {
    std::string statisticName;
    /// Each is added to the statistic.
    std::vector<std::string> scores;
};
DECLARE_JSON(UpdateStatisticsV2Request);

struct StatisticScores {
    std::vector<std::string> Scores;
};
DECLARE_JSON(StatisticScores);

struct UpdateStatisticsV2Result : BackendCommonFunctionResult {
    /// By statistic name: the new totals.
    OrderedMap<std::string, StatisticScores> statistics;
};
DECLARE_JSON(UpdateStatisticsV2Result);

}  // namespace NORV::Velkor
