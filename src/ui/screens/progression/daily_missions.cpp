/*
 * Fills the daily mission screen and turns its buttons into claim and navigation requests. Each
 * time the content handler is enabled it splits the daily catalogue into one bonus mission and the
 * regular ones, hands both to the bonus element, and refills a recycling list whose cells are
 * filled through ProvideData. Claims leave as a ClaimMission event and change nothing in the rows
 * themselves. The answer arrives as ClaimedMissionResponse, heard by the bonus element, which
 * reacts only to its own claim, and by the handler, which rebuilds the whole list while it is
 * active.
 */
#include "ui/screens/progression/daily_missions.h"

#include <algorithm>

#include "core/base/localization_util.h"
#include "core/data/variables.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "platform/scene/catalogue.h"
#include "platform/tween/transform_tweens.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/career/career_views.h"
#include "ui/screens/progression/mission_reward_cell.h"
#include "ui/screens/progression/progression_views.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

// A MaxValue equal to this marks an action without a count, for which the row leaves its progress
// text empty.
constexpr float NoCount = -1;
// Multiplied by the list index, so that rows enter one after another: row 0 passes 0 to its tween,
// row 4 passes 0.2.
constexpr float RowStagger = 0.05f;

}  // namespace

std::string FormatHoursLeft(TimeSpan left) {
    return FormatTimeLeft(left, TimeFields::HoursMinutes, TimeForm::Blanks);
}

// Date() drops the time of day, so 21:30 gives 2 h 30 min and midnight itself gives a full 24
// hours. The argument has to be local time already; SetResetTime converts it before the call.
TimeSpan DailyMissionsResetIn(DateTime localNow) {
    return localNow.Date().AddDays(1) - localNow;
}

// The first LastDailyMission found becomes the bonus and is cloned on each split; a further one
// would land among the regular missions. Regular entries are the catalogue's own shared pointers.
DailyMissionRows SplitDailyMissions(const MissionList& catalogue) {
    DailyMissionRows rows;
    for (const MissionPtr& mission : catalogue) {
        if (!rows.bonus && dynamic_cast<const LastDailyMission*>(mission.get())) {
            rows.bonus = std::dynamic_pointer_cast<LastDailyMission>(mission->CloneMission());
            continue;
        }
        rows.regular.push_back(mission);
    }
    // The partition must be stable to keep the catalogue order inside both groups: claimed A, open
    // B, claimed C, open D becomes B, D, A, C.
    std::ranges::stable_partition(rows.regular, [](const MissionPtr& mission) { return !mission->IsClaimed(); });
    return rows;
}

// Runs each time a cell is given to a mission, so it sets every state object both on and off.
// Exactly one of claimed, available and remaining is true, and claimed wins over complete.
void DailyMissionContentItem::InitializingItem(const MissionPtr& mission, int index) {
    m_ItemMission = mission;
    const bool isClaimed = mission->IsClaimed();
    const bool isAvailable = !isClaimed && mission->IsMissionComplete();
    const bool isRemaining = !isClaimed && !isAvailable;
    claimedBg->SetActive(isClaimed);
    claimedBtn->Object().SetActive(isClaimed);
    availableBg->SetActive(isAvailable);
    availableBtn->Object().SetActive(isAvailable);
    remainingBg->SetActive(isRemaining);
    remainingBtn->Object().SetActive(isRemaining);

    if (const auto* velkor = dynamic_cast<const VelkorMission*>(mission.get())) {
        // Go can be pressed only when the mission names a destination, the same condition that
        // OnGoMission checks again.
        remainingBtn->SetInteractable(!velkor->NavigationViewType().empty() ||
                                      !velkor->NavigationGamePlayType().empty());
        // Set on every fill: a recycled row must not keep another mission's experience.
        FillMissionRewards(spawnedRewardItems, *m_DailyMissionRewardItem, *rewardsParent, mission->Xp(),
                           velkor->Rewards());
    } else {
        remainingBtn->SetInteractable(false);
    }

    // A recycled row must not keep another mission's count either: a mission without one shows none.
    const std::vector<MissionActionPtr>& actions = mission->MissionActions();
    // A count is shown only for missions with a single action, since one text cannot stand for
    // several. The cast cuts the fraction off, so a current value of 2.7 is shown as 2.
    if (actions.size() == 1 && actions.front()->MaxValue() != NoCount) {
        missionProcess->SetText(
            FormatText("{0}/{1}", static_cast<int>(actions.front()->CurrentValue()), actions.front()->MaxValue()));
    } else {
        missionProcess->SetText({});
    }
    missionTitle->SetText(Localize::GetLocalize(mission->TitleLocalize()));
    // Put in the out state first, so that a recycled row, still standing in place from its last
    // use, enters from the start again.
    animationTween->SetStateOut();
    animationTween->PlayTweenIn(index * RowStagger);
}

