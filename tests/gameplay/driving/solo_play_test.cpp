/*
 * Plays the game through scenario scripts and checks how cars drive, how loading ends, what a
 * failed spawn does, when brake lamps light and where a car can be recalled to. The handling tests
 * share DriveEveryCar, which spawns each model at two engine levels on a raised block and passes
 * it to a lambda with a key driver. The recall test sends requests through Recall and reads the
 * reply from `answer`. The last test needs no session: it raises door interactions at a bare
 * manager and compares the orders that come back.
 */
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/data/character_events.h"
#include "car/car_properties.h"
#include "car/data/drift_data.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_engine.h"
#include "car/garage/presentation/car_light_controller.h"
#include "core/data/player_actor_data.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/driving/common_gameplay_manager.h"
#include "platform/base/speed.h"
#include "platform/character/character_locomotion.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"
#include "support/game_fixture.h"
#include "support/proving_ground.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

class SoloPlayTest : public GameTest {
protected:
    /// Far above the garage, which goes on standing.
    void DriveEveryCar(const char* career, const std::function<void(VehicleController&, KeyDriver&)>& drive) {
        Play(fmt::format("include steps/sign_in.scenario\nwait gone SceneLoaderView\nplay career {}", career));
        // The ground entries are loaded before the block below is made and driven on.
        LoadTuning("tuning/ground_materials.json", Asset<GroundMaterials>()->entries);
        // The block is 10 high and centred at 495, so its top lies at 500. Cars spawn at 500.1,
        // just above it.
        AddBlock({0, 495, 0}, {9000, 10, 9000})->material = PhysicsMaterial::Named("AsphaltPhysics");
        for (const int level : {0, 10}) {
            for (const Ref<CarConfiguration>& model : Asset<CarContainer>()->CarConfigurations()) {
                SCOPED_TRACE(fmt::format("{} at level {}", model->carId, level));
                // The engine has to be fitted before the spawn, since the car is built from what
                // the assets hold at that moment.
                FitEngine(*model, level);
                const TemplatePtr design = Catalogue::Load<ObjectTemplate>(model->gameCarAssetReferenceRef);
                const Ref<VehicleController> car = Asset<VehicleScene>()->Spawn(*design, {{0, 500.1f, 0}});
                KeyDriver driver(car);
                // Half a second for the car to drop the last tenth and come to rest before any key
                // is pressed.
                RunSeconds(0.5);
                drive(*car, driver);
                driver.LetGo();
                car->Object().DestroyNow();
            }
        }
    }

    // The current engine is stored by segment, not by car, so models of one segment overwrite each
    // other's entry. That is why it is fitted again before each spawn.
    static void FitEngine(CarConfiguration& model, int level) {
        model.currentEngineLevel = level;
        Asset<UserCarEnginesData>()->Value().currentEngines[model.carSegment] =
            Asset<CarEngineContainer>()->GetEngine(model.carSegment, level);
    }

    struct Answer {
        bool isSuccess = false;
        std::string message;
    };

    // Empty until a reply arrives, so calling value() throws if the request was never answered.
    std::optional<Answer> answer;

    // Clears the old reply first, so a test can't mistake the previous answer for this one. Any
    // responseAction already in the request is replaced.
    void Recall(RecallPlayerCarArgs request) {
        answer.reset();
        request.responseAction = {ApplicationOwner(), [this](bool ok, std::string text) { answer = {ok, text}; }};
        Asset<RecallPlayerCarEvent>()->Raise(request);
    }

    // Takes the first shape whose mesh is named "Car Loader" and throws when there is none, so a
    // missing preview fails the test instead of yielding some default colour.
    static Color LoaderColour() {
        for (const Ref<MeshRenderer>& shape : Scenes::FindAll<MeshRenderer>()) {
            if (shape->mesh->name == "Car Loader") return shape->materials.at(0)->GetColor("_Color");
        }
        throw std::runtime_error("No car shape is shown.");
    }
};

