#pragma once

// The lists of missions on the pause and result screens.

#include "gameplay/missions/data/mission.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV::Velkor {

class MissionRow final : public Component {
public:
    Ref<Text> missionTitle, missionIndex, missionProgress;
    Ref<Image> missionProgressSlider;
    Ref<SceneObject> progressBar, completedMission;

    /// The title of the day's last mission names how many others there are.
    void InitializingItem(const Mission& mission, int index, int regularDailyMissions);
};

/// Lists the daily missions as they stand whenever it is enabled.
class MissionListHandler final : public RecyclingListHelper {
public:
    /// The missions of the player's career follow the daily ones.
    bool listsCareerMissions = false;

    void ProvideData(SceneObject& cell, int index) override;

private:
    void Init() override {}
    void OnEnable() override;

    MissionList m_Missions;
    int m_RegularDailyMissions = 0;
};

Ref<MissionListHandler> AddMissionList(Kit::Box parent);

}  // namespace NORV::Velkor
