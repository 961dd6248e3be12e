/*
 * Runs the whole game in the garage and checks what the car on show looks like after something is
 * asked of it. A test enters, raises the event or plays the scenario line that a screen would,
 * lets the loads settle, and then reads the scene itself: models, materials, lamp renderers,
 * triangle counts and wheel poses. Shown is the car that stands in the scene and Selected is the
 * configuration that the player has chosen, and the two can differ. Render settings are shared by
 * the whole process, so the tests that change them keep a copy and put it back at the end.
 */
#include <set>

#include "car/garage/data/car_saved_data.h"
#include "car/garage/garage_fixture.h"
#include "car/garage/managers/garage_party_cars.h"
#include "car/garage/presentation/car_lod_parts.h"
#include "car/garage/presentation/garage_wheels.h"
#include "car/garage/presentation/police_car_controller.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/user_custom_properties.h"
#include "platform/base/text.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/vehicle/vehicle_controller.h"
#include "social/data/party_service.h"
#include "ui/data/ui_events.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using enum CarVisualPartType;

class CarPresentation : public GarageTest {
protected:
    // Reads the first renderer under the first piece fitted at that place, so the place must exist
    // on the car and have a model loaded by now.
    static Color PaintOf(const CarProperties& car, CarVisualPartType type) {
        const Ref<SceneObject> model = car.visualPartLodComponents.at(type).front()->Model();
        return model->GetComponentInChildren<MeshRenderer>()->GetMaterial()->MainColor();
    }
    // A lamp counts as lit when its renderer is enabled. The lamp is looked up by name at each
    // call, so the answer stays right after a change of model has replaced the object.
    static bool IsLit(const char* lamp) {
        return Shown().Object().FindDescendant(lamp)->GetComponent<Renderer>()->IsEnabled();
    }
    // Counts shadow-only meshes along with the visible ones, so a saving in what is seen has to
    // outweigh the casters that come with it.
    static int TrianglesOf(const CarProperties& car) {
        int triangles = 0;
        for (const auto& renderer : car.Object().GetComponentsInChildren<MeshRenderer>())
            triangles += renderer->mesh->TriangleCount();
        return triangles;
    }
    /// Builds the shown car again at that quality, by looking at another car and back.
    void ShowAgainAt(RenderQuality quality) {
        GraphicsSettings() = RenderSettings::For(quality);
        Asset(Events::CarSelectionRequest)->Raise("car-kathib");
        // The other car has to be on show before the way back is asked for, as a request raised
        // while a car is still loading can be passed over.
        Play("wait probe garage.car == car-kathib");
        Asset(Events::CarSelectionRequest)->Raise("car-nasma");
        Play("wait probe garage.car == car-nasma");
        Settle();
    }
};

// Two cars are asked for in a row while car-nasma is on show. The first, car-kathib, is the one
// that comes, and the request for car-layl in the same frame has no effect.
TEST_F(CarPresentation, AnotherCarComesWholeAfterItsPlaceholderAndThenSteers) {
    Enter();
    const Heard blocker(*Asset(Events::ToggleUIInputBlocker));
    Asset(Events::CarSelectionRequest)->Raise("car-kathib");
    Asset(Events::CarSelectionRequest)->Raise("car-layl");
    const auto placeholder = Scenes::FindObject("SUV");
    EXPECT_TRUE(placeholder);
    // The reference turns false once the placeholder is destroyed, which ends the loop. Until then
    // the game goes on one step at a time, so a piece of the car that shows too early is caught in
    // the very frame where it happens.
    while (placeholder) {
        for (const auto& renderer : Scenes::FindAll<MeshRenderer>()) {
            if (renderer->GetComponentInParent<CarLodComponent>())
                EXPECT_EQ(renderer->Object().Layer(), Layers::Named("Invisible"));
        }
        GetDriver().Step();
    }
    // The wheels still point straight 1.7 seconds after the placeholder goes and have reached 30
    // degrees by 3.1 seconds, so the steering starts somewhere between the two.
    Play("expect garage.car == car-kathib\nwait 1.7\nexpect garage.steer == 0\nwait 1.4\nexpect garage.steer == 30");

    // One block and one release, although two cars were asked for: the request that was passed
    // over must not add a pair of its own.
    EXPECT_EQ(blocker, (std::vector{true, false}));
    // Looking at a car does not select it.
    EXPECT_EQ(Selected().carId, "car-nasma");
    EXPECT_NEAR(Shown().Object().Position().y, 0, 0.02);
    for (const Ref<WheelCollider>& wheel : Shown().wheelColliders) EXPECT_TRUE(wheel->IsGrounded());
}

