/*
 * Creates the on-foot character behind a network view and ties it to the game around it. The owner
 * announces its character with a buffered call, and each device, the owner's included, answers by
 * loading a shell and running Spawn, which initializes the observers and then opens the stream in
 * one direction. From then on the hub copies the character's pose each frame, while changes of
 * range show or hide a remote copy together with its map item and name tag. Doors and recalls
 * travel as separate calls. OnDestroy undoes all this, and has to work at any stage of loading.
 */
#include "online/character/game_server_network_character.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/character/character_visual_controller.h"
#include "car/car_properties.h"
#include "car/garage/data/car_data_assets.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/driving/common_gameplay_manager.h"
#include "online/character/game_server_character_sync.h"
#include "online/character/network_car_lookup.h"
#include "online/character/npc_character_controller.h"
#include "online/data/network_player_ui_events.h"
#include "realtime/client/network_client_controller.h"
#include "world/data/minimap_items.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

namespace {

constexpr float CharacterTagHeight = 2;

// Returns empty for a name that is no career, and the callers then keep the career they had.
std::optional<CareerType> ReadCareer(std::string_view name, std::string_view from) {
    const auto career = ParseEnum<CareerType>(name);
    if (!career) Log::Error("[GameServerNetworkCharacter] Unreadable career \"{0}\" from {1}", name, from);
    return career;
}

}  // namespace

// Ranks are inclusive at the limit. In cell 0, rank 3 gets Level1 and rank 4 Level2; in cell 1,
// rank 5 gets Level2 and rank 6 Level3. Any other cell gets Level3, whatever the rank.
LodLevel NetworkCharacterLodController::ChooseLevel(int currentCell, int rankInCurrentCell) {
    if (currentCell == 0) return rankInCurrentCell <= 3 ? LodLevel::Level1 : LodLevel::Level2;
    if (currentCell == 1) return rankInCurrentCell <= 5 ? LodLevel::Level2 : LodLevel::Level3;
    return LodLevel::Level3;
}

void NetworkCharacterLodController::OnCreate() {
    // A view that was assigned beforehand is kept.
    if (!norvNetworkView) norvNetworkView = Object().GetComponent<NorvNetworkView>();
}

void NetworkCharacterLodController::OnPhysicsStep() {
    // Spawn hands over the visuals for remote copies only, so nothing is switched before the
    // character has spawned.
    if (!characterVisualController || !norvNetworkView) return;
    characterVisualController->SwitchLOD(ChooseLevel(norvNetworkView->currentCell, norvNetworkView->rankInCurrentCell));
}

// The names must match the strings passed to RPC elsewhere in this class; a method that is renamed
// needs both changed.
void GameServerNetworkCharacter::AddMethods(NorvRpcMapping& mapping) {
    mapping.Add("GeneratePlayerCharacterRpc", &GameServerNetworkCharacter::GeneratePlayerCharacterRpc);
    mapping.Add("SyncDoorState", &GameServerNetworkCharacter::SyncDoorState);
    mapping.Add("SyncRecallPosition", &GameServerNetworkCharacter::SyncRecallPosition);
}

// Without a view this is false, so the hub then takes the paths meant for another player's copy.
bool GameServerNetworkCharacter::IsMine() const {
    return GetNorvNetworkView() && GetNorvNetworkView()->IsMine();
}

// Adding and removing a map item both build the id here, so they meet on the same item: actor 7
// gives Character_7. Without a view the number is 0.
std::string GameServerNetworkCharacter::MiniMapItemId() const {
    return fmt::format("Character_{0}", GetNorvNetworkView() ? GetNorvNetworkView()->ActorId() : 0);
}

// Null when there is no client, which callers have to check. The pointer refers into the client,
// so it is fetched for each use and not kept.
NetworkDataHelper* GameServerNetworkCharacter::Players() const {
    const auto client = NetworkClientController::Instance();
    return client ? &client->GetNetworkDataHelper() : nullptr;
}

