#pragma once

#include <vector>

#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

class GameSceneConfig;

/// Decides which world the player is in, by loading groups of scenes on top of the initializer scene. Each load returns
/// at once and raises the scene-loading-start event; when its group stands it writes the game state, raises the
/// game-state event and calls back. A load that fails does none of these three.
class GameSceneManager : public VelkorManager {
public:
    /// The first garage, at start-up.
    void LoadGarageScene(Action<> completeAction = {});
    void LoadBackToGarage(Action<> completeAction = {});
    /// Solo play, play in a room and play on a game server, on the selected map. A failure leads back to the garage.
    void LoadGameplay(Action<> completeAction = {});
    void LoadMultiplayerGameplay(Action<> completeAction = {});
    void LoadGameServerGamePlay(Action<> completeAction = {});
    /// Play without a world.
    void LoadPlayground(Action<> completeAction = {});

    static void SetDebugScene(bool load);
    void RaiseSceneLoadingStartEvent();

    /// A developer's switch: while set, transitions wait in the empty scene.
    bool InterruptSceneAtEmpty() const { return m_InterruptSceneAtEmpty; }
    void SetInterruptSceneAtEmpty(bool interrupt) { m_InterruptSceneAtEmpty = interrupt; }

protected:
    void OnManagerCreate() override;

private:
    using SceneGroup = std::vector<AssetReference>;

    struct PlayKind {
        AssetReference controllerScene;
        GamePlayState state;
        GamePlayMode mode;
    };

    void BeginPlay(PlayKind kind, Action<> completeAction);
    Routine EnterPlay(PlayKind kind, Action<> completeAction);
    Routine EnterPlayground(Action<> completeAction);
    Routine EnterFirstGarage(Action<> completeAction);
    Routine ReturnToGarage(Action<> completeAction);
    Routine EnterBanScene();

    /// From the loading screen's appearance until nothing but the initializer scene is left.
    Routine LeaveLoadedGroup();
    Routine UnloadScenes(SceneGroup group);
    Routine LoadGroup(SceneGroup group, bool activatesFirst = true);
    SceneGroup GarageGroup() const;
    SceneGroup PlayGroup(const AssetReference& controllerScene) const;
    void Announce(GameState state, const Action<>& completeAction);

    Asset<GameSceneConfig> m_Config;
    Asset<GameStateScriptableData> m_State;
    SceneGroup m_LoadedScene;
    bool m_IsGameplayLoading = false;
    bool m_IsGarageLoading = false;
    bool m_InterruptSceneAtEmpty = false;
};

}  // namespace NORV::Velkor