void DailyMissionContentItem::OnDisable() {
    if (animationTween) animationTween->PlayTweenOut();
}

// Only asks for the claim. The row changes its look when the handler refills the list on the
// response.
void DailyMissionContentItem::ClaimMission() {
    if (!m_ItemMission) return;
    Asset(Events::ClaimMission)
        ->Raise({.mission = m_ItemMission, .claimingMissionType = MissionScriptableData::DailyMission});
}

void DailyMissionContentItem::OnGoMission() {
    // The cast gives null for a row that has no mission yet as well as for other mission types, so
    // both end here.
    auto* velkor = dynamic_cast<VelkorMission*>(m_ItemMission.get());
    if (!velkor) return;
    if (velkor->NavigationViewType().empty() && velkor->NavigationGamePlayType().empty())
        return Log::Error("There is no navigation view and game play type.");
    // Missions listen for Go only once a career is chosen: until then Go leads to the careers, as Start does, rather
    // than leaving the garage bare.
    if (!velkor->goToMissionAction) {
        MainUI()->HideView<MissionView>(false, false);
        return MainUI()->ShowView<CareerSelectionView>();
    }
    velkor->OnGoMission();
    MainUI()->HideView<MissionView>(false, false);
}

// The lit object doubles as the stored state: LitMarkers counts these flags instead of keeping a
// number.
void BonusRewardProgressItem::Init(bool toClaim) {
    lit->SetActive(toClaim);
    Object().SetActive(true);
}

void BonusDailyMissionItem::OnCreate() {
    Asset(Events::ClaimedMissionResponse)->AddListener(this, &BonusDailyMissionItem::OnClaimedMissionResponse);
}

void BonusDailyMissionItem::OnDestroy() {
    m_InventoryInformation.reset();
}

void BonusDailyMissionItem::OnEnable() {
    // Disabling may have cut an earlier pulse short, so the scale is reset before a new one
    // starts. Six yoyo loops make three trips to 1.02 and back, which ends at 1 again.
    bonusItemTransform->SetLocalScale(Vector3(1));
    // A slow breath that draws the eye to the bonus.
    Tweens::Scale(bonusItemTransform, 1.02f, 1.5f).SetEase(Ease::InOutSine).SetLoops(6, LoopType::Yoyo);
}

