/*
 * Turns missions and their actions into JSON and back, choosing the class of each object by its
 * stored type name. Reading creates a default object from a fixed list of classes and lets its own
 * MapFields fill it; writing runs the same MapFields the other way, so one field list serves both
 * directions. A new class must join the list here before stored data can name it.
 * DeserializeMission reads a whole catalogue along this path and then removes the null entries.
 */
#include "gameplay/data/stored_type.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/missions.h"

namespace NORV::Velkor {
namespace {

/// Null when none of the classes has that name.
template <class Base, class... Classes>
std::shared_ptr<Base> Create(const std::string& className) {
    // The fold below joins its tests with ||, so it stops at the first class whose name matches
    // and builds at most one object. The assignment inside it counts as true once the object
    // exists.
    std::shared_ptr<Base> created;
    ((TypeId::Of<Classes>().Name() == className &&
      (created = std::shared_ptr<Base>(static_cast<Base*>(new Classes)))) ||
     ...);
    return created;
}

// A pointer to one instance of the template, in the form ReadTyped takes. Each class in the list
// needs a default constructor.
constexpr auto CreateMission =
    Create<Mission, VelkorMission, VelkorCareerMission, XpRewardMission, CarDriftMission, NearMissMission,
           SpendTimeInGameMission, DailyLoginMission, LastDailyMission, TutorialMission, ApplyCarTuningMission,
           ApplyDecalsMission, ApplyRimsMission, AskDrifterForIdMission, BuyCarMission, ChangeCarPartsMission,
           ChangeColorOfCarMission, CreatePartyMission, DanceWithOtherPlayerMission, DestroyTireMission,
           FixBrokenCameraMission, FreezeDrifterCarMission, OpenJailDoorMission, OpenShopAndViewOffersMission,
           ReachDriftPointMission, RepairCarMission, RequestRankUpMission, RunFromPoliceMission, SendDonationMission,
           SendDrifterToJailMission, SendDrifterToJailRepeatMission, SendMessageInChatMission, ShowFakeIdMission,
           SpendCoinCareerMission, SpendKeyCareerMission, SpendTimeInCityMapMission, SpendTimeInDesertMapMission,
           UpgradeEngineMission, UpgradeSedanEngineMission, UpgradeSuvEngineMission, ViewLeaderboardMission>;

constexpr auto CreateAction =
    Create<MissionAction, ApplyCarTuningMissionAction, ApplyDecalsMissionAction, ApplyRimsMissionAction,
           AskDrifterForIdMissionAction, BuyCarMissionAction, ChangeCarPartsMissionAction,
           ChangeColorOfCarMissionAction, CreatePartyMissionAction, DanceWithOtherPlayerMissionAction,
           DestroyTireMissionAction, FixBrokenCameraMissionAction, FreezeDrifterCarMissionAction,
           OpenJailDoorMissionAction, OpenShopAndViewOffersMissionAction, ReachDriftPointMissionAction,
           RepairCarMissionAction, RequestRankUpMissionAction, RunFromPoliceMissionAction, SendDonationMissionAction,
           SendDrifterToJailMissionAction, SendDrifterToJailRepeatMissionAction, SendMessageInChatMissionAction,
           ShowFakeIdMissionAction, SpendCoinCareerMissionAction, SpendKeyCareerMissionAction,
           SpendTimeInCityMapMissionAction, SpendTimeInDesertMapMissionAction, UpgradeEngineMissionAction,
           UpgradeSedanEngineMissionAction, UpgradeSuvEngineMissionAction, ViewLeaderboardMissionAction,
           NearMissMissionAction, SpendTimeInGameMissionAction, DriftMissionAction, DriftTutorialMissionAction,
           DailyLoginMissionAction, LastDailyMissionAction, DriftExpRewardMissionAction, EngineUpgradeMissionAction,
           SpendCoinXpRewardMissionAction, SpendKeyXpRewardMissionAction, SpendTimeXpRewardMissionAction>;

template <class Base>
std::shared_ptr<Base> ReadTyped(const JsonReader& in, std::shared_ptr<Base> (*create)(const std::string&),
                                const char* failure) {
    if (in.IsNull()) return nullptr;
    const std::string type = StoredType::TextOf(in);
    // The module is checked before the class name, so a type of another module is refused even
    // when its class name is in the list.
    auto object = StoredType::ModuleName(type) == StoredType::Module ? create(StoredType::ClassName(type)) : nullptr;
    // FailUnknown must not return, since the steps after it use the object without a test.
    if (!object) StoredType::FailUnknown(in, failure);

    MissionFields fields(in);
    // A virtual call, so the fields of the derived class are filled although only Base is known
    // here.
    object->MapFields(fields);
    return object;
}

template <class Base>
void WriteTyped(const JsonWriter& out, Base* object) {
    // A null pointer is written as a JSON null, which ReadTyped turns back into a null pointer.
    if (!object) return out.SetNull();
    out.BeginObject();
    MissionFields fields(out);
    object->MapFields(fields);
}

void LogJsonError(const JsonError& error) {
    Log::Error("JSON error at {}: {}", error.Path(), error.Reason());
}

}  // namespace

void ReadJson(const JsonReader& in, MissionPtr& mission) {
    mission = ReadTyped(in, CreateMission, "Unknown value type at mission.");
}

void ReadJson(const JsonReader& in, MissionActionPtr& action) {
    action = ReadTyped(in, CreateAction, "Unknown value type at mission action");
}

void WriteJson(const JsonWriter& out, const MissionPtr& mission) {
    WriteTyped(out, mission.get());
}

void WriteJson(const JsonWriter& out, const MissionActionPtr& action) {
    WriteTyped(out, action.get());
}

const JsonReadOptions& MissionReadOptions() {
    // Static, so that the returned reference stays valid after the call.
    static const JsonReadOptions options{.onError = LogJsonError};
    return options;
}

MissionCatalogue Mission::DeserializeMission(std::string_view json) {
    MissionCatalogue catalogue;
    try {
        // If this throws, the assignment never happens: the error is logged and the caller gets an
        // empty catalogue.
        catalogue = FromJson<MissionCatalogue>(json, MissionReadOptions());
    } catch (const JsonError& error) {
        LogJsonError(error);
    }
    // Code that walks the catalogue, such as GetMissionByMissionState, uses each pointer without a
    // null test. A category that loses all its entries here still keeps its key.
    for (auto& [category, missions] : catalogue) std::erase(missions, nullptr);
    return catalogue;
}

}  // namespace NORV::Velkor
