// The HUD's rules that hud.scenario cannot reach by touch alone.

#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_mobile_input.h"
#include "car/car_properties.h"
#include "car/damage/car_damage_controller.h"
#include "car/data/drift_data.h"
#include "car/data/driving_events.h"
#include "core/data/game_settings.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "core/data/scriptable_timer.h"
#include "driver/interface_inspector.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/challenge_events.h"
#include "online/game_server/game_server_network_manager.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/vehicle/vehicle_controller.h"
#include "realtime/client/match_making_calls.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/network_data_helper.h"
#include "realtime/client/service_calls.h"
#include "support/game_fixture.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/common_game_play_group.h"
#include "ui/screens/hud/controls/character_controls.h"
#include "ui/screens/hud/drift_point_collection_popup.h"
#include "ui/screens/hud/game_play_character_group.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/menus/drone_control_view.h"
#include "ui/screens/hud/menus/game_play_result_view.h"
#include "ui/screens/hud/minimap/mini_map_controller.h"
#include "ui/screens/hud/minimap/mini_map_ui_handler.h"
#include "ui/screens/hud/navigation_arrow_view.h"
#include "ui/screens/hud/speed_meters.h"
#include "ui/screens/hud/xp_progress_handler.h"
#include "world/data/drone_data.h"

namespace NORV::Velkor {
namespace {

// Plays the real game through scenario steps, then reaches into the HUD's parts and the shared
// data assets for what touch cannot set or read. Tests start play themselves instead of in SetUp,
// so that the parameterised ones can first choose a screen or a language.
class HudTest : public Testing::GameTest {
protected:
    void StartPlaying() { Play("include steps/play.scenario\nwait view GamePlayView"); }

    // Valid only once GamePlayView exists, which StartPlaying waits for; the helpers below rest on
    // the same condition.
    static GamePlayView& Hud() { return *ViewManagerOf(ViewLayer::Gameplay)->GetView<GamePlayView>(); }
    // Searches inactive objects too, because several parts, such as the meter not chosen in the
    // settings, are hidden when a test asks for them.
    template <class T>
    static T& Part() {
        return *Hud().GetComponentInChildren<T>(Search::IncludeInactive);
    }
    static CarProperties& Car() { return *Asset<PlayerActorData>()->Value().gameplayCar; }
    // A reference into the shared asset, so writing to it changes the settings themselves. The
    // tests then raise GamePlayChanges to have the HUD take them up.
    static GameSettingConfig& Settings() { return Asset<GameSettingScriptableData>()->Value(); }

