/*
 * Gives the mission classes their stored fields and the id that ties a saved state to a mission.
 * Career and XP missions both put an id in their state but treat it differently on the way back:
 * the first refuses a foreign id, the second adopts it.
 */
#include "gameplay/missions/data/missions.h"

#include <algorithm>

#include "gameplay/missions/data/mission_actions.h"
#include "platform/base/crypto.h"
#include "platform/base/preferences.h"

namespace NORV::Velkor {
namespace {

MissionState WithUniqueId(MissionState state, const std::string& uniqueId) {
    // Replaces any custom properties the base state had, so the id is the only one left.
    state.customProperty.emplace()["uniqueId"] = uniqueId;
    return state;
}

}  // namespace

void VelkorMission::MapFields(MissionFields& fields) {
    Mission::MapFields(fields);
    fields.Map("rewards", m_Rewards);
    fields.Map("navigationViewType", m_NavigationViewType);
    fields.Map("navigationGamePlayType", m_NavigationGamePlayType);
}

MissionState VelkorCareerMission::GetMissionState() const {
    return WithUniqueId(Mission::GetMissionState(), m_UniqueId);
}

bool VelkorCareerMission::SetByMissionState(const MissionState& state) {
    // The id is tested before the base call, so a foreign state changes nothing.
    return state.customProperty && state.UniqueId() == m_UniqueId && Mission::SetByMissionState(state);
}

void VelkorCareerMission::MapFields(MissionFields& fields) {
    VelkorMission::MapFields(fields);
    fields.Map("careerType", m_CareerType);
    fields.Map("missionRarity", m_MissionRarity);
    fields.Map("uniqueId", m_UniqueId);
    fields.Map("segmentId", m_SegmentId);
}

XpRewardMission::XpRewardMission() : m_RoundId(Crypto::NewGuid()) {}

int XpRewardMission::TotalGainedXp() const {
    int64_t total = 0;
    for (const MissionActionPtr& action : MissionActions()) {
        if (const auto* xpAction = dynamic_cast<const XpRewardMissionAction*>(action.get()))
            total += xpAction->TotalRewardXp();
    }
    // Summed in 64 bits and then capped: two actions worth 1,500,000,000 each would return
    // 2,147,483,647.
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

void XpRewardMission::ResetMission() {
    Mission::ResetMission();
    m_RoundId = Crypto::NewGuid();
    Preferences::DeleteKey(ProgressPreference);
}

MissionState XpRewardMission::GetMissionState() const {
    return WithUniqueId(Mission::GetMissionState(), m_RoundId);
}

bool XpRewardMission::SetByMissionState(const MissionState& state) {
    // A state without an id leaves the constructor's new id in place.
    if (!state.UniqueId().empty()) m_RoundId = state.UniqueId();
    return Mission::SetByMissionState(state);
}

}  // namespace NORV::Velkor
