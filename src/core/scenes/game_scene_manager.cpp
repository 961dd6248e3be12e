/*
 * Moves the player between worlds by unloading one group of scenes and loading the next. The usual
 * path is to raise the start event, wait for cover, unload the old group, pass through the empty
 * scene, load the new group and announce the new state. The public methods return at once and
 * leave this to coroutines. The remembered group is what the next transition unloads, so it is
 * written only when a whole group stands. A ban takes its own path and clears away whatever is
 * loaded.
 */
#include "core/scenes/game_scene_manager.h"

#include "backend/data/account_events.h"
#include "backend/data/remote_settings.h"
#include "core/data/user_ban_data.h"
#include "core/scenes/addressable_asset_manager.h"
#include "core/scenes/game_scene_config.h"

namespace NORV::Velkor {
namespace {

/// Lets the loading screen cover the picture before anything disappears.
constexpr double CoverDelayMs = 500;

/// Whether the steps ran to their end; an error is logged.
RoutineOf<bool> Succeeds(Routine steps) {
    // Turns an exception into a result, so the caller carries on after the await and can clear its
    // loading flag after a failure too.
    try {
        co_await steps;
        co_return true;
    } catch (const std::exception& error) {
        Log::Exception(error, "GameSceneManager");
        co_return false;
    }
}

}  // namespace

void GameSceneManager::OnManagerCreate() {
    Asset(Events::BackendAccountBanned)->AddListener(this, [this] { StartTask(this, EnterBanScene()); });
}

void GameSceneManager::RaiseSceneLoadingStartEvent() {
    Asset(Events::SceneLoadingStart)->Raise();
}

void GameSceneManager::SetDebugScene(bool load) {
    // Equal values mean that the debug scene already stands as asked, so repeating a call neither
    // loads a second copy nor unloads a missing one.
    if (load == Scenes::IsLoaded(SceneKeys::Debug)) return;
    if (load) {
        Catalogue::LoadScene(SceneKeys::Debug);
    } else {
        Scenes::Unload(Scenes::Find(SceneKeys::Debug));
    }
}

void GameSceneManager::LoadGarageScene(Action<> completeAction) {
    StartTask(this, EnterFirstGarage(std::move(completeAction)));
}

void GameSceneManager::LoadBackToGarage(Action<> completeAction) {
    // The exchange tests and sets the flag in one step. A call during a running return is only
    // logged, and its callback is not called.
    if (std::exchange(m_IsGarageLoading, true))
        return Log::Error("[GameSceneManager] Garage scene is already loading.");
    StartTask(this, [this, completeAction]() -> Routine {
        co_await Succeeds(ReturnToGarage(completeAction));
        m_IsGarageLoading = false;
    });
}

void GameSceneManager::LoadGameplay(Action<> completeAction) {
    BeginPlay({m_Config->gameplayControllerScene, GamePlayState::Solo, GamePlayMode::FreeRoam}, completeAction);
}

void GameSceneManager::LoadMultiplayerGameplay(Action<> completeAction) {
    BeginPlay({m_Config->multiplayerGameplayControllerScene, GamePlayState::Multiplayer, GamePlayMode::FreeRoam},
              completeAction);
}

void GameSceneManager::LoadGameServerGamePlay(Action<> completeAction) {
    BeginPlay({m_Config->commonGameServerControllerScene, GamePlayState::Multiplayer, GamePlayMode::CareerMode},
              completeAction);
}

void GameSceneManager::LoadPlayground(Action<> completeAction) {
    StartTask(this, EnterPlayground(std::move(completeAction)));
}

void GameSceneManager::BeginPlay(PlayKind kind, Action<> completeAction) {
    // One flag serves solo, room and server play, so none of them can start while another is still
    // loading.
    if (std::exchange(m_IsGameplayLoading, true)) {
        return Log::Error("[GameSceneManager] Gameplay scene is already loading.");
    }
    StartTask(this, [this, kind, completeAction]() -> Routine {
        const bool hasArrived = co_await Succeeds(EnterPlay(kind, completeAction));
        // Cleared before the way back to the garage begins, so a new attempt at play is not
        // refused because of the failed one.
        m_IsGameplayLoading = false;
        if (!hasArrived) LoadBackToGarage();
    });
}

Routine GameSceneManager::EnterFirstGarage(Action<> completeAction) {
    RaiseSceneLoadingStartEvent();
    // The first garage needs neither the cover delay nor the empty scene, so it unloads the
    // remembered group directly.
    co_await UnloadScenes(m_LoadedScene);
    co_await LoadGroup(GarageGroup());
    Announce(GameState::Garage, completeAction);
}

Routine GameSceneManager::ReturnToGarage(Action<> completeAction) {
    co_await LeaveLoadedGroup();
    co_await LoadGroup(GarageGroup());
    // Written before the announcement, so that listeners to the game-state event already read the
    // solo state.
    m_State->SetGamePlayState(GamePlayState::Solo);
    Announce(GameState::Garage, completeAction);
}

Routine GameSceneManager::EnterPlay(PlayKind kind, Action<> completeAction) {
    co_await LeaveLoadedGroup();
    // Before the scenes load, because their components read it as they are created.
    m_State->SetGamePlayMode(kind.mode);
    co_await LoadGroup(PlayGroup(kind.controllerScene));
    m_State->SetGamePlayState(kind.state);
    Announce(GameState::Gameplay, completeAction);
}

Routine GameSceneManager::EnterPlayground(Action<> completeAction) {
    co_await LeaveLoadedGroup();
    // There is no map in this group, so its first scene is not made the active one.
    co_await LoadGroup({m_Config->gameplayCommonScene, m_Config->gameplayControllerScene}, false);
    Announce(GameState::Gameplay, completeAction);
}

Routine GameSceneManager::EnterBanScene() {
    // A ban with an end waits until the player is in the garage and the cover delay has passed; an
    // indefinite one goes straight on.
    if (Asset<UserBanScriptableData>()->Value().banType == BanType::Banned) {
        co_await Until([this] { return m_State->Value().gameState == GameState::Garage; });
        co_await Milliseconds(CoverDelayMs);
    }
    // Loaded before anything is unloaded, so that a failed load leaves the player's present scenes
    // standing.
    const Ref<Scene> banScene =
        co_await GetManager<AddressableAssetManager>()->LoadScene(m_Config->hackerBanScene, LoadSceneMode::Additive);
    co_await UnloadScenes(m_LoadedScene);
    // A ban can arrive in the middle of a transition, so whatever else stands goes too. This manager's own scene was
    // loaded first and goes last, and the transition ends with it.
    const std::vector<Ref<Scene>> scenes = Scenes::All();
    for (auto scene = scenes.rbegin(); scene != scenes.rend(); ++scene) {
        // Empty references, the ban scene and the debug scene are passed over.
        if (*scene && *scene != banScene && (*scene)->Name() != SceneKeys::Debug) Scenes::Unload(*scene);
    }
}

Routine GameSceneManager::LeaveLoadedGroup() {
    RaiseSceneLoadingStartEvent();
    // The start event was raised first, which gives the loading screen half a second to appear
    // before the old scenes go.
    co_await Milliseconds(CoverDelayMs);
    co_await UnloadScenes(m_LoadedScene);

    // Loaded directly from the catalogue and released by its handle below, so it never enters the
    // asset manager's table or the remembered group.
    const SceneHandle empty = Catalogue::LoadSceneAsync(this, SceneKeys::Empty);
    co_await empty;
    co_await NextFrame();
    co_await While([this] { return m_InterruptSceneAtEmpty; });
    empty.Release();
}

Routine GameSceneManager::UnloadScenes(SceneGroup group) {
    // The asset manager passes over a reference that is not live, so a group that is already gone,
    // or only partly loaded, may be given here.
    for (const AssetReference& scene : group) co_await GetManager<AddressableAssetManager>()->UnloadScene(scene);
}

Routine GameSceneManager::LoadGroup(SceneGroup group, bool activatesFirst) {
    // C++ does not allow co_await inside a catch block, so the exception is kept here until the
    // clean-up after it is done.
    std::exception_ptr failure;
    try {
        for (const AssetReference& reference : group) {
            const Ref<Scene> scene =
                co_await GetManager<AddressableAssetManager>()->LoadScene(reference, LoadSceneMode::Additive);
            // Done as soon as the first scene stands, so the garage or the map is already active
            // while the rest of its group loads.
            if (activatesFirst && reference == group.front()) Scenes::SetActive(scene);
        }
        m_LoadedScene = group;
        co_return;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Scenes left behind would refuse every later attempt.
    co_await UnloadScenes(group);
    // Passed on after the clean-up, so that a failed group is never announced and play can fall
    // back to the garage.
    std::rethrow_exception(failure);
}

GameSceneManager::SceneGroup GameSceneManager::GarageGroup() const {
    return {m_Config->garageScene, m_Config->garageControllerScene};
}

GameSceneManager::SceneGroup GameSceneManager::PlayGroup(const AssetReference& controllerScene) const {
    // Read only after the old group has been left, so a map selected during the transition still
    // counts.
    const GameplayMapType map = Asset<SelectedMapTypeData>()->SelectedMap();
    SceneGroup group = {m_Config->highwayMapSceneVariations.at(map), m_Config->gameplayCommonScene, controllerScene};
    for (const std::string& celebration : Asset<RemoteSettingsData>()->remoteSettings.gameSettings.celebrationEvents) {
        // An unknown celebration, or one with no scene for this map, gives an unset reference and
        // is skipped. With two celebrations of which one decorates the map, the group has four
        // scenes.
        const AssetReference scene = m_Config->celebrationScenes.ValueOr(celebration, {}).ValueOr(map, {});
        if (scene.IsSet() && Catalogue::HasScene(scene)) group.push_back(scene);
    }
    return group;
}

void GameSceneManager::Announce(GameState state, const Action<>& completeAction) {
    // The state is stored before the event and the callback, so both find the new value when they
    // read it.
    m_State->SetGameState(state);
    Asset<GameStateScriptableEvent>()->Raise(state);
    completeAction();
}

}  // namespace NORV::Velkor
