// Name tags over other players, and the overlay that keeps them.

#include "core/data/game_state.h"
#include "core/data/scriptable_timer.h"
#include "core/data/variables.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/network_player_ui_events.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/text.h"
#include "platform/render/camera.h"
#include "realtime/client/network_client_controller.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/career/game_play_career_group.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/multiplayer/multiplayer_game_play_view.h"
#include "ui/screens/hud/multiplayer/network_player_info_ui_item.h"

namespace NORV::Velkor {
namespace {

using namespace RealtimeMultiplayer;

// A job for one step of 1/60 second with its matrices left at their defaults. Tests change just
// the fields that they are about; the alpha given is the one that the tag has before the step.
SnapItemWithCarJob InView(float distance, float alpha = 0) {
    return {.screenResolution = {1920, 1080},
            .isInVisibility = true,
            .currentDistanceFromCamera = distance,
            .currentAlpha = alpha,
            .fixedDeltaTime = 1.0f / 60};
}

TEST(NameTagPlacementTest, TagsShrinkWithDistanceAndGoBeyondTheirRangeOrOutOfView) {
    SnapItemWithCarJob near = InView(0, 0.5f);
    near.Execute();
    // Scale falls in a straight line from 0.75 at distance 0 to 0.35 at 250.
    EXPECT_FLOAT_EQ(near.resultScale, 0.75f);
    // Alpha closes the time step's share of its gap to 1: the gap is 0.5, so one step adds 0.5 /
    // 60.
    EXPECT_NEAR(near.resultAlpha, 0.5f + 0.5f / 60, 1e-5f);

    SnapItemWithCarJob edge = InView(249);
    edge.Execute();
    // 0.75 - 0.4 * 249 / 250 = 0.3516, just above the smallest scale.
    EXPECT_NEAR(edge.resultScale, 0.352f, 1e-3f);
    EXPECT_GT(edge.resultAlpha, 0);

    // The range ends at 250 itself. Both tags start fully opaque, so an alpha of 0 after one step
    // shows that they vanish at once and don't fade out.
    SnapItemWithCarJob beyond = InView(250, 1);
    SnapItemWithCarJob behind = InView(10, 1);
    behind.isInVisibility = false;
    for (SnapItemWithCarJob* gone : {&beyond, &behind}) {
        gone->Execute();
        EXPECT_EQ(gone->resultPosition, SnapItemWithCarJob::ParkedPosition);
        EXPECT_FLOAT_EQ(gone->resultScale, 0.35f);
        EXPECT_FLOAT_EQ(gone->resultAlpha, 0);
    }
}

TEST(NameTagPlacementTest, FarJumpsAreCaughtUpFastAndSmallOnesSmoothly) {
    // With identity matrices the followed point lands in the middle of the screen.
    for (const auto& [offset, share] : {std::pair{10.0f, 0.3833f}, std::pair{30.0f, 0.8333f}}) {
        SnapItemWithCarJob job = InView(5);
        job.currentPosition = Vector2(960 - offset, 540);
        job.Execute();
        // 0.3833 is 23 / 60 and 0.8333 is 50 / 60, so the larger gap is closed at more than twice
        // the rate. From x = 950 the tag moves 3.83 pixels in this step, from x = 930 it moves 25.
        EXPECT_NEAR(job.resultPosition.x - job.currentPosition.x, offset * share, 0.01f) << offset;
    }
}

TEST(NameTagPlacementTest, TheTagSitsWhereTheCameraDrawsThePoint) {
    const Ref<SceneObject> holder = SceneObject::Create("Camera");
    const Ref<Camera> camera = holder->AddComponent<Camera>();
    // Moved and turned about two axes, so that a wrong order of the matrices or a flipped axis
    // can't give the right pixel by chance.
    holder->SetPose({3, 4, -10}, Euler(10, 20, 0));
    const Vector3 point{6, 1, 12};
    SnapItemWithCarJob job = InView(20);
    job.carPosition = point;
    job.carDimensionUp = 2;
    job.cameraProjectionMatrix = camera->ProjectionMatrix();
    job.cameraWorldToCameraMatrix = camera->WorldToCameraMatrix();
    // The job has to work in the camera's own pixels, or its result couldn't be compared with
    // WorldToScreenPoint.
    job.screenResolution = camera->PixelSize();
    ASSERT_GT(job.screenResolution.x, 0);
    // A whole second is enough for the tag to arrive in a single step. At 1/60 it would still be
    // on its way, and the comparison would measure the smoothing and not the projection.
    job.fixedDeltaTime = 1;
    job.Execute();
    // carDimensionUp raises the followed point, so the camera is asked about a point 2 higher than
    // carPosition.
    const Vector3 drawn = camera->WorldToScreenPoint(point + Vector3(0, 2, 0));
    EXPECT_NEAR(job.resultPosition.x, drawn.x, 0.5f);
    EXPECT_NEAR(job.resultPosition.y, drawn.y, 0.5f);
}

// The angle is taken to either side of the forward axis: {8, 0, 5} is atan(8 / 5), about 58
// degrees off, and {10, 0, 5} is atan(10 / 5), about 63.4.
TEST(NameTagPlacementTest, OnlyWhatIsWithinSixtyDegreesOfTheViewIsInView) {
    EXPECT_TRUE(IsInTagView({}, Axis::Forward, {0, 0, 10}));
    EXPECT_TRUE(IsInTagView({}, Axis::Forward, {8, 0, 5}));
    EXPECT_FALSE(IsInTagView({}, Axis::Forward, {10, 0, 5}));
    EXPECT_FALSE(IsInTagView({}, Axis::Forward, {0, 0, -10}));
    // A point at the eye itself has no direction to measure, and counts as in view.
    EXPECT_TRUE(IsInTagView({}, Axis::Forward, {}));
}

// Puts the overlay over a running career game and plays the game server's part: AddPlayer fills in
// what the network knows of a player, Announce raises the event that asks for his tag. A test may
// leave out the first, to see how a tag copes with a player whom the network doesn't know.
class MultiplayerViewTest : public Testing::GameTest {
protected:
    void StartOnline() {
        Play("include steps/play.scenario\nwait view GamePlayView");
        // Set before the overlay is shown, so that it opens in a career game; the test of
        // character tags depends on that mode.
        Asset<GameStateScriptableData>()->SetGamePlayMode(GamePlayMode::CareerMode);
        ViewManagerOf(ViewLayer::Gameplay)->ShowView<MultiplayerGamePlayView>();
        Play("wait view MultiplayerGamePlayView");
        view = ViewManagerOf(ViewLayer::Gameplay)->GetView<MultiplayerGamePlayView>();
        puppet = SceneObject::Create("Puppet");
    }

