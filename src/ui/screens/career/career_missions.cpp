/*
 * Shows the missions of the active career in a list that reuses its cells, and handles their claim
 * and go buttons. The handler orders the shared mission list, copies it and refills the cells,
 * which ProvideData passes to their CareerMissionItem to be fitted to a mission's state. Claiming
 * only raises an event; the response arrives at ClaimedMissionResponse, which refreshes the ladder
 * and the list.
 */
#include "ui/screens/career/career_missions.h"

#include "core/base/localization_util.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/career/career_screens.h"
#include "ui/screens/progression/mission_reward_cell.h"

namespace NORV::Velkor {
namespace {

// A MaxValue of -1 marks an action that has no count to show.
constexpr float NoCount = -1;
constexpr float CellStagger = 0.1f;

// Builds one cell and hands its parts to the item. Which of them are seen is left to
// InitializingItem, because a cell serves one mission after another.
void BuildCareerMissionCell(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    CareerMissionItem& item = *cell.AddComponent<CareerMissionItem>();
    item.missionItemCanvas = cell.AddComponent<CanvasGroup>();
    const Kit::Box root(cell);
    const auto card = root.Card().AsRow(Kit::Space::Roomy).Pad(Kit::Space::Roomy, Kit::Space::Normal).MinHeight(128);
    item.normalBgImage = card.Overlay().Add<Image>()->ObjectRef();
    item.normalBgImage->GetComponent<Image>()->SetColor(Kit::Palette::Panel.WithAlpha(0.4f));
    item.normalBgImage->GetComponent<Image>()->SetCornerRadius(Kit::CornerRadius);
    // Despite its name, this is lit for a mission that can be claimed, in place of normalBgImage,
    // and not for one already claimed.
    item.claimedBG = card.SelectionMark().Tinted(Kit::Palette::Good);

    const Kit::Box words = card.Column(Kit::Space::Tight).Grow();
    item.missionTitle = words.Label().Lines(2);
    const Kit::Box details = words.Row(Kit::Space::Normal);
    item.missionProcess = details.Caption().Bold().Unmirrored();
    const Kit::Box rewards = details.Row(Kit::Space::Tight);
    item.rewardsParent = rewards;
    item.m_DailyMissionRewardItem = AddMissionRewardCell(rewards);

    // The buttons, the veil and the chip lie on top of one another, so that whichever suits the
    // mission's state appears in the same place.
    const Kit::Box actions = card.Stack().Width(220);
    item.availableBtn =
        actions.PrimaryButton("Claim", {&item, &CareerMissionItem::ClaimMission}, "redeem").Named("Claim");
    item.remainingBtn = actions.Button("Mission Go", {&item, &CareerMissionItem::OnGoMission}, "near_me").Named("Go");
    item.remainingBtnTint = actions.LockedVeil();
    item.claimedBtn = actions.Chip("Claimed", Kit::Palette::Good);
    const Ref<Image> tint = root.Overlay().Add<Image>();
    tint->SetColor(Kit::Palette::Ink.WithAlpha(0.3f));
    tint->SetCornerRadius(Kit::CornerRadius);
    item.claimedImageTint = tint->ObjectRef();
    item.normalTextColor = Kit::Palette::Text;
    item.claimTextColor = Kit::Palette::Good;

    item.missionItemTween = cell.AddComponent<UITweenPreset>();
    item.missionItemTween->inTween.uiTweeners = {UITweenerPreset::Fade(1, ViewMotionSeconds)};
    item.missionItemTween->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0)};
}

}  // namespace

// Two passes of swaps, each moving its matches to the next free place at the front. The former
// order is not kept: open A, open B, claimable C becomes C, B, A, because C changes places with A.
void OrderCareerMissions(MissionList& missions) {
    size_t next = 0;
    for (size_t index = 0; index < missions.size(); ++index) {
        if (missions[index]->IsClaimable()) std::swap(missions[index], missions[next++]);
    }
    // From next on nothing is claimable any more, so an incomplete mission is an open one, and the
    // complete ones left behind are the claimed.
    for (size_t index = next; index < missions.size(); ++index) {
        if (!missions[index]->IsMissionComplete()) std::swap(missions[index], missions[next++]);
    }
}

