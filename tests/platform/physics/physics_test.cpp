/*
 * Runs the physics layer in small scenes and checks contacts, triggers, queries, joints, wheels
 * and body motion against values worked out from the setup. Scenes are put together from blocks,
 * given by centre and full size, and from crates whose collider sits on a child object. Listener
 * components on those objects log what they hear while the frame helpers advance time, and the
 * tests then read the logs and poses. Because events carry the name of the collider's object, a
 * crate shows up in them as "Shape" and not as "Crate".
 */
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include "platform/physics/joint.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/application.h"
#include "support/frames.h"
#include "support/proving_ground.h"

namespace NORV {
namespace {

using namespace Testing;

// Logs begins, ends, enters and exits as strings such as "begin Block", in the order they are
// heard, so that a test can compare whole sequences. Stays are merely counted, since they repeat
// for as long as a contact lasts.
class Witness : public Component, public ContactListener {
public:
    void OnContactBegin(const Contact& contact) override {
        first = contact;
        Note("begin", *contact.collider);
    }
    void OnContactStay(const Contact& contact) override { ++stays; }
    void OnContactEnd(const Contact& contact) override { Note("end", *contact.collider); }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

    // Every begin overwrites this, so after several contacts it holds the latest.
    Contact first;
    std::vector<std::string> events;
    int stays = 0;

private:
    void Note(const std::string& what, Collider& other) { events.push_back(what + " " + other.Object().Name()); }
};

/// Destroys what it meets, and itself.
class Ender : public Component, public ContactListener {
public:
    void OnContactBegin(const Contact& contact) override { End(*contact.collider); }
    void OnTriggerEnter(Collider& other) override { End(other); }

private:
    // Goes up to the root because the collider met may be on a child, as a crate's is; destroying
    // just that object would leave the body behind. Its own object goes last, since this component
    // goes with it.
    void End(Collider& other) {
        other.Object().Root()->DestroyNow();
        Object().DestroyNow();
    }
};

/// A weightless 100 kg crate whose collider is on a child.
Ref<RigidBody> AddCrate(Vector3 position, Vector3 velocity) {
    const Ref<SceneObject> crate = SceneObject::Create("Crate");
    crate->SetPosition(position);
    // The box is 1 m wide by default, so a crate reaches 0.5 m from its position on each side. The
    // listener below sits on the parent, next to the body, and so hears of contacts made by a
    // child's collider.
    crate->CreateChild("Shape")->AddComponent<BoxCollider>();
    crate->AddComponent<Witness>();
    const Ref<RigidBody> body = crate->AddComponent<RigidBody>(100);
    body->useGravity = false;
    body->SetVelocity(velocity);
    return body;
}

using Events = std::vector<std::string>;

TEST(PhysicsTest, AContactReachesTheBodyWithItsImpulse) {
    AddBlock({0, 0, 5}, {10, 10, 0.1f});
    const Ref<RigidBody> crate = AddCrate({}, {0, 0, 60});
    RunSeconds(0.5);
    const Ref<Witness> witness = crate->GetComponent<Witness>();
    ASSERT_EQ(witness->events.at(0), "begin Block");
    // Stopping 100 kg at 60 m/s takes an impulse of 6000, and it is negative because it acts on
    // the crate, against its motion. The relative velocity is the other side's minus its own, 0 -
    // 60. The contact lies on the near face of the wall, at 5 - 0.05.
    EXPECT_NEAR(witness->first.impulse.z, -6000, 600);
    EXPECT_NEAR(witness->first.relativeVelocity.z, -60, 0.1f);
    EXPECT_NEAR(witness->first.points.at(0).position.z, 4.95f, 0.1f);
    EXPECT_EQ(witness->first.ownCollider->Object().Name(), "Shape");

    // Placing the crate back at the start parts it from the wall, which must be reported as an
    // end.
    crate->Object().SetPosition({});
    RunSeconds(0.1);
    EXPECT_EQ(witness->events.back(), "end Block");
}

TEST(PhysicsTest, FastBodiesMeetHeadOn) {
    const Ref<RigidBody> left = AddCrate({-10, 0, 0}, {70, 0, 0});
    const Ref<RigidBody> right = AddCrate({10, 0, 0}, {-70, 0, 0});
    // The near faces are 19 m apart and close at 140 m/s, so the crates meet after about 0.14 s.
    // Had they missed each other, they would have changed sides by now, with left at 25 and right
    // at -25.
    RunSeconds(0.5);
    EXPECT_LT(left->Position().x, right->Position().x);
    EXPECT_EQ(left->GetComponent<Witness>()->first.body, right);
}

TEST(PhysicsTest, ExclusionsLetABodyThrough) {
    const std::function<void(Collider&, Collider&)> exclusions[] = {
        [](Collider& wall, Collider& crate) { Physics::IgnoreCollision(wall, crate); },
        [](Collider& wall, Collider& crate) { Physics::IgnoreLayerCollision(wall.Layer(), crate.Layer()); },
        [](Collider& wall, Collider& crate) { crate.excludedLayers = Layers::Bit(wall.Layer()); },
        [](Collider& wall, Collider&) { wall.SetEnabled(false); },
    };
    for (const auto& exclude : exclusions) {
        // Starts each round from an empty scene, so that neither the last wall nor its exclusion
        // carries over.
        Application::Shutdown();
        const Ref<RigidBody> crate = AddCrate({}, {0, 0, 20});
        exclude(*AddBlock({0, 0, 5}, {10, 10, 1}), *crate->GetComponentInChildren<Collider>());
        RunSeconds(0.5);
        // Unhindered, the crate covers 20 * 0.5 = 10 m. A wall that still worked would hold its
        // centre at about 4, where its front meets the near face at 4.5.
        EXPECT_GT(crate->Position().z, 9);
    }
}

TEST(PhysicsTest, BothSidesHearATriggerAlsoWhenTheBodyIsKinematic) {
    const Ref<BoxCollider> gate = AddBlock({0, 0, 5}, Vector3(4));
    gate->SetTrigger(true);
    const Ref<Witness> atGate = gate->Object().AddComponent<Witness>();
    const Ref<RigidBody> crate = AddCrate({}, {0, 0, 10});
    // The gate spans z from 3 to 7. The crate enters it with its centre at 2.5, leaves at 7.5 and
    // is near 10 after the second, which gives one enter and one exit before it is put back inside
    // as a kinematic body.
    RunSeconds(1);
    crate->SetKinematic(true);
    crate->Object().SetPosition({0, 0, 5});
    RunSeconds(0.1);
    EXPECT_EQ(atGate->events, (Events{"enter Shape", "exit Shape", "enter Shape"}));
    EXPECT_EQ(crate->GetComponent<Witness>()->events, (Events{"enter Block", "exit Block", "enter Block"}));

    // Destroying the crate inside the gate adds no exit to the gate's log.
    crate->Object().DestroyNow();
    RunSeconds(0.1);
    EXPECT_EQ(atGate->events.size(), 3);
}

TEST(PhysicsTest, ManyTouchesInOneStepAreEachHeardOnce) {
    // The wall stands inside the gate, so that each crate touches both in the same steps.
    const Ref<BoxCollider> gate = AddBlock({0, 0, 8}, {40, 4, 8});
    gate->SetTrigger(true);
    gate->Object().SetName("Gate");
    const Ref<Witness> atGate = gate->Object().AddComponent<Witness>();
    AddBlock({0, 0, 10}, {40, 4, 1})->Object().SetName("Wall");
    std::vector<Ref<Witness>> crates;
    for (int index = 0; index < 16; ++index) {
        // Every other crate starts further back, so that the pairs are met in a different order from their ids.
        const float z = index % 2 == 0 ? 0 : -0.4f;
        // The crates stand 2 m apart from x = -15 to 15 and are 1 m wide, so they don't touch one
        // another and each log holds just the gate and the wall.
        crates.push_back(AddCrate({float(index * 2 - 15), 0, z}, {0, 0, 10})->GetComponent<Witness>());
    }
    RunSeconds(1.5f);
    for (const Ref<Witness>& crate : crates) {
        ASSERT_GE(crate->events.size(), 2);
        // Compares just the first two entries, as a crate that bounces off the wall may log more.
        // The counts below then make sure that neither of the two was heard twice.
        EXPECT_EQ(Events(crate->events.begin(), crate->events.begin() + 2), (Events{"enter Gate", "begin Wall"}));
        EXPECT_EQ(std::ranges::count(crate->events, "enter Gate"), 1);
        EXPECT_EQ(std::ranges::count(crate->events, "begin Wall"), 1);
    }
    EXPECT_EQ(std::ranges::count(atGate->events, "enter Shape"), 16);
}

TEST(PhysicsTest, AListenerMayDestroyBothSidesOfAContact) {
    for (const bool isTrigger : {true, false}) {
        const Ref<BoxCollider> gate = AddBlock({0, 0, 5}, Vector3(4));
        gate->SetTrigger(isTrigger);
        gate->Object().AddComponent<Ender>();
        const Ref<Witness> atGate = gate->Object().AddComponent<Witness>();
        const Ref<RigidBody> crate = AddCrate({}, {0, 0, 10});
        const Ref<Witness> onCrate = crate->GetComponent<Witness>();
        LogCapture log;
        RunSeconds(1);
        // A Ref turns false once its target is destroyed, so this holds only if both objects and
        // their components are gone. The witnesses listen to the same event as the Ender, so
        // delivery has to cope with listeners that vanish halfway through it.
        EXPECT_FALSE(gate || crate || atGate || onCrate) << isTrigger;
        EXPECT_TRUE(log.Exceptions().empty()) << isTrigger;
    }
}

TEST(PhysicsTest, QueriesFindWhatTheFilterAllows) {
    const Ref<Collider> ground = AddBlock({0, -1, 0}, {20, 2, 20});
    const Ref<RigidBody> crate = AddCrate({0, 3, 0}, {});
    AddBlock({0, 6, 0}, Vector3(1))->SetTrigger(true);
    const Vector3 above(0, 10, 0);

    // The crate's top is at 3 + 0.5, and the ray passes through the trigger above it. With
    // triggers allowed, the next ray stops at the trigger's top, 6.5, which is also 3.5 but as a
    // distance from 10.
    EXPECT_NEAR(Physics::Raycast(above, Axis::Down)->point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(Physics::Raycast(above, Axis::Down, 50, {.hitTriggers = true})->distance, 3.5f, 1e-3f);
    EXPECT_EQ(Physics::Raycast(above, Axis::Down, 50, {Layers::Mask({"Ground"})})->collider, ground);
    // A ray of 9 m ends at y = 1, short of the ground, so with the crate ignored nothing is left
    // to hit.
    EXPECT_FALSE(Physics::Raycast(above, Axis::Down, 9, {.ignore = crate->ObjectRef()}));
    // At x = 5 the sphere clears the crate and touches the ground when its centre is one radius
    // above it, at y = 1.
    EXPECT_NEAR(Physics::SphereCast({5, 10, 0}, 1, Axis::Down, 50)->distance, 9, 0.02f);

    RayHit hits[10];
    // With no distance to travel, the cast reports what the sphere already overlaps. It spans y
    // from -2 to 4, which takes in the ground and the crate.
    EXPECT_EQ(Physics::SphereCastAll({0, 1, 0}, 3, Axis::Up, 0, hits), 2);
    // The size is given as half extents. Upright, the box spans y from 0.6 to 2.4 and fits between
    // the ground and the crate's underside at 2.5; turned by 45 degrees it reaches 0.9 * 1.41 =
    // 1.27 each way, up to 2.77, and meets the crate.
    EXPECT_EQ(Physics::OverlapBox({0, 1.5f, 0}, Vector3(0.9f), {}).size(), 0);
    EXPECT_EQ(Physics::OverlapBox({0, 1.5f, 0}, Vector3(0.9f), Euler(0, 0, 45)).size(), 1);
    EXPECT_EQ(Physics::OverlapSphere({0, 6, 0}, 0.5f).size(), 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 6, 0}, 0.5f, {.hitTriggers = true}).size(), 1);
    const Capsule upright{{0, 2, 0}, {0, 7, 0}, 0.4f};
    EXPECT_EQ(Physics::OverlapCapsule(upright).at(0), crate->GetComponentInChildren<Collider>());
    EXPECT_EQ(Physics::OverlapCapsule(upright, {.hitTriggers = true}).size(), 2);
    // The two points are the centres of the capsule's round ends, so its lowest point is 0.3 - 0.5
    // = -0.2. Depth times direction gives the push that frees it, here 0.2 upwards.
    const auto sunk = Physics::DeepestPenetration({{5, 0.3f, 0}, {5, 1.5f, 0}, 0.5f});
    EXPECT_NEAR(sunk->depth * sunk->direction.y, 0.2f, 0.01f);
}

TEST(PhysicsTest, ABodyMovesEvenlyBetweenStepsAndSleepsOnTheGround) {
    AddFlatGround();
    const Ref<RigidBody> crate = AddCrate({0, 2, 0}, {6, 0, 0});
    RunFrames(5);
    for (int frame = 0; frame < 12; ++frame) {
        const float before = crate->Object().Position().x;
        RunFrames();
        // At 6 m/s and 60 frames a second, the object moves 0.1 m in every frame, whether or not a
        // physics step fell within it.
        EXPECT_NEAR(crate->Object().Position().x - before, 0.1f, 1e-3f);
    }
    crate->useGravity = true;
    EXPECT_TRUE(RunUntil([&] { return crate->IsSleeping(); }, 10));
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.03f);
}

