/*
 * Searches the live missions across all categories and works out which categories have changed
 * since they were last marked as saved. The change test works on text: a category's states become
 * JSON, which is compared with the text that MarkSaved or UpdateDefaultDictionary stored, so a
 * change keeps showing until one of these runs. The other career's missions sit in a catalogue of
 * their own, which only GetMissionState and GetOppositeMissions read.
 */
#include "gameplay/missions/data/mission_data.h"

#include <algorithm>

namespace NORV::Velkor {
namespace {

MissionList Flattened(const MissionCatalogue& catalogue) {
    MissionList all;
    for (const auto& [category, missions] : catalogue) all.insert(all.end(), missions.begin(), missions.end());
    return all;
}

}  // namespace

MissionList MissionScriptableData::AllMissions() const {
    return Flattened(Value());
}

Mission* MissionScriptableData::FindMission(const std::type_info& type) const {
    for (const MissionPtr& held : AllMissions()) {
        const Mission& mission = *held;
        // The dynamic class must be equal, so a derived class is passed over, and GetMission can
        // use a static_cast. The raw pointer outlives the temporary list because the catalogue
        // still holds the mission.
        if (typeid(mission) == type) return held.get();
    }
    return nullptr;
}

std::string MissionScriptableData::CategoryOf(const Mission& mission) const {
    for (const auto& [category, missions] : Value()) {
        // Compares addresses, so an equal copy of a mission is not found.
        if (std::ranges::find(missions, &mission, &MissionPtr::get) != missions.end()) return category;
    }
    return {};
}

MissionPtr MissionScriptableData::GetMissionByMissionState(const MissionState& state) const {
    for (const MissionPtr& mission : AllMissions()) {
        if (mission->Matches(state)) return mission;
    }
    return nullptr;
}

std::optional<std::vector<MissionState>> MissionScriptableData::GetMissionState(const std::string& category) const {
    const MissionList* missions = Value().Find(category);
    if (!missions) missions = m_OppositeCareerMissions.Find(category);
    if (!missions) return std::nullopt;

    std::vector<MissionState> states;
    for (const MissionPtr& mission : *missions) states.push_back(mission->GetMissionState());
    return states;
}

bool MissionScriptableData::IsAnyChanges(std::vector<std::string>& changedKeys) const {
    changedKeys = Value().Keys();
    // A category that was never marked as saved is compared with an empty text, which no JSON is,
    // and so counts as changed.
    std::erase_if(changedKeys,
                  [&](const std::string& key) { return SavedForm(key) == m_DefaultMissionData.ValueOr(key, {}); });
    return !changedKeys.empty();
}

void MissionScriptableData::UpdateDefaultDictionary() {
    m_DefaultMissionData.clear();
    for (const std::string& category : Value().Keys()) MarkSaved(category, SavedForm(category));
}

std::string MissionScriptableData::SavedForm(const std::string& category) const {
    return ToJson(GetMissionState(category), {.omitNulls = true});
}

void MissionScriptableData::MarkSaved(const std::string& category, std::string savedForm) {
    m_DefaultMissionData[category] = std::move(savedForm);
}

void MissionScriptableData::SetOppositeMissions(const std::string& category, MissionList missions) {
    m_OppositeCareerMissions[category] = std::move(missions);
}

MissionList MissionScriptableData::GetOppositeMissions() const {
    return Flattened(m_OppositeCareerMissions);
}

}  // namespace NORV::Velkor