void CareerMissionItem::InitializingItem(const MissionPtr& mission, int index, CareerData& careerData) {
    m_ItemMission = mission;
    m_Index = index;
    const bool isClaimed = mission->IsClaimed();
    claimedBtn->SetActive(isClaimed);
    claimedImageTint->SetActive(isClaimed);
    missionItemCanvas->SetAlpha(isClaimed ? 0.5f : 1);
    // A mission that is complete but not claimed has no go button; availableBtn takes its place
    // below if it can be claimed.
    remainingBtn->Object().SetActive(!isClaimed && !mission->IsMissionComplete());

    if (const auto* velkor = dynamic_cast<const VelkorMission*>(mission.get())) {
        const bool hasWay = !velkor->NavigationViewType().empty() || !velkor->NavigationGamePlayType().empty();
        remainingBtn->SetInteractable(hasWay);
        // IsActiveSelf reads the switch set above, as the cell around the button may still be
        // inactive here. Where the go button is hidden, its veil is too.
        remainingBtnTint->SetActive(!hasWay && remainingBtn->Object().IsActiveSelf());
        FillMissionRewards(spawnedRewardItems, *m_DailyMissionRewardItem, *rewardsParent, mission->Xp(),
                           velkor->Rewards());
    } else {
        remainingBtn->SetInteractable(false);
        remainingBtnTint->SetActive(remainingBtn->Object().IsActiveSelf());
    }

    const std::vector<MissionActionPtr>& actions = mission->MissionActions();
    // Progress is written for a mission with exactly one counted action. A current value of 3.7
    // out of 10 reads 3/10, since the cast drops the fraction.
    if (actions.size() == 1 && actions.front()->MaxValue() != NoCount) {
        missionProcess->SetText(
            FormatText("{0}/{1}", static_cast<int>(actions.front()->CurrentValue()), actions.front()->MaxValue()));
    }
    missionTitle->SetText(Localize::GetLocalize(mission->TitleLocalize()));

    const bool isClaimable = mission->IsClaimable();
    availableBtn->Object().SetActive(isClaimable);
    claimedBG->SetActive(isClaimable);
    normalBgImage->SetActive(!isClaimable);
    // Comes after FillMissionRewards, so that rewards added for this mission are coloured as well.
    if (careerData.GetActiveCareerType() == CareerType::Police) {
        const Color color = isClaimable ? claimTextColor : normalTextColor;
        missionTitle->SetColor(color);
        for (const Ref<DailyMissionRewardItem>& reward : spawnedRewardItems) reward->SetRewardTextColor(color);
    }

    Object().SetActive(true);
    // Put out first, so that a reused cell fades in from nothing. Row 3 is given 3 * 0.1 = 0.3,
    // which staggers the rows.
    missionItemTween->SetStateOut();
    missionItemTween->PlayTweenIn(index * CellStagger);
    m_IsTweenPlayed = true;
}

void CareerMissionItem::OnEnable() {
    // Covers a cell that is switched on again without being filled anew; the flag keeps it from
    // repeating the tween that InitializingItem has played. The tween can still be null while the
    // cell is being built, as the item is added before it.
    if (!m_IsTweenPlayed && missionItemTween) missionItemTween->PlayTweenIn(m_Index * CellStagger);
}

void CareerMissionItem::OnDisable() {
    if (missionItemTween) missionItemTween->SetStateOut();
    m_IsTweenPlayed = false;
}

void CareerMissionItem::ClaimMission() {
    if (!m_ItemMission) return;
    // The mission is not changed here. The cell takes its new look when the list is refilled after
    // the response.
    Asset(Events::ClaimMission)
        ->Raise({.mission = m_ItemMission,
                 .claimingMissionType = MissionScriptableData::CareerKey(Asset<CareerData>()->GetActiveCareerType())});
}

void CareerMissionItem::OnGoMission() {
    // Casting a null mission gives null as well, so a cell that was not filled also ends here.
    auto* velkor = dynamic_cast<VelkorMission*>(m_ItemMission.get());
    if (!velkor) return;
    if (velkor->NavigationViewType().empty() && velkor->NavigationGamePlayType().empty())
        return Log::Error("There is no navigation view and game play type.");
    velkor->OnGoMission();
    if (const auto view = GetComponentInParent<CareerProgressView>()) view->Hide(false, false);
}

void CareerMissionHandler::OnCreate() {
    RecyclingListHelper::OnCreate();
    // Heard from creation on and not just while enabled, so that a response arriving while the
    // list is off still reaches the ladder.
    Asset(Events::ClaimedMissionResponse)->AddListener(this, &CareerMissionHandler::ClaimedMissionResponse);
}

void CareerMissionHandler::InitializeLoopVertical() {
    const std::string key = MissionScriptableData::CareerKey(m_CareerData->GetActiveCareerType());
    MissionCatalogue& catalogue = Asset<MissionScriptableData>()->Value();
    MissionList* missions = catalogue.Find(key);
    if (!missions) return;
    // The shared list itself is put in order, as the missions' screens see it.
    OrderCareerMissions(*missions);
    // The copy points to the same missions but has its own order, so Swap leaves the catalogue
    // alone. It must be in place before RefillCells, because ProvideData reads from it.
    m_Missions = *missions;
    noDataFoundText->Object().SetActive(false);
    List().SetTotalCount(static_cast<int>(m_Missions.size()));
    List().RefillCells();
}

// The item found on a cell is remembered under the cell's instance id, which spares a search each
// time the cell is reused. An entry whose item is gone is looked up again and replaced. An index
// outside the list leaves the cell as it was.
void CareerMissionHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(cell.InstanceId());
    if (cached == m_CachedItems.end() || !cached->second) {
        const Ref<CareerMissionItem> item = cell.GetComponent<CareerMissionItem>();
        if (!item) return;
        cached = m_CachedItems.insert_or_assign(cell.InstanceId(), item).first;
    }
    if (index >= 0 && index < std::ssize(m_Missions))
        cached->second->InitializingItem(m_Missions[index], index, *m_CareerData);
}

void CareerMissionHandler::Swap(int first, int second) {
    // An index outside the list makes at() throw. The cells on screen are not redrawn here.
    std::swap(m_Missions.at(first), m_Missions.at(second));
}

void CareerMissionHandler::ClaimedMissionResponse() {
    if (careerProgressHandler) careerProgressHandler->OnCareerMissionClaimed();
    // An inactive list can wait, since OnEnable fills it again.
    if (Object().IsActive()) InitializeLoopVertical();
}

Ref<CareerMissionHandler> AddCareerMissionList(Kit::Box parent) {
    const auto list = parent.List({}, "No Career Missions").Named("CareerMissions");
    const Ref<CareerMissionHandler> handler = list.Add<CareerMissionHandler>();
    handler->item = BuildCareerMissionCell;
    handler->noDataFoundText = parent.Caption("No Career Missions").Tinted(Kit::Palette::Muted).Hidden();
    return handler;
}

}  // namespace NORV::Velkor
