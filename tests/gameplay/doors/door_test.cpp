/*
 * Puts a door with moving leaves beside a gameplay manager and checks its open state, leaf
 * positions, blockers and reports. A test builds the door with MakeDoor, then either raises orders
 * on the shared event asset or calls the trigger callbacks by hand, and steps time to see what
 * follows. Visitors hang under the door's root, so MakeDoor has to come before Visitor. Orders
 * reach the door by its id, 4, and each trigger report lands in `interactions` for the tests to
 * compare.
 */
#include <gtest/gtest.h>

#include "core/data/player_actor_data.h"
#include "gameplay/doors/door.h"
#include "gameplay/driving/common_gameplay_manager.h"
#include "platform/character/character_locomotion.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using Testing::RunFrames;
using Testing::RunSeconds;

// The defaults give a door that closes one second after its last visitor, whoever that was. Table
// rows override single fields and take the rest from here.
struct DoorSettings {
    bool autoClose = true;
    float autoCloseDelay = 1;
    bool acceptAnyCollider = true;
    std::string triggerTag = "Player";
};

/// A door with a sliding and a swinging leaf, in a world with the gameplay manager.
class WorldDoorTest : public testing::Test {
protected:
    void SetUp() override {
        m_Manager = Scenes::Persistent()->Add<CommonGameplayManager>();
        // Entering is recorded as false and leaving as true, so {false, false, true, true} reads
        // as two entries followed by two exits.
        m_Events->OnDoorInteraction.AddListener(
            m_Manager, [this](const OnTriggerDoorArg& arg) { interactions.push_back(arg.isTriggerExit); });
    }

    void TearDown() override {
        if (m_Root) m_Root->DestroyNow();
        m_Manager->Object().DestroyNow();
    }

    // Builds the whole tree anew and overwrites m_Root without destroying the earlier one, so a
    // test that needs a second door has to call TearDown first.
    Ref<Door> MakeDoor(const DoorSettings& settings = {}) {
        m_Root = Scenes::Persistent()->CreateObject("Gate");
        slider = m_Root->CreateChild("Slider");
        swinger = m_Root->CreateChild("Swinger");
        // The blocker is a child of the slider and so travels with it. The tests look at its
        // active flag, not its position.
        blocker = slider->CreateChild("Blocker");
        const Ref<DoorSlideMechanism> slide = m_Root->AddComponent<DoorSlideMechanism>();
        slide->doorTransform = slider;
        slide->axis = DoorAxis::X;
        slide->slideDistance = 3;
        const Ref<DoorRotateMechanism> swing = m_Root->AddComponent<DoorRotateMechanism>();
        swing->doorTransform = swinger;
        swing->invert = true;
        door = m_Root->AddComponent<Door>();
        door->doorId = 4;
        // Loops over the parts must therefore cope with a mechanism whose DoorTransform is null.
        door->doors = {slide, swing, m_Root->AddComponent<DoorSlideMechanism>()};  // the last has nothing to move
        door->doorColliders = {blocker->AddComponent<BoxCollider>()};
        door->autoClose = settings.autoClose;
        door->autoCloseDelay = settings.autoCloseDelay;
        door->acceptAnyCollider = settings.acceptAnyCollider;
        door->triggerTag = settings.triggerTag;
        RunFrames();
        return door;
    }

    // The tag doubles as the object's name. The collider belongs to a child of the root, so the
    // reference is good until the root is destroyed.
    Collider& Visitor(const char* tag) {
        const Ref<SceneObject> object = m_Root->CreateChild(tag);
        object->SetTag(tag);
        return *object->AddComponent<BoxCollider>();
    }

    // With both flags left false an order still changes IsDoorOpen, which is enough for tests that
    // don't look at the leaves or blockers.
    void Order(int id, bool open, bool colliders = false, bool perform = false) {
        m_Events->OpenOrCloseDoor.Raise({id, open, colliders, perform});
    }

    Ref<Door> door;
    Ref<SceneObject> slider, swinger, blocker;
    std::vector<bool> interactions;

private:
protected:
    Ref<CommonGameplayManager> m_Manager;
    Asset<GamePlayDoorEventCollection> m_Events;
    Ref<SceneObject> m_Root;
};