// Three changes are made without a save between them: a hood is tried on, the spoiler is taken off
// with the id -1, and the car is painted. The paint must also reach the hood that has only just
// been fitted.
TEST_F(CarPresentation, APartThatIsTriedOnIsPaintedButNotKept) {
    Enter();
    Play("garage try Hood part-hood-scoop\ngarage try Spoiler -1\ngarage paint FF0000");
    EXPECT_TRUE(Contains(PartShown(Hood), "part-hood-scoop"));
    EXPECT_EQ(PartShown(Spoiler), "Cars/Empty");
    // The hood on trial is not in the record of fitted parts, while the removed spoiler is, as an
    // entry of its own.
    EXPECT_EQ(Selected().selectedVisualPartItems.Keys(), std::vector{Spoiler});

    EXPECT_EQ(PaintOf(Shown(), Hood), Colors::Red);
    EXPECT_EQ(PaintOf(Shown(), MainBody), Colors::Red);
    // The middle colour follows from the main one at 0.6 of its strength, so a red of 1 gives 0.6.
    EXPECT_EQ(Selected().bodyPaint.midPaintColor, (Color{0.6f, 0, 0}));

    const Heard blocker(*Asset(Events::ToggleUIInputBlocker));
    // The second request comes before the first rim can have settled. The later one must win,
    // whichever load ends first, so the stock rim is the one expected below.
    Asset<ApplyVisualsOnCarEvent>()->Raise({Rim, Selected().GetVisualPartByItemId("rim-mesh")});
    Asset<ApplyVisualsOnCarEvent>()->Raise({.carVisualPartType = Rim, .isDefaultPart = true});
    Settle();
    EXPECT_TRUE(Contains(PartShown(Rim), "rim-twin"));
    // Overlapping loads may block input more than once, so it is the balance that counts: as many
    // releases as blocks, or the screen would stay locked.
    EXPECT_EQ(std::ranges::count(blocker, true), std::ranges::count(blocker, false));
}

// Raises the tuning events alone, with no save, and measures the wheels and the body.
TEST_F(CarPresentation, TuningShowsAtOnce) {
    Enter();
    const auto tune = [](CarTuningType type, float value) { Asset<CarTuningUpdatedEvent>()->Raise({type, value}); };
    const Ref<SceneObject> leftWheel = Shown().Part<GarageCarController>()->rearLeftWheelCollider->wheelTransform;
    // Taken before the first change, as the track width is checked against where the wheel stood
    // in stock form.
    const float stockX = leftWheel->LocalPosition().x;
    tune(CarTuningType::TireProfile, 25);
    tune(CarTuningType::TrackWidth, 0.1f);
    tune(CarTuningType::CarCamber, 8);
    tune(CarTuningType::FrontSuspensionHeight, 0.36f);
    // Gives the body time to come to rest on its new suspension height before its pitch is read.
    Play("wait 2");

    EXPECT_NEAR(Shown().wheelColliders[0]->radius, 0.3175, 1e-4);
    EXPECT_EQ(leftWheel->GetComponentInChildren<CarLodWheelController>()->tireRenderer->BlendShapeWeight(0), 25);
    // The wheel moves out by the whole 0.1, not by half of it, and left is the negative side of x.
    EXPECT_NEAR(leftWheel->LocalPosition().x, stockX - 0.1f, 0.005);
    // A camber of 8 degrees tips the wheel's axle, so its right vector dips by sin 8°, about
    // 0.139.
    EXPECT_NEAR(leftWheel->Right().y, -std::sin(8 * DegToRad), 0.01);
    // Only the front was raised, so the nose has to point slightly upwards.
    EXPECT_GT(Shown().Object().Forward().y, 0.02);
}

