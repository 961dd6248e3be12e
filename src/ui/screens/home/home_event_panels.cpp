/*
 * Decides which event panels the home screen shows, and fills them from the game's data. A panel's
 * Refresh works out whether its event is on and passes that to SetRunning, while SetMadeWay hides
 * the panel without touching that answer. Both end in Apply, which alone switches the object and
 * its tween. The career, season pass and falcon panels also listen to their data from OnCreate on,
 * so they change without a call from outside.
 */
#include "ui/screens/home/home_event_panels.h"

#include "backend/data/backend_player.h"
#include "car/garage/data/car_rental.h"
#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "gameplay/career/data/career_data.h"
#include "platform/localization/localization.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/screens/career/career_views.h"
#include "ui/screens/home/home_view.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {

void HomePanel::SetMadeWay(bool isMadeWay) {
    m_IsMadeWay = isMadeWay;
    Apply();
}

void HomePanel::SetRunning(bool isRunning) {
    m_IsRunning = isRunning;
    Apply();
}

// The former state is read before SetActive overwrites it, to tell a panel that has just appeared
// from one already there. The first plays its tween; the second is set to its end state unless the
// tween is still running, so that a repeated Refresh does not cut it short. Hiding resets the
// tween for the next appearance.
void HomePanel::Apply() {
    const bool isShown = m_IsRunning && !m_IsMadeWay;
    const bool wasShown = panel->Object().IsActiveSelf();
    panel->Object().SetActive(isShown);
    if (!isShown) return panel->SetStateOut();
    if (!wasShown) return panel->PlayTweenIn();
    if (!panel->IsPlaying()) panel->SetStateIn();
}

// Whatever is not yet in production is shown to developers alone.
bool HomePanel::IsReleased(GameEnvironment environment) {
    return environment == GameEnvironment::production || Asset<PlayerConfigScriptableData>()->IsDeveloper();
}

void HomeCareerPanel::OnCreate() {
    Asset<CareerData>()->onCareerRankChange.Add(this, [this](int, bool) { Refresh(); });
    Asset<CareerData>()->onPlayerCareerPostInitialized.Add(this, [this](CareerType) { Refresh(); });
}

void HomeCareerPanel::Refresh() {
    const Asset<CareerData> data;
    const Career* career = data->ActiveCareer();
    careerText->SetText(Localized(CareerProgressKey(data->GetActiveCareerType())));
    // Without an active career the total is 0, but the progress is then hidden and the invitation
    // takes its place.
    ShowProgress(*careerProgressSlider, *currentProgressText, data->Progression().currentRank,
                 career ? static_cast<int>(career->ranks.size()) : 0);
    careerBadge->SetBadgeItem();
    careerProgressParent->SetActive(career != nullptr);
    invitation->SetActive(career == nullptr);
    // The panel has something to show with or without a career, so it counts as running either
    // way.
    SetRunning(true);
}

void HomeRentalPanel::Refresh() {
    SetRunning(IsReleased(Asset<CarRentalConfigData>()->Value().carRentingSystem.gameEnvironment));
}

void HomeSeasonPassPanel::OnCreate() {
    m_SeasonPassData->earnedSeasonPointResponse.Add(this, [this](int) { Refresh(); });
    m_SeasonPassData->seasonStarted.Add(this, &HomeSeasonPassPanel::Refresh);
    m_SeasonPassData->seasonEnded.Add(this, [this] { SetRunning(false); });
}

