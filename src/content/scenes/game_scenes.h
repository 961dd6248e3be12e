#pragma once

/// The scenes that every feature shares. A feature adds its managers and objects to the builder of the scene that they
/// live in. The worlds and the celebration scenes are registered with the world.

namespace NORV {
class Scene;
}

namespace NORV::Velkor {

void RegisterGameScenes();

/// The splash. It loads the initializer scene and then unloads itself.
void BuildBootScene(Scene& scene);
/// The managers that last for the whole run.
void BuildInitializerScene(Scene& scene);
/// All that a banned player sees.
void BuildBanScene(Scene& scene);
/// All that a player sees whose phone has no room left for the game to start: it asks him to free some.
void BuildPhoneFullScene(Scene& scene);
/// All that a player sees whose saved progress is damaged: it says that it was left as it is.
void BuildProgressDamagedScene(Scene& scene);
/// Only developers get it: their tools, which outlive it, and in development builds the debug menu.
void BuildDebugScene(Scene& scene);

void BuildGarageScene(Scene& scene);
void BuildGarageControllerScene(Scene& scene);

/// Loaded after the world, and followed by one of the three controller scenes.
void BuildGameplayCommonScene(Scene& scene);
void BuildGameplayControllerScene(Scene& scene);
void BuildMultiplayerGameplayControllerScene(Scene& scene);
void BuildCommonGameServerControllerScene(Scene& scene);

}  // namespace NORV::Velkor
