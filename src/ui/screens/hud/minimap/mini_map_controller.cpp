#include "ui/screens/hud/minimap/mini_map_controller.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "core/data/player_actor_data.h"
#include "world/data/nav_path_data.h"

namespace NORV::Velkor {

void MiniMapController::OnCreate() {
    m_Events->addMiniMapItem.AddListener(this, &MiniMapController::OnAddMiniMapItem);
    m_Events->removeMiniMapItem.AddListener(this, &MiniMapController::OnRemoveMiniMapItem);
    m_Events->expandMiniMap.AddListener(this, &MiniMapController::OnExpandMiniMap);
    RelayStaticItems();
}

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
    if (!item->itemPrefab.IsSet()) item->itemPrefab = m_Items->miniMapItem.ValueOr(item->itemType, {});
    if (!item->itemPrefab.IsSet())
        return Log::Error("[MiniMapItemData] MiniMap icon not found for type: {0}", item->itemType);
    m_Items->Value()[item->itemId] = item;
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
    if (m_IsExpanded && isPlayer && !removal.forceFullyRemove) return m_HeldRemovals.push_back(removal);
    m_Items->Value().erase(removal.itemId);
    if (removal.stopNavPath) Asset<NavPathData>()->StopTracking();
}

void MiniMapController::OnExpandMiniMap(bool isExpanded) {
    m_IsExpanded = isExpanded;
    for (const RemoveMiniMapItemArgs& removal : std::exchange(m_HeldRemovals, {})) OnRemoveMiniMapItem(removal);
}

}  // namespace NORV::Velkor
