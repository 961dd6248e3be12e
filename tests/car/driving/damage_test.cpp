/*
 * Crashes a car, or feeds damage to it directly, and compares the shell's mesh with the one it had
 * when whole. The mesh pointer is taken before the first hit and serves as the reference, which
 * works because dents go into another mesh. Besides the shell, the tests follow the bumper, a
 * wheel and the windshield through damage and repair. Hits from crashes, hits reported for another
 * player's car and hits still being worked off are covered separately.
 */
#include "car/damage/car_body_damage.h"
#include "car/damage/simple_car_deformer.h"
#include "car/damage/velkor_detachable_part.h"
#include "car/data/driving_events.h"
#include "car/driving/played_car_fixture.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

class DamageTest : public PlayedCarTest {
protected:
    // Looks the part up through the hub each time, so it may be called only between Spawn and the
    // destruction of the car.
    CarBodyDamage& Body() { return *hub->Part<CarDamageController>()->GetCarDamage<CarBodyDamage>(); }
    VelkorDetachablePart& Bumper() { return *hub->detachableParts.front(); }

    /// The furthest that a vertex of the shell has moved.
    float DentDepth(const Mesh& whole) {
        float depth = 0;
        // Vertices are matched by index, so a dent may move them but must not add, drop or reorder
        // any.
        for (size_t index = 0; index < whole.positions.size(); ++index) {
            depth = std::max(depth, Distance(whole.positions[index], shell->mesh->positions[index]));
        }
        return depth;
    }
};

TEST_F(DamageTest, HarderCrashesDoMoreAndARepairUndoesAllOfIt) {
    Spawn();
    const MeshPtr whole = shell->mesh;
    Crash(15);
    EXPECT_TRUE(Body().AppliedDamageMeshRequests().empty());

    Crash(70);
    EXPECT_GT(DentDepth(*whole), 0.1f);
    const Vector3 contact = Body().AppliedDamageMeshRequests().front().LocalContactPoint;
    EXPECT_NEAR(contact.z, 2.3f, 0.15f);
    EXPECT_EQ(shell->mesh->positions.front(), whole->positions.front()) << "the tail is far from the contact";
    EXPECT_EQ(Bumper().State(), DetachablePartState::Moving);
    EXPECT_GT(Body().carBodyDent.WindShieldDamage(), 0);

    Crash(170);
    EXPECT_LE(DentDepth(*whole), Body().deformation.maximumDamage + 1e-4f);
    EXPECT_EQ(Bumper().State(), DetachablePartState::Broken);
    EXPECT_FALSE(car->wheels[1]->model->IsActive());

    int repairs = 0;
    hub->Part<CarDamageController>()->carRepairedAction.Add(ApplicationOwner(), [&] { ++repairs; });
    Asset(Events::RepairCar)->Raise();
    // Two requests before the next frame must end in a single repair.
    Asset(Events::RepairCar)->Raise();
    RunFrames();
    EXPECT_EQ(repairs, 1);
    EXPECT_EQ(DentDepth(*whole), 0);
    EXPECT_EQ(Bumper().Object().Parent(), car->ObjectRef());
    EXPECT_TRUE(car->wheels[1]->model->IsActive());
    EXPECT_EQ(Body().carBodyDent.WindShieldDamage(), 0);
    car->Body().SetPose({50, 0, 0}, {});
    EXPECT_TRUE(driver->AccelerateTo(100));
}

TEST_F(DamageTest, CareerStrengthOutlastsARepairAndATagSparesTheCar) {
    Spawn();
    CarDamageController& damage = *hub->Part<CarDamageController>();
    const float strength = Bumper().strength;
    damage.SetAdditionalStrengthPercentage(20, 20);
    damage.Repair();
    // 20 percent more strength multiplies the bumper's by 1.2 and cuts the wheels' damage
    // multiplier to 0.8. Both are read after the repair, which must not reset them.
    EXPECT_FLOAT_EQ(Bumper().strength, strength * 1.2f);
    EXPECT_FLOAT_EQ(damage.GetCarDamage<CarWheelDamage>()->wheelDamageMultiplier, 0.8f);

    int contacts = 0;
    hub->onContactBegin.Add(ApplicationOwner(), [&] { ++contacts; });
    AddBlock({0, 2, 4}, {30, 4, 1})->Object().SetTag("IgnoreCarDamage");
    Crash(100);
    // The contact must still be reported, or the empty damage list would prove only that the car
    // missed the block.
    EXPECT_GT(contacts, 0);
    EXPECT_TRUE(Body().AppliedDamageMeshRequests().empty());
}

TEST_F(DamageTest, AnotherPlayersCarTakesOnlySaneReportedDamage) {
    Spawn(CareerType::Drifter, CarControl::Other);
    const MeshPtr whole = shell->mesh;
    Crash(100);
    EXPECT_EQ(DentDepth(*whole), 0);

    // A flood of equal, far too strong reports, the last with a coordinate that is not a number.
    // Of the 500 only 9 are kept, each impulse of 255 is cut to 10, and the dent stays at the
    // allowed maximum.
    std::vector<DamageMeshRequest> reports(500, {255, {0.9f, 0.8f, 0}});
    reports.back().LocalContactPoint.x = std::nanf("");
    Body().AddAppliedMeshDamageRequest(reports);
    RunSeconds(3);
    EXPECT_EQ(Body().AppliedDamageMeshRequests().size(), 9);
    EXPECT_EQ(Body().AppliedDamageMeshRequests().front().Impulse, 10);
    EXPECT_NEAR(DentDepth(*whole), Body().deformation.maximumDamage, 0.01f);
}

TEST_F(DamageTest, ARepairOrTheEndOfTheCarMayComeWhileADentIsUnderWay) {
    Spawn();
    const MeshPtr whole = shell->mesh;
    for (int hit = 0; hit < 3; ++hit) Body().Damage(5, {0.9f, 0.8f, 0});
    // Comes before a frame has run, so the three dents are still pending and must not show up
    // later.
    Body().Repair();
    RunSeconds(1);
    EXPECT_EQ(DentDepth(*whole), 0);

    Body().Damage(5, {0.9f, 0.8f, 0});
    Bumper().TakeImpulse(100);
    car->Object().DestroyNow();
    // Nothing is compared here: the time lets any work left over from the dent and the bumper run
    // after the car is gone.
    RunSeconds(6);
}

TEST_F(DamageTest, TheSimpleDeformerWritesDentsIntoVertexColours) {
    Spawn();
    const Ref<SimpleCarDeformer> deformer = car->Object().AddComponent<SimpleCarDeformer>();
    const MeshPtr whole = shell->mesh;
    Crash(15);
    // A dent lowers the alpha of the vertices it touches; 255 means untouched. It must stay local,
    // under a quarter of the shell.
    const auto dented = std::ranges::count_if(shell->mesh->colors, [](Color32 color) { return color.a < 255; });
    EXPECT_GT(dented, 0);
    EXPECT_LT(dented, whole->positions.size() / 4);
    deformer->ResetDamage();
    // Compares pointers: a reset hands back the original mesh itself, not an equal copy.
    EXPECT_EQ(shell->mesh, whole);
}

}  // namespace
}  // namespace NORV::Velkor