// Lamps belong to the model, which a change of level replaces. The brake light and the left
// indicator are switched on before the change, and the new model has to take over both states.
TEST_F(CarPresentation, LampsSwitchAndKeepBlinkingAcrossAChangeOfModel) {
    Enter();
    CarLightController& lights = *Shown().Part<CarLightController>();
    lights.SetBrakeLightOn(true);
    lights.SetLeftIndicatorOn(true);
    Shown().Part<CarLodController>()->LoadLodLevel(CarLodLevel::Level1);
    Settle();
    EXPECT_TRUE(IsLit("EMIS_Brakelight"));
    EXPECT_FALSE(IsLit("EMIS_Mainlight") || IsLit("EMIS_Reverselight"));
    lights.SetBrakeLightOn(false);
    lights.SetMainLightOn(true);
    lights.SetReverseLightOn(true);
    EXPECT_TRUE(IsLit("EMIS_Mainlight") && IsLit("EMIS_Reverselight"));
    EXPECT_FALSE(IsLit("EMIS_Brakelight"));

    // Waits for dark and then for light, so the time it returns is the start of a flash. Waiting
    // for light alone could return at once, in the middle of a flash that had already begun.
    const auto nextFlash = [&] {
        WaitUntil([] { return !IsLit("EMIS_Leftindicatorlight"); });
        WaitUntil([] { return IsLit("EMIS_Leftindicatorlight"); });
        return Time::Now();
    };
    const double first = nextFlash();
    // From one start to the next is a whole blink, on and off together. The tolerance covers the
    // frames by which the lamp can be seen late.
    EXPECT_NEAR(nextFlash() - first, 0.785, 0.02);
    EXPECT_FALSE(IsLit("EMIS_Rightindicatorlight"));

    lights.SetHazardIndicatorOn(true);
    // Waits on the left lamp and then looks at the right one, so this also shows that the hazard
    // lights flash both sides in step.
    nextFlash();
    EXPECT_TRUE(IsLit("EMIS_Rightindicatorlight"));
    // The hazard lights take the place of the left indicator, which was still on until then.
    EXPECT_FALSE(lights.LeftIndicatorOn());
}

// Five loads are asked for and three completions are expected. Main is already on show, so the
// first load reports nothing; Level3 and Level1 complete; Level2 comes too soon after Level1 and
// is refused; Main completes once ten seconds have gone by.
TEST_F(CarPresentation, ASwitchCompletesWithoutAMissingPieceAndThenCoolsDown) {
    Enter();
    CarLodController& lod = *Shown().Part<CarLodController>();
    std::vector<CarLodLevel> completed;
    lod.lodSwitchCompleteEvent.Add(ApplicationOwner(), [&](CarLodLevel level) { completed.push_back(level); });
    const auto load = [&](CarLodLevel level, CarLodLevel wheelLevel) {
        lod.LoadLodLevel(level, wheelLevel);
        Settle();
    };
    // Leaves the hood without a model at any level. A switch that waited for every piece to load
    // would never report its end.
    Shown().visualPartLodComponents.at(Hood).front()->ChangeConfiguration({});

    load(CarLodLevel::Main, CarLodLevel::Main);
    load(CarLodLevel::Level3, CarLodLevel::Main);
    // The second argument sets the wheels' level apart from the body's, so a Level3 body can stand
    // on Main rims.
    EXPECT_TRUE(PartShown(MainBody).ends_with("Level3") && PartShown(Rim).ends_with("Main"));
    // A single child means that the old model was removed when the new one came in.
    EXPECT_EQ(Shown().visualPartLodComponents.at(MainBody).front()->Object().ChildCount(), 1);
    load(CarLodLevel::Level1, CarLodLevel::Level1);
    load(CarLodLevel::Level2, CarLodLevel::Level2);
    Play("wait 10");
    load(CarLodLevel::Main, CarLodLevel::Main);
    EXPECT_EQ(completed, (std::vector{CarLodLevel::Level3, CarLodLevel::Level1, CarLodLevel::Main}));
}

// Low quality keeps the Main level but builds it from coarser meshes, and one hull casts the
// shadow for the whole car.
TEST_F(CarPresentation, AtLowQualityTheCarKeepsItsLevelOnCoarserSurfacesAndCastsFromItsHull) {
    Enter();
    const int fine = TrianglesOf(Shown());

    const RenderSettings before = GraphicsSettings();
    ShowAgainAt(RenderQuality::Low);
    EXPECT_EQ(Shown().Part<CarLodController>()->CurrentLod(), CarLodLevel::Main);
    // Whole-number arithmetic: with 1000 triangles before, there must be fewer than 750 now.
    EXPECT_LT(TrianglesOf(Shown()), fine * 3 / 4);
    std::vector<std::string> casters;
    for (const auto& renderer : Shown().Object().GetComponentsInChildren<MeshRenderer>()) {
        const bool isOpaque = renderer->GetMaterial()->blend == BlendMode::Opaque;
        // An asterisk marks a renderer that is there for its shadow alone. Comparing the whole
        // list then proves two things at once, that the hull is the sole opaque caster and that it
        // is never seen itself.
        if (renderer->castShadows && isOpaque)
            casters.push_back(renderer->Object().Name() + (renderer->shadowsOnly ? "*" : ""));
    }
    EXPECT_EQ(casters, std::vector<std::string>{"HullCaster*"});
    GraphicsSettings() = before;
}