/// Places its object a little further along z in each physics step, as a network update does.
class Pusher : public Component {
private:
    void OnPhysicsStep() override { Object().SetPosition(Object().Position() + Vector3(0, 0, 0.05f)); }
};

TEST(PhysicsTest, BodiesPlacedEveryStepStillCollide) {
    AddBlock({0, 0, 3}, {10, 10, 0.1f});
    const Ref<RigidBody> placed = AddCrate({}, {});
    placed->Object().AddComponent<Pusher>();
    const Ref<RigidBody> remote = AddCrate({20, 0, 0}, {});
    remote->SetKinematic(true);
    remote->Object().AddComponent<Pusher>();
    // The remote crate has 2 m to go before it touches this one, or 40 steps of 0.05. The pair
    // stands at x = 20, clear of the wall, which ends at x = 5.
    const Ref<RigidBody> local = AddCrate({20, 0, 3}, {});
    RunSeconds(1.5);
    EXPECT_EQ(placed->GetComponent<Witness>()->events.at(0), "begin Block");
    const Ref<Witness> witness = local->GetComponent<Witness>();
    ASSERT_FALSE(witness->events.empty());
    EXPECT_EQ(witness->events.at(0), "begin Shape");
    EXPECT_EQ(witness->first.body, remote);
    // Being touched isn't enough: the kinematic crate must have pushed this one by more than 0.5
    // m.
    EXPECT_GT(local->Position().z, 3.5f);
}