NetworkViewHelper* GameServerNetworkCharacter::Views() const {
    const auto client = NetworkClientController::Instance();
    return client ? &client->GetNetworkViewHelper() : nullptr;
}

void GameServerNetworkCharacter::OnCreate() {
    m_CommonGameplayManager = GetManager<CommonGameplayManager>();
    m_CharacterContainer = Asset<CharacterContainer>().Get();
    // A remote copy only collects its owner's data here. Its character comes later, when the
    // owner's buffered call arrives.
    if (!IsMine()) {
        // -1 means that the owner is at no door.
        m_CachedDoorId = -1;
        return SetData();
    }
    const Asset<CareerData> career;
    m_CareerType = career->GetActiveCareerType();
    m_CareerRank = career->Progression().currentRank;
    const Ref<CharacterConfiguration> selected = Asset<SelectedCharacterData>()->Value().characterConfiguration;
    // Buffered, so that players who join later get the call as well. The owner does not spawn
    // directly but waits for this same call, which leaves one path for both kinds of copy.
    GetNorvNetworkView()->RPC("GeneratePlayerCharacterRpc", RpcTarget::AllBuffered,
                              selected ? selected->characterId : std::string(DefaultCharacterId),
                              EnumName(m_CareerType));
    // Only the owner listens for doors; OnDestroy removes the listener under the same condition.
    if (m_CommonGameplayManager) {
        m_CommonGameplayManager->syncDoorInNetwork.Add(this, &GameServerNetworkCharacter::OnDoorTrigger);
    }
}

// Compares the actor that sent the call with the one that owns the view, so that a player cannot
// choose the character or the door state of another.
bool GameServerNetworkCharacter::IsFromOwner(RpcSenderInfo sender, std::string_view call) const {
    if (sender.senderActorId == GetNorvNetworkView()->ActorId()) return true;
    Log::Warning("[GameServerNetworkCharacter] {0} from actor {1} refused: the view belongs to actor {2}", call,
                 sender.senderActorId, GetNorvNetworkView()->ActorId());
    return false;
}

void GameServerNetworkCharacter::GeneratePlayerCharacterRpc(const std::string& characterId,
                                                            const std::string& careerName, RpcSenderInfo sender) {
    if (!IsFromOwner(sender, "GeneratePlayerCharacterRpc")) return;
    // A buffered call comes back to its sender too, and again whenever the view returns into range.
    if (m_IsCharacterGenerationInProgress) return;
    // Raised before the load starts and not lowered when it ends, so repeated calls are ignored
    // both during the load and after the character has spawned.
    m_IsCharacterGenerationInProgress = true;

    // If the name cannot be read, the career found by OnCreate or SetData stays.
    if (const auto career = ReadCareer(careerName, GetNorvNetworkView()->GetOwner().nickName)) m_CareerType = *career;
    Ref<CharacterConfiguration> configuration;
    // The owner uses its own selection and not the id in the call; that id is for the other
    // devices.
    if (IsMine()) {
        configuration = Asset<SelectedCharacterData>()->Value().characterConfiguration;
        if (!configuration) configuration = m_CharacterContainer->GetDefaultCharacterConfiguration();
    } else if (m_CareerType == CareerType::Police) {
        configuration = m_CharacterContainer->GetPoliceCharacterConfiguration(characterId, CareerType::Police);
    } else {
        configuration = m_CharacterContainer->FindCharacterByCharacterId(characterId, m_CareerType);
    }

    // The owner gets the playable shell and the others the puppet shell, on which Spawn looks for
    // an NpcCharacterController.
    const AssetReference shell =
        IsMine() ? m_CharacterContainer->gameplayCharacterAssetRef : m_CharacterContainer->npcCharacterAssetRef;
    // The handle is a member because OnDestroy has to release it, even if the load has not
    // finished by then.
    m_CharacterAddressableHandle = Catalogue::LoadAsync<ObjectTemplate>(this, shell);
    // The configuration is captured because the load may finish long after this method has
    // returned. If it fails, no character is spawned.
    m_CharacterAddressableHandle.OnCompleted({this, [this, configuration](const TemplateHandle& load) {
                                                  if (load.Succeeded()) Spawn(load.Result(), configuration);
                                              }});
}