// Each piece of the finest model, wheels too, casts from the next level's model of itself and moves with it.
TEST_F(CarPresentation, TheFinestCarCastsItsShadowFromCoarserCopiesOfItsPieces) {
    const RenderSettings before = GraphicsSettings();
    // Set before the car is first built, as the quality is taken up when a model is built.
    GraphicsSettings() = RenderSettings::For(RenderQuality::High);
    Enter();
    Settle();
    ASSERT_EQ(Shown().Part<CarLodController>()->CurrentLod(), CarLodLevel::Main);
    int seen = 0, cast = 0;
    // A piece is known by the parent object that its visible mesh and its shadow caster share.
    // Collecting the parents in two sets lets the two sides be compared whatever order the
    // renderers come in.
    std::set<const SceneObject*> pieces, piecesWithCasters;
    for (const auto& renderer : Shown().Object().GetComponentsInChildren<MeshRenderer>()) {
        const bool isOpaque = renderer->GetMaterial()->blend == BlendMode::Opaque;
        const SceneObject* piece = renderer->Object().Parent().Get();
        if (!renderer->shadowsOnly) {
            seen += renderer->mesh->TriangleCount();
            // Opaque renderers with other names are left out, as they are not expected to have a
            // caster.
            if (isOpaque && renderer->Object().Name() == "Mesh") pieces.insert(piece);
        }
        if (!renderer->castShadows || !isOpaque) continue;
        // No opaque mesh that can be seen may cast, or its shadow would be drawn at full detail
        // after all.
        EXPECT_TRUE(renderer->shadowsOnly) << renderer->Object().Name();
        cast += renderer->mesh->TriangleCount();
        piecesWithCasters.insert(piece);
    }
    EXPECT_LT(cast, seen / 2);
    // The body and its four wheels at least.
    EXPECT_GE(piecesWithCasters.size(), 5u);
    // Equal sets rule out both a piece without a shadow and a shadow that belongs to no piece.
    EXPECT_EQ(piecesWithCasters, pieces);
    GraphicsSettings() = before;
}

// The levels past the finest are other players' cars, a game full of which must not cost more than the road at low.
TEST_F(CarPresentation, AtLowQualityANearLevelIsBuiltCoarserAndKeepsItsPlatesWithoutACabin) {
    // Checks the level it arrives at, as a switch can be refused and the triangle counts would
    // then compare the wrong models.
    const auto showLevel1 = [this] {
        Shown().Part<CarLodController>()->LoadLodLevel(CarLodLevel::Level1);
        Settle();
        EXPECT_EQ(Shown().Part<CarLodController>()->CurrentLod(), CarLodLevel::Level1);
    };
    Enter();
    showLevel1();
    // Counted at Level1, not at the finest level, so the comparison below measures the quality
    // setting alone.
    const int fine = TrianglesOf(Shown());
    EXPECT_TRUE(Shown().Object().FindDescendant("INT_SteeringWheel"));

    const RenderSettings before = GraphicsSettings();
    ShowAgainAt(RenderQuality::Low);
    // The rebuilt car does not keep the level that was loaded before, so Level1 is asked for
    // again.
    showLevel1();
    EXPECT_LT(TrianglesOf(Shown()), fine / 2);
    EXPECT_TRUE(Shown().Object().FindDescendant("RearPlate_Locator") &&
                Shown().Object().FindDescendant("FrontPlate_Locator"));
    EXPECT_FALSE(Shown().Object().FindDescendant("INT_SteeringWheel"));
    GraphicsSettings() = before;
}

TEST_F(CarPresentation, ThePoliceDriveMarkedOrInSecret) {
    Enter();
    CarMaterialController& materials = *Shown().Part<CarMaterialController>();
    // Gives the car a decal of its own, so there is something to take off for the marked car and
    // to bring back for the secret one.
    materials.SetDecalTexture(Texture::White());
    ChooseCareer(CareerType::Police);
    Asset<CareerData>()->onPlayerCareerInitialized(CareerType::Police);
    Settle();

    // Choosing the career and announcing it can both lead to the controller being added, and there
    // must still be just one.
    ASSERT_EQ(Shown().Object().GetComponents<PoliceCarController>().size(), 1);
    PoliceCarController& police = *Shown().Part<PoliceCarController>();
    EXPECT_EQ(PaintOf(Shown(), MainBody), Constant::PoliceMainColor);
    // The marked car wears its livery as the body's main texture, and the player's decal is
    // withheld meanwhile.
    EXPECT_TRUE(materials.BodyMaterial()->MainTexture() && !materials.DecalTexture());
    EXPECT_EQ(police.LightSet()->Parent(), Shown().policeLightLocator);

    // The event answers with a flag and a message; the wrapper passes on the flag, which is what
    // Ask waits for.
    EXPECT_TRUE(Ask([](Action<bool> done) {
        Asset<ToggleSecretPoliceEvent>()->Raise(
            {{ApplicationOwner(), [done](bool isSaved, const std::string&) { done(isSaved); }}});
    }));
    EXPECT_EQ(PaintOf(Shown(), MainBody), Selected().bodyPaint.mainPaintColor);
    EXPECT_TRUE(!materials.BodyMaterial()->MainTexture() && materials.DecalTexture());
    EXPECT_EQ(police.LightSet()->Parent(), Shown().policeSecretLightLocator);
    // The light set is moved to the secret place and not copied, so nothing stays behind on the
    // roof.
    EXPECT_EQ(Shown().policeLightLocator->ChildCount(), 0);

    // The rank is too low for it to hold.
    Return();
    EXPECT_EQ(PaintOf(Shown(), MainBody), Constant::PoliceMainColor);
}

