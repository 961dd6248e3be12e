/*
 * Fills the result screen from shared data assets and answers its two buttons. When the view is
 * shown it writes the level, the play figures, the falcon panel and the rewards, in that order.
 * The order matters: ShowRewardDetails may replace the drift points written by ShowPlayFigures and
 * then reads that text back to choose the bonus percentage. Once the show animation is over,
 * OnViewShowOver may open the falcon celebration. The buttons raise events for the ad, the return
 * to the garage and the bonus.
 */
#include "ui/screens/hud/menus/game_play_result_view.h"

#include "car/data/drift_data.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "economy/data/ad_reward_data.h"
#include "economy/data/economy_events.h"
#include "economy/data/reward_event_data.h"
#include "gameplay/career/data/game_levels_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "services/data/ad_events.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/offers/offer_views.h"

namespace NORV::Velkor {
namespace {

// A share of 1 is the whole amount and is written as 100%.
constexpr float BonusShare = 1;
constexpr double BonusWaitSeconds = 1.5;
constexpr float FalconDelay = 0.5f;
constexpr float FalconFillSeconds = 2;
// The pulse starts at 1.2 seconds, 0.7 after the bar begins to fill. Its 16 loops of 0.075 seconds
// last another 1.2, so it ends at 2.4, just before the bar comes to rest at 2.5.
constexpr float FalconPulseDelay = FalconDelay + 0.7f;

/// The points of the drifts that were kept: a cancelled drift pays nothing.
float PlayDriftPoints() {
    return Asset<DriftDataVariable>()->Value().driftPoints;
}

}  // namespace

void GamePlayResultView::OnViewShown() {
    ShowLevel();
    ShowPlayFigures();
    ManageFalcon();
    ShowRewardDetails();
}

void GamePlayResultView::OnViewShowOver() {
    const MysteriousFalcon& falcon = Asset<MysteriousFalconData>()->Value();
    const MysteriousFalconConfig& config = falcon.mysteriousFalconConfig;
    const PlayerMysteriousFalconData& progress = falcon.playerMysteriousFalconData;
    // The saved points do not yet include this play, so both are added: with a target of 1000, 700
    // saved and 300 now reach it. A target of zero is ruled out first, since any score would meet
    // it. An event already completed, claimed or lost does not celebrate again.
    const bool isReached = falcon.isEventRunning && config.targetPoints > 0 &&
                           PlayDriftPoints() + static_cast<float>(progress.currentPoints) >= config.targetPoints &&
                           !progress.lostProgess && !progress.isRewardClaimed && progress.completedOn == 0;
    // The same condition as in ManageFalcon: a sandbox event is visible to developers alone.
    const bool isHidden =
        config.gameEnvironment == GameEnvironment::sandbox && !Asset<PlayerConfigScriptableData>()->IsDeveloper();
    if (!isReached || isHidden) return Log::Error("No need to show falcon unlocked view");
    ViewManagerOf(ViewLayer::Gameplay)->ShowView<FalconUnlockedView>();
}

void GamePlayResultView::ShowLevel() {
    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    const GameLevels& levels = Asset<GameLevelsScriptableData>()->Value();
    // The experience of this play is paid on the way back to the garage; the box shows where it takes the player,
    // beside the figure that announces it.
    const auto* mission = Asset<MissionScriptableData>()->GetMission<XpRewardMission>();
    // Without the mission, or with a negative gain, the player's own experience stands unchanged.
    const int total = player.currentXp + (mission ? std::max(mission->TotalGainedXp(), 0) : 0);
    int level = player.currentLevel;
    // Requirements are compared with the whole total and nothing is subtracted on the way up. With
    // level 3, a total of 250 and requirements of 200 for level 4 and 400 for level 5, the loop
    // stops at 4 and the bar shows 250 of 400. Several levels can be passed at once, and a level
    // missing from the table ends the climb.
    for (const GameLevelData* next; (next = levels.Find(level + 1)) && total >= next->xp;) ++level;
    // The top level is measured against its own requirement.
    const int required = levels.ValueOr(level + 1, levels.ValueOr(level, {})).xp;
    currentLevel->SetText(std::to_string(level));
    xpSlider->SetFillAmount(InverseLerp(0, required, total));
    xp->SetText(Localized("Hud Xp Progress", total, required));
}

void GamePlayResultView::ShowPlayFigures() {
    numberOfDriftPoints->SetText(FormatNumber(PlayDriftPoints(), "0"));
    // Enabled again on each showing, which undoes the lock set by OnGetRewardButton. Less than one
    // point leaves nothing to double.
    getNowButton->SetInteractable(PlayDriftPoints() >= 1);
    const TimeSpan time = TimeSpan::FromSeconds(Asset<PlayerConfigScriptableData>()->Value().timeSpendInGamePlay);
    // A play of 3725 seconds reads 01:02:05.
    yourGamePlayTime->SetText(FormatText("{0:00}:{1:00}:{2:00}", time.Hours(), time.Minutes(), time.Seconds()));
}

void GamePlayResultView::ShowRewardDetails() {
    const auto* mission = Asset<MissionScriptableData>()->GetMission<XpRewardMission>();
    // Without the mission the reward texts keep what they held before.
    if (!mission) return;
    gainedGameXp->SetText(std::to_string(mission->TotalGainedXp()));

    if (const auto* drifting = mission->GetMissionAction<DriftExpRewardMissionAction>()) {
        const std::vector<Inventory> rewards = drifting->GetXpActionRewards(BonusShare);
        const auto coins = std::ranges::find(rewards, Constant::CoinItemId, &Inventory::itemId);
        // Kept in a member because GiveAdsReward pays this amount later, and it has to match the
        // one on screen. Rewards without a coin entry give 0.
        m_DoubleGainedCoin = coins == rewards.end() ? 0 : coins->count;
        coinCredits->SetText(std::to_string(drifting->ClaimRewardCoinCount()));
        coinDoubleCredits->SetText(std::to_string(m_DoubleGainedCoin));
        // Replaces the figure from ShowPlayFigures with the mission's own count; the percentage
        // below is decided from this text.
        numberOfDriftPoints->SetText(ToText(drifting->CurrentValue()));
    }
    // A round without drift points earns no bonus, written as every other share is.
    rewardMultiplier->SetText(FormatText("{0}%", numberOfDriftPoints->GetText() == "0" ? 0.0f : BonusShare * 100));
    totalRewards->SetText(Localized("Hud Bonus Sentence", rewardMultiplier->GetText()));
}

void GamePlayResultView::ManageFalcon() {
    const MysteriousFalcon& falcon = Asset<MysteriousFalconData>()->Value();
    const MysteriousFalconConfig& config = falcon.mysteriousFalconConfig;
    const PlayerMysteriousFalconData& progress = falcon.playerMysteriousFalconData;
    if (config.gameEnvironment == GameEnvironment::sandbox && !Asset<PlayerConfigScriptableData>()->IsDeveloper())
        return;
    falconObjectParent->SetActive(falcon.isEventRunning && !progress.lostProgess && !progress.isRewardClaimed);
    if (!falconObjectParent->IsActiveSelf()) return;

    // Showing the view again would otherwise leave two routines writing the same label.
    m_Countdown.Stop();
    m_Countdown = StartRoutine(UpdateTimer(DateTime(config.endDate)));
    const auto shareOf = [&config](float points) { return InverseLerp(0, config.targetPoints, points); };
    // The bar starts at the saved share and then grows by this play: with a target of 1000, 400
    // saved and 200 new points move it from 0.4 to 0.6.
    falconProgressSlider->SetFillAmount(shareOf(progress.currentPoints));
    if (PlayDriftPoints() < 1) return;
    Tweens::Fill(falconProgressSlider, shareOf(progress.currentPoints + PlayDriftPoints()), FalconFillSeconds)
        .SetEase(Ease::Linear)
        .SetDelay(FalconDelay);
    Tweens::Scale(falconImageTween, 1.2f, 0.075f)
        .SetEase(Ease::InOutSine)
        .SetLoops(16)
        .SetDelay(FalconPulseDelay)
        .OnComplete(this, [this] { falconImageTween->SetLocalScale(Vector3(1)); });
}

// Runs until its handle is stopped. After the end date the remaining time is held at zero, so the
// label does not turn negative.
Routine GamePlayResultView::UpdateTimer(DateTime end) {
    while (true) {
        const TimeSpan left = std::max(end - Asset<DateTimeVariable>()->Value(), TimeSpan());
        timerText->SetText(FormatTimeLeft(left, TimeFields::DaysHoursMinutesSeconds));
        co_await Seconds(1);
    }
}

void GamePlayResultView::OnBackToGarage() {
    // The garage is requested from the ad's response, not here, so whatever handles the event has
    // to answer even when no ad plays; otherwise the player stays on this screen.
    Asset<ShowInterstitialAdsEvent>()->Raise({.adResponse = {this, [] { Asset(Events::ReturnToGarage)->Raise(); }}});
}

void GamePlayResultView::OnGetRewardButton() {
    StartTask(this, GiveAdsReward());
    Asset<PlayerAdsData>()->SetRewardedAdCountToMax();
    // Blocks a second claim while the first is still waiting in GiveAdsReward.
    getNowButton->SetInteractable(false);
}

// Keeps the processing state raised during the wait and lowers it before the reward is announced.
// The amount is the one ShowRewardDetails last put on screen.
Routine GamePlayResultView::GiveAdsReward() {
    Asset(Events::Processing)->Raise(true);
    co_await Seconds(BonusWaitSeconds);
    Asset(Events::Processing)->Raise(false);
    Asset<RewardClaimedScriptableEvent>()->Raise(
        {.rewards = {Currency(CurrencyType::Coin, m_DoubleGainedCoin)}, .isPaidLater = true});
}

}  // namespace NORV::Velkor
