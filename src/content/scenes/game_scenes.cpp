/*
 * Ties each of the game's shared scene keys to the function that builds its scene, so that the
 * flow can load scenes by key without knowing their builders. Registering builds nothing: a
 * builder runs when its scene is loaded.
 */
#include "content/scenes/game_scenes.h"

#include "content/scenes/splash_clip.h"
#include "core/data/scene_flow.h"
#include "core/scenes/empty_scene_disposer.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

void RegisterGameScenes() {
    // The boot scene refers to its sound by SplashSound alone, so the sound is registered along
    // with the scenes.
    RegisterSplashSound();
    Catalogue::RegisterScene(SceneKeys::Ban, BuildBanScene);
    Catalogue::RegisterScene(SceneKeys::Boot, BuildBootScene);
    Catalogue::RegisterScene(SceneKeys::PhoneFull, BuildPhoneFullScene);
    Catalogue::RegisterScene(SceneKeys::ProgressDamaged, BuildProgressDamagedScene);
    Catalogue::RegisterScene(SceneKeys::Initializer, BuildInitializerScene);
    // The empty scene holds a single component, so a lambda stands in for a named builder.
    Catalogue::RegisterScene(SceneKeys::Empty, [](Scene& scene) { scene.Add<EmptySceneDisposer>(); });
    Catalogue::RegisterScene(SceneKeys::Debug, BuildDebugScene);
    Catalogue::RegisterScene(SceneKeys::Garage, BuildGarageScene);
    Catalogue::RegisterScene(SceneKeys::GarageController, BuildGarageControllerScene);
    Catalogue::RegisterScene(SceneKeys::GameplayCommon, BuildGameplayCommonScene);
    Catalogue::RegisterScene(SceneKeys::GameplayController, BuildGameplayControllerScene);
    Catalogue::RegisterScene(SceneKeys::MultiplayerGameplayController, BuildMultiplayerGameplayControllerScene);
    Catalogue::RegisterScene(SceneKeys::CommonGameServerController, BuildCommonGameServerControllerScene);
}

}  // namespace NORV::Velkor