    // Puts a place on the minimap through the same event the game uses. The id becomes the name of
    // the icon's object, by which the tests find it, and canClamp lets a far icon be held at the
    // rim.
    static void AddPlace(const std::string& id, Vector3 position) {
        const auto item = std::make_shared<MiniMapItemPosition>();
        item->itemId = id;
        item->itemType = MiniMapItemType::StaticMapLocation;
        item->canClamp = true;
        item->Set(position);
        Asset<MiniMapEventCollection>()->addMiniMapItem.Raise(item);
    }
};

// A drag of 100 on the wheel steers half way, about 0.5, and the next one of 200 takes it to the
// full. The speed probe counts in km/h while the meter is set to miles.
TEST_F(HudTest, TheWheelPedalsAndMeterFollowTheSettings) {
    StartPlaying();
    Settings().controlConfig.gameControlType = GameControlType::Steering;
    Settings().gamePlayConfig.speedUnit = SpeedUnit::MPH;
    Asset(Events::GamePlayChanges)->Raise();
    Play(R"(wait hidden Left
            hold SteeringWheel
            drag SteeringWheel 100 0
            wait 0.1
            expect hud.steer > 0.49
            expect hud.steer < 0.51
            drag SteeringWheel 200 0
            wait 0.1
            expect hud.steer > 0.99
            drag SteeringWheel -300 0
            hold Gas
            wait probe car.speed > 100
            wait text "Hud Mph")");

    AnalogMeterController& meter = Part<AnalogMeterController>();
    // The scenario stops just above 100 km/h, and 100 / 1.609 is 62.1, shown as 62.
    EXPECT_EQ(meter.currentSpeed->GetText(), "62");
    // The size of the literal counts its closing zero, so 4 characters are skipped: the three
    // letters and the one that parts them from the number.
    const float rpm = std::stof(meter.gamePlayRpm->GetText().substr(std::size("RPM")));
    // The needle stands at 135 degrees at rest and sweeps 267 degrees down to 10000 rpm: 5000 rpm
    // give 135 - 133.5 = 1.5. DeltaAngle keeps a full turn between the two angles from counting as
    // a difference.
    EXPECT_NEAR(DeltaAngle(meter.needle->Rotation(), 135 - 267 * rpm / 10000), 0, 0.1f);

    // Gas is still held here and its finger never lifts, so losing the focus has to let go of the
    // throttle by itself.
    Input::Inject::Focus(false);
    Play("wait 0.3\nexpect hud.throttle == 0");
}

TEST_F(HudTest, EachMeterMarksTheRedZoneOfTheCarThatArrives) {
    StartPlaying();
    VehicleController& car = *Car().carController;
    const Image& analog = *Part<AnalogMeterController>().rpmSliderRedZone;
    // The analog red zone fills 1.1 less the top revs in ten thousands: an engine of 7000 rpm
    // gives 0.4 and one of 8000 gives 0.3.
    EXPECT_NEAR(analog.FillAmount(), 1.1f - car.engine.maxRpm / 10000, 1e-4f);

    // The meter shown with the HUD hears of a car as it arrives, before drawing a frame of it.
    car.engine.maxRpm = 8000;
    // The same car is announced again with its new limit. No frame is run before the check, so the
    // meter has to answer within the event.
    Asset(Events::CarSpawnComplete)->Raise(car.ObjectRef());
    EXPECT_NEAR(analog.FillAmount(), 0.3f, 1e-4f);

    // One first shown later from the settings takes the car already on the road.
    Settings().gamePlayConfig.meterType = GameMeterType::DigitalMeter;
    Asset(Events::GamePlayChanges)->Raise();
    // The digital scale has no extra tenth: 1 - 8000 / 10000 leaves 0.2, where the analog one
    // showed 0.3.
    EXPECT_NEAR(Part<DigitalMeterController>().rpmSliderRedZone->FillAmount(), 0.2f, 1e-4f);
}

TEST_F(HudTest, EveryControlHeldAsTheHudHidesIsLetGo) {
    StartPlaying();
    Play("hold Gas\nhold Brake\nhold Left\nhold Handbrake\nhold Nitro\nwait 0.5");
    // A reference to the live inputs, not a copy, so the loop at the end reads what the car
    // receives after the HUD has gone.
    const VehicleInputs& held = Car().carController->inputs;
    EXPECT_GT(held.throttle, 0);
    EXPECT_GT(held.brake, 0);
    EXPECT_LT(held.steer, 0);
    EXPECT_GT(held.handbrake, 0);
    // Opening the drone hides the HUD while five controls are still held down, so no release ever
    // reaches the buttons themselves.
    Play("tap Drone\nwait view DroneControlView\nwait 0.2");
    for (const float value : {held.throttle, held.brake, held.steer, held.handbrake, held.boost})
        EXPECT_NEAR(value, 0, 1e-3f);
}

// The open emote panel closes at a tap elsewhere, and the tap still does what it lands on.
TEST_F(HudTest, ATapOnCrouchWhileTheEmotesAreOpenCrouchesAndClosesThem) {
    StartPlaying();
    Play("key E\nwait probe camera.system == Character\nwait 1\ntap Emotes\nwait shown EmotePanel");
    GamePlayCharacterGroup& group = Part<GamePlayCharacterGroup>();
    int crouches = 0;
    // Counting the clicks tells a tap that reached the button from one that the open panel
    // swallowed while closing; the hidden panel alone would look the same in both cases.
    group.crouchButton->GetComponent<OnScreenCustomButton>()->buttonClicked.Add(&group, [&crouches] { ++crouches; });
    Play("tap Crouch\nwait hidden EmotePanel");
    EXPECT_EQ(crouches, 1) << "the tap on Crouch went to the panel";
}

// The damage action is called directly, so no crash has to be driven. The pause takes the HUD away
// and brings it back, and the pulse must go on until Repair is tapped.
TEST_F(HudTest, TheRepairButtonPulsesFromTheDamageToTheRepairEvenAcrossAPause) {
    StartPlaying();
    Play("expect hud.repairPulses == false");
    Car().Part<CarDamageController>()->carDamagedAction();
    Play("tap Pause\ntap Resume\nexpect hud.repairPulses\ntap Repair\nexpect hud.repairPulses == false");
}

// The drift's events and figures are written straight into the shared data, without driving. The
// popup reads the points, the multiplier and the hold time from there while it is shown.
TEST_F(HudTest, ADriftShowsItsPointsMultiplierAndHoldBarUntilItIsLost) {
    StartPlaying();
    DriftData& drift = Asset<DriftDataVariable>()->Value();
    Asset(Events::DriftStart)->Raise();
    drift.driftSessionPoints = 1234;
    drift.multiplier = 2.5f;
    drift.holdTimeProgress = 0.4f;
    Play("wait shown DriftPopup\nwait text \"1234\"");
    const DriftPointCollectionPopup& popup = Part<DriftPointCollectionPopup>();
    EXPECT_EQ(popup.multiplierText->GetText(), "<sub>X</sub>2.5");
    EXPECT_FLOAT_EQ(popup.driftSlider->FillAmount(), 0.4f);
    Asset(Events::DriftLost)->Raise();
    Play("wait hidden DriftPopup");
}

TEST_F(HudTest, CareerExperienceWonInPlayFillsTheRankBarAndAtTheTopRankFillsItWhole) {
    StartPlaying();
    const Asset<CareerData> career;
    std::vector<ActivitySoundType> sounds;
    Owner listener;
    career->playActivitySound.Add(&listener, [&](ActivitySoundType sound) { sounds.push_back(sound); });
    const GameplayXPProgressHandler& bar = Part<GameplayXPProgressHandler>();

    // The next rank needs 200.
    career->Progression().rankXp = 120;
    career->onCareerXpChange(120, true);
    Play("wait shown XpProgress\nwait text \"+120\"\nwait 1.2");
    // The bar shows the share of the next rank's requirement: 120 / 200 = 0.6, read after the fill
    // has had time to run.
    EXPECT_FLOAT_EQ(bar.increasedXPFill->FillAmount(), 0.6f);
    // Compares the whole list, so a second sound for the same gain would fail as well.
    EXPECT_EQ(sounds, std::vector{ActivitySoundType::Player_Gain_XP});
    Play("wait hidden XpProgress");

    // The top rank has no next entry: its own requirement is the end of the bar.
    career->Progression().currentRank = 10;
    // The bar is taken back to nothing with a change not meant to be shown, so that the full bar
    // below comes from the 9000 and not from what the first gain left.
    career->Progression().rankXp = 0;
    career->onCareerXpChange(0, false);
    career->Progression().rankXp = 9000;
    career->onCareerXpChange(9000, true);
    Play("wait shown XpProgress\nwait text \"+9000\"");
    EXPECT_FLOAT_EQ(bar.increasedXPFill->FillAmount(), 1.0f);
}

TEST_F(HudTest, TheResultShowsThePlayTimeAndPaysTheCoinsDoubled) {
    StartPlaying();
    // A drift on the straight that runs out at speed, so that it is kept: braking below the drift speed would take it
    // back.
    Play(R"(car place 0 -900 0
            hold Gas
            wait probe car.speed > 90
            hold Right
            wait 0.3
            release Right
            hold Left
            wait 1.3
            expect drift.active
            release Left
            release Gas
            wait log "Drift Lost"
            wait 3
            key Escape
            tap Quit
            wait view GamePlayResultView
            wait 1)");
    const GamePlayResultView& result = *ViewManagerOf(ViewLayer::Gameplay)->GetView<GamePlayResultView>();
    // The steps above take well under a minute, so only the seconds may differ from zero.
    EXPECT_THAT(result.yourGamePlayTime->GetText(), testing::MatchesRegex("00:00:[0-5][0-9]"));
    // The level box already holds the experience that the result announces.
    const int gained = std::stoi(result.gainedGameXp->GetText());
    // Without a gain the comparison with the level box below would hold even if the box left the
    // gain out.
    EXPECT_GT(gained, 0);
    // The config still holds the experience from before the round, so the gain is added here. Only
    // the start is compared because the box writes more after the number.
    EXPECT_THAT(result.xp->GetText(),
                testing::StartsWith(std::to_string(Asset<PlayerConfigScriptableData>()->Value().currentXp + gained)));
    const int coins = std::stoi(result.coinCredits->GetText());
    // Coins above nothing are needed for the doubling to mean something, as twice zero is zero.
    EXPECT_GT(coins, 0);
    EXPECT_EQ(std::stoi(result.coinDoubleCredits->GetText()), 2 * coins);
    // Read before the way back to the garage is tapped. From 1000 coins with 50 won, the balance
    // must reach 1100: the doubled sum is the whole payment, not an addition to the single one.
    const int balance = GetDriver().ReadProbe("coins");
    Play(fmt::format("tap BackToGarage\nwait probe game.state == Garage\nwait probe coins == {}", balance + 2 * coins));
}

class RoundResultLookTest : public HudTest, public testing::WithParamInterface<Testing::Look> {};

// A round without a drift earns no bonus, and says so as a round with drifts writes its own: "0%" beside "100%".
TEST_P(RoundResultLookTest, ARoundWithoutDriftPointsWritesItsBonusAsEveryOtherShare) {
    // Must come before StartPlaying, so that the game is played in the size and language under
    // test.
    TakeLook(GetParam());
    StartPlaying();
    Play("key Escape\ntap Quit\nwait view GamePlayResultView\nwait 1\nexpect fits");
    const GamePlayResultView& result = *ViewManagerOf(ViewLayer::Gameplay)->GetView<GamePlayResultView>();
    // Makes sure that this was a round without drift points; otherwise the 0% below would say
    // nothing about the rule.
    ASSERT_EQ(result.numberOfDriftPoints->GetText(), "0");
    EXPECT_EQ(result.rewardMultiplier->GetText(), "0%");
    EXPECT_EQ(result.totalRewards->GetText(), Localized("Hud Bonus Sentence", "0%"));
}

INSTANTIATE_TEST_SUITE_P(Looks, RoundResultLookTest,
                         testing::Values(Testing::Look{1280, 720, "en"}, Testing::Look{2400, 1080, "ar"}),
                         [](const auto& info) {
                             // Names each run by language and size, such as en_1280x720.
                             // GoogleTest accepts only letters, digits and underscores here.
                             return fmt::format("{}_{}x{}", info.param.language, info.param.width, info.param.height);
                         });

TEST_F(HudTest, TheMinimapTurnsHeadingUpHoldsFarIconsOnItsRimAndDropsRemovedOnes) {
    StartPlaying();
    const Vector3 position = Car().Object().Position();
    // Three kilometres to the car's right lie far outside the map, so the icon can only show by
    // being held at the rim.
    AddPlace("Far", position + Car().Object().Right() * 3000.0f);
    Play("wait 1");
    RectTransform& map = *Part<MiniMapGameplayUiHandler>().circleMaskRect;
    // Measures from the map to the icon and divides by the canvas scale, so the result can be set
    // against the map's own width at any screen size.
    const auto iconOffset = [&] {
        return (RectTransform::Of(*map.Object().FindDescendant("Far")).WorldPosition() - map.WorldPosition()) /
               Canvas::ScaleFactor();
    };
    // Heading up, a place to the right belongs at the right end of the circle, half a width from
    // the middle. The 30 units leave room for an icon drawn a little inside the rim.
    EXPECT_NEAR(Distance(iconOffset(), {map.Width() / 2, 0}), 0, 30);

    // After a quarter turn to the right the same place lies straight ahead, so its icon must move
    // from the right end of the map to the top.
    Car().Body()->Object().SetRotation(AngleAxis(90, Axis::Up) * Car().Object().Rotation());
    Play("wait 1");
    EXPECT_NEAR(Distance(iconOffset(), {0, map.Width() / 2}), 0, 30);

    // The second goes while its icon is still being made.
    AddPlace("Fleeting", position);
    // A single step lets the making of the icon begin but not end; waiting longer would test only
    // the plain removal again.
    GetDriver().Step();
    for (const char* id : {"Far", "Fleeting"}) Asset<MiniMapEventCollection>()->removeMiniMapItem.Raise({.itemId = id});
    Play("wait 0.5");
    EXPECT_FALSE(map.Object().FindDescendant("Far"));
    EXPECT_FALSE(map.Object().FindDescendant("Fleeting"));

    // A missing item is refused, and one put straight into the list is passed over.
    Asset<MiniMapEventCollection>()->addMiniMapItem.Raise(nullptr);
    Asset<MiniMapItemData>()->Value()["Broken"] = nullptr;
    AddPlace("Near", position);
    Play("wait 0.5");
    // The sound place is added after the empty entry, so its icon shows that the entry did not
    // stop the others from being drawn.
    EXPECT_TRUE(map.Object().FindDescendant("Near"));
    EXPECT_FALSE(map.Object().FindDescendant("Broken"));
}

// Works on a hand-filled player list, without a game or a server. Actor 1 is the player himself
// and is left out; the others differ in how their career is written.
TEST(MiniMapPlayers, TheFullMapShowsOtherPlayersWhoseCareerCanBeRead) {
    using RealtimeMultiplayer::NetworkPlayer;
    RealtimeMultiplayer::NetworkDataHelper players;
    const auto add = [&](uint8_t actorId, std::string playerId, std::optional<std::string> career) {
        NetworkPlayer& player = players.networkPlayers[actorId];
        player.actorId = actorId;
        player.playerId = playerId;
        if (career) player.customProperties["careerType"] = *career;
        // Ten times the actor number tells the players apart by x, and the second part of a
        // network position must come out as z.
        players.networkPositions[actorId] = {actorId * 10.0f, -5};
    };
    add(1, "me", "Drifter");
    add(2, "a", "Drifter");
    add(3, "b", "Police");
    add(4, "c", "None");
    add(5, "d", "2");
    add(6, "e", "Wizard");
    add(7, "f", std::nullopt);
    // A position without a player behind it, which must not become an icon.
    players.networkPositions[8] = {};

    std::vector<std::string> shown;
    for (const auto& item : MiniMapController::OtherPlayerPositions(players, "me")) {
        shown.push_back(fmt::format("{} {} {}", item->itemId, EnumName(item->itemType), item->GetPosition().x));
        EXPECT_EQ(item->GetPosition().z, -5);
    }
    // "None" is shown as police and the number "2" is read as a drifter. The unknown word of actor
    // 6 and the missing career of actor 7 leave both off the map.
    EXPECT_THAT(shown, testing::ElementsAre("Character_2 Drifter 20", "Character_3 Police 30", "Character_4 Police 40",
                                            "Character_5 Drifter 50"));
}

TEST_F(HudTest, APlayerWhoLeavesGoesFromBothMapsEvenWhileTheFullMapIsOpen) {
    StartPlaying();
    const auto player = std::make_shared<MiniMapItemPosition>();
    // For actor 9 this gives "Character_9", the name that the count below looks for.
    player->itemId = MiniMapController::PlayerItemId(9);
    player->itemType = MiniMapItemType::Police;
    player->Set(Car().Object().Position() + Car().Object().Forward() * 40.0f);
    Asset<MiniMapEventCollection>()->addMiniMapItem.Raise(player);
    Play("tap MiniMap\nwait view MiniMapView\nwait 0.5");
    // Counts the maps that hold the icon, hidden ones included, because the HUD's map and the full
    // one need not be visible together. Two means both have it.
    const auto icons = [] {
        return std::ranges::count_if(Scenes::FindAll<MiniMapUiHandler>(Search::IncludeInactive), [](const auto& map) {
            return map->Object().FindDescendant("Character_9") != nullptr;
        });
    };
    EXPECT_EQ(icons(), 2);

    // Out of range only: it stays on the open map.
    Asset<MiniMapEventCollection>()->removeMiniMapItem.Raise({.itemId = player->itemId});
    Play("wait 0.2");
    EXPECT_EQ(icons(), 2);
    RealtimeMultiplayer::NetworkPlayer leaver;
    leaver.actorId = 9;
    // Calls the callback itself, as if the server had reported the leaver. Unlike the removal by
    // range above, this must clear the icon from both maps.
    RealtimeMultiplayer::NetworkClientController::Instance()->GetNetworkDataHelper().onPlayerLeft(leaver);
    Play("wait 0.2");
    EXPECT_EQ(icons(), 0);
    // Going back to the HUD must not bring the icon back from a list that still holds it.
    Play("tap Back\nwait gone MiniMapView\nwait 0.2");
    EXPECT_EQ(icons(), 0);
}

// Joins a game server through the client itself, breaks the camera nearest to the car and checks
// the two markers: one whose camera the server knows and one whose camera it does not.
TEST_F(HudTest, ASpeedCameraShowsWhatTheGameServerSaysOfIt) {
    using namespace RealtimeMultiplayer;
    StartPlaying();
    // The server takes a blow only from a drifter whose car it saw beside the camera.
    Play("play career Drifter");
    const Ref<NetworkClientController> client = NetworkClientController::Instance();
    // The test speaks to the game server itself: the session must not take the player into the game's own scenes.
    client->RemoveCallbacks(GetManager<Velkor::GameServerNetworkManager>());
    ConnectToTheMasterServer({});
    WaitUntil([&] { return client->IsConnected(); });
    client->GetNetworkCalls<MatchMakingCalls>()->StartGame("Drifters", "HighwayDefault");
    SpeedCameraNetworkControllerData& cameras = *client->GetSpeedCameraNetworkControllerData();
    // The list is empty of a value until the server has sent it, and everything below reads from
    // it.
    WaitUntil([&] { return cameras.SpeedCameraBufferElements().has_value(); });

    // The second marker names a camera that this server does not have.
    const auto& list = *cameras.SpeedCameraBufferElements();
    const auto nearest = std::ranges::min_element(list, {}, [](const SpeedCameraBufferElement& camera) {
        return Distance(camera.position, Car().Object().Position());
    });
    // The place in the server's list is also the number at the end of the marker's id: the camera
    // at index 3 is "SpeedCamera_3".
    const int index = int(nearest - list.begin());
    const std::string id = "SpeedCamera_" + std::to_string(index);
    for (const std::string& marker : {id, std::string("SpeedCamera_99")}) {
        const auto camera = std::make_shared<MiniMapSpeedCameraItem>();
        camera->itemId = marker;
        camera->itemType = MiniMapItemType::SpeedCamera;
        camera->rectSize = 120;
        // Both markers go 30 metres ahead of the car so that their icons are on the minimap,
        // wherever the real camera stands.
        camera->Set(Car().Object().Position() + Car().Object().Forward() * 30.0f);
        Asset<MiniMapEventCollection>()->addMiniMapItem.Raise(camera);
    }
    client->StartServerStreaming(true, {});
    client->InstantiateNetworkLocal("GameServerNetworkCar", Car().Object().Position(), Quaternion());
    Play("wait 0.5");
    // Once its network view follows it, the car stops beside the camera nearest to it.
    Play(fmt::format("car place {} {} 0\nwait 0.5", nearest->position.x, nearest->position.z - 6));
    // The blow is only asked for here; the server decides and answers later, so the wait that
    // follows reads the list anew until the health is 0.
    cameras.DamageCamera(uint8_t(index), SpeedCameraBufferElement::Intact);
    WaitUntil([&] { return cameras.SpeedCameraBufferElements()->at(index).health == 0; });
    for (const std::string& marker : {id, std::string("SpeedCamera_99")})
        Asset<MiniMapEventCollection>()->updateSpeedCameraMiniMapItem.Raise(marker);
    Play("wait 0.2");

    const SceneObject& map = Part<MiniMapGameplayUiHandler>().Object();
    const SpeedCameraMiniMapUiItem& broken = *map.FindDescendant(id)->GetComponent<SpeedCameraMiniMapUiItem>();
    EXPECT_TRUE(broken.brokenCameraIcon->IsActive());
    EXPECT_FALSE(broken.cameraIcon->IsActive());
    EXPECT_TRUE(broken.drifterRangeImage->Object().IsActive());
    EXPECT_EQ(broken.drifterRangeImage->Size(), Vector2(120));
    // Icons are kept in layers, and the lower one keeps a camera from covering a player.
    EXPECT_EQ(broken.Object().Parent()->Name(), "Low_Layer") << "under the players' icons";
    const SpeedCameraMiniMapUiItem& unknown =
        *map.FindDescendant("SpeedCamera_99")->GetComponent<SpeedCameraMiniMapUiItem>();
    // Without word from the server the marker stays whole and shows no range, instead of failing
    // on an index beyond the list.
    EXPECT_TRUE(unknown.cameraIcon->IsActive());
    EXPECT_FALSE(unknown.drifterRangeImage->Object().IsActive());
    // An id whose ending is not a plain number gives no index at all.
    EXPECT_EQ(SpeedCameraMiniMapUiItem::IndexOf("SpeedCamera_x1"), std::nullopt);
}

TEST_F(HudTest, OnFootTheStickLocksIntoARunAndAPlacedCarLocksTheRecall) {
    StartPlaying();
    // Pushing the stick far up shows the lock, which keeps the vertical axis at 1. A plain tap on
    // the stick is what ends the run.
    Play("tap EnterExit\nwait shown Stick\ndrag Stick 0 150\nwait 0.5\nwait shown AutoRunLock");
    EXPECT_EQ(Asset<CharacterMobileInput>()->axis["Vertical"], 1);
    Play("tap Stick\nwait hidden AutoRunLock");
    EXPECT_EQ(Asset<CharacterMobileInput>()->axis["Vertical"], 0);

    // Sets the wait between two recalls to 8 seconds, which the times below lie on either side of.
    Asset<RemoteSettingsData>()->remoteSettings.gameSettings.carRecallDelaySec = 8;
    // A car that stands close by is not recalled, so run from it first.
    const std::string placeCar =
        "drag Stick 0 150\nwait 8\ntap Stick\ntap Recall\nwait 1\ntap PlaceCar\nwait hidden PlaceCar\n";
    // Seven seconds after the car is placed the recall is still locked; two more make nine, past
    // the eight, and it opens.
    Play(placeCar + "wait 7\nexpect hud.canRecall == false\nwait 2\nexpect hud.canRecall\nwait 1");

    // Leaving play during the wait must not leave the timer's id taken.
    Play(placeCar + "tap Pause\ntap Quit\ntap BackToGarage\nwait probe game.state == Garage\nwait 2");
    // The timer is kept by its id in a shared asset, so one left behind would stand in the way of
    // the next play's recall.
    EXPECT_FALSE(Asset<ScriptableTimerManager>()->HasTimer("RecallCarTimer"));
}

TEST_F(HudTest, TheStickComesToTheThumbAndGoesBackOnRelease) {
    StartPlaying();
    Play("tap EnterExit\nwait shown Stick\nwait 0.5");
    RectTransform& stick = Part<CharacterOnScreenStick>().Rectangle();
    // Takes the middle of the rectangle rather than its position, which depends on the pivot.
    const auto centre = [](RectTransform& rectangle) {
        return rectangle.LocalToWorld().Point(rectangle.LocalRect().Center());
    };
    const Vector2 rest = centre(stick);
    // The way from the stick to its run mark gives "up" as it stands on the screen, so the test
    // needs no fixed direction.
    const Vector2 up = Normalized(centre(RectTransform::Of(*stick.Object().FindDescendant("AutoRun"))) - rest);
    // Beside the stick, outside it but within reach of it.
    const Vector2 press = rest + Vector2(up.y, -up.x) * 180.0f * Canvas::ScaleFactor();
    Input::Inject::PointerDown(7, press);
    // The two steps let the press be read and the stick move under the thumb before it is
    // measured.
    GetDriver().Step(2);
    EXPECT_LT(Distance(centre(stick), press), 2);
    // The pull starts from the press, not from the place of rest. Measured from there it is
    // straight up, so the sideways axis must stay near 0.
    Input::Inject::PointerMove(7, press + up * 70.0f * Canvas::ScaleFactor());
    Play("wait 0.3");
    EXPECT_GE(Asset<CharacterMobileInput>()->axis["Vertical"], 0.5f);
    EXPECT_NEAR(Asset<CharacterMobileInput>()->axis["Horizontal"], 0, 0.05f);
    Input::Inject::PointerUp(7, press);
    Play("wait 0.3");
    EXPECT_LT(Distance(centre(stick), rest), 0.5f);
    EXPECT_EQ(Asset<CharacterMobileInput>()->axis["Vertical"], 0);
}

// A light tilt of 0.08 and a strong one of 0.6 pass unchanged, while 0.3 becomes 0.5 with its sign
// kept.
TEST(CharacterStick, MediumTiltsCountAsHalf) {
    for (const auto& [tilt, value] : {std::pair{0.08f, 0.08f}, {0.3f, 0.5f}, {-0.3f, -0.5f}, {0.6f, 0.6f}}) {
        EXPECT_EQ(CharacterOnScreenStick::Step(tilt), value);
    }
}

TEST_F(HudTest, ADriftersWantedLevelShowsItsStarsAndBarsAndGroundsTheDrone) {
    StartPlaying();
    const Asset<WantedSystemEventCollection> wanted;
    const CommonGamePlayGroup& group = Part<CommonGamePlayGroup>();

    wanted->OnDrifterWantedLevelChanged.Raise({.currentWantedStars = 1, .currentHitPoints = 30, .maxHitPoints = 40});
    // A pause must not leave the display half faded in.
    Play("tap Pause\ntap Resume\nwait hidden Drone\nwait 1.5");
    EXPECT_EQ(group.starIndicatorTweenPreset->GetComponent<CanvasGroup>()->Alpha(), 1);
    // The bar is the share of hit points in the current level: 30 of 40 is 0.75.
    EXPECT_FLOAT_EQ(group.progressBarFillImage->FillAmount(), 0.75f);

    // A new star first runs the bar to its end.
    wanted->OnDrifterWantedLevelChanged.Raise({.currentWantedStars = 2, .currentHitPoints = 50, .maxHitPoints = 200});
    // Read part-way on purpose: the bar is near its end although the new level stands at only 50
    // of 200. Later it settles at that 0.25.
    Play("wait 0.9");
    EXPECT_GT(group.progressBarFillImage->FillAmount(), 0.9f);
    wanted->OnDrifterDecayStateChange.Raise({.isDecaying = true, .isFastDecaying = true, .decayDuration = 10});
    Play("wait 5.25\nexpect fits");
    EXPECT_FLOAT_EQ(group.progressBarFillImage->FillAmount(), 0.25f);
    // About half of the ten seconds of decay have gone by, so half of the decal is left; the
    // tolerance allows for the frames.
    EXPECT_NEAR(group.decalFillWithShine->FillAmount(), 0.5f, 0.02f);
    // The stars count from 0, so with two of them index 1 is lit and index 2 is off.
    EXPECT_EQ(group.selectedStars[1]->Alpha(), 1);
    EXPECT_FALSE(group.selectedStars[2]->Object().IsActive());

    // An empty notice means no stars: the drone may fly again and the effect on the map goes.
    wanted->OnDrifterWantedLevelChanged.Raise({});
    Play("wait shown Drone");
    EXPECT_FALSE(group.wantedMiniMapEffectImage->Object().IsActive());
}

// Opens and closes the drone in two plays and compares the number of listeners on a shared event.
// A play that left its listener behind would make the second count larger, and the warning would
// come more than once.
TEST_F(HudTest, EveryPlayHasOneWarningOfTheDronesRange) {
    const auto flyAndCount = [this] {
        Play("tap Drone\nwait view DroneControlView\ntap Back\nwait gone DroneControlView");
        return Asset<DroneData>()->droneNearToBoundRange.Count();
    };
    StartPlaying();
    const size_t listeners = flyAndCount();
    // Keeps the comparison below from passing as 0 == 0 when nobody listens at all.
    EXPECT_GT(listeners, 0);
    Play("play leave\nwait probe game.state == Garage\nplay start\nwait view GamePlayView\nwait probe car.driven");
    EXPECT_EQ(flyAndCount(), listeners);
}

class DroneLookTest : public HudTest, public testing::WithParamInterface<const char*> {};

// The stick and the climb keep the hands that driving gives them, but the way back stands and points as on every other
// screen of the language: top left pointing left in English, top right pointing right in Arabic.
TEST_P(DroneLookTest, TheWayBackStandsAndPointsAsTheLanguageReads) {
    // Set before play starts, since the options are what the game starts from.
    options.language = GetParam();
    const bool isArabic = options.language == "ar";
    StartPlaying();
    Play("tap Drone\nwait view DroneControlView\nwait 0.5");
    const Ref<SceneObject> back =
        ViewManagerOf(ViewLayer::Gameplay)->GetView<DroneControlView>()->Object().FindDescendant("Back");
    ASSERT_TRUE(back);
    const Rect place = RectTransform::Of(*back).WorldRect();
    const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();
    EXPECT_GT(place.y, screen.y / 2) << "at the top";
    // Compares two truths: the button is in the right half exactly when the language is Arabic.
    EXPECT_EQ(place.Center().x > screen.x / 2, isArabic) << place.Center().x;
    const Ref<Icon> arrow = back->GetComponentInChildren<Icon>();
    ASSERT_TRUE(arrow && arrow->Name() == "arrow_back");
    EXPECT_EQ(RectTransform::Of(arrow->Object()).IsMirrored(), isArabic) << "an arrow turns round when mirrored";
    Play("tap Back\nwait gone DroneControlView");
}

INSTANTIATE_TEST_SUITE_P(Languages, DroneLookTest, testing::Values("en", "ar"));

TEST_F(HudTest, TheArrowLeadsFromWaypointToWaypoint) {
    StartPlaying();
    // The offset is given as seen from the car, x to its right and z ahead, and is turned into the
    // world by the car's rotation. The angles below hold whichever way the car faces.
    const auto waypointAt = [](Vector3 offset) {
        const Ref<SceneObject> waypoint = SceneObject::Create("Waypoint");
        waypoint->SetPosition(Car().Object().Position() + Car().Object().Rotation() * offset);
        return waypoint;
    };
    // The first is already reached.
    Asset<CareerData>()->updateNavigationArrow(Car().ObjectRef(), {waypointAt({-5, 0, 5}), waypointAt({80, 0, 60})},
                                               true);
    // The first waypoint is only about 7 metres off and is passed over. The second lies 80 to the
    // right and 60 ahead, and the root of 6400 + 3600 is the 100 shown.
    Play("wait 1\nwait text \"100 m\"");
    // That waypoint lies about 53 degrees to the right, and a turn to the right is negative on the
    // canvas, so the arrow must be beyond -30.
    EXPECT_LT(DeltaAngle(0, Part<NavigationArrowView>().arrowRectTransform->Rotation()), -30);
    Asset<CareerData>()->stopNavigationArrow();
    WaitUntil([] { return !Testing::Interface::Shows("100 m"); });
}

TEST_F(HudTest, AChallengeAndACutSequenceTakeOverTheScreenAndGiveItBack) {
    StartPlaying();
    Play("tap Drone\nwait view DroneControlView");
    // Lives on the stack and is handed out by address, so the completion has to be raised while it
    // is still in scope.
    ChallengeMode challenge;
    Asset<GamePlayChallengeStartEvent>()->Raise(&challenge);
    challenge.onCountDownStart();
    // The start closes the drone and brings the driving controls back, but EnterExit stays hidden
    // until the challenge is complete.
    Play(R"(wait gone DroneControlView
            wait shown Gas
            wait hidden EnterExit
            wait text "Hud Go"
            wait gone CountDownTimerView)");
    Asset<GamePlayChallengeCompleteEvent>()->Raise({.challengeMode = &challenge});
    Play("wait shown EnterExit");

    // Plays the part of a running sequence by sending its messages by name, in the order such a
    // sequence gives them: started, view shown, bars in, view hidden, ended.
    const auto send = [](const std::string& message) { Asset(Events::CutSequenceMessage)->Raise(message); };
    send("SequenceStarted");
    send("ShowCinematicUiView");
    Play("wait gone GamePlayView\nwait view CutSceneCinematicView");
    send("CinematicBarStarted");
    Play("wait 1");
    // Read a second after the bars start, when the last bar found must have its upper edge at 88,
    // within one unit.
    EXPECT_NEAR(RectTransform::Of(*Testing::Interface::Find({"Letterbox/Bar"}).back()).WorldRect().Max().y, 88, 1);
    send("HideCinematicUiView");
    send("SequenceEnded");
    Play("wait view GamePlayView\nwait gone CutSceneCinematicView");
}

}  // namespace
}  // namespace NORV::Velkor