TEST(PhysicsTest, AnUnlockedHingeSwingsAboutItsAnchorWithinItsLimits) {
    const Ref<RigidBody> car = AddCrate({}, {});
    const Ref<SceneObject> door = car->Object().CreateChild("Door");
    door->SetLocalPosition({1, 0, 0});
    const Ref<Joint> hinge = door->AddComponent<Joint>();
    hinge->connectedBody = car;
    hinge->anchor = {0, 0, 0.5f};
    hinge->axis = Axis::Up;
    hinge->centerOfMass = {0, 0, -0.4f};
    hinge->lowLimit = -60;
    hinge->highLimit = 5;
    // Taken while the car is unturned at the origin, so this world position is also the anchor's
    // place in the car's own space. The loop below relies on that when it transforms the point by
    // the car.
    const Vector3 pivot = door->TransformPoint(hinge->anchor);
    hinge->SetLocked(false);
    float least = 0, most = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Reverses the car every half second. The door's centre of mass lies 0.9 m behind the
        // anchor, so its inertia makes it swing with each jolt.
        car->SetVelocity({0, 0, frame % 60 < 30 ? 12.0f : -12.0f});
        RunFrames();
        least = std::min(least, hinge->Angle()), most = std::max(most, hinge->Angle());
        EXPECT_LT(Distance(door->TransformPoint(hinge->anchor), car->Object().TransformPoint(pivot)), 1e-3f);
    }
    EXPECT_GE(least, hinge->lowLimit);
    EXPECT_LE(most, hinge->highLimit);
    EXPECT_LT(least, -20) << "the jolts swing it open";
    // Locking must bring the door back to exactly where it was before it was released.
    hinge->SetLocked(true);
    RunFrames();
    EXPECT_EQ(door->LocalPosition(), Vector3(1, 0, 0));
}

