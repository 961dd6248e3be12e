#pragma once

// Today's daily missions: the bonus mission, which finishes with all the others, above a row for each of them.

#include "core/data/scriptable_timer.h"
#include "gameplay/missions/data/mission.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV::Velkor {

class DailyMissionRewardItem;
class GameInventoryData;
class InventoryInformation;
struct LastDailyMission;

class DailyMissionContentItem final : public Component {
public:
    Ref<Text> missionTitle, missionProcess;
    Ref<SceneObject> claimedBg, availableBg, remainingBg;
    Ref<Button> remainingBtn, availableBtn, claimedBtn;
    Ref<SceneObject> rewardsParent;
    Ref<UITweenPreset> animationTween;
    /// The experience first.
    std::vector<Ref<DailyMissionRewardItem>> spawnedRewardItems;
    Ref<DailyMissionRewardItem> m_DailyMissionRewardItem;

    void InitializingItem(const MissionPtr& mission, int index);
    void ClaimMission();
    void OnGoMission();
    const MissionPtr& ItemMission() const { return m_ItemMission; }

private:
    void OnDisable() override;

    MissionPtr m_ItemMission;
};

/// One marker of the bonus row, lit for a finished mission.
class BonusRewardProgressItem final : public Component {
public:
    Ref<SceneObject> lit;

    void Init(bool toClaim);
};

class BonusDailyMissionItem final : public Component {
public:
    Ref<BonusRewardProgressItem> firstProgressItem, lastProgressItem, freeShopKeyItem;
    Ref<SceneObject> parent, bonusItemTransform;
    Ref<Text> missionTitleText;
    Ref<Image> claimReward, claimedYourRewardImage;
    Ref<SceneObject> claimedYourReward, claimRewardDone, gearProcessing, claimButton;

    void InitializeBonusItem(const MissionList& regularMissions, const std::shared_ptr<LastDailyMission>& bonus);
    void GenerateAndUpdateProgress();
    void CountClaimButton();
    void SetDefaultImages();
    void ClaimMission();
    void OnClaimedMissionResponse();
    int LitMarkers() const;
    int Markers() const { return static_cast<int>(m_RewardProgressItems.size()); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

    Asset<GameInventoryData> m_Inventory;
    MissionList m_Missions;
    std::shared_ptr<LastDailyMission> m_ItemMission;
    std::vector<Ref<BonusRewardProgressItem>> m_RewardProgressItems;
    bool m_IsGoingToClaim = false;
    bool m_HasMarkers = false;
    std::string m_RewardItemId;
    std::shared_ptr<InventoryInformation> m_InventoryInformation;
};

class DailyMissionContentHandler final : public RecyclingListHelper {
public:
    Ref<Text> resetTime;
    Ref<BonusDailyMissionItem> bonusDailyMissionItem;

    void InitializeLoopVertical();
    void ProvideData(SceneObject& cell, int index) override;
    void SetResetTime(const ScriptableTimer& timer);
    void ClaimedMissionResponse();
    void OnHelpButtonClicked();
    const MissionList& Rows() const { return m_Missions; }
    /// The bonus element stands for list index 0.
    void SetBonusCell(Ref<SceneObject> cell) { fixedCells[0] = std::move(cell); }

private:
    void Init() override {}
    void OnCreate() override;
    void OnEnable() override;

    std::map<int, Ref<DailyMissionContentItem>> m_CachedItems;
    MissionList m_Missions;
    const ScriptableTimer* m_DayTimer = nullptr;
};

/// Regular missions ordered unclaimed first, keeping their order within each group; the bonus mission apart.
struct DailyMissionRows {
    std::shared_ptr<LastDailyMission> bonus;
    MissionList regular;
};
DailyMissionRows SplitDailyMissions(const MissionList& catalogue);

/// "00H 30MIN": days are not shown.
std::string FormatHoursLeft(TimeSpan left);

/// How long the day's missions have left at the local time `localNow`: they are replaced on the first sign-in of the
/// next day, so at the next local midnight, not at the end of the calendar's week.
TimeSpan DailyMissionsResetIn(DateTime localNow);

}  // namespace NORV::Velkor