    /// Another player of the game server, with the custom properties that he published.
    void AddPlayer(uint8_t actorId, const std::string& id, TextMap properties) {
        NetworkPlayer player;
        player.actorId = actorId;
        player.playerId = id;
        player.nickName = "Nick " + id;
        player.customProperties = std::move(properties);
        // Written straight into the client's table under the actor's id, with no server behind it.
        NetworkClientController::Instance()->GetNetworkDataHelper().networkPlayers[actorId] = player;
    }

    void Announce(const std::string& id, CareerType career = CareerType::Drifter) {
        Asset<UpdateNetworkPlayerUiItemEvent>()->Raise(
            {.playerId = id,
             .characterUiItemData = CharacterUiItemData{.characterTransform = puppet},
             .careerType = career});
    }

    Ref<MultiplayerGamePlayView> view;
    Ref<SceneObject> puppet;
};

TEST_F(MultiplayerViewTest, WhatOtherPlayersPublishIsReadWithCare) {
    StartOnline();
    // Each player has a different flaw: text that isn't JSON with a rank below 1, a rank that
    // isn't a number, and a sound rank beside a name tag of -1. "stranger" is never added to the
    // network's table.
    AddPlayer(2, "broken", {{"playerTagData", "{not json"}, {"careerRank", "0"}});
    AddPlayer(3, "wordy", {{"careerRank", "seven"}});
    AddPlayer(4, "ranked", {{"careerRank", "7"}, {"playerTagData", R"({"nameTag": "-1"})"}});
    for (const char* id : {"broken", "wordy", "ranked", "stranger"}) Announce(id);

    ASSERT_EQ(view->PlayerTagCount(), 4u);
    const struct {
        const char* id;
        int rank;
        // A rank that can't be used falls back to 1, and an actor id that can't be found to 0. Bad
        // properties don't cost a player his actor id: "broken" still gets 2.
        uint8_t actor;
    } expected[] = {{"broken", 1, 2}, {"wordy", 1, 3}, {"ranked", 7, 4}, {"stranger", 1, 0}};
    for (const auto& row : expected) {
        SCOPED_TRACE(row.id);
        const Ref<NetworkPlayerInfoUiItem> tag = view->FindPlayerTag(row.id);
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->CurrentCareerRank(), row.rank);
        EXPECT_EQ(tag->CurrentActorId(), row.actor);
        EXPECT_EQ(tag->CurrentCareerType(), CareerType::Drifter);
    }
    EXPECT_EQ(view->FindPlayerTag("ranked")->playerNameText->GetText(), "Nick ranked");
    // With no nickname to look up, the tag must still show some text.
    EXPECT_NE(view->FindPlayerTag("stranger")->playerNameText->GetText(), "");
}

TEST_F(MultiplayerViewTest, ACareerGameTagsCharactersOnlyAndARemovalTakesTheTagAway) {
    StartOnline();
    AddPlayer(2, "driver", {});
    // The event carries car data alone, yet the career game makes a character's tag of it.
    Asset<UpdateNetworkPlayerUiItemEvent>()->Raise({.playerId = "driver", .carUiItemData = CarUiItemData{}});
    ASSERT_TRUE(view->FindPlayerTag("driver"));
    EXPECT_FALSE(view->FindPlayerTag("driver")->IsCarUiItem());

    // A second event for the same id updates the tag that is there; the count further down is
    // still 1.
    Announce("driver");
    EXPECT_EQ(view->FindPlayerTag("driver")->CurrentActorId(), 2);
    // Removing an id that has no tag is harmless to the others.
    Asset<UpdateNetworkPlayerUiItemEvent>()->Raise({.playerId = "nobody", .addItem = false});
    EXPECT_EQ(view->PlayerTagCount(), 1u);
    // Kept from before the removal, as the view can't be asked for the tag afterwards. The
    // reference turns false once the object is destroyed, which shows that the tag is gone and not
    // just forgotten by the view.
    const Ref<SceneObject> tag = &view->FindPlayerTag("driver")->Object();
    Asset<UpdateNetworkPlayerUiItemEvent>()->Raise({.playerId = "driver", .addItem = false});
    Play("wait 0.1");
    EXPECT_EQ(view->PlayerTagCount(), 0u);
    EXPECT_FALSE(tag);
}

class TagsUnderTheHudTest : public MultiplayerViewTest, public testing::WithParamInterface<Testing::Look> {};

// An officer's tag that the camera puts over the jailed drifter's "Release in" clock passes under it: the tags hang
// in the world, and the HUD's panels are drawn over them.
TEST_P(TagsUnderTheHudTest, AnOfficersTagPassesUnderTheJailClock) {
    TakeLook(GetParam());
    Play("include steps/play.scenario\nwait view GamePlayView");
    Asset<GameStateScriptableData>()->SetGamePlayMode(GamePlayMode::CareerMode);
    GamePlayCareerGroup& group = *ViewManagerOf(ViewLayer::Gameplay)->GetView<GamePlayView>()->gamePlayCareerGroup;
    group.Object().SetActive(true);
    const DateTime now = Asset<DateTimeVariable>()->Value();
    // The clock needs both the running timer and the arrest on the next line; the wait for
    // JailTimer below would otherwise not end.
    Asset<ScriptableTimerManager>()->StartTimer(GamePlayCareerGroup::JailTimerId, now, now + TimeSpan::FromMinutes(5));
    Asset<CareerData>()->GetPlayerProgression<DrifterCareerProgression>()->onPlayerArreseted(DrifterArrestRecord{}, 3);
    ViewManagerOf(ViewLayer::Gameplay)->ShowView<MultiplayerGamePlayView>();
    Play("wait view MultiplayerGamePlayView\nwait shown JailTimer\nwait 1");
    view = ViewManagerOf(ViewLayer::Gameplay)->GetView<MultiplayerGamePlayView>();
    puppet = SceneObject::Create("Puppet");
    AddPlayer(2, "officer", {});
    Announce("officer", CareerType::Police);
    Play("wait 0.1");
    const Ref<NetworkPlayerInfoUiItem> tag = view->FindPlayerTag("officer");
    ASSERT_TRUE(tag);

    // Where the camera would put a car just beyond the jail clock.
    const Rect clock = RectTransform::Of(*group.jailTimerParent).WorldRect();
    RectTransform& place = RectTransform::Of(tag->Object());
    // The clock's rectangle is in world space and the tag is placed in its parent's, so the point,
    // 20 units below the clock's centre, goes through the inverse of the parent's matrix.
    place.SetLocalPosition(place.Parent()->LocalToWorld().Inverted()->Point(clock.Center() - Vector2(0, 20)));
    // The search below skips what has no alpha, and a new tag may still be fading in. No frame
    // runs between here and Collect, so the overlay can't move or fade the tag again.
    tag->canvasGroup->SetAlpha(1);
    std::vector<PlacedGraphic> graphics;
    CanvasWalk::Collect(graphics);
    const auto isIn = [&](const PlacedGraphic& placed, SceneObject& parent) {
        return placed.state.alpha > 0 && placed.graphic->Object().IsChildOf(&parent);
    };
    // Graphics are collected in drawing order. If the tag's last graphic over the clock comes
    // before the clock's first, none of the tag's overlapping graphics can cover the clock.
    const auto lastOfTag = std::find_if(graphics.rbegin(), graphics.rend(), [&](const PlacedGraphic& placed) {
        return isIn(placed, tag->Object()) && placed.ScreenRect().Overlaps(clock);
    });
    ASSERT_NE(lastOfTag, graphics.rend()) << "the tag lies over the clock";
    const auto firstOfClock = std::ranges::find_if(
        graphics, [&](const PlacedGraphic& placed) { return isIn(placed, *group.jailTimerParent); });
    ASSERT_NE(firstOfClock, graphics.end());
    // A reverse iterator's base() is one past its element: for a graphic at index 4 it gives 5,
    // and taking 1 off gives 4 again, to compare with the clock's index.
    EXPECT_LT(lastOfTag.base() - 1, firstOfClock)
        << lastOfTag->graphic->Object().Path() << " is drawn over " << firstOfClock->graphic->Object().Path();
}

// A 16:9 screen in English and a wider one in Arabic, which is written from right to left.
INSTANTIATE_TEST_SUITE_P(Sizes, TagsUnderTheHudTest,
                         testing::Values(Testing::Look{1280, 720, "en"}, Testing::Look{2400, 1080, "ar"}));

}  // namespace
}  // namespace NORV::Velkor
