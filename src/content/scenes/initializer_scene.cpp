#include "car/driving/car_behaviour_controller.h"
#include "chat_service/client/chat_client.h"
#include "content/backend/backend_managers.h"
#include "content/car/car_content.h"
#include "content/online/realtime_content.h"
#include "content/scenes/game_scenes.h"
#include "content/scenes/progression_managers.h"
#include "content/ui/shell_content.h"
#include "content/world/car_effects.h"
#include "core/audio/audio_manager.h"
#include "core/scenes/addressable_asset_manager.h"
#include "core/scenes/addressable_queue_manager.h"
#include "core/scenes/game_scene_manager.h"
#include "core/settings/game_setting_manager.h"
#include "core/startup/data_manager.h"
#include "core/startup/date_time_manager.h"
#include "core/startup/game_manager.h"
#include "core/startup/remote_redirect_action_manager.h"
#include "online/game_server/game_server_network_manager.h"
#include "online/network_player_manager.h"
#include "online/room_service/relay_network_manager.h"
#include "platform/scene/scene.h"
#include "social/chat/in_app_chat_manager.h"
#include "social/chat/party_manager.h"
#include "social/gifts/gift_manager.h"
#include "social/moderation/security_manager.h"
#include "social/voice/hosted_voice_chat.h"
#include "social/voice/voice_chat_manager.h"
#include "ui/screens/store/shop_remote_redirect_action.h"

namespace NORV::Velkor {

// Events call their last listener first, so managers hear the sign-in and run Initialize from the bottom up.
void BuildInitializerScene(Scene& scene) {
    // What the managers create for themselves must not land in the boot scene, which is about to go.
    Scenes::SetActive(&scene);

    // Start-up and scene flow
    scene.Add<GameManager>();
    scene.Add<GameSceneManager>();
    scene.Add<DataManager>();
    scene.Add<AddressableAssetManager>();
    scene.Add<AddressableQueueManager>();
    scene.Add<VelkorRemoteRedirectActionManager>()->actions["ShopRemoteRedirectAction"] =
        std::make_shared<ShopRemoteRedirectAction>();

    // Screens and sound
    AddGlobalInterface(scene);
    scene.Add<AudioManager>();

    // Cars
    AddEffectPools(scene);
    AddCarManagers(scene);
    scene.Add<CarBehaviourManager>();

    // Characters

    // Economy, career and missions
    AddProgressionManagers(scene);

    // Online play and chat
    AddRealtimeClient(scene);
    scene.Add<NetworkPlayerManager>();
    scene.Add<GameServerNetworkManager>();
    scene.Add<RelayNetworkManager>();
    SceneObject& chat = Chat::AddChatClient(*scene.CreateObject("Chat"))->Object();
    chat.AddComponent<InAppChatManager>();
    chat.AddComponent<PartyManager>();
    // The one voice service of the game, over the voice relay.
    if (!Asset<VoiceServiceData>()->Value()) Asset<VoiceServiceData>()->SetValue(std::make_shared<HostedVoiceChat>());
    chat.AddComponent<VoiceChatManager>();
    chat.AddComponent<SecurityManager>();
    scene.Add<GiftManager>();

    // Back-end and accounts
    AddBackendManagers(scene);

    // Clock and settings
    scene.Add<DateTimeManager>();
    scene.Add<GameSettingManager>();
}

}  // namespace NORV::Velkor