void GameServerNetworkCharacter::Spawn(const TemplatePtr& character, Ref<CharacterConfiguration> configuration) {
    // The load may end after the hub's object has gone, and there is then nothing to attach the
    // character to.
    if (!ObjectRef()) {
        return Log::Error("[GameServerNetworkCharacter] Character generation failed: the character's view is gone.");
    }
    // The origin is only a starting place; a puppet is moved once its first state arrives.
    m_GeneratedCharacter = character->Instantiate({Vector3(0), Quaternion()});
    const bool isMine = IsMine();
    // SetData may have run before there was a character and then skipped the tag, so it is raised
    // here.
    if (!isMine) UpdateNameTag();

    const Ref<CharacterVisualController> visuals = m_GeneratedCharacter->GetComponent<CharacterVisualController>();
    if (visuals) {
        // OnConfigurationLoaded reads m_GeneratedCharacter, which is why that member is set before
        // this request.
        visuals->LoadCharacterConfiguration(configuration, isMine ? LodLevel::Main : LodLevel::Level1,
                                            {this, &GameServerNetworkCharacter::OnConfigurationLoaded});
    }
    m_CharacterTransform = m_GeneratedCharacter;
    m_NetworkCharacterObservers = Object().GetComponents<CharacterNetworkObserver>();
    m_ObserversKnown = true;
    // The puppet takes the sync, so the observers are known first.
    if (!isMine) {
        if (const auto puppet = m_GeneratedCharacter->GetComponent<NpcCharacterController>()) {
            puppet->SetTargetNetworkCharacter(this);
        }
        if (networkCharacterLodController) networkCharacterLodController->characterVisualController = visuals;
    }
    // The observers fetch the character from the hub while they initialize, so this must come
    // after m_GeneratedCharacter is set.
    for (const Ref<CharacterNetworkObserver>& observer : m_NetworkCharacterObservers) observer->Initialize(this);

    NorvNetworkView& view = *GetNorvNetworkView();
    // The stream opens last. GameServerCharacterSync uses its bound character without a check when
    // it writes, so nothing may be written before Initialize has run.
    view.canWriteToStream = isMine;
    view.canReadFromStream = !isMine;
    // A copy that left the range while it loaded stays hidden.
    if (!isMine) m_GeneratedCharacter->SetActive(Object().IsActiveSelf() && view.IsViewEnabledOnNetwork());
}

void GameServerNetworkCharacter::OnConfigurationLoaded() {
    // The visuals load separately, and the character may have been destroyed by the time they
    // finish.
    if (!m_GeneratedCharacter) return;
    const Ref<CharacterVisualController> visuals = m_GeneratedCharacter->GetComponent<CharacterVisualController>();
    if (IsMine()) {
        // Publishes the local player's controller for the rest of the game; a puppet must not
        // replace it.
        Asset<PlayerActorData>()->Value().gameplayCharacter =
            m_GeneratedCharacter->GetComponent<CharacterLocomotionController>().Get();
    }
    visuals->ToggleCameraFade(IsMine());
    if (m_CareerType == CareerType::Police) {
        // The badge depends on the rank, which comes from the career data on the owner and from
        // the player's properties on the others.
        visuals->SetMaterialTexture("Badge", "_BaseMap", m_CharacterContainer->GetPoliceBadgeTexture(m_CareerRank));
    }
}

