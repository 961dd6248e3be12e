/*
 * Keeps the shared set of minimap items in step with the game's events and with the players on a
 * game server. Other systems add and remove items through channels, some of them relayed from the
 * static places. Opening the full map asks the server for positions, adds an item per readable
 * player and moves those items at a fixed interval. Closing it swaps them for items that follow
 * nearby characters and drops the rest. Removals of players that arrive while the full map is open
 * are held back and replayed when it closes.
 */
#include "ui/screens/hud/minimap/mini_map_controller.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "gameplay/career/data/career_data.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/network_data_helper.h"
#include "realtime/rooms/network_view_helper.h"
#include "world/data/nav_path_data.h"

namespace NORV::Velkor {
namespace {

using RealtimeMultiplayer::ClientState;
using RealtimeMultiplayer::NetworkClientController;
using RealtimeMultiplayer::NetworkPlayer;

/// The seconds between two moves of the players on the full map.
constexpr double PositionInterval = 0.2;
constexpr char NetworkCharacterTemplate[] = "GameServerNetworkCharacter";

/// Null unless this game plays on a game server.
NetworkClientController* GameServerClient() {
    const Ref<NetworkClientController> client = NetworkClientController::Instance();
    return client && client->GetClientState() == ClientState::ConnectedToGameServer ? client.Get() : nullptr;
}

const std::string& LocalPlayerId() {
    return Asset<PlayerConfigScriptableData>()->Value().playerBackendId;
}

/// The career that another player announces, by name or by number; none when it is missing or unreadable.
std::optional<CareerType> CareerOf(const NetworkPlayer& player) {
    const std::string text = player.customProperties.ValueOr("careerType", "");
    if (const std::optional<CareerType> named = ParseEnum<CareerType>(text)) return named;
    // Just one digit from 0 to 2 is accepted: "1" gives the career numbered 1, while an empty
    // text, "3" or "10" gives none.
    if (text.size() != 1 || text[0] < '0' || text[0] > '2') return std::nullopt;
    return static_cast<CareerType>(text[0] - '0');
}

MiniMapItemType IconTypeOf(CareerType career) {
    return career == CareerType::Drifter ? MiniMapItemType::Drifter : MiniMapItemType::Police;
}

}  // namespace

// Actor 7 becomes "Character_7". OnRemoveMiniMapItem and FollowNearbyPlayers recognise players by
// this prefix, so it must change in all three places together.
std::string MiniMapController::PlayerItemId(uint8_t actorId) {
    return fmt::format("Character_{}", actorId);
}

void MiniMapController::OnCreate() {
    m_Events->addMiniMapItem.AddListener(this, &MiniMapController::OnAddMiniMapItem);
    m_Events->removeMiniMapItem.AddListener(this, &MiniMapController::OnRemoveMiniMapItem);
    m_Events->expandMiniMap.AddListener(this, &MiniMapController::OnExpandMiniMap);
    RelayStaticItems();
    if (const Ref<NetworkClientController> client = NetworkClientController::Instance())
        client->GetNetworkDataHelper().onPlayerLeft.Add(this, &MiniMapController::OnPlayerLeft);
}

// Additions and removals flow from the static places to the minimap; hiding and game state flow
// the other way. The listener holds a reference to its target channel, which therefore has to
// outlive the subscription.
void MiniMapController::RelayStaticItems() {
    const auto relay = [this](auto& from, auto& to) {
        from.AddListener(this, [&to](const auto& payload) { to.Raise(payload); });
    };
    MiniMapStaticItemChannels& places = *Asset<MiniMapStaticItemChannels>();
    relay(places.AddMiniMapItemEvent, m_Events->addMiniMapItem);
    relay(places.RemoveMiniMapItemEvent, m_Events->removeMiniMapItem);
    relay(m_Events->OnHideMiniMapItem, places.HideMiniMapItemEvent);
    relay(*Asset<GameStateScriptableEvent>(), places.GameStateChangeEvent);
}

void MiniMapController::OnAddMiniMapItem(const MiniMapItemPtr& item) {
    if (!item) return Log::Warning("A missing minimap item was not added.");
    // An item without a prefab takes the one registered for its type. If there is none either, the
    // item is refused before anything is stored.
    if (!item->itemPrefab.IsSet()) item->itemPrefab = m_Items->miniMapItem.ValueOr(item->itemType, {});
    if (!item->itemPrefab.IsSet())
        return Log::Error("[MiniMapItemData] MiniMap icon not found for type: {0}", item->itemType);
    // An item with the same id is replaced, which is how FollowNearbyPlayers exchanges a position
    // for a followed object.
    m_Items->Value()[item->itemId] = item;
    // The item is wanted again, so an older removal must not delete it when the map closes.
    std::erase_if(m_HeldRemovals,
                  [&item](const RemoveMiniMapItemArgs& removal) { return removal.itemId == item->itemId; });

    const Ref<CharacterLocomotion> player = Asset<PlayerActorData>()->Value().gameplayCharacter;
    if (!item->autoSetNavigationPath || !player) return;
    const Asset<NavPathData> path;
    path->SetTarget(player->ObjectRef(), item, true);
    path->StartTrackingMarker();
}

void MiniMapController::OnRemoveMiniMapItem(const RemoveMiniMapItemArgs& removal) {
    // A player who is merely out of range stays on the full map.
    const bool isPlayer = removal.itemId.starts_with("Character_");
    // Held until the map closes, unless the removal is forced. The navigation path is left alone
    // meanwhile as well.
    if (m_IsExpanded && isPlayer && !removal.forceFullyRemove) return m_HeldRemovals.push_back(removal);
    m_Items->Value().erase(removal.itemId);
    if (removal.stopNavPath) Asset<NavPathData>()->StopTracking();
}

void MiniMapController::OnExpandMiniMap(bool isExpanded) {
    if (NetworkClientController* client = GameServerClient()) {
        client->RequestForMiniMapSync(isExpanded);
        StartRoutine(SyncPlayers(isExpanded));
    }
    m_PositionRoutine.Stop();
    // Must be set before the held removals are replayed: with the map closed they now take effect,
    // whereas a repeated opening holds them again.
    m_IsExpanded = isExpanded;
    if (isExpanded) {
        // Emptied so that MovePlayers waits for the items of this opening instead of moving those
        // of the last one.
        m_CachedMiniMapPositions.clear();
        if (GameServerClient()) m_PositionRoutine = StartRoutine(MovePlayers());
    }
    // The list is emptied before the loop, so a removal held again goes into a new list and not
    // into the one being walked.
    for (const RemoveMiniMapItemArgs& removal : std::exchange(m_HeldRemovals, {})) OnRemoveMiniMapItem(removal);
}

void MiniMapController::OnPlayerLeft(const NetworkPlayer& player) {
    // Even while the full map is open: the player is gone, not merely far away.
    m_Items->Value().erase(PlayerItemId(player.actorId));
}

// Follows up the sync request by watching the positions: opening waits until some arrive, closing
// until they are gone. A lost connection also counts as having none, so the closing wait ends then
// too.
Routine MiniMapController::SyncPlayers(bool isExpanded) {
    const std::function<bool()> hasPositions = [] {
        NetworkClientController* client = GameServerClient();
        return client && !client->GetNetworkDataHelper().networkPositions.empty();
    };
    if (isExpanded) {
        co_await Until(hasPositions);
        AddOtherPlayers();
    } else {
        co_await While(hasPositions);
        FollowNearbyPlayers();
    }
}

// Leaves out the local player, actors without player data and those whose career cannot be read.
std::vector<std::shared_ptr<MiniMapItemPosition>> MiniMapController::OtherPlayerPositions(
    const RealtimeMultiplayer::NetworkDataHelper& players, std::string_view localPlayerId) {
    std::vector<std::shared_ptr<MiniMapItemPosition>> items;
    for (const auto& [actorId, position] : players.networkPositions) {
        const NetworkPlayer* player = players.FindPlayer(actorId);
        if (!player || player->playerId == localPlayerId) continue;
        const std::optional<CareerType> career = CareerOf(*player);
        if (!career) continue;
        const auto item = items.emplace_back(std::make_shared<MiniMapItemPosition>());
        item->itemId = PlayerItemId(actorId);
        item->itemType = IconTypeOf(*career);
        // The server's positions are flat: (12, 30) becomes (12, 0, 30), with the second value as
        // depth and the height at zero.
        item->Set({position.x, 0, position.y});
    }
    return items;
}

void MiniMapController::AddOtherPlayers() {
    // The client is used without a check because SyncPlayers calls this right after finding
    // positions, which requires a connection.
    for (const auto& item : OtherPlayerPositions(GameServerClient()->GetNetworkDataHelper(), LocalPlayerId())) {
        OnAddMiniMapItem(item);
        // The cache and the map share one object, so MovePlayers can shift an icon without adding
        // it again.
        m_CachedMiniMapPositions[item->itemId] = item;
    }
}

Routine MiniMapController::MovePlayers() {
    co_await Until([this] { return !m_CachedMiniMapPositions.empty(); });
    while (NetworkClientController* client = GameServerClient()) {
        const auto& positions = client->GetNetworkDataHelper().networkPositions;
        // No positions means that the sync has ended, and the routine ends with it.
        if (positions.empty()) co_return;
        for (const auto& [actorId, position] : positions) {
            const auto cached = m_CachedMiniMapPositions.find(PlayerItemId(actorId));
            // Players missing from the cache, such as those who joined after the map was opened,
            // are passed over.
            if (cached != m_CachedMiniMapPositions.end()) cached->second->Set({position.x, 0, position.y});
        }
        co_await Seconds(PositionInterval);
    }
}

// Builds items for the characters now near the player, then walks the ids already on the map. A
// nearby id gets the following item and a player's id without one is removed. Nearby characters
// that have no item on the map are not added here.
void MiniMapController::FollowNearbyPlayers() {
    NetworkClientController* client = GameServerClient();
    if (!client) return;
    std::map<std::string, MiniMapItemPtr> nearby;
    for (const Ref<RealtimeMultiplayer::NorvNetworkView>& view : client->GetNetworkViewHelper().GetNearestNetworkViews(
             NetworkCharacterTemplate, RealtimeMultiplayer::NetworkViewHelper::AnyCell)) {
        if (!view || view->IsMine() || !view->IsViewEnabledOnNetwork()) continue;
        const NetworkPlayer* player = client->GetNetworkDataHelper().FindPlayer(view->ActorId());
        if (!player || player->playerId == LocalPlayerId()) continue;
        const std::optional<CareerType> career = CareerOf(*player);
        if (!career) continue;
        const auto item = std::make_shared<MiniMapTransformItem>();
        item->itemId = PlayerItemId(view->ActorId());
        item->itemType = IconTypeOf(*career);
        item->itemData = view->ObjectRef();
        item->canClamp = item->canRotate = true;
        nearby[item->itemId] = item;
    }
    std::vector<std::string> ids;
    // Ids are copied first because adding and removing below change the very collection being
    // read.
    for (const auto& [id, item] : m_Items->Value()) ids.push_back(id);
    for (const std::string& id : ids) {
        if (const auto found = nearby.find(id); found != nearby.end()) {
            OnAddMiniMapItem(found->second);
        } else if (id.starts_with("Character_") && !m_IsExpanded) {
            OnRemoveMiniMapItem({.itemId = id});
        }
    }
    // The map's player items have been exchanged or removed, so moving the cached ones would no
    // longer show.
    m_CachedMiniMapPositions.clear();
}

}  // namespace NORV::Velkor
