/*
 * Drives the settings manager from sign-in to saving. The fixture adds the manager to the active
 * scene and stands in for the back-end by catching each update event, noting the settings it
 * carries and answering at once. The cases sign in with a stored record or with none, change the
 * shared settings or raise change events, and then look at the renderer, the audio buses, the
 * language or the list of saves.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <thread>

#include "backend/data/backend_events.h"
#include "core/data/audio_buses.h"
#include "core/data/scene_flow.h"
#include "core/settings/device_settings.h"
#include "core/settings/game_setting_manager.h"
#include "platform/audio/audio.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/preferences.h"
#include "platform/localization/localization.h"
#include "platform/render/graphics.h"
#include "platform/render/render_settings.h"
#include "platform/render/window.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

constexpr char Defaults[] = R"({"version":2, "defaultCharacterConfig":{"cameraSensitivity":0.25},
    "defaultGraphicPresets":{"Low":{"resolution":0.1}, "Ultra":{"shadowResolution":4}}})";

/// The manager, with the back-end's user data replaced by a list of what was saved.
class GameSettingsTest : public testing::Test, public Owner {
protected:
    GameSettingsTest() {
        // Zero megahertz makes this machine count as the weakest, so Low is expected unless a case
        // sets other figures. It is set before the manager is added, because the manager applies a
        // level without waiting for a sign-in.
        Device::Info().processorMegahertz = 0;
        Device::SetLocale("en");
        GraphicsSettings() = {};
        Scenes::Active()->Add<GameSettingManager>();
        Asset<BackendUpdatePlayerDataEvent>()->AddListener(this, [this](const BackendUpdatePlayerData& update) {
            saved.push_back(update.updateValue.at("GameSettings"));
            // An empty result with a null error reports a successful save. The result lives on
            // this stack, so the pointer is good only during the call.
            const UpdateUserDataResult result;
            update.action(&result, nullptr);
        });
    }
    ~GameSettingsTest() override { Preferences::Close(); }

    // Without a stored text the login carries no GameSettings entry, which is what marks a new
    // player. The login is raised first, so that its data are there when GameDataPreInitialize
    // follows.
    static void SignIn(const char* stored = nullptr) {
        LoginResult login{.TitleData = {{"DefaultGameSettings", Defaults}}};
        if (stored) login.UserData["GameSettings"].Value = stored;
        Asset<BackendLoginScriptableEvent>()->Raise(login);
        Asset(Events::GameDataPreInitialize)->Raise();
    }

    GameSettingConfig& settings = Asset<GameSettingScriptableData>()->Value();
    std::vector<std::string> saved;
};

TEST(DeviceQuality, FollowsCoresSpeedAndGraphicsMemory) {
    // All rows have eight cores and the last three share 8000 megabytes, so speed alone parts Med,
    // High and Ultra.
    const std::tuple<int, int, GraphicQuality> devices[] = {{2400, 4000, GraphicQuality::Low},
                                                            {3000, 8000, GraphicQuality::Med},
                                                            {5500, 8000, GraphicQuality::High},
                                                            {6650, 8000, GraphicQuality::Ultra}};
    for (const auto& [megahertz, megabytes, quality] : devices) {
        EXPECT_EQ(GetQualityBasedOnDeviceCapability(
                      {.processorCount = 8, .processorMegahertz = megahertz, .graphicsMemoryMegabytes = megabytes}),
                  quality);
    }
}

// The renderer's own default is a level that this machine, judged the weakest, would not manage.
TEST_F(GameSettingsTest, BeforeSignInTheScreensAreDrawnAtTheLevelOfANewPlayer) {
    EXPECT_EQ(GraphicsSettings().quality, RenderQuality::Low);
}

TEST_F(GameSettingsTest, ANewPlayerGetsTheDevicesLanguageAndQuality) {
    Device::SetLocale("ar_SA.UTF-8");
    SignIn();
    EXPECT_TRUE(Localization::IsRightToLeft());
    EXPECT_EQ(settings.graphicsConfig.activeGraphicPreset.resolution, 0.1f);
    EXPECT_EQ(settings.characterConfig.cameraSensitivity, 0.25f);
    EXPECT_EQ(settings.version, 2);
    EXPECT_EQ(saved.size(), 1u);
}

// The system's memory stands in for a card that does not tell its own; where the processor draws, it counts for none.
TEST_F(GameSettingsTest, AProcessorThatDrawsIsJudgedWithoutGraphicsMemory) {
    Device::Info().processorCount = 8;
    Device::Info().processorMegahertz = 3000;
    Device::Info().graphicsMemoryMegabytes = 8000;
    SignIn();
    EXPECT_EQ(settings.graphicsConfig.activeGraphicQuality, GraphicQuality::Med);

    // SDL reads the variable when its video starts, so it must be set before the window is made.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Window window({.width = 64, .height = 36, .offscreen = true});
    // Only software drawing takes the memory out of the reckoning, so elsewhere the rest cannot be
    // checked.
    if (!Graphics::IsSoftware()) GTEST_SKIP() << "drawn by " << Graphics::DeviceName();
    SignIn();
    EXPECT_EQ(settings.graphicsConfig.activeGraphicQuality, GraphicQuality::Low);
    EXPECT_EQ(Device::Info().graphicsMemoryMegabytes, 8000) << "the device's own description stays true";
}

TEST_F(GameSettingsTest, StoredSettingsTakeEffectWithoutBeingSavedAgain) {
    SignIn(R"({"version":2, "soundConfig":{"music":0.3}, "characterConfig":{"cameraSensitivity":0.9},
               "graphicsConfig":{"activeGraphicPreset":{"resolution":0.5, "fpsQuality":2}}})");
    // Both sides shrink by one factor, 0.85: 2400 x 0.85 = 2040 and 1080 x 0.85 = 918.
    EXPECT_EQ(RoundToInt(2400 * GraphicsSettings().resolutionScale), 2040);
    EXPECT_EQ(RoundToInt(1080 * GraphicsSettings().resolutionScale), 918);
    EXPECT_NEAR(GraphicsSettings().renderScale, 0.4706f, 1e-4);
    EXPECT_EQ(Application::TargetFrameRate(), 45);
    for (const char* bus : {Buses::Master, Buses::Sfx, Buses::UISfx, Buses::CarSfx, Buses::Engine}) {
        EXPECT_EQ(Audio::GetBus(bus).Volume(), 1) << bus;
    }
    EXPECT_EQ(Audio::GetBus(Buses::Music).Volume(), 0.3f);
    EXPECT_EQ(settings.characterConfig.cameraSensitivity, 0.9f);
    EXPECT_THAT(saved, testing::IsEmpty());
}

TEST_F(GameSettingsTest, ABrokenSettingIsIgnoredAndTheOthersSurvive) {
    const Testing::LogCapture log;
    SignIn(R"({"controlConfig":{"sensitivity":"high", "isAutoTransmission":false}, "soundConfig":7,
               "gamePlayConfig":{"languageCode":9}, "graphicsConfig":{"activeGraphicQuality":3, "activeGraphicPreset":null}})");
    EXPECT_TRUE(log.Contains("controlConfig.sensitivity"));
    EXPECT_TRUE(log.Contains("Locale not found: "));
    EXPECT_FALSE(settings.controlConfig.isAutoTransmission);
    EXPECT_EQ(settings.graphicsConfig.activeGraphicQuality, GraphicQuality::Low);
    EXPECT_THAT(saved, testing::IsEmpty());

    SignIn("{not a record");
    // Text that is not JSON counts as no settings: the flag returns to true and a record is saved,
    // as for a new player.
    EXPECT_TRUE(settings.controlConfig.isAutoTransmission);
    EXPECT_EQ(saved.size(), 1u);
}

TEST_F(GameSettingsTest, OnlyRealChangesAreSaved) {
    SignIn("{}");
    settings.gamePlayConfig.meterType = GameMeterType::DigitalMeter;
    Asset(Events::GamePlayChanges)->Raise();
    Asset(Events::GameGraphicsChanges)->Raise();
    // Choosing a level changes the renderer at once, here to Ultra's shadowResolution of 4, which
    // gives 4096, but it is saved only when GameGraphicsChanges is next raised.
    Asset<UpdateGraphicsScriptableEvent>()->Raise(GraphicQuality::Ultra);
    EXPECT_EQ(GraphicsSettings().shadowMapSize, 4096);
    EXPECT_EQ(settings.gamePlayConfig.meterType, GameMeterType::AnalogMeter);
    EXPECT_THAT(saved, testing::IsEmpty());

    Asset(Events::GameGraphicsChanges)->Raise();
    settings.gamePlayConfig.isMiniMap = false;
    // The second raise finds nothing new, so the two saves are the Ultra level and the mini-map.
    for (int raise = 0; raise < 2; ++raise) Asset(Events::GamePlayChanges)->Raise();
    EXPECT_EQ(saved.size(), 2u);
}

TEST_F(GameSettingsTest, ADeletionThatTheScriptRefusedIsAFailure) {
    httplib::Server server;
    // By default httplib keeps a connection open for further requests; closing it after one lets
    // the server stop without waiting for an idle client.
    server.set_keep_alive_max_count(1);
    // The HTTP request itself succeeds, and only the body tells of the refusal.
    server.Post(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"Error":{"Message":"refused"}})", "application/json");
    });
    BackendClient::Instance().SetAddress("http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1")));
    const std::jthread serving([&] { server.listen_after_bind(); });

    const Testing::LogCapture log;
    // Empty until an answer comes, so that silence is not taken for false.
    std::optional<bool> isDeleted;
    Asset<DeletePlayerAccountEvent>()->Raise({this, [&](bool success) { isDeleted = success; }});
    Testing::RunFrames(10);
    // The thread is joined at the end of the scope, which would hang while the server still
    // listens.
    server.stop();
    EXPECT_EQ(isDeleted, false);
    EXPECT_TRUE(log.Contains("Delete player account reason -> refused"));
}

TEST_F(GameSettingsTest, NothingIsSavedBeforeASignIn) {
    Asset(Events::GameControlChanges)->Raise();
    EXPECT_THAT(saved, testing::IsEmpty());
}

}  // namespace
}  // namespace NORV::Velkor
