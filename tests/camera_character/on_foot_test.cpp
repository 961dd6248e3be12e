/*
 * Exercises the character outside the car: movement, sounds, teleports, emotes, arrests and the
 * navigation arrow. The fixture takes the player out of his car and moves him to open ground, and
 * each test then holds keys or calls an ability and reads back positions, velocities or events.
 * Other players are played by Peer, whose status and pose the tests write directly. Distances in
 * the tests are therefore mostly relative to x = 50, while the car remains near the origin.
 */
#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/emote.h"
#include "camera_character/abilities/on_foot_abilities.h"
#include "camera_character/data/remote_character.h"
#include "camera_character/player_fixture.h"
#include "content/camera_character/character_shells.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "platform/audio/audio.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/character/stock_abilities.h"
#include "platform/render/renderer.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

// Answers as a networked player with whatever the test stored. The reported pose is separate from
// the object's own transform, so a test can move one and check that the other follows.
struct Peer : Component, IRemoteCharacter {
    Ref<SceneObject> CharacterObject() const override { return ObjectRef(); }
    Status GetStatus() const override { return status; }
    Pose NetworkPose() const override { return pose; }
    void LockPosition(float seconds) override { lockedSeconds = seconds; }

    Status status;
    Pose pose;
    float lockedSeconds = 0;
};

struct OnFootTest : PlayerTest {
    // Fifty units to the side keep the car out of the way of walking tests; those that need it
    // move him back.
    OnFootTest() {
        StartOnFoot();
        player->SetPosition({50, 0, 0});
        RunFrames(2);
    }

    Vector3 Position() const { return player->Object().Position(); }
    void Hold(Key key, float seconds) {
        Press(key);
        RunSeconds(seconds);
        Press(key, false);
    }

    // Places a puppet relative to where the player stands now, so peers made after a move end up
    // elsewhere.
    Ref<Peer> AddPeer(const std::string& id, Vector3 offset) {
        const Ref<SceneObject> puppet = Instantiate(CharacterTemplates::Npc, {Position() + offset, {}});
        // The stand-in answers for the other player in place of the puppet's own network link.
        const std::vector<Component*> parts = puppet->ComponentList();
        // Walks a separate list of the components, so destroying one cannot upset the iteration.
        for (Component* part : parts) {
            if (dynamic_cast<IRemoteCharacter*>(part)) part->DestroyNow();
        }
        // Must come after the loop, which would otherwise destroy this part as well, since it
        // implements the same interface.
        const Ref<Peer> peer = puppet->AddComponent<Peer>();
        peer->status = {.playerId = id, .backendId = id, .career = CareerType::Drifter, .isInitialized = true};
        peer->pose = peer->Object().WorldPose();
        return peer;
    }
};

TEST_F(OnFootTest, HeRunsWhereTheStickPointsAndBacksAwayFacingTheView) {
    Hold(Key::D, 1.5);
    // Hold releases the key without running another frame, so the velocity read here is still that
    // of the run.
    EXPECT_NEAR(HeadingOf(player->Velocity()), 90, 2);
    EXPECT_NEAR(Length(player->Velocity()), 3.8f, 0.1f);
    Hold(Key::S, 1.5);
    // Velocity points backwards while the body keeps heading 0, which tells backing away from
    // turning round and running.
    EXPECT_NEAR(HeadingOf(player->Object().Forward()), 0, 2);
    EXPECT_LT(player->Velocity().z, -1);
    Press(Key::LeftShift);
    Hold(Key::W, 1.5);
    EXPECT_GT(player->Velocity().z, 6);
}

TEST_F(OnFootTest, HeClimbsAKerbAndIsStoppedByAWallAndByHisCar) {
    AddBlock({50, 0.1f, 4}, {6, 0.2f, 4});
    AddBlock({50, 1, 6}, {6, 2, 0.4f});
    Hold(Key::W, 3);
    // The kerb is 0.2 high and the wall's near face is at z = 5.8, so he ends on top of the kerb
    // about 0.3 short of the wall, with room for his body.
    EXPECT_NEAR(Position().y, 0.2f, 0.02f);
    EXPECT_NEAR(Position().z, 5.5f, 0.08f);

    player->SetPosition({0, 0, -5});
    Hold(Key::W, 2);
    // The car is 4.6 long and centred near the origin, which puts its rear at about -2.3. He must
    // stop before it without pushing it along.
    EXPECT_LT(Position().z, -2.5f);
    EXPECT_LT(car->carController->Speed(), 1);
}

