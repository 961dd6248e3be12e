/*
 * Builds a career's rank ladder, one item per rank, and marks on it how far the player has come.
 * InitData copies the template for each rank and calls the virtual InitCareerItem, which the
 * progress item extends with experience, knobs and tints. The knobs and the bar's fill are set
 * only when the ladder shown is that of the player's own career. After a promotion or a claimed
 * mission the items are refreshed in place, not built again.
 */
#include "ui/screens/career/rank_ladder.h"

#include "core/base/localization_util.h"
#include "gameplay/career/data/career_badge_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {
namespace {

constexpr float SecondsBetweenRanks = 0.1f;

bool IsPolicePlayer() {
    return Asset<CareerData>()->GetActiveCareerType() == CareerType::Police;
}

}  // namespace

void CareerDisplayItem::InitCareerItem(const CareerRank& rank, int totalRanks, CareerType career) {
    m_RankLevel = rank.rankLevel;
    rankText->SetText(std::to_string(rank.rankLevel));
    rankName->SetText(Localize::GetLocalize(rank.titleLocalize));
    // The top rank leads nowhere, so its bar is hidden: of 5 ranks, level 5 does so. This relies
    // on levels numbered from 1.
    fillProgressBackground->SetActive(rank.rankLevel != totalRanks);
    badgeIcon->SetSprite(Asset<CareerBadgeData>()->GetBadgeImage(career, rank.rankLevel));
    Object().SetActive(true);
    itemTween->PlayTweenIn(rank.rankLevel * SecondsBetweenRanks);
}

void CareerProgressItem::InitCareerItem(const CareerRank& rank, int totalRanks, CareerType career) {
    CareerDisplayItem::InitCareerItem(rank, totalRanks, career);
    requiredXpText->SetText(Localized("Rank XP", rank.requiredRankXp));
    blackTintImage->SetActive(IsPolicePlayer());
    const PlayerCareerProgression& progression = Asset<CareerData>()->Progression();
    if (career == progression.GetCareerType()) MarkRankAsAchieved(progression.currentRank);
}

void CareerProgressItem::MarkRankAsAchieved(int playerRank) {
    const bool isPast = m_RankLevel<playerRank, isToCome = m_RankLevel> playerRank;
    const bool isCurrent = m_RankLevel == playerRank;
    SetXpDetails();
    currentKnob->SetActive(isCurrent);
    completedKnob->SetActive(isPast);
    nextKnob->SetActive(isToCome);
    // Narrows the tint that InitCareerItem gives a police player's items to the ranks still to
    // come.
    blackTintImage->SetActive(isToCome && IsPolicePlayer());
    badgeIcon->SetColor(isPast ? pastRankMaterial : isToCome ? upComingRankMaterial : currentRankMaterial);
    selectedCareer->SetActive(isCurrent);
    if (isCurrent && IsPolicePlayer()) rankName->SetColor(rankNameSelectedColor);
}

void CareerProgressItem::SetXpDetails() {
    const Asset<CareerData> data;
    if (!data->ActiveCareer()) return;
    const PlayerCareerProgression& player = data->Progression();
    fillProgressImage->SetFillAmount(
        RankBarFill(*data->ActiveCareer(), m_RankLevel, player.currentRank, player.rankXp));
    fillProgressGradientObject->SetActive(player.currentRank == m_RankLevel + 1);
}

// `rankXp` counts from the player's current rank, and a rank's requirement from the rank before
// it. At rank 2 with 150 experience, where rank 3 takes 100 and rank 4 takes 200, bar 2 is full,
// bar 3 stands at (150 - 100) / 200 = 0.25 and bar 4 is empty.
float RankBarFill(const Career& career, int rankLevel, int playerRank, int rankXp) {
    if (rankLevel < playerRank) return 1;
    int xpToThisRank = 0;
    for (int level = playerRank + 1; level <= rankLevel; ++level) xpToThisRank += career.Rank(level)->requiredRankXp;
    const CareerRank* next = career.Rank(rankLevel + 1);
    const int span = next ? next->requiredRankXp : 0;
    // At the top rank `span` is 0; this test and the next then cover every value, so the division
    // is not reached.
    if (rankXp >= xpToThisRank + span) return 1;
    return rankXp <= xpToThisRank ? 0 : static_cast<float>(rankXp - xpToThisRank) / static_cast<float>(span);
}

void CareerDisplayHandler::InitData(CareerType careerType) {
    // The list is emptied before the lookup, so a career without a configuration leaves an empty
    // ladder.
    for (const Ref<CareerDisplayItem>& item : std::exchange(m_Items, {})) item->Object().Destroy();
    const Career* career = Asset<CareerData>()->Value().gameCareerConfig.Find(careerType);
    if (!career) return;
    for (const CareerRank& rank : career->ranks) {
        m_Items.push_back(Copy(*careerDisplayItem, careerDisplayItem->Parent())->GetComponent<CareerDisplayItem>());
        m_Items.back()->InitCareerItem(rank, static_cast<int>(career->ranks.size()), careerType);
    }
}

void CareerProgressHandler::ReInitItemsAfterPromotion(int currentRankOfPlayer) {
    for (const auto& item : m_Items) item.As<CareerProgressItem>()->MarkRankAsAchieved(currentRankOfPlayer);
}

void CareerProgressHandler::OnCareerMissionClaimed() {
    for (const auto& item : m_Items) item.As<CareerProgressItem>()->SetXpDetails();
}

}  // namespace NORV::Velkor