TEST_F(WorldDoorTest, EnteringOnlyReportsAndTheLastToLeaveClosesItASecondLater) {
    MakeDoor()->doorType = DoorType::DrifterOnly;  // which the manager opens for nobody
    Collider& first = Visitor("Car");
    Collider& second = Visitor("Car");
    door->OnTriggerEnter(first);
    door->OnTriggerEnter(second);
    EXPECT_FALSE(door->IsDoorOpen()) << "the gameplay manager decides who may pass";
    EXPECT_EQ(interactions, (std::vector<bool>{false, false}));

    Order(4, true);
    door->OnTriggerExit(first);
    // Two seconds is twice the delay, so a close wrongly started by the first exit would have
    // shown by now.
    RunSeconds(2);
    EXPECT_TRUE(door->IsDoorOpen()) << "someone still stands in it";

    door->OnTriggerExit(second);
    // The two steps bracket the one-second delay: still open at 0.9 seconds, closed at 1.1.
    RunSeconds(0.9);
    EXPECT_TRUE(door->IsDoorOpen());
    RunSeconds(0.2);
    EXPECT_FALSE(door->IsDoorOpen());
    EXPECT_EQ(interactions, (std::vector<bool>{false, false, true, true}));

    // An open order while the close is pending cancels it.
    Order(4, true);
    door->OnTriggerEnter(first);
    door->OnTriggerExit(first);
    RunSeconds(0.5);
    // The close is due half a second from here. Running a full second passes that moment, so the
    // door is open only if the order cancelled it.
    Order(4, true);
    RunSeconds(1);
    EXPECT_TRUE(door->IsDoorOpen());
}