TEST_F(OnFootTest, StepsJumpsAndLandingsSound) {
    Audio::Open(AudioOutput::Loopback);
    const auto isHeard = [] { return std::ranges::max(Audio::Listen(0.5f)) > 0.01f; };
    RunSeconds(1);
    // Silence while standing still is checked first, so that the later sounds can be put down to
    // the moves.
    EXPECT_FALSE(isHeard());
    Tap(Key::Space);
    EXPECT_TRUE(isHeard());
    RunSeconds(0.25);
    EXPECT_GT(Position().y, 0.6f);
    EXPECT_FALSE(isHeard());
    ASSERT_TRUE(RunUntil([&] { return player->IsGrounded(); }, 1));
    EXPECT_TRUE(isHeard());
    Hold(Key::W, 1);
    EXPECT_TRUE(isHeard());
}

TEST_F(OnFootTest, ATeleportedCharacterWaitsForGroundAndNoticesInteriors) {
    player->Teleport({9000, 5, 0}, {});
    RunSeconds(1);
    // Nothing lies beneath this place yet, so he has to hang at exactly the height he was sent to
    // instead of falling.
    EXPECT_EQ(Position().y, 5);
    const Ref<BoxCollider> room =
        SceneObject::Create("Room")->AddComponent<BoxCollider>(Vector3(4), Vector3(9000, 2, 0));
    // As a trigger the room detects him without holding him up; the block added below is what he
    // lands on.
    room->SetTrigger(true);
    room->Object().SetTag("InteriorArea");
    AddBlock({9000, -0.5f, 0}, {30, 1, 30});
    RunSeconds(1.5);
    EXPECT_NEAR(Position().y, 0, 0.01f);
    EXPECT_TRUE(player->IsInsideArea());
    Hold(Key::W, 1.5);
    // The room reaches 2 units from its centre, which a run of 1.5 seconds easily exceeds.
    EXPECT_FALSE(player->IsInsideArea());
}

TEST_F(OnFootTest, TheFreezeAbilityHoldsAFarCharacterUntilTheCameraIsBack) {
    const auto other = AddCharacter({50, 0, 20}, false);
    const Ref<KinematicFreeze> freeze = other->GetAbility<KinematicFreeze>();
    freeze->SetEnabled(true);
    // Moving the player takes the camera along, which puts the other character about 620 units
    // away from it.
    player->SetPosition({50, 0, -600});
    RunFrames(3);
    EXPECT_TRUE(freeze->IsFrozen());
    player->SetPosition({50, 0, 0});
    RunFrames(3);
    EXPECT_FALSE(freeze->IsFrozen());
}

TEST_F(OnFootTest, EmotesEndByTheirClipOrTheirTimeAndAlwaysFreeTheButton) {
    auto& catalogue = Asset<CharacterEmoteConfiguration>()->emoteConfigurations;
    // A loader that returns null stands for an emote whose clip cannot be loaded.
    Catalogue::RegisterAsset<AnimationClip>("Broken", [](const std::string&) { return nullptr; });
    catalogue.push_back({.emoteId = "broken", .animationClipAssetReference = "Broken"});
    const Ref<Emote> emote = player->GetAbility<Emote>();
    double overAt = 0;
    emote->onEmoteOver.Add(this, [&] { overAt = Time::Now(); });

    // The second number is the expected playing time, and the end is reported about 0.7 seconds
    // after it: 2.9 for the wave, 10.7 for the long one and 0.7 for the broken one.
    for (const auto& [id, seconds] : {std::pair{"emote-wave", 2.2}, {"emote-ardah", 10.0}, {"broken", 0.0}}) {
        const double start = Time::Now();
        Asset(Events::PlayCharacterEmote)->Raise(id);
        RunSeconds(1);
        EXPECT_EQ(PlaceOf(HumanBone::RightHand).y > 1.5f, seconds > 0) << id;
        RunSeconds(seconds);
        // If an emote failed to report its end, overAt would still hold a time from before start,
        // and the difference could not come near the expected value.
        EXPECT_NEAR(overAt - start, seconds + 0.7, 0.1) << id;
        EXPECT_LT(PlaceOf(HumanBone::RightHand).y, 1);
    }
}