// Covers the car that is driven, which is made from a separate asset, and not the one on show. It
// must take the selected paint when it is created, and the engine's gains while it already exists.
TEST_F(CarPresentation, TheDrivenCarHasItsPaintAndGainsWithItsEngine) {
    Enter();
    Play("garage paint 0000FF");
    const auto car = Instantiate(Selected().gameCarAssetReferenceRef, {{6, 0, 6}, {}})->GetComponent<CarProperties>();
    Settle();
    EXPECT_EQ(PaintOf(*car, MainBody), Colors::Blue);
    EXPECT_EQ(car->carController->maxSpeed, 200);

    Asset<EngineUpgradeRequestScriptableEvent>()->Raise({Selected().carSegment});
    Settle();
    EXPECT_EQ(car->carController->maxSpeed, 205);
    EXPECT_EQ(car->carController->engine.maxTorque, 418);
    // The last gear has to be stretched along with the top speed, or the car would run out of
    // gears at the old 200.
    EXPECT_NEAR(car->carController->gearbox.gears.back().maxSpeed, 205, 1);
}

TEST_F(CarPresentation, PartyMembersCarsComeChangeAndGo) {
    Enter();
    const Asset<PartyServiceData> party;
    Asset(Events::InviteToParty)->Raise();
    // Stands for what another player's game sends, with a weight far beyond what tuning allows.
    UserCustomProperties published{
        .carId = "car-rimal",
        .bodyPaint = CarPaintPreset{.mainPaintColor = Colors::Green},
        .selectedVisualPartItems = {{Spoiler, "part-spoiler-wing"}},
        .customizedCarTuneSettings = CarTuneSettings{.carWeight = 1e30f},
        .licensePlateInfo = std::make_shared<CarPlateConfig>(CarPlateConfig{"SA", {40, "7"}})};
    // Puts the friend in the second place of the party and announces the change. It reads the
    // properties as they stand at the time of the call, so a test edits them and publishes again.
    const auto publish = [&] {
        party->Service().members.resize(2);
        party->Service().members[1] = {.userId = "friend", .userCustomProperties = ToJson(published)};
        party->Service().partyUpdateAction();
        Settle();
    };
    publish();
    const Ref<CarProperties> car = party->memberCarConfigs.at("friend")->GetCarProperties();
    EXPECT_EQ(PaintOf(*car, MainBody), Colors::Green);
    EXPECT_TRUE(Contains(PartShown(Spoiler, *car), "part-spoiler-wing"));
    // A weight from another player is held to the car's own maximum, so 1e30 never reaches the
    // physics.
    EXPECT_EQ(car->Body()->Mass(), car->carConfiguration->maximumTuneSettings.carWeight);
    EXPECT_EQ(car->GetComponentInChildren<LicensePlateVisualController>()->LicensePlateCharacters().size(), 8);

    published.bodyPaint->mainPaintColor = Colors::Blue;
    publish();
    // Painting the player's own car must leave the friend's blue as it is.
    Play("garage paint FF0000");
    EXPECT_EQ(PaintOf(*car, MainBody), Colors::Blue);

    published.careerType = CareerType::Police;
    publish();
    // The same news twice over must not fit a second set of police lights.
    publish();
    EXPECT_EQ(car->policeLightLocator->ChildCount(), 1);
    EXPECT_EQ(PaintOf(*car, MainBody), Constant::PoliceMainColor);

    party->Service().members.pop_back();
    party->Service().partyUpdateAction();
    Settle();
    // The reference turns false when the friend's car is destroyed, so the car has left the scene
    // and not just the list.
    EXPECT_FALSE(car);
    EXPECT_EQ(party->memberCarConfigs.size(), 1);
}

}  // namespace
}  // namespace NORV::Testing
