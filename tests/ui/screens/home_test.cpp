/*
 * Drives the home screen through the signed-in program and checks what its panels show for given
 * data. The fixture signs in and waits for the loader to go. A test then writes to the shared data
 * assets, lets the screen take the change up by an event or a new showing, and reads the widgets
 * back. Order matters: data changed after a showing is read only once the screen is shown again.
 * The rank bar test at the end needs no screen, as it calls a plain function.
 */
#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "core/data/player_config.h"
#include "economy/data/economy_events.h"
#include "gameplay/career/data/game_levels_data.h"
#include "platform/base/contrast.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "social/data/profile_avatar_data.h"
#include "support/game_fixture.h"
#include "ui/framework/kit/style.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/screens/career/rank_ladder.h"
#include "ui/screens/home/home_event_panels.h"
#include "ui/screens/home/home_view.h"
#include "ui/screens/lobby/lobby_views.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

class HomeTest : public Testing::GameTest {
protected:
    void SetUp() override { Play("include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView"); }
    static HomeView& Home() { return *MainUI()->GetView<HomeView>(); }
    template <class Panel>
    static Panel& Refreshed() {
        // Showing the view again makes its panels read the assets anew, so a test changes the data
        // first and calls this after. The panel must sit on the view's own object, since the
        // result is dereferenced unchecked.
        Home().Show();
        return *Home().GetComponent<Panel>();
    }
};

TEST_F(HomeTest, ShowsExperienceTowardsTheNextLevelOrTheLast) {
    // Level 1 is measured against what level 2 requires, giving 350 / 1200. Level 3 has no
    // successor and is measured against its own 3000.
    Asset<GameLevelsScriptableData>()->Initialize({{1, {0}}, {2, {1200}}, {3, {3000}}});
    PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    for (const auto& [level, text] : {std::pair{1, "350 / 1200"}, {3, "350 / 3000"}}) {
        player.currentLevel = level;
        // The assignment stores the experience in the player's config and also passes it as the
        // event's argument, so both sources agree.
        Asset(Events::UpdatePlayerXp)->Raise(player.currentXp = 350);
        EXPECT_EQ(Home().xp->GetText(), text);
    }
}

// The garage behind the home screen has bright strip lights: the player's name, level and experience lie on a
// surface of their own, and read over it.
TEST_F(HomeTest, ThePlayerRowReadsOverASurfaceOfItsOwn) {
    for (const Ref<Text>& words : {Home().playerName, Home().currentLevel, Home().xp}) {
        Ref<SceneObject> below = words->Object().Parent();
        // Climbs to the nearest ancestor whose image is at least half opaque; fainter images do
        // not count as a surface. Running out of parents leaves the reference empty, which the
        // assertion below reports.
        while (below && !(below->GetComponent<Image>() && below->GetComponent<Image>()->GetColor().a >= 0.5f))
            below = below->Parent();
        ASSERT_TRUE(below) << words->Object().Path() << " lies straight on the garage";
        // A translucent surface has no fixed colour, so it is laid over opaque Ink before the
        // contrast is measured.
        const Color surface = Over(below->GetComponent<Image>()->GetColor(), Kit::Palette::Ink.WithAlpha(1));
        EXPECT_GE(ContrastRatio(words->GetColor(), surface), ReadableContrast) << words->Object().Path();
    }
}

TEST_F(HomeTest, SeasonProgressIsMeasuredInItsOwnTier) {
    SeasonConfiguration& season = Asset<SeasonPassData>()->Value();
    season.seasonGameConfig.isSeasonStarted = true;
    // The authored season may already be loaded, and it runs in production.
    season.seasonGameConfig.gameEnvironment = GameEnvironment::sandbox;
    season.seasonGameConfig.seasonPassConfig.tierConfigs = {{.maxTierPoints = 200, .tierRewards = {{}}},
                                                            {.maxTierPoints = 100, .tierRewards = {{}}}};
    EXPECT_FALSE(Refreshed<HomeSeasonPassPanel>().panel->Object().IsActive()) << "it is still in the sandbox";

    season.seasonGameConfig.gameEnvironment = GameEnvironment::production;
    // Points are counted through the tiers in turn: 250 fills the 200 of tier 1 and leaves 50 of
    // tier 2's 100. Exactly 200 still shows as a full tier 1, not an empty tier 2.
    for (const auto& [points, tier, text] :
         {std::tuple{150, "1", "150 / 200"}, {200, "1", "200 / 200"}, {250, "2", "50 / 100"}}) {
        season.seasonPlayerConfig.currentSeasonPoints = points;
        const auto& panel = Refreshed<HomeSeasonPassPanel>();
        EXPECT_TRUE(panel.seasonPassProgress->IsActive());
        EXPECT_EQ(panel.seasonPassTier->GetText(), tier);
        EXPECT_EQ(panel.seasonPassProgressText->GetText(), text);
    }
}

