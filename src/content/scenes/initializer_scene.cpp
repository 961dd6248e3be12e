#include "content/scenes/game_scenes.h"
#include "core/scenes/addressable_asset_manager.h"
#include "core/scenes/addressable_queue_manager.h"
#include "core/startup/remote_redirect_action_manager.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {

// Events call their last listener first, so managers hear the sign-in and run Initialize from the bottom up.
void BuildInitializerScene(Scene& scene) {
    // Start-up and scene flow
    scene.Add<AddressableAssetManager>();
    scene.Add<AddressableQueueManager>();
    scene.Add<VelkorRemoteRedirectActionManager>();

    // Screens and sound

    // Cars

    // Characters

    // Economy, career and missions

    // Online play and chat

    // Back-end and accounts

    // Clock and settings
}

}  // namespace NORV::Velkor