// Each row opens the door by order, lets one visitor in and out, and compares the count, the
// reports and the final state.
TEST_F(WorldDoorTest, WhoCountsAndWhenItClosesFollowItsSettings) {
    struct Row {
        const char* what;
        DoorSettings settings;
        const char* visitorTag;
        bool counts;
        bool openAfterLeaving;
    };
    const Row rows[] = {
        {"any collider by default", {}, "Car", true, false},
        {"no closing by itself", {.autoClose = false}, "Car", true, true},
        {"no delay closes at once", {.autoCloseDelay = 0}, "Car", true, false},
        {"only the tag counts", {.acceptAnyCollider = false}, "Car", false, true},
        {"the tag counts", {.acceptAnyCollider = false}, "Player", true, false},
        {"an empty tag accepts any", {.acceptAnyCollider = false, .triggerTag = ""}, "Car", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        interactions.clear();
        MakeDoor(row.settings);
        Order(4, true);
        Collider& visitor = Visitor(row.visitorTag);
        door->OnTriggerEnter(visitor);
        EXPECT_EQ(door->Occupants(), row.counts ? 1u : 0u);
        door->OnTriggerExit(visitor);
        // A visitor that doesn't count is not reported either, and its leaving starts no close,
        // which is why that row ends open.
        EXPECT_EQ(interactions.size(), row.counts ? 2u : 0u);
        // Checked before any frame runs: with a delay of 0 the door closes inside the exit call
        // itself.
        if (row.settings.autoCloseDelay <= 0) EXPECT_FALSE(door->IsDoorOpen());
        RunSeconds(1.1);
        EXPECT_EQ(door->IsDoorOpen(), row.openAfterLeaving);
        // Gives the next row a new manager and door, so that no earlier door with id 4 answers its
        // orders. The framework's own TearDown then clears up after the last row.
        TearDown();
        SetUp();
    }
}

TEST_F(WorldDoorTest, OrdersMoveTheLeavesInAQuarterSecondAndSwitchTheBlockers) {
    MakeDoor();
    Order(5, true, true, true);
    RunSeconds(0.5);
    EXPECT_FALSE(door->IsDoorOpen()) << "another door's order";
    EXPECT_TRUE(blocker->IsActiveSelf());

    Order(4, true, true, true);
    // Slightly more than the quarter second the leaves take, so both have reached their end
    // positions.
    RunSeconds(0.27);
    EXPECT_NEAR(Distance(slider->LocalPosition(), Vector3(3, 0, 0)), 0, 1e-4f);
    // The swinging leaf turns to minus 90 degrees about the vertical axis because MakeDoor sets
    // `invert`.
    EXPECT_LT(Angle(swinger->LocalRotation(), AngleAxis(-90, Vector3(0, 1, 0))), 0.01f);
    for (const Ref<IDoorMechanism>& part : door->doors) {
        if (part->DoorTransform()) EXPECT_TRUE(part->IsOpen());
    }
    EXPECT_FALSE(blocker->IsActiveSelf());

    // Closing a closed door still puts the blockers back.
    Order(4, false);
    RunSeconds(0.27);
    EXPECT_FALSE(door->doors[0]->IsOpen());
    EXPECT_NEAR(Distance(slider->LocalPosition(), Vector3(0)), 0, 1e-4f);
    EXPECT_TRUE(blocker->IsActiveSelf());
    // No time passes between these two orders, so the leaves have had no chance to move, yet the
    // blocker must be active again at once.
    Order(4, true, true, true);
    Order(4, false);
    EXPECT_TRUE(blocker->IsActiveSelf());

    std::vector<int> answers;
    const Asset<GamePlayDoorEventCollection> events;
    // Both questions carry the same callback. Id 3 matches no door and leaves it uncalled, so the
    // single answer is 4.
    for (const int id : {3, 4}) {
        events->OnGetDoorByDoorId.Raise({id, {door, [&](DoorIdentity found) { answers.push_back(found.doorId); }}});
    }
    EXPECT_EQ(answers, std::vector<int>{4});
}

// Covers both sides of the manager: what the local player's passage sends out, and how reports
// about other players hold the door open.
TEST_F(WorldDoorTest, OnlyTheLocalPlayerTellsOthersAndRemoteLeaversCloseItASecondAfterTheLast) {
    MakeDoor();
    std::vector<std::pair<int, bool>> sent;
    m_Manager->syncDoorInNetwork.Add(m_Manager, [&](int id, bool isExit) { sent.emplace_back(id, isExit); });
    const Ref<SceneObject> player = Scenes::Persistent()->CreateObject("Player");
    player->SetActive(false);  // only its place in the tree matters here
    Asset<PlayerActorData>()->Value().gameplayCharacter = player->AddComponent<CharacterLocomotion>();
    // The manager knows the local player by descent: this collider sits under the object that
    // carries gameplayCharacter, while the visitor's car sits under the door.
    Collider& own = *player->CreateChild("Body")->AddComponent<BoxCollider>();

    // Another player's car passes through the trigger on this screen: its own game tells of it, not this one.
    Collider& remoteCar = Visitor("Car");
    door->OnTriggerEnter(remoteCar);
    door->OnTriggerExit(remoteCar);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(door->IsDoorOpen());

    door->OnTriggerEnter(own);
    EXPECT_TRUE(door->IsDoorOpen());
    door->OnTriggerExit(own);
    // One message for entering and one for leaving, each with the door's id; the second value is
    // true for an exit.
    EXPECT_EQ(sent, (std::vector<std::pair<int, bool>>{{4, false}, {4, true}}));
    RunSeconds(1.1);
    EXPECT_FALSE(door->IsDoorOpen());

    // Two other players come in; the first to leave leaves it open, the last closes it a second later.
    m_Manager->OnRpcDoorTrigger(4, false, 7);
    m_Manager->OnRpcDoorTrigger(4, false, 8);
    RunSeconds(0.3);
    EXPECT_TRUE(door->IsDoorOpen());
    m_Manager->OnRpcDoorTrigger(4, true, 7);
    // Longer than the closing delay, so the door is held by player 8 alone. The last argument
    // tells the players apart.
    RunSeconds(1.5);
    EXPECT_TRUE(door->IsDoorOpen());
    m_Manager->OnRpcDoorTrigger(4, true, 8);
    RunSeconds(0.5);
    EXPECT_TRUE(door->IsDoorOpen());
    RunSeconds(0.6);
    EXPECT_FALSE(door->IsDoorOpen());
    // The player was created outside the door's root, so TearDown would not remove it.
    player->DestroyNow();
}

}  // namespace
}  // namespace NORV::Velkor