TEST_F(OnFootTest, ThePoliceIsToldOfDriftersInRangeNearestFirstUnlessOneIsWanted) {
    const Ref<Peer> colleague = AddPeer("colleague", {0.5f, 0, 0}), suspect = AddPeer("suspect", {0.7f, 0, 0});
    colleague->status.career = CareerType::Police;
    suspect->status.isInvestigationOngoing = true;
    // The list is not sorted by distance. The peer at 4.1 is out of range, and the two nearest are
    // excluded by career and by a running investigation, leaving those at 1 and 3.
    const std::vector<Ref<IRemoteCharacter>> peers{AddPeer("three", {3, 0, 0}), AddPeer("far", {4.1f, 0, 0}),
                                                   AddPeer("one", {1, 0, 0}), colleague, suspect};
    player->AddAbility<DetectPlayerAbility>(DetectPlayerAbility::NearCharacters(this, [&] { return peers; }));
    std::string told;
    Asset<CareerData>()->nearbyDetectedPlayers.Add(this, [&](const std::vector<NearbyPlayerData>& players) {
        for (const NearbyPlayerData& near : players) told += near.playerId + " ";
    });
    RunSeconds(1.1);
    EXPECT_EQ(told, "one three ");
    Asset<WantedSystemData>()->Value().wantedPlayers["far"] = {};
    RunSeconds(2);
    // Reports are appended to the string, so an unchanged value after two more seconds means that
    // none arrived while someone was wanted.
    EXPECT_EQ(told, "one three ");
}

TEST_F(OnFootTest, ThePoliceWalksALocalOrARemoteDrifterInFrontOfHim) {
    const Ref<PoliceArrest> arrest = player->GetAbility<PoliceArrest>();
    // Both drifters are created before the loop starts, so each is placed from the player's first
    // position although he walks on during the first round.
    for (const Ref<SceneObject>& drifter :
         {AddCharacter({52, 0, 0}, false)->ObjectRef(), AddPeer("drifter", {2, 0, 0})->ObjectRef()}) {
        arrest->Arrest(drifter);
        Tap(Key::Space);
        EXPECT_FALSE(player->IsAbilityActive<Jump>());
        Hold(Key::D, 1);
        // Measured in the policeman's own space, so the drifter must be 0.7 ahead of him whichever
        // way he has turned.
        EXPECT_LT(Distance(player->Object().InverseTransformPoint(drifter->Position()), {0, 0, 0.7f}), 0.01f);
        arrest->Release();
        RunFrames(2);
        // Releasing must detach the drifter without destroying him, and the next line needs him
        // alive.
        ASSERT_TRUE(drifter);
        EXPECT_FALSE(drifter->Parent());
    }
}

TEST_F(OnFootTest, AnArrestedDriverIsPulledOutAndFollowsThePolicesReportedPlace) {
    drive->SetDriveSource(SourceOf(car), true);
    const Ref<Peer> police = AddPeer("police", {});
    police->pose = {{-3, 0, 0}, {}};
    player->GetAbility<DrifterArrested>()->Arrested(police->ObjectRef());
    EXPECT_FALSE(drive->IsActive());
    // Yaw -90 makes the policeman face along negative x, so 0.7 in front of x = -6 gives the -6.7
    // expected below. The held key must not add to it.
    police->pose = {{-6, 0, 2}, Euler(0, -90, 0)};
    Hold(Key::W, 2);
    EXPECT_LT(Distance(Position(), {-6.7f, 0, 2}), 0.05f);
    EXPECT_LT(Distance(police->Object().Position(), police->pose.position), 0.05f);
    player->GetAbility<DrifterArrested>()->Release();
    EXPECT_FALSE(police->Object().Parent());
}

TEST_F(OnFootTest, TheArrowPointsAlongTheRouteAndTurnsGreen) {
    std::vector<Ref<SceneObject>> route;
    for (const Vector3& place : {Vector3(50, 0, 20), Vector3(90, 0, 20)})
        route.emplace_back(SceneObject::Create("Waypoint"))->SetPosition(place);
    const UpdateNavArrow& arrow = *player->GetAbility<UpdateNavArrow>();
    Asset<CareerData>()->updateNavigationArrow(player->ObjectRef(), route, true);
    RunFrames();
    EXPECT_NEAR(HeadingOf(arrow.arrowTransform->Forward()), 0, 1);
    EXPECT_EQ(arrow.arrowRenderer->GetMaterial()->MainColor(), Colors::Red);
    // Four units from the first waypoint already counts as reached, so the arrow turns from
    // heading 0 to 90, towards the second.
    player->SetPosition({54, 0, 20});
    RunFrames();
    EXPECT_NEAR(HeadingOf(arrow.arrowTransform->Forward()), 90, 1);
    player->SetPosition({88, 0, 20});
    RunFrames(3);
    EXPECT_GT(arrow.arrowRenderer->GetMaterial()->MainColor().g, 0.9f);
    Asset<CareerData>()->stopNavigationArrow();
    EXPECT_FALSE(arrow.arrowTransform->IsActive() || arrow.targetArrowTransform->IsActive());
}

}  // namespace
}  // namespace NORV::Velkor
