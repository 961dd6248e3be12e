#pragma once

// The missions of the player's career on its progress screen: claimable first, then open, then claimed.

#include "gameplay/missions/data/mission.h"
#include "platform/canvas/canvas.h"
#include "platform/scene/data_asset.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV::Velkor {

class CareerData;
class CareerProgressHandler;
class DailyMissionRewardItem;

class CareerMissionItem final : public Component {
public:
    Ref<Text> missionTitle, missionProcess;
    Ref<SceneObject> claimedImageTint, remainingBtnTint, claimedBtn, normalBgImage, claimedBG;
    Ref<Button> remainingBtn, availableBtn;
    Ref<SceneObject> rewardsParent;
    Ref<CanvasGroup> missionItemCanvas;
    Ref<UITweenPreset> missionItemTween;
    std::vector<Ref<DailyMissionRewardItem>> spawnedRewardItems;
    /// The first reward entry, which shows the experience and is the model of the others.
    Ref<DailyMissionRewardItem> m_DailyMissionRewardItem;
    Color normalTextColor, claimTextColor;

    void InitializingItem(const MissionPtr& mission, int index, CareerData& careerData);
    void ClaimMission();
    void OnGoMission();

private:
    void OnEnable() override;
    void OnDisable() override;

    MissionPtr m_ItemMission;
    int m_Index = 0;
    bool m_IsTweenPlayed = false;
};

class CareerMissionHandler final : public RecyclingListHelper {
public:
    Ref<Text> noDataFoundText;
    Ref<CareerProgressHandler> careerProgressHandler;

    void InitializeLoopVertical();
    void ProvideData(SceneObject& cell, int index) override;
    /// Exchanges two entries of the list shown.
    void Swap(int first, int second);

private:
    void Init() override {}
    void OnCreate() override;
    void OnEnable() override { InitializeLoopVertical(); }
    void ClaimedMissionResponse();

    Asset<CareerData> m_CareerData;
    std::map<int, Ref<CareerMissionItem>> m_CachedItems;
    MissionList m_Missions;
};

/// Claimable missions first, open ones next, claimed ones last, by the swaps that the list makes.
void OrderCareerMissions(MissionList& missions);

Ref<CareerMissionHandler> AddCareerMissionList(Kit::Box parent);

}  // namespace NORV::Velkor
