// Other players' characters as this game sees them: their puppets, name tags and minimap markers.

#include "camera_character/character/character_emote_controller.h"
#include "core/data/player_actor_data.h"
#include "driver/driver.h"
#include "online/character/game_server_character_sync.h"
#include "online/character/npc_character_controller.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/text.h"
#include "platform/character/character_locomotion.h"
#include "probes/probes.h"
#include "ui/screens/hud/multiplayer/network_player_info_ui_item.h"
#include "world/data/minimap_items.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// The puppet that came first.
Ref<NpcCharacterController> Remote() {
    return Scenes::FindFirst<NpcCharacterController>(Search::IncludeInactive);
}

Ref<GameServerCharacterSync> RemoteSync() {
    const auto puppet = Remote();
    return puppet ? puppet->GetGameServerCharacterSync() : nullptr;
}

/// The tag that is showing, if any.
Ref<NetworkPlayerInfoUiItem> Tag() {
    for (const Ref<NetworkPlayerInfoUiItem>& tag : Scenes::FindAll<NetworkPlayerInfoUiItem>()) {
        if (tag->canvasGroup->Alpha() > 0) return tag;
    }
    return {};
}

}  // namespace

void AddNetworkCharacterProbes(Driver& driver) {
    driver.AddProbe("remote.characters", [] { return Scenes::FindAll<NpcCharacterController>().size(); });
    driver.AddProbe("remote.state", [] {
        const auto sync = RemoteSync();
        return sync ? EnumName(sync->CurrentCharacterState()) : "";
    });
    driver.AddProbe("remote.seat", [] {
        const auto sync = RemoteSync();
        return sync ? sync->CurrentSeatIndex() : -1;
    });
    driver.AddProbe("remote.emote", [] {
        const auto puppet = Remote();
        const auto emotes = puppet ? puppet->GetComponent<CharacterEmoteController>() : nullptr;
        return emotes ? emotes->EmoteId() : "";
    });
    driver.AddProbe("remote.shown", [] {
        const auto puppet = Remote();
        return puppet && puppet->Object().IsActive() && puppet->characterAnimator->IsActive();
    });
    // Metres from the local player's character.
    driver.AddProbe("remote.distance", [] {
        const auto puppet = Remote();
        const auto& player = Asset<PlayerActorData>()->Value().gameplayCharacter;
        return puppet && player ? Distance(puppet->Object().Position(), player->Object().Position()) : -1.0f;
    });
    driver.AddProbe("remote.x", [] { return Remote() ? Remote()->Object().Position().x : 0.0f; });
    driver.AddProbe("remote.z", [] { return Remote() ? Remote()->Object().Position().z : 0.0f; });
    driver.AddProbe("remote.markers", [] {
        int markers = 0;
        for (const auto& [id, item] : Asset<MiniMapItemData>()->Value()) markers += id.starts_with("Character_");
        return markers;
    });
    driver.AddProbe("tag.shown", [] { return bool(Tag()); });
    driver.AddProbe("tag.name", [] {
        const auto tag = Tag();
        return tag ? std::string(tag->playerNameText->GetText()) : "";
    });
    driver.AddProbe("tag.scale", [] {
        const auto tag = Tag();
        return tag ? tag->Object().LocalScale().x : 0.0f;
    });
}

}  // namespace NORV::Testing