// Runs when a remote copy is created and each time it comes back into range, because leaving the
// range removes its map item and name tag.
void GameServerNetworkCharacter::SetData() {
    const NetworkDataHelper* players = Players();
    if (!players || players->networkPlayers.empty()) return;
    const uint8_t actorId = GetNorvNetworkView()->ActorId();
    if (const NetworkPlayer* player = players->FindPlayer(actorId)) {
        // Kept for OnDestroy, which has to remove the tag without asking the player list.
        m_OtherPlayerBackendId = player->playerId;
        const auto& properties = player->customProperties;
        if (const auto career = properties.find("careerType"); career != properties.end()) {
            if (const auto parsed = ReadCareer(career->second, player->nickName)) m_CareerType = *parsed;
            // A drifter's rank is not read; in this class the rank only selects the police badge.
            if (m_CareerType != CareerType::Drifter) {
                if (const auto rank = properties.find("careerRank"); rank != properties.end()) {
                    int value = 0;
                    const auto [end, error] =
                        std::from_chars(rank->second.data(), rank->second.data() + rank->second.size(), value);
                    // The whole text must be a number. "12" is accepted, while "12a" stops early
                    // and an empty text is an error; both leave the former rank in place.
                    if (error == std::errc() && end == rank->second.data() + rank->second.size()) {
                        m_CareerRank = value;
                    } else {
                        Log::Error("[GameServerNetworkCharacter] Unreadable career rank \"{0}\" from {1}", rank->second,
                                   player->nickName);
                    }
                }
            }
            auto item = std::make_shared<MiniMapTransformItem>();
            item->itemType = m_CareerType == CareerType::Drifter ? MiniMapItemType::Drifter : MiniMapItemType::Police;
            // The map item is tied to the hub and not to the character, so it can be added before
            // the character has spawned. OnLateFrame keeps the hub where the character is.
            item->InitializeData(ObjectRef());
            item->itemId = MiniMapItemId();
            item->canClamp = true;
            Asset<MiniMapEventCollection>()->addMiniMapItem.Raise(item);
        }
    }
    // Without a character there is nothing to hang the tag on; Spawn raises it later.
    if (m_GeneratedCharacter) UpdateNameTag();
}

void GameServerNetworkCharacter::UpdateNameTag() const {
    const NetworkDataHelper* players = Players();
    const std::string backendId = players ? players->GetBackendIdFromActorId(GetNorvNetworkView()->ActorId()) : "";
    // A player who is not in the list has no id to file the tag under.
    if (backendId.empty()) return;
    Asset<UpdateNetworkPlayerUiItemEvent>()->Raise(
        {.playerId = backendId,
         .characterUiItemData =
             CharacterUiItemData{.characterTransform = m_GeneratedCharacter, .characterHeight = CharacterTagHeight},
         .careerType = m_CareerType});
}

// The character is an object of its own and a puppet may be parented to a car, so the hub copies
// its world pose. This is done late in the frame, after the character has moved.
void GameServerNetworkCharacter::OnLateFrame() {
    if (!m_CharacterTransform) return;
    Object().SetPose(m_CharacterTransform->Position(), m_CharacterTransform->Rotation());
}

void GameServerNetworkCharacter::OnViewEnabledOnNetwork() {
    NorvNetworkViewObserver::OnViewEnabledOnNetwork();
    // The range concerns remote copies only; the owner's character stays active.
    if (IsMine()) return;
    // If the character is still loading, there is nothing to switch here, and Spawn reads the
    // view's visibility itself.
    if (m_GeneratedCharacter) m_GeneratedCharacter->SetActive(true);
    Object().SetActive(true);
    SetData();
}