TEST(PhysicsTest, AHullMadeAtRunTimeRestsOnTheGroundAndStaysInTouch) {
    AddBlock({0, -0.5f, 0}, {20, 1, 20});
    const Ref<SceneObject> rock = SceneObject::Create("Rock");
    rock->SetPosition({0, 2, 0});
    // These two points lie inside the box formed by the corners below, so the hull must come out
    // as if they weren't there.
    std::vector<Vector3> points{{0, 0, 0}, {0.1f, 0.2f, -0.1f}};
    for (const float x : {-0.5f, 0.5f}) {
        for (const float y : {-0.25f, 0.25f}) {
            for (const float z : {-0.5f, 0.5f}) points.emplace_back(x, y, z);
        }
    }
    rock->AddComponent<MeshCollider>()->SetHull(points);
    const Ref<Witness> witness = rock->AddComponent<Witness>();
    const Ref<RigidBody> body = rock->AddComponent<RigidBody>(20);
    EXPECT_TRUE(RunUntil([&] { return body->IsSleeping(); }, 10));
    EXPECT_NEAR(body->Position().y, 0.25f, 0.03f);
    // A single begin means that the contact was neither lost nor reported anew while the rock
    // settled and fell asleep.
    EXPECT_EQ(witness->events, Events{"begin Block"});
    EXPECT_GT(witness->stays, 10);
    EXPECT_LT(Distance(rock->GetComponent<Collider>()->ClosestPointOnBounds({3, 0, 0}), {0.5f, 0, 0}), 0.03f);
}

