#pragma once

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "world/data/minimap_items.h"

namespace NORV::RealtimeMultiplayer {
class NetworkDataHelper;
class NetworkPlayer;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

/// Keeps the list of what the maps show. The maps themselves only read it. On a game server, while the full map is
/// open, it also shows every other player from the positions that the server sends, and not only those nearby.
class MiniMapController final : public Component {
public:
    /// The item id of a player of the game server.
    static std::string PlayerItemId(uint8_t actorId);
    /// An item for each player whose position the server sent, but for the local one and those without a readable
    /// career.
    static std::vector<std::shared_ptr<MiniMapItemPosition>> OtherPlayerPositions(
        const RealtimeMultiplayer::NetworkDataHelper& players, std::string_view localPlayerId);

private:
    void OnCreate() override;
    void OnDestroy() override { m_Items->Value().clear(); }
    void RelayStaticItems();
    void OnAddMiniMapItem(const MiniMapItemPtr& item);
    void OnRemoveMiniMapItem(const RemoveMiniMapItemArgs& removal);
    void OnExpandMiniMap(bool isExpanded);
    void OnPlayerLeft(const RealtimeMultiplayer::NetworkPlayer& player);
    /// Waits for the server to start or to stop sending positions, then shows them or goes back to the nearby players.
    Routine SyncPlayers(bool isExpanded);
    Routine MovePlayers();
    void AddOtherPlayers();
    void FollowNearbyPlayers();

    /// The items of other players that stand for their positions while the full map is open, by id.
    std::map<std::string, std::shared_ptr<MiniMapItemPosition>> m_CachedMiniMapPositions;
    RoutineHandle m_PositionRoutine;

    Asset<MiniMapItemData> m_Items;
    Asset<MiniMapEventCollection> m_Events;
    /// The full map is open.
    bool m_IsExpanded = false;
    /// The removals that it has held back.
    std::vector<RemoveMiniMapItemArgs> m_HeldRemovals;
};

}  // namespace NORV::Velkor
