#pragma once

#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "gameplay/career/data/career_type.h"
#include "gameplay/missions/data/mission.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* TitleDataMissionKey = "VelkorMissionsV2";
}

/// Owns the player's live missions, and knows which categories differ from what the server last stored.
class MissionScriptableData : public BaseScriptableData<MissionCatalogue> {
public:
    static constexpr const char* DailyMission = "DailyMission";
    /// In the title data, the pool that career missions are drawn from.
    static constexpr const char* CareerMission = "CareerMission";
    static constexpr const char* XpRewardMission = "XpRewaredMissions";

    /// The category of a career's own missions, such as "PoliceCareerMission".
    static std::string CareerKey(CareerType career) { return EnumName(career) + CareerMission; }

    /// Empty for an unknown category.
    MissionList Missions(const std::string& category) const { return Value().ValueOr(category, {}); }

    /// The first mission, or action, of exactly this class, in any category.
    template <class T>
    T* GetMission() const {
        return static_cast<T*>(FindMission(typeid(T)));
    }
    template <class T>
    T* GetMissionAction() const {
        for (const MissionPtr& mission : AllMissions()) {
            if (T* action = mission->GetMissionAction<T>()) return action;
        }
        return nullptr;
    }

    MissionList AllMissions() const;
    /// Empty for a mission that is in none of the current categories.
    std::string CategoryOf(const Mission& mission) const;
    /// The first mission that matches the state.
    MissionPtr GetMissionByMissionState(const MissionState& state) const;
    /// The category's saved form, from the current missions or else the other career's.
    std::optional<std::vector<MissionState>> GetMissionState(const std::string& category) const;

    /// The categories whose progress is not saved yet.
    bool IsAnyChanges(std::vector<std::string>& changedKeys) const;
    /// Takes every category as saved, the way it stands now.
    void UpdateDefaultDictionary();
    /// What `GetMissionState` gives, as the text that user data holds.
    std::string SavedForm(const std::string& category) const;
    void MarkSaved(const std::string& category, std::string savedForm);

    /// The missions of the career that the player is not playing.
    void SetOppositeMissions(const std::string& category, MissionList missions);
    MissionList GetOppositeMissions() const;
    void ResetData() { m_OppositeCareerMissions.clear(); }

private:
    Mission* FindMission(const std::type_info& type) const;

    /// Saved forms by category.
    OrderedMap<std::string, std::string> m_DefaultMissionData;
    MissionCatalogue m_OppositeCareerMissions;
};

struct MissionScriptableEventArgs {
    MissionPtr mission;
    /// With a claim: the mission's category.
    std::string claimingMissionType;
};

class MissionScriptableEvent : public ScriptableEvent<MissionScriptableEventArgs> {};

namespace Events {
inline constexpr AssetKey<MissionScriptableEvent> MissionCompleted{"MissionCompleted"};
inline constexpr AssetKey<MissionScriptableEvent> GoToMission{"GoToMission"};
inline constexpr AssetKey<MissionScriptableEvent> ClaimMission{"ClaimMission"};
/// A claim has finished, or progress was saved: time for the lists to refresh.
inline constexpr AssetKey<SimpleScriptableEvent> ClaimedMissionResponse{"ClaimedMissionResponse"};
}  // namespace Events

}  // namespace NORV::Velkor