// Called on each refill of the list. It first sets the pictures for the bonus mission's state,
// then lets CountClaimButton adjust them, and last requests the reward image if the item has
// changed.
void BonusDailyMissionItem::InitializeBonusItem(const MissionList& regularMissions,
                                                const std::shared_ptr<LastDailyMission>& bonus) {
    m_Missions = regularMissions;
    if (!bonus) return Object().SetActive(false);
    // The title's placeholder receives the number of regular missions, "4" when there are four.
    missionTitleText->SetText(LocalizationUtil::GetLocalizationValue(
        Localize::GetLocalize(bonus->TitleLocalize()), StringTable::Dynamic, {std::to_string(regularMissions.size())}));
    SetDefaultImages();
    if (bonus->IsClaimed()) {
        claimRewardDone->SetActive(true);
        claimReward->Object().SetActive(true);
    } else if (bonus->IsMissionComplete()) {
        claimedYourReward->SetActive(true);
        claimedYourRewardImage->Object().SetActive(true);
    } else {
        claimReward->Object().SetActive(true);
    }
    claimButton->SetActive(bonus->IsClaimable());
    // Must be set before CountClaimButton runs, which reads the bonus state from it.
    m_ItemMission = bonus;
    Object().SetActive(true);
    if (!m_HasMarkers) GenerateAndUpdateProgress();
    // Counted on every fill, so that missions finished later light their markers.
    CountClaimButton();

    if (bonus->Rewards().empty()) return Log::Error("Didn't Get Bonus Reward Item.");
    const std::string& itemId = bonus->Rewards().front().itemId;
    // The image of this item has been requested by an earlier fill, so the pictures chosen above
    // stay as they are.
    if (itemId == m_RewardItemId) return;
    // Set before the request, so that even a callback that runs at once leaves the progress sign
    // off. Both pictures are hidden here to keep the previous item's sprite from showing.
    gearProcessing->SetActive(true);
    claimedYourRewardImage->Object().SetActive(false);
    claimReward->Object().SetActive(false);
    m_RewardItemId = itemId;
    // Held in a member so that the object outlives this call while its image callback may still be
    // due.
    m_InventoryInformation = m_Inventory->GetInventoryInformation(itemId, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage({this, [this](SpritePtr sprite) {
                                                   claimedYourRewardImage->SetSprite(sprite);
                                                   claimReward->SetSprite(sprite);
                                                   gearProcessing->SetActive(false);
                                                   claimReward->Object().SetActive(true);
                                               }});
}

// Builds one marker per regular mission from the two fixed end markers and copies between them.
// For four missions the first marker makes 1, two copies make 3 and the last makes 4; a single
// mission uses the first marker alone.
void BonusDailyMissionItem::GenerateAndUpdateProgress() {
    m_HasMarkers = true;
    const int wanted = static_cast<int>(m_Missions.size());
    if (Markers() != wanted) {
        const auto has = [&](const Ref<BonusRewardProgressItem>& marker) {
            return std::ranges::find(m_RewardProgressItems, marker) != m_RewardProgressItems.end();
        };
        if (wanted > 0 && !has(firstProgressItem)) m_RewardProgressItems.push_back(firstProgressItem);
        while (wanted > 1 && Markers() < wanted - 1) {
            const Ref<BonusRewardProgressItem> marker =
                Copy(freeShopKeyItem->Object(), {parent})->GetComponent<BonusRewardProgressItem>();
            // The count before the push is the new marker's position: with the first marker
            // stored, the copies get sibling indices 1, 2 and so on, matching their order in the
            // vector.
            marker->Object().SetSiblingIndex(Markers());
            marker->Init(false);
            m_RewardProgressItems.push_back(marker);
        }
        if (wanted > 1 && !has(lastProgressItem)) m_RewardProgressItems.push_back(lastProgressItem);
    }
    firstProgressItem->Object().SetActive(wanted > 0);
    lastProgressItem->Object().SetActive(wanted > 1);
}

// Lights as many markers as there are finished missions, from the front, whatever the missions'
// own positions. Done, open, done, open gives two lit markers followed by two dark ones. The
// counted flags keep one mission from lighting two markers.
void BonusDailyMissionItem::CountClaimButton() {
    std::vector<bool> counted(m_Missions.size(), false);
    for (const Ref<BonusRewardProgressItem>& marker : m_RewardProgressItems) {
        bool isFound = false;
        for (size_t index = 0; index < m_Missions.size() && !isFound; ++index) {
            const Mission& mission = *m_Missions[index];
            if (counted[index] || !(mission.IsMissionComplete() || mission.IsClaimed())) continue;
            counted[index] = isFound = true;
        }
        marker->Init(isFound);
    }
    // Beyond this point all regular missions are finished. With no markers both counts are 0,
    // which passes too.
    if (LitMarkers() != Markers() || !m_ItemMission) return;
    if (m_ItemMission->IsClaimed()) {
        claimReward->Object().SetActive(true);
        claimRewardDone->SetActive(true);
    } else {
        claimRewardDone->SetActive(false);
        claimReward->Object().SetActive(false);
        claimedYourReward->SetActive(true);
        claimedYourRewardImage->Object().SetActive(true);
    }
}

int BonusDailyMissionItem::LitMarkers() const {
    return static_cast<int>(std::ranges::count_if(
        m_RewardProgressItems, [](const Ref<BonusRewardProgressItem>& marker) { return marker->lit->IsActiveSelf(); }));
}

void BonusDailyMissionItem::SetDefaultImages() {
    claimedYourReward->SetActive(false);
    claimReward->Object().SetActive(false);
    claimRewardDone->SetActive(false);
}

void BonusDailyMissionItem::ClaimMission() {
    if (!m_ItemMission) return;
    // Set before the event is raised, so that a response arriving during the call is still
    // recognised as this element's own.
    m_IsGoingToClaim = true;
    Asset(Events::ClaimMission)
        ->Raise({.mission = m_ItemMission, .claimingMissionType = MissionScriptableData::DailyMission});
}

void BonusDailyMissionItem::OnClaimedMissionResponse() {
    // The response names no mission and also comes for claims made by other rows. The exchange
    // lets one claim accept one response.
    if (!std::exchange(m_IsGoingToClaim, false)) return;
    claimReward->Object().SetActive(true);
    claimRewardDone->SetActive(true);
    claimedYourReward->SetActive(false);
}

void DailyMissionContentHandler::OnCreate() {
    RecyclingListHelper::OnCreate();
    Asset(Events::ClaimedMissionResponse)->AddListener(this, &DailyMissionContentHandler::ClaimedMissionResponse);
}

void DailyMissionContentHandler::OnEnable() {
    // The remaining time has moved on while the screen was disabled, so the text is written again.
    // There is no timer until SetResetTime has been called once.
    if (m_DayTimer) SetResetTime(*m_DayTimer);
    InitializeLoopVertical();
}

void DailyMissionContentHandler::InitializeLoopVertical() {
    const MissionCatalogue& catalogue = Asset<MissionScriptableData>()->Value();
    const MissionList* daily = catalogue.Find(MissionScriptableData::DailyMission);
    if (!daily) return;
    DailyMissionRows rows = SplitDailyMissions(*daily);
    m_Missions.clear();
    if (rows.bonus) {
        // The bonus takes index 0, the one SetBonusCell reserves for its fixed element. With four
        // regular missions the total is 5 and they occupy 1 to 4.
        m_Missions.push_back(rows.bonus);
        bonusDailyMissionItem->InitializeBonusItem(rows.regular, rows.bonus);
    }
    m_Missions.insert(m_Missions.end(), rows.regular.begin(), rows.regular.end());
    List().SetTotalCount(static_cast<int>(m_Missions.size()));
    List().RefillCells();
}

// Cells are recycled, so the component is looked up once per cell and cached by instance id; an
// entry whose reference has become empty is looked up again. A cell without the component is left
// alone.
void DailyMissionContentHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(cell.InstanceId());
    if (cached == m_CachedItems.end() || !cached->second) {
        const Ref<DailyMissionContentItem> row = cell.GetComponent<DailyMissionContentItem>();
        if (!row) return;
        cached = m_CachedItems.insert_or_assign(cell.InstanceId(), row).first;
    }
    if (index < std::ssize(m_Missions)) cached->second->InitializingItem(m_Missions[index], index);
}

// Keeps the timer's address rather than a copy, so the timer must outlive its use by this handler.
void DailyMissionContentHandler::SetResetTime(const ScriptableTimer& timer) {
    // The shared timer paces the refresh; the day's missions end before the calendar's period does.
    m_DayTimer = &timer;
    resetTime->SetText(FormatHoursLeft(DailyMissionsResetIn(Asset<DateTimeVariable>()->Value().ToLocalTime())));
}

void DailyMissionContentHandler::ClaimedMissionResponse() {
    // A hidden list can skip the rebuild, because OnEnable does it when the screen is next shown.
    if (Object().IsActive()) InitializeLoopVertical();
}

void DailyMissionContentHandler::OnHelpButtonClicked() {
    GlobalUI()->ShowMessageView(MessageType::Notification, Localized("Daily Missions"),
                                Localized("Daily Mission Message"));
}

}  // namespace NORV::Velkor