void HomeSeasonPassPanel::Refresh() {
    const SeasonConfiguration& season = m_SeasonPassData->Value();
    const bool isRunning =
        season.seasonGameConfig.isSeasonStarted && IsReleased(season.seasonGameConfig.gameEnvironment);
    SetRunning(isRunning);
    if (!isRunning) return;

    const SeasonPassConfig& pass = m_SeasonPassData->GetCurrentSeasonPassConfig();
    bool isCompleted = true, canClaim = false;
    // One unclaimed reward is enough to make the pass incomplete, even a paid one that the player
    // cannot have. Claiming needs an unlocked tier, and for a paid reward the purchased pass too.
    for (const SeasonPassTierConfig& tier : pass.tierConfigs) {
        for (const SeasonPassTierReward& reward : tier.tierRewards) {
            if (reward.isClaimed) continue;
            isCompleted = false;
            canClaim |= tier.isTierUnlocked && (reward.isFreeReward || pass.isPassPurchased);
        }
    }
    // Off by default; ShowTier turns it on again once it finds the tier to show.
    seasonPassProgress->SetActive(false);
    seasonPassCompleted->SetActive(isCompleted);
    seasonPassClaimIndicator->SetActive(canClaim);
    if (isCompleted) return seasonPassTier->SetText(std::to_string(pass.tierConfigs.size()));
    ShowTier(pass, season.seasonPlayerConfig.currentSeasonPoints);
}

// Points count through the tiers, each taking its own maximum. With tiers of 100, 150 and 200, 230
// points leave 130 after the first, so tier 2 shows 130 of 150. Exactly 100 still shows tier 1,
// full. Points beyond the last tier leave the progress hidden.
void HomeSeasonPassPanel::ShowTier(const SeasonPassConfig& pass, int points) {
    int tierNumber = 0;
    for (const SeasonPassTierConfig& tier : pass.tierConfigs) {
        ++tierNumber;
        if (points > tier.maxTierPoints) {
            points -= tier.maxTierPoints;
            continue;
        }
        seasonPassTier->SetText(std::to_string(tierNumber));
        ShowProgress(*seasonPassSlider, *seasonPassProgressText, points, tier.maxTierPoints);
        return seasonPassProgress->SetActive(true);
    }
}

void HomeMysteryBoxPanel::Refresh() {
    // Stopped first, or a second Refresh would leave two routines writing the same texts.
    m_Timer.Stop();
    const MysteryBox& box = Asset<MysteryBoxData>()->Value();
    const bool isRunning = box.showMysteryBox && !box.playerMysteryBoxData.isRewardClaimed &&
                           IsReleased(box.mysteryBoxConfig.gameEnvironment);
    SetRunning(isRunning);
    const DateTime firstLogin = Asset<BackendPlayerScriptableData>()->Login().Account.FirstLogin;
    // A default date means that the first login is not known, so there is no end to count down to.
    if (!isRunning || firstLogin == DateTime()) return;
    m_Timer = StartRoutine(UpdateTimer(firstLogin.AddHours(box.mysteryBoxConfig.availableTimeInHour)));
}

// Reads the clock anew each second. Days are counted into the hours: 1 day, 2 hours and 30 minutes
// left gives 26 and 30. If the end has already passed, the loop is skipped and the box shows as
// unlocked at once.
Routine HomeMysteryBoxPanel::UpdateTimer(DateTime endDate) {
    const Asset<DateTimeVariable> now;
    mysteryBoxTimerTitle->SetText(Localized("Box unlocks"));
    mysteryBoxTimerText->Object().SetActive(true);
    while (now->Value() < endDate) {
        const TimeSpan remaining = endDate - now->Value();
        mysteryBoxTimerText->SetText(
            Localized("Box Timer", static_cast<int>(remaining.TotalHours()), remaining.Minutes()));
        co_await Seconds(1);
    }
    mysteryBoxTimerText->Object().SetActive(false);
    mysteryBoxTimerTitle->SetText(Localized("Box unlocked"));
}

void HomeFalconPanel::OnCreate() {
    m_FalconData->mysteriousFalconPointsUpdated.Add(this, &HomeFalconPanel::Refresh);
    // The granted reward hides the panel directly, without reading the data again.
    m_FalconData->mysteriousFalconRewardGranted.Add(this, [this](const std::vector<Inventory>&) { SetRunning(false); });
}

void HomeFalconPanel::Refresh() {
    // The names bind by position, so they must follow the order of the members in the data's type.
    const auto& [isEventRunning, config, player] = m_FalconData->Value();
    SetRunning(isEventRunning && !player.lostProgess && !player.isRewardClaimed && IsReleased(config.gameEnvironment));
    falconColouredImage->SetFillAmount(ShareOf(player.currentPoints, config.targetPoints));
}

}  // namespace NORV::Velkor
