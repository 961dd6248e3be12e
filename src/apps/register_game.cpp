/*
 * Runs the register functions of the game's content and interface in one fixed sequence, with the
 * debug ones added in builds that have the debug tools. GameHost calls it once its data is opened
 * and the canvas installed, and before it loads the first scene.
 */
#include "apps/register_game.h"

#include "content/camera_character/character_content.h"
#include "content/car/car_content.h"
#include "content/career/career_badges.h"
#include "content/driving/driving_content.h"
#include "content/online/challenge_content.h"
#include "content/online/network_car_content.h"
#include "content/online/network_character_template.h"
#include "content/online/room_service_content.h"
#include "content/scenes/game_scenes.h"
#include "content/social/profile_pictures.h"
#include "content/ui/interface_sound_bank.h"
#include "content/ui/shell_content.h"
#include "content/ui/tutorial_content.h"
#include "content/ui/workshop_content.h"
#include "content/world/world_content.h"
#include "ui/screens/garage/garage_views.h"
#include "ui/screens/hud/hud_views.h"
#include "ui/screens/hud/jail/jail_views.h"

#if VELKOR_DEBUG_TOOLS
#include "content/scenes/debug_scenes.h"
#include "debug/register_debug.h"
#endif

namespace NORV::Velkor {

void RegisterGame() {
    RegisterInterfaceSounds();
    RegisterGameScenes();
    RegisterWorldContent();
    RegisterCarContent();
    RegisterDrivingContent();
    RegisterNetworkCarContent();
    RegisterRoomServiceContent();
    RegisterChallengeContent();
    RegisterCareerBadges();
    RegisterCharacterContent();
    RegisterNetworkCharacterTemplate();
    RegisterShellContent();
    RegisterWorkshopContent();
    RegisterGarageViews();
    RegisterHudViews();
    RegisterJailViews();
    RegisterProfilePictures();
#if VELKOR_DEBUG_TOOLS
    // The --scene option may name a debug scene, and GameHost loads that scene right after
    // RegisterGame returns, so these must be registered within this call.
    RegisterDebug();
    RegisterDebugScenes();
#endif
    RegisterTutorialContent();
}

}  // namespace NORV::Velkor