TEST(PhysicsTest, ABodysCollidersAreSwitchedOneByOne) {
    const Ref<RigidBody> crate = AddCrate({}, {});
    crate->GetComponentInChildren<Collider>()->Object().SetLocalPosition({0, 0, 1});
    const Ref<SceneObject> back = crate->Object().CreateChild("Back");
    back->SetTag("Bumper");
    back->SetLocalPosition({0, 0, -1});
    back->AddComponent<BoxCollider>();
    const auto hit = [] { return Physics::Raycast({0, 0, 10}, Axis::Back, 20)->collider; };
    EXPECT_EQ(hit()->Object().Name(), "Shape");
    // Finds "Shape", the child added first. Once that is disabled, the search has to include
    // inactive components to get it back.
    crate->GetComponentInChildren<Collider>()->SetEnabled(false);
    EXPECT_EQ(hit()->Tag(), "Bumper");
    EXPECT_EQ(hit()->Body(), crate);
    crate->GetComponentInChildren<Collider>(Search::IncludeInactive)->SetEnabled(true);
    EXPECT_EQ(hit()->Object().Name(), "Shape");
}

/// A 1,200 kg cart on four bare wheels, with nothing to drive it but the test.
std::vector<Ref<WheelCollider>> AddCart(Vector3 position) {
    const Ref<SceneObject> cart = SceneObject::Create("Cart");
    cart->SetPosition(position);
    cart->AddComponent<BoxCollider>(Vector3(1.6f, 0.6f, 4), Vector3(0, 0.8f, 0));
    cart->AddComponent<RigidBody>(1200);
    std::vector<Ref<WheelCollider>> wheels;
    // The front pair is added first, so wheels 0 and 1 are at the front and 2 and 3 at the rear.
    for (const float z : {1.3f, -1.3f}) {
        for (const float x : {-0.75f, 0.75f}) {
            const Ref<SceneObject> wheel = cart->CreateChild("Wheel");
            wheel->SetLocalPosition({x, 0.45f, z});
            wheels.push_back(wheel->AddComponent<WheelCollider>());
        }
    }
    return wheels;
}

TEST(PhysicsTest, BareWheelsCarryDriveAndHoldABody) {
    AddFlatGround();
    const std::vector<Ref<WheelCollider>> wheels = AddCart({});
    RigidBody& body = *wheels[0]->Object().Parent()->GetComponent<RigidBody>();
    RunSeconds(2);
    for (const Ref<WheelCollider>& wheel : wheels) {
        ASSERT_TRUE(wheel->IsGrounded());
        // The ground is at y = 0, so a wheel resting on it has its centre one radius up.
        EXPECT_NEAR(wheel->WorldPose().position.y, wheel->radius, 0.01f);
        EXPECT_GT(wheel->Compression(), 0);
    }
    const float height = body.Position().y;
    EXPECT_GT(height, -0.2f);

    for (const int rear : {2, 3}) wheels[rear]->motorTorque = 400;
    RunSeconds(3);
    EXPECT_GT(body.Velocity().z, 3);
    // The front wheels aren't driven, so they roll with the ground, and their rate follows from
    // speed over circumference.
    EXPECT_NEAR(wheels[0]->Rpm(), body.Velocity().z / wheels[0]->radius * 60 / (2 * Pi), 5);
    // The motor torque is cleared along with braking, or the rear wheels would go on driving
    // against the brakes.
    for (const Ref<WheelCollider>& wheel : wheels) wheel->motorTorque = 0, wheel->brakeTorque = 3000;
    RunSeconds(3);
    EXPECT_LT(Length(body.Velocity()), 0.05f);
    EXPECT_NEAR(body.Position().y, height, 0.02f);
}

