/*
 * Fills the scenes that make up play. The common scene holds what every kind of play needs:
 * driving, cameras, world effects and screens. Each controller scene adds the managers of one
 * kind: solo, in a room or on a game server. Something that all three need belongs in the common
 * builder, or it would have to be added three times.
 */
#include "content/camera_character/camera_sets.h"
#include "content/driving/driving_content.h"
#include "content/online/challenge_content.h"
#include "content/scenes/game_scenes.h"
#include "content/world/car_effects.h"
#include "content/world/speed_camera.h"
#include "core/utility/allow_multi_touch.h"
#include "gameplay/driving/gameplay_car_manager.h"
#include "gameplay/speed_cameras/speed_game_play_camera_controller.h"
#include "online/game_server/game_server_gameplay_manager.h"
#include "online/room_service/multiplayer_game_manager.h"
#include "online/room_service/network_car_visibility_controller.h"
#include "online/wanted/game_server_wanted_system_manager.h"
#include "platform/scene/scene.h"
#include "ui/screens/hud/hud_views.h"

namespace NORV::Velkor {

void BuildGameplayCommonScene(Scene& scene) {
    scene.Add<AllowMultiTouch>();

    // Driving
    AddDrivingManagers(scene);

    // Cameras and characters
    AddGameplayCameras(scene);

    // World effects
    AddWorldEffects(scene);

    // Screens
    AddGameplayInterface(scene);
}

void BuildGameplayControllerScene(Scene& scene) {
    // Solo play
    scene.Add<GameplayCarManager>();
}

void BuildMultiplayerGameplayControllerScene(Scene& scene) {
    // Play in a room
    const Ref<MultiplayerGameManager> manager = scene.Add<MultiplayerGameManager>();
    // The manager works through this reference, so both components are made in the same scene and
    // joined here.
    manager->networkCarVisibilityController = scene.Add<NetworkCarVisibilityController>();
    // The room and game server scenes add the same challenge manager, and this argument picks the
    // network stack beneath it.
    AddChallengeManager(scene, ChallengeStack::RoomService);
}

void BuildCommonGameServerControllerScene(Scene& scene) {
    // Play on a game server
    scene.Add<GameServerGamePlayManager>();
    scene.Add<GameServerWantedSystemManager>();
    // The camera is given as a key, not as an object, so nothing is loaded for it here.
    scene.Add<SpeedGamePlayCameraController>()->cameraObject = SpeedCameraKey;
    AddChallengeManager(scene, ChallengeStack::GameServer);
}

}  // namespace NORV::Velkor