TEST_F(SoloPlayTest, EveryCarHoldsADriftOnKeys) {
    DriveEveryCar("Drifter", [](VehicleController& car, KeyDriver& driver) {
        // A failed ASSERT leaves only this lambda, so the remaining cars are still driven.
        ASSERT_TRUE(driver.AccelerateTo(80));
        driver.TapHandbrake(1);
        // The first 0.9 seconds of steering are not measured: the slide needs time to build up
        // before its smallest angle can be judged.
        driver.Hold(1, 0.9f);
        const KeyDriver::Slide slide = driver.Hold(1, 8);
        EXPECT_GT(slide.least, 20);
        EXPECT_LT(slide.most, 50);
        EXPECT_GT(Asset<DriftDataVariable>()->Value().driftPoints, 240);
    });
}

TEST_F(SoloPlayTest, EveryCarCornersWithGripForThePolice) {
    DriveEveryCar("Police", [](VehicleController& car, KeyDriver& driver) {
        ASSERT_TRUE(driver.AccelerateTo(100));
        for (const int side : {1, -1}) EXPECT_LT(driver.Hold(side, 2).most, 10);
        // Turn rate times speed in metres per second is the sideways acceleration. At 100 km/h, or
        // 27.8 m/s, the limit of 7.5 asks for about 0.27 radians per second. The last turn was to
        // side -1, hence the absolute value.
        EXPECT_GT(std::abs(car.Body().AngularVelocity().y) * KmhToMetresPerSecond(car.Speed()), 7.5f);
        // An upward component of 0.99 allows a lean of about eight degrees.
        EXPECT_GT(car.Object().Up().y, 0.99f);
    });
}

TEST_F(SoloPlayTest, TheLoadingScreenLeavesASecondAfterTheDriverIsSeated) {
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nplay career Drifter");
    // Left empty if its event never comes, which the ASSERT catches before either is read.
    std::optional<double> seated, loaded;
    // The listeners go in after sign-in and before the start, so the times belong to the drive's
    // loading. The unscaled clock keeps them independent of any change to the time scale.
    Asset(Events::CharacterSpawnComplete)->AddListener(ApplicationOwner(), [&] { seated = Time::UnscaledNow(); });
    Asset(Events::SceneLoadingComplete)->AddListener(ApplicationOwner(), [&] { loaded = Time::UnscaledNow(); });
    Play("play start\nexpect car.driven\nexpect car.grounded");
    ASSERT_TRUE(seated && loaded);
    EXPECT_NEAR(*loaded - *seated, 1, 0.1);
}

TEST_F(SoloPlayTest, ACarThatCannotBeSpawnedLeadsBackToTheGarage) {
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView");
    // The template exists and can be looked up, but it adds nothing to its object, so no car can
    // come of it.
    Catalogue::RegisterTemplate("Not A Car", [](SceneObject&) {});
    Asset<CarConfigurationData>()->Value()->gameCarAssetReferenceRef = "Not A Car";
    Play("play start\nwait gone SceneLoaderView\nexpect game.state == Garage");
}

TEST_F(SoloPlayTest, TheBrakeLampsLightFromATenthOfThePedal) {
    Play("include steps/play.scenario");
    const CarProperties& hub = *Asset<PlayerActorData>()->Value().gameplayCar;
    VehicleController& car = *hub.carController;
    car.isExternallyControlled = true;
    // The values straddle the threshold and go up and down: 0.09 is dark, 0.1 lights, 0 must put
    // the lamps out again and 0.5 relights them.
    for (const float pedal : {0.09f, 0.1f, 0.0f, 0.5f}) {
        car.inputs.brake = pedal;
        RunFrames();
        EXPECT_EQ(hub.Part<CarLightController>()->BrakeLightOn(), pedal >= 0.1f) << pedal;
    }
}