/// Turns its body about its own x axis at a steady rate of change.
class Spinner : public Component {
public:
    ForceMode mode = ForceMode::Acceleration;

private:
    void OnPhysicsStep() override { GetComponent<RigidBody>()->AddRelativeTorque({5, 0, 0}, mode); }
};

TEST(PhysicsTest, ABodyTurnsStopsAndShowsItsPoseAsAsked) {
    const Ref<RigidBody> spun = AddCrate({}, {});
    spun->Object().SetRotation(Euler(0, 90, 0));
    spun->Object().AddComponent<Spinner>();
    const Ref<RigidBody> pushed = AddCrate({5, 0, 0}, {});
    pushed->Object().AddComponent<Spinner>()->mode = ForceMode::Force;
    RunSeconds(1);
    // 5 rad/s² for one second gives 5 rad/s. The crate was turned by 90 degrees about y, so its
    // own x axis points along the world's -z.
    EXPECT_NEAR(spun->AngularVelocity().z, -5, 0.3f) << "an acceleration ignores mass and turns with the body";
    // As a force, the same 5 works against the inertia of a 100 kg cube, about 100 / 6, and gives
    // only some 0.3 rad/s.
    EXPECT_LT(Length(pushed->AngularVelocity()), 1);
    RunSeconds(2);
    // Three seconds would add up to 15 rad/s, but the body's own limit holds it back.
    EXPECT_NEAR(Length(spun->AngularVelocity()), spun->maxAngularVelocity, 0.1f);

    const Ref<RigidBody> frozen = AddCrate({10, 0, 0}, {0, 0, 5});
    frozen->useGravity = true;
    frozen->SetFrozen(true);
    const Ref<RigidBody> sharp = AddCrate({15, 0, 0}, {0, 0, 5});
    sharp->interpolate = false;
    for (int frame = 0; frame < 10; ++frame) {
        RunFrames();
        // Without interpolation the object shows the pose of the last step, so the two match
        // exactly.
        EXPECT_EQ(sharp->Object().Position(), sharp->Position());
    }
    EXPECT_EQ(frozen->Object().Position(), Vector3(10, 0, 0));
}

TEST(PhysicsTest, BouncinessAndIgnoredPairsCanBeChangedPerCollider) {
    const Ref<BoxCollider> floor = AddBlock({0, -0.5f, 0}, {20, 1, 20});
    const auto drop = [](float x, float bounciness) {
        const Ref<SceneObject> ball = SceneObject::Create("Ball");
        ball->SetPosition({x, 2, 0});
        ball->AddComponent<SphereCollider>(0.25f)->material =
            std::make_shared<PhysicsMaterial>(PhysicsMaterial{.bounciness = bounciness});
        return ball->AddComponent<RigidBody>(1);
    };
    const Ref<RigidBody> dead = drop(0, 0), lively = drop(2, 0.8f), ghost = drop(4, 0.8f);
    Physics::IgnoreCollision(*floor, *ghost->GetComponent<Collider>());
    // Passing false takes back the line above, so the ghost ball must land on the floor like the
    // others.
    Physics::IgnoreCollision(*floor, *ghost->GetComponent<Collider>(), false);
    EXPECT_FALSE(Physics::IsCollisionIgnored(*floor, *ghost->GetComponent<Collider>()));
    float deadHighest = 0, livelyHighest = 0;
    // The fall of 1.75 m takes about 0.6 s, so the highest points are tracked after the first
    // impact; earlier, the drop height itself would count.
    RunSeconds(0.7);
    for (int frame = 0; frame < 40; ++frame) {
        RunFrames();
        deadHighest = std::max(deadHighest, dead->Position().y);
        livelyHighest = std::max(livelyHighest, lively->Position().y);
    }
    EXPECT_LT(deadHighest, 0.3f);
    EXPECT_GT(livelyHighest, 0.8f);
    EXPECT_GT(ghost->Position().y, 0) << "a restored pair collides again";
    EXPECT_EQ(PhysicsMaterial::Named("Sand"), PhysicsMaterial::Named("Sand"));
    EXPECT_NE(PhysicsMaterial::Named("Sand"), PhysicsMaterial::Named("Ice"));
}

}  // namespace
}  // namespace NORV
