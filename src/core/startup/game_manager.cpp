/*
 * Connects the game's global events to scene loading, logging and analytics. The garage starts
 * loading at once, without waiting for the player's data; when the data events arrive, the debug
 * level is set and the game is declared initialised. From then on, changes of game state drive the
 * rest: entering gameplay is reported, and entering the garage asks for its car.
 */
#include "core/startup/game_manager.h"

#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "core/scenes/game_scene_manager.h"
#include "core/startup/debug_manager.h"
#include "online/data/selected_map_type_data.h"
#include "platform/base/preferences.h"
#include "platform/phone/device.h"
#include "platform/scene/application.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

constexpr int StartFrameRate = 60;

// Needs the player's configuration, so it runs only after the data is initialised. The stored key
// carries the result to the next start, where the boot scene reads it before anyone has signed in:
// a developer's first run stores it, and a player who is not a developer has it deleted.
void ApplyDeveloperDebugLevel() {
    const bool isDeveloper = Asset<PlayerConfigScriptableData>()->IsDeveloper();
    if (!Preferences::HasKey(DebugManager::PreferenceKey)) {
        Log::SetFilter(isDeveloper ? Log::Filter::All : Log::Filter::ExceptionsOnly);
        if (isDeveloper) Preferences::SetBool(DebugManager::PreferenceKey, true);
    } else if (!isDeveloper) {
        Preferences::DeleteKey(DebugManager::PreferenceKey);
    }
    GameSceneManager::SetDebugScene(isDeveloper);
}

// The car, or its segment, may be missing; the event is then still sent, with empty names in their
// place.
void ReportStartOfPlay() {
    const Ref<CarConfiguration> car = Asset<CarConfigurationData>()->Value();
    Asset<AnalyticsLogEvent>()->Log(
        "gameplay", {{"gameplay_type", EnumName(Asset<GameStateScriptableData>()->Value().gamePlayState)},
                     {"gameplay_map_type", EnumName(Asset<SelectedMapTypeData>()->SelectedMap())},
                     {"car_name", car ? car->friendlyId : ""},
                     {"car_segment", car && car->carSegment ? car->carSegment->segmentName : ""}});
}

}  // namespace

void GameManager::OnManagerCreate() {
    Application::SetTargetFrameRate(StartFrameRate);
    Device::SetScreenNeverSleeps(true);
}

void GameManager::OnStart() {
    GetManager<GameSceneManager>()->LoadGarageScene();
}

void GameManager::AddListeners() {
    Asset(Events::GameDataInitialized)->AddListener(this, &GameManager::OnGameDataInitialize);
    Asset(Events::PlayGame)->AddListener(this, &GameManager::OnPlayGame);
    Asset<GameStateScriptableEvent>()->AddListener(this, &GameManager::OnGameStateChanged);
}

void GameManager::OnGameDataInitialize() {
    Log::Info("Game Initializing.");
    ApplyDeveloperDebugLevel();
    // Raised last, so that its listeners already run with the right log filter and debug scene.
    Asset(Events::GameInitialized)->Raise();
}

void GameManager::OnPlayGame() {
    GetManager<GameSceneManager>()->LoadGameplay();
}

void GameManager::OnGameStateChanged(GameState state) {
    if (state == GameState::Gameplay) ReportStartOfPlay();
    if (state == GameState::Garage) Asset(Events::LoadGarageCar)->Raise();
}

}  // namespace NORV::Velkor