void GameServerNetworkCharacter::OnViewDisabledOnNetwork() {
    NorvNetworkViewObserver::OnViewDisabledOnNetwork();
    if (IsMine()) return;
    if (m_GeneratedCharacter) m_GeneratedCharacter->SetActive(false);
    Object().SetActive(false);
    // The reverse of what SetData added. The hub and its character are kept, so a return into
    // range does not load them again.
    Asset<MiniMapEventCollection>()->removeMiniMapItem.Raise({.itemId = MiniMapItemId(), .forceFullyRemove = false});
    const NetworkDataHelper* players = Players();
    const std::string backendId = players ? players->GetBackendIdFromActorId(GetNorvNetworkView()->ActorId()) : "";
    if (!backendId.empty()) Asset<UpdateNetworkPlayerUiItemEvent>()->Raise({.playerId = backendId, .addItem = false});
}

void GameServerNetworkCharacter::OnDoorTrigger(int doorId, bool isDoorExit) {
    // Sent to the others only, since the owner's own device has already handled the door.
    GetNorvNetworkView()->RPC("SyncDoorState", RpcTarget::Others, doorId, isDoorExit);
}

void GameServerNetworkCharacter::SyncDoorState(int doorId, bool isDoorExit, RpcSenderInfo sender) {
    if (!IsFromOwner(sender, "SyncDoorState")) return;
    // Entering door 3 stores 3 and leaving it stores -1. OnDestroy passes on what is stored, so a
    // player who disappears in a doorway does not leave his entry behind.
    m_CachedDoorId = isDoorExit ? -1 : doorId;
    if (m_CommonGameplayManager) m_CommonGameplayManager->OnRpcDoorTrigger(doorId, isDoorExit, sender.senderActorId);
}

// Meant to be called on the hub of the player to be moved: the call goes to that view's owner
// alone. The position travels as three floats and is put together again on arrival.
void GameServerNetworkCharacter::SyncPlayerPositionOnRecall(Vector3 position) {
    GetNorvNetworkView()->RPC("SyncRecallPosition", GetNorvNetworkView()->ActorId(), position.x, position.y,
                              position.z);
}

void GameServerNetworkCharacter::SyncRecallPosition(float x, float y, float z, RpcSenderInfo sender) {
    // Only the rider's own copy follows the car it sits in.
    if (!IsMine()) return;
    // Any player may move the car that he drives, and only that one.
    const Ref<CarProperties> car = FindCarOfActor(sender.senderActorId);
    // The car is found by the sender's id, not by anything in the call. If that actor drives no
    // car, nothing moves.
    if (car) car->Object().SetPosition({x, y, z});
}

void GameServerNetworkCharacter::OnDestroy() {
    // Done for the owner's copy as well, and whether or not an item was added.
    Asset<MiniMapEventCollection>()->removeMiniMapItem.Raise({.itemId = MiniMapItemId(), .forceFullyRemove = false});
    // A player who leaves takes his tag along; it would otherwise stay where his character was last seen.
    if (!IsMine() && !m_OtherPlayerBackendId.empty()) {
        Asset<UpdateNetworkPlayerUiItemEvent>()->Raise({.playerId = m_OtherPlayerBackendId, .addItem = false});
    }
    if (m_GeneratedCharacter) {
        // Must come before Destroy, while the sync can still free the seat that the puppet
        // occupies. Without a spawned character no seat can have been taken.
        if (const auto sync = GetCharacterObserver<GameServerCharacterSync>()) {
            sync->FreeFromHangoutBeforeGetsDestroyed();
        }
        m_GeneratedCharacter->Destroy();
    }
    // The template is released after the character made from it has been destroyed. The handle is
    // not valid if no load was ever started.
    if (m_CharacterAddressableHandle.IsValid()) m_CharacterAddressableHandle.Release();
    if (!m_CommonGameplayManager) return;
    // Mirrors OnCreate: the owner removes its listener, and a remote copy withdraws the door that
    // its player was last known to be at.
    if (IsMine()) {
        m_CommonGameplayManager->syncDoorInNetwork.Remove(this, &GameServerNetworkCharacter::OnDoorTrigger);
    } else {
        m_CommonGameplayManager->RemoveRpcDoorId(m_CachedDoorId);
    }
}

}  // namespace NORV::Velkor
