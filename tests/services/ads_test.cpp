/*
 * Checks the rules around an ad: when a placement pays without one, when it makes the player wait,
 * and what a failed request leaves behind. AdsTest asks for rewards by placement through Request,
 * which plays the ad if needed and hands back the single answer, and then compares balances and
 * watch counts. The last test does without the signed-in player and puts a stub service in a bare
 * ads manager, to see what the manager itself makes of the service's answer.
 */
#include "economy/data/ad_reward_data.h"
#include "services/ads/game_ads_manager.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class AdsTest : public ProgressionTest {
protected:
    /// Fails unless it is answered exactly once.
    /// With `watchingSteps`, a forced ad, played by that script of steps/.
    RewardAdResponse Request(const std::string& placement, const std::string& watchingSteps = {}) {
        std::vector<RewardAdResponse> answers;
        // Declared after `answers` and so destroyed before it: the callback is tied to this owner
        // and writes to that vector.
        Owner asker;
        if (!watchingSteps.empty()) Play("wait probe ads.rewarded_ready == true");
        Asset<AdsRewardsData>()->requestRewardAd(
            placement, !watchingSteps.empty(),
            {&asker, [&](const RewardAdResponse& answer) { answers.push_back(answer); }});
        if (!watchingSteps.empty()) Play("include steps/" + watchingSteps + ".scenario");
        Settle();
        // A failed count is only noted; with no answer at all, at(0) below throws and ends the
        // test there.
        EXPECT_EQ(answers.size(), 1u);
        return answers.at(0);
    }
};

TEST_F(AdsTest, TheFreeKeyNeedsNoAdUntilItsLimitAndThenAWait) {
    SignIn(
        ParseJson(R"({"AdRewards": {"freeKeyInStore": {"watchLimit": 2, "resetTimeHours": 6, "rewards": [10, 20]}}})"));
    // Three requests pass with a limit of 2, and only the fourth is refused. The second and third
    // each add 20, as the last entry of `rewards` is used again once the list has run out.
    for (const int keys : {70, 90, 110}) {
        EXPECT_TRUE(Request(Constant::FreeKeyInStore).isSuccess);
        EXPECT_EQ(Balance(CurrencyType::Key), keys);
    }
    Play("clock +5m");
    Reopen();
    const RewardAdResponse refusal = Request(Constant::FreeKeyInStore);
    EXPECT_EQ(refusal.errorMessage, "Wait Message");
    // Six hours are 360 minutes; five have passed on the clock, which leaves 355. The tolerance of
    // 1 covers the time the test itself takes.
    EXPECT_NEAR(refusal.dateTime.TotalMinutes(), 355, 1);

    Play("clock +6h");
    Reopen();
    // After the wait the rewards start over at the first entry: 110 + 10 gives the 120 below.
    EXPECT_TRUE(Request(Constant::FreeKeyInStore).isSuccess);
    Play("expect keys == 120");
    ExpectInStepWithServer();
}

TEST_F(AdsTest, EveryFailureIsAnsweredAndCountsNoWatch) {
    SignIn(
        ParseJson(R"({"AdRewards": {"empty": {"itemId": "nitro", "rewards": []}, "shapeless": {"itemId": "nitro"}}})"));
    // An empty reward list, an entry with no list and a placement that is not configured all give
    // the same message.
    for (const char* placement : {"empty", "shapeless", "unlisted"})
        EXPECT_EQ(Request(placement).errorMessage, "Something went wrong");
    EXPECT_FALSE(Request(Constant::FreeCoinInStore, "skip_ad").isSuccess);
    Play("server down");
    EXPECT_FALSE(Request(Constant::FreeCoinInStore).isSuccess);
    Play("server up");
    // Neither the skipped ad nor the request without a server may leave a watch behind, so the
    // multiplier is still 0; the first completed ad below lifts it to 1.5.
    EXPECT_TRUE(Asset<AdsRewardsData>()->Value().userAdRewardsData.empty());
    EXPECT_EQ(Asset<PlayerAdsData>()->GetMultiplierBasedOnRewardedAdCount(), 0);

    EXPECT_TRUE(Request(Constant::FreeCoinInStore, "watch_ad").isSuccess);
    EXPECT_EQ(Asset<PlayerAdsData>()->GetMultiplierBasedOnRewardedAdCount(), 1.5f);
    Play("expect coins == 2250");
    ExpectInStepWithServer();
}

TEST(AdPolicy, InterstitialsPassAtOnceAndAnAdThatWasNotShownEarnsNothing) {
    struct NoAds : IAdService {
        // Answers with a contradiction, not shown yet rewarded, so the test can tell that the
        // manager withholds the reward when no ad was seen.
        void RequestToShowRewardedAd(const std::string&, Action<bool, bool> answer) override { answer(false, true); }
    };
    const Ref<GameAdsManager> ads = SceneObject::Create("Ads")->AddComponent<GameAdsManager>();
    ads->adService[AdServiceType::AdNetwork] = std::make_unique<NoAds>();
    const Heard sound(*Asset(Events::ToggleAudioSystem));
    std::vector<std::string> answers;
    const AdResponse note{ads, [&](bool wasShown, bool isRewarded, const std::string& message) {
                              answers.push_back(fmt::format("{} {} {}", wasShown, isRewarded, message));
                          }};

    Asset<ShowInterstitialAdsEvent>()->Raise({.adResponse = note});
    Asset<ShowRewardedAdsEvent>()->Raise({.adResponse = note, .forceShowAd = true});
    EXPECT_EQ(answers, (std::vector<std::string>{"true true Reward generated successfully.",
                                                 "false false Reward generation failed."}));
    // One false and one true for the two requests together: the sound is switched back even when
    // the rewarded ad fails to show.
    EXPECT_EQ(sound, (std::vector{false, true}));
    EXPECT_EQ(Asset<PlayerAdsData>()->Value().numberOfTimesPlayerViewedRewardedAds, 0);
}

}  // namespace
}  // namespace NORV::Testing
