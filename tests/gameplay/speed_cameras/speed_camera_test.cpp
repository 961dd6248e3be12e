// A speed camera's damage, and what one camera object shows and passes on.

#include <gtest/gtest.h>

#include "gameplay/speed_cameras/speed_game_play_camera_controller.h"
#include "gameplay/speed_cameras/speed_game_play_camera_item.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using Record = SpeedGamePlayCameraItem::Record;

// The function takes the speed and the speed of full damage, and returns a share of 100. The cases
// cover both ends of the range and a full-damage speed of zero.
TEST(SpeedCameraDamage, IsAShareOfTheDrifterSpeedOfFullDamageRoundedToEven) {
    struct Case {
        float speed, maxDamageSpeed;
        int damage;
    };
    // 0.5 / 20 is 2.5 per cent and gives 2, while 1.75 / 50 is 3.5 and gives 4: halves go to the
    // even neighbour. 30 / 20 would be 150 and stops at 100, and a limit of 0 gives 100 without
    // dividing into nonsense.
    for (const Case& blow : {Case{0.5f, 20, 2}, Case{1.75f, 50, 4}, Case{10, 20, 50}, Case{30, 20, 100}, Case{0, 20, 0},
                             Case{5, 0, 100}}) {
        EXPECT_EQ(SpeedCameraDamage(blow.speed, blow.maxDamageSpeed), blow.damage)
            << blow.speed << " m/s of " << blow.maxDamageSpeed;
    }
}

class SpeedCameraItemTest : public testing::Test {
protected:
    // Wires a camera by hand and writes what it passes on into one list, so that the order of
    // calls is checked too. The frames run last, once the references are set.
    void SetUp() override {
        m_Root = Scenes::Persistent()->CreateObject("Speed Camera");
        body = m_Root->AddComponent<RigidBody>();
        item = m_Root->AddComponent<SpeedGamePlayCameraItem>();
        item->itemRigidbody = body;
        item->cameraBodyBoxCollider = m_Root->CreateChild("CameraBody")->AddComponent<BoxCollider>();
        other = Scenes::Persistent()->CreateObject("Car")->AddComponent<BoxCollider>();
        item->onDrifterContact = {
            m_Root.Get(), [this](int index, const Contact&) { heard.push_back("blow " + std::to_string(index)); }};
        item->onRepairZoneEntered = {m_Root.Get(),
                                     [this](int index, Collider&) { heard.push_back("in " + std::to_string(index)); }};
        item->onRepairZoneLeft = {m_Root.Get(),
                                  [this](int index, Collider&) { heard.push_back("out " + std::to_string(index)); }};
        Testing::RunFrames();
    }

    // Both objects live in the persistent scene and would outlast the test, with callbacks that
    // point into this fixture.
    void TearDown() override {
        other->Object().DestroyNow();
        m_Root->DestroyNow();
    }

    // Sends a blow, a zone entry and a zone exit whatever the camera's state, so what is missing
    // from the list was held back by the item.
    void Touch() {
        item->OnContactBegin({.ownCollider = item->cameraBodyBoxCollider, .collider = other});
        item->OnTriggerEnter(*other);
        item->OnTriggerExit(*other);
    }

    // Requires both signs together: the body no longer moved by physics and the collider switched
    // off.
    bool LooksBroken() const { return body->IsKinematic() && !item->cameraBodyBoxCollider->IsEnabled(); }

    Ref<RigidBody> body;
    Ref<SpeedGamePlayCameraItem> item;
    Ref<BoxCollider> other;
    std::vector<std::string> heard;

private:
    Ref<SceneObject> m_Root;
};

TEST_F(SpeedCameraItemTest, AnIntactCameraTakesBlowsAndABrokenOneOnlyItsRepairZone) {
    item->SetData(3, {.health = 40});
    Touch();
    // The exit is passed on in both states, while the entry needs a broken camera and the blow an
    // intact one.
    EXPECT_EQ(heard, (std::vector<std::string>{"blow 3", "out 3"}));
    heard.clear();
    item->UpdateData({.health = 0});
    Touch();
    EXPECT_EQ(heard, (std::vector<std::string>{"in 3", "out 3"}));
}

TEST_F(SpeedCameraItemTest, OnlyAWholeRepairMakesABrokenCameraLookIntactAgain) {
    item->SetData(0, {.health = 100});
    // The look depends on what came before: 30 is intact because the camera had not broken yet,
    // while 60 after 0 still looks broken. Going from 0 to 100 mends it.
    for (const auto [health, isBroken] : {std::pair{30, false}, {0, true}, {100, false}, {0, true}, {60, true}}) {
        item->UpdateData({.health = uint8_t(health)});
        EXPECT_EQ(LooksBroken(), isBroken) << "at " << health;
    }
}

}  // namespace
}  // namespace NORV::Velkor