TEST_F(HomeTest, WithoutACareerTheRankBarIsEmpty) {
    const HomeCareerPanel& panel = Refreshed<HomeCareerPanel>();
    EXPECT_EQ(panel.careerProgressSlider->FillAmount(), 0);
    EXPECT_TRUE(panel.invitation->IsActive());
}

TEST_F(HomeTest, TheMysteryBoxCountsDownInWholeHours) {
    // 25.51 hours are 25 hours, 30 minutes and 36 seconds. The odd 36 seconds let the test run a
    // little without the text dropping to 29 minutes, and 25 hours are not turned into a day.
    Asset<MysteryBoxData>()->Initialize(
        {.showMysteryBox = true,
         .mysteryBoxConfig = {.availableTimeInHour = 25.51, .gameEnvironment = GameEnvironment::production}});
    const auto& panel = Refreshed<HomeMysteryBoxPanel>();
    EXPECT_EQ(panel.mysteryBoxTimerText->GetText(), "25H : 30M");
    Play("expect fits");
    // The countdown runs from the first login, so moving that 26 hours back passes the 25.51 hours
    // and unlocks the box.
    Asset<BackendPlayerScriptableData>()->Login().Account.FirstLogin -= TimeSpan::FromHours(26);
    EXPECT_EQ(Refreshed<HomeMysteryBoxPanel>().mysteryBoxTimerTitle->GetText(), "Box unlocked");
    EXPECT_FALSE(panel.mysteryBoxTimerText->Object().IsActive());
}

TEST_F(HomeTest, MaintenanceKeepsThePlayerAtHome) {
    Asset<RemoteSettingsData>()->remoteSettings.maintenanceSettings.isGameplayUnderMaintenance = true;
    // Career being shown after the message proves that Start did not leave the home screen.
    Play("tap Start\nwait text \"Game play is under maintenance!\"\nwait shown Career");
}

TEST_F(HomeTest, OnlineMapsDependOnTheCareerAndAnUnansweredJoinFails) {
    MainUI()->ShowView<GameServerMapSelectionView>();
    Play(R"(tap HighwayLite
            wait text "Room Creation Failed"
            wait gone ProcessingView
            tap "Okay"
            play career Police)");
    MainUI()->ShowView<GameServerMapSelectionView>();
    Play("wait shown CityMap\nwait hidden HighwayLite");
}

TEST_F(HomeTest, CardsSurviveUnknownAvatarsAndLateBackgrounds) {
    // The card lies on the home screen but is separate from the player's own, so the two pictures
    // can be compared.
    const Ref<BackgroundProfileModel> card = AddProfileCard(Kit::Box(Home().Object()).Row().Hidden());
    card->Object().SetActive(true);
    const PlayerTagData first{.level = 7, .playerAvatarId = 999, .playerBackgroundId = "3"}, second{.level = 2};
    card->SetProfile("first", &first, "");
    EXPECT_EQ(card->baseProfileModel->profileImage->GetSprite(), Home().playerProfileModel->profileImage->GetSprite());
    // The second profile has no background and replaces the first at once. After a second's wait,
    // a background still loading for the first must not have appeared on it.
    card->SetProfile("second", &second, "");
    Play("wait 1");
    EXPECT_EQ(card->baseProfileModel->level->GetText(), "2");
    EXPECT_FALSE(card->profileBackground->Object().IsActive());

    card->SetProfile("first", &first, "");
    WaitUntil([&] { return card->profileBackground->Object().IsActive() && card->profileBackground->Alpha() == 1; });
}

TEST(RankLadderTest, ExperienceFillsTheBarsInTurn) {
    Career career;
    for (const int xp : {0, 100, 200, 300}) career.ranks.push_back({.requiredRankXp = xp});
    // With rank 2 held, bars 1 and 2 are full. Bar 3 gets the 50 points beyond 200, divided by the
    // 300 required, and bar 4 stays empty.
    EXPECT_EQ(RankBarFill(career, 1, 2, 250), 1);
    EXPECT_EQ(RankBarFill(career, 2, 2, 200), 1);
    EXPECT_FLOAT_EQ(RankBarFill(career, 3, 2, 250), 50.0f / 300);
    EXPECT_EQ(RankBarFill(career, 4, 2, 250), 0);
}

}  // namespace
}  // namespace NORV::Velkor