TEST_F(SoloPlayTest, TheCarIsRecalledOnlyFromAfarAndToAFreePlace) {
    Play("include steps/play.scenario");
    ActorData& player = Asset<PlayerActorData>()->Value();
    player.gameplayCharacter->GetAbility<VehicleDrive>()->StopVehicleDrive();
    Play("wait 1");
    // The player has just stepped out beside the car, so the request is refused.
    Recall({});
    EXPECT_FALSE(answer.value().isSuccess);

    const Vector3 far = player.gameplayCar->Object().Position() + Axis::Forward * 120.0f;
    player.gameplayCharacter->SetPositionAndRotation(far, {});
    // The car would be set down 2.5 ahead of the player, as the final check shows, so the crate
    // stands exactly there.
    const Ref<BoxCollider> crate = AddBlock(far + Vector3(0, 1, 2.5f), Vector3(1));
    Play("wait 1");
    Recall({});
    // A blocked spot doesn't fail the request: the preview is still shown, and its colour tells
    // that the place is taken. Only placing is refused.
    EXPECT_TRUE(answer.value().isSuccess);
    EXPECT_EQ(LoaderColour().ToHex(), "E5484D") << "the crate is in the way";
    Recall({.isPlaceCar = true});
    EXPECT_EQ(answer.value().message, "Can't place car at that point.");

    crate->Object().DestroyNow();
    Recall({});
    RunFrames();  // the shape shown before goes at the end of the frame
    EXPECT_EQ(LoaderColour().ToHex(), "35C27A");
    // Kept apart from `answer`, which the cancelling Recall below clears.
    std::optional<bool> isPlaced;
    Asset<RecallPlayerCarEvent>()->Raise(
        {true, false, {ApplicationOwner(), [&](bool ok, std::string) { isPlaced = ok; }}});
    // Sent straight after the placement, to show that a late cancel doesn't undo it.
    Recall({.isCancelRecall = true});
    Play("wait 1");
    EXPECT_EQ(isPlaced, true);
    // The placed car must be an ordinary moving body again, not one held in place.
    EXPECT_FALSE(player.gameplayCar->Body()->IsKinematic());
    EXPECT_LT(Distance(player.gameplayCar->Object().Position(), far + Axis::Forward * 2.5f), 0.3f);
}

TEST(DoorTest, ADoorStaysOpenExactlyWhileSomeoneStandsInIt) {
    const Ref<CommonGameplayManager> manager = Scenes::Persistent()->Add<CommonGameplayManager>();
    const Asset<GamePlayDoorEventCollection> doors;
    std::vector<OnDoorToggleArg> toggles;
    doors->OpenOrCloseDoor.AddListener(manager, [&](const OnDoorToggleArg& toggle) { toggles.push_back(toggle); });
    // Only the player's own character or car counts; its place in the tree is all that matters here.
    const Ref<SceneObject> player = Scenes::Persistent()->CreateObject("Player", false);
    Asset<PlayerActorData>()->Value().gameplayCharacter = player->AddComponent<CharacterLocomotion>();
    const Ref<Collider> body = player->CreateChild("Body")->AddComponent<BoxCollider>();
    // Returns only the orders caused by this one interaction, since the list is emptied first.
    const auto local = [&](bool isExit, DoorType type = DoorType::PoliceAndDrifter) {
        toggles.clear();
        doors->OnDoorInteraction.Raise({{3, type}, isExit, body});
        return toggles;
    };
    using Toggles = std::vector<OnDoorToggleArg>;

    EXPECT_EQ(local(false, DoorType::DrifterOnly), Toggles());
    EXPECT_EQ(local(false, DoorType::PoliceCareer), Toggles());
    manager->OnRpcDoorTrigger(3, false, 7);
    // The local player's entry raises a full opening order even though player 7 already stands in
    // the door.
    EXPECT_EQ(local(false), (Toggles{{3, true, true, true}}));
    // Player 7 is still inside, so leaving gives an order that says open, with the remaining
    // fields at their defaults.
    EXPECT_EQ(local(true), (Toggles{{3, true}}));

    local(false);
    toggles.clear();
    manager->OnRpcDoorTrigger(3, true, 7);
    EXPECT_EQ(toggles, Toggles());
    // With nobody left the manager sends no order at all; it does not close the door itself here.
    EXPECT_EQ(local(true), Toggles()) << "the other player left while we stood there";
    player->DestroyNow();
}

}  // namespace
}  // namespace NORV::Velkor
