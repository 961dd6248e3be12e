// Other players' characters as this game sees them: their puppets, name tags and minimap markers.

#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/car_character_drive_source.h"
#include "camera_character/character/character_emote_controller.h"
#include "car/car_properties.h"
#include "core/data/player_actor_data.h"
#include "driver/driver.h"
#include "online/car/car_network_view.h"
#include "online/car/game_server_network_car.h"
#include "online/character/game_server_character_sync.h"
#include "online/character/npc_character_controller.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/character/character_locomotion.h"
#include "platform/localization/localization.h"
#include "platform/render/camera.h"
#include "probes/probes.h"
#include "realtime/client/network_client_controller.h"
#include "ui/screens/hud/multiplayer/multiplayer_game_play_view.h"
#include "ui/screens/hud/multiplayer/network_player_info_ui_item.h"
#include "world/data/minimap_items.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using RealtimeMultiplayer::NorvNetworkView;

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
    // Takes a passenger's seat in the nearest car of another player.
    driver.AddCommand("passenger ride", [](const Words&) {
        const ActorData& actor = Asset<PlayerActorData>()->Value();
        const Ref<CharacterLocomotion> player = actor.gameplayCharacter;
        Ref<CarProperties> nearest;
        for (const Ref<NorvNetworkView>& view :
             RealtimeMultiplayer::NetworkClientController::Instance()->GetPlayerViews()) {
            const auto carView = dynamic_cast<CarNetworkView*>(view.Get());
            if (!carView || view->IsMine() || !carView->GetGameServerNetworkCar()) continue;
            const Ref<CarProperties> car = carView->GetGameServerNetworkCar()->GetCarProperties();
            if (!car || car == actor.gameplayCar) continue;
            if (!nearest || Distance(car->Object().Position(), player->Object().Position()) <
                                Distance(nearest->Object().Position(), player->Object().Position())) {
                nearest = car;
            }
        }
        if (!nearest) throw std::runtime_error("no other player's car is in sight");
        // On the side away from the player's own car, which the ability would otherwise find as well.
        const Vector3 there = nearest->Object().Position();
        const Vector3 away = actor.gameplayCar ? there - actor.gameplayCar->Object().Position() : Axis::Forward;
        player->SetPosition(there + Normalized(Vector3(away.x, 0, away.z)) * 3.0f);
        player->GetAbility<VehicleHangout>()->StartVehicleHangout(nearest->GetComponent<IVehicleSource>(), false);
    });
    driver.AddProbe("puppet.count", [] { return Scenes::FindAll<NpcCharacterController>().size(); });
    driver.AddProbe("puppet.state", [] {
        const auto sync = RemoteSync();
        return sync ? EnumName(sync->CurrentCharacterState()) : "";
    });
    driver.AddProbe("puppet.seat", [] {
        const auto sync = RemoteSync();
        return sync ? sync->CurrentSeatIndex() : -1;
    });
    // Whether the car that the puppet sits in is this player's own.
    driver.AddProbe("puppet.in_my_car", [] {
        const auto sync = RemoteSync();
        const Ref<CarProperties> car = sync ? sync->AttachedCarProperties() : nullptr;
        return car && car->IsMine();
    });
    driver.AddProbe("puppet.emote", [] {
        const auto puppet = Remote();
        const auto emotes = puppet ? puppet->GetComponent<CharacterEmoteController>() : nullptr;
        return emotes ? emotes->EmoteId() : "";
    });
    driver.AddProbe("puppet.shown", [] {
        const auto puppet = Remote();
        return puppet && puppet->Object().IsActive() && puppet->characterAnimator->IsActive();
    });
    // Metres from the local player's character.
    driver.AddProbe("puppet.distance", [] {
        const auto puppet = Remote();
        const auto& player = Asset<PlayerActorData>()->Value().gameplayCharacter;
        return puppet && player ? Distance(puppet->Object().Position(), player->Object().Position()) : -1.0f;
    });
    driver.AddProbe("puppet.x", [] { return Remote() ? Remote()->Object().Position().x : 0.0f; });
    driver.AddProbe("puppet.y", [] { return Remote() ? Remote()->Object().Position().y : 0.0f; });
    driver.AddProbe("puppet.z", [] { return Remote() ? Remote()->Object().Position().z : 0.0f; });
    driver.AddProbe("puppet.markers", [] {
        int markers = 0;
        for (const auto& [id, item] : Asset<MiniMapItemData>()->Value()) markers += id.starts_with("Character_");
        return markers;
    });
    // The actor whose car the player's character rides in; -1 when it rides in none.
    driver.AddProbe("character.ride_owner", [] {
        const Ref<CharacterLocomotion> player = Asset<PlayerActorData>()->Value().gameplayCharacter;
        const Ref<VehicleHangout> ride = player ? player->GetAbility<VehicleHangout>() : nullptr;
        const Ref<IVehicleSource> source = ride && ride->IsActive() ? ride->VehicleSource() : nullptr;
        const Ref<CarProperties> car = source ? source->GetCarProperties() : nullptr;
        return car && car->Settings().networkViewDetails ? car->Settings().networkViewDetails->OwnerId() : -1;
    });
    driver.AddProbe("local.actor",
                    [] { return RealtimeMultiplayer::NetworkClientController::Instance()->LocalPlayer().actorId; });
    driver.AddProbe("puppet.car_owner", [] {
        const auto sync = RemoteSync();
        const Ref<CarProperties> car = sync ? sync->AttachedCarProperties() : nullptr;
        return car && car->Settings().networkViewDetails ? car->Settings().networkViewDetails->OwnerId() : -1;
    });
    // The round trip that the multiplayer view shows, in milliseconds; -1 without the view.
    driver.AddProbe("multiplayer.ping", [] {
        const auto view = Scenes::FindFirst<MultiplayerGamePlayView>();
        if (!view || !view->pingText) return -1;
        const std::string& text = view->pingText->GetText();
        const size_t digit = text.find_first_of("0123456789");
        return digit == std::string::npos ? -1 : std::atoi(text.c_str() + digit);
    });
    driver.AddProbe("tag.shown", [] { return bool(Tag()); });
    driver.AddProbe("tag.name", [] {
        const auto tag = Tag();
        // The guest's name and the unknown player's by their keys, so that one script serves both languages.
        const std::string shown = tag ? std::string(tag->playerNameText->GetText()) : "";
        for (const char* key : {"Guest Driver", "UnKnown"}) {
            if (!shown.empty() && shown == Localized(key)) return std::string(key);
        }
        return shown;
    });
    driver.AddProbe("tag.scale", [] {
        const auto tag = Tag();
        return tag ? tag->Object().LocalScale().x : 0.0f;
    });
    // Metres, at the car's distance, by which the shown tag stands above the roof of its car: the car that a car's tag
    // follows, or the one that the puppet sits in; -100 without such a tag and car.
    driver.AddProbe("tag.rise", [] {
        const auto tag = Tag();
        const auto sync = RemoteSync();
        Ref<CarProperties> car = tag ? tag->TaggedCar() : nullptr;
        if (!car && sync) car = sync->AttachedCarProperties();
        const Ref<Camera> camera = Camera::Main();
        if (!tag || !car || !camera || !car->Settings().cameraProperties.cameraTarget) return -100.0f;
        const auto& sizes = car->Settings().cameraProperties;
        const Vector3 roof =
            camera->WorldToScreenPoint(sizes.cameraTarget->Position() + Vector3(0, sizes.carDimensions.y / 2, 0));
        const float metresPerPixel = 2 * std::tan(camera->fieldOfView * DegToRad / 2) * roof.z / camera->PixelSize().y;
        return (RectTransform::Of(tag->Object()).WorldPosition().y - roof.y) * metresPerPixel;
    });
}

}  // namespace NORV::Testing
