/*
 * Announces an item to the minimap when its object is enabled and withdraws it when disabled, with
 * the hideout kept hidden until it is asked for.
 */
#include "world/minimap/minimap_static_item.h"

#include "platform/base/text.h"

namespace NORV::Velkor {

void MiniMapStaticItem::OnCreate() {
    std::string& id = miniMapItemData->itemId;
    if (IsBlank(id)) id = std::to_string(Object().InstanceId());
    if (!miniMapItemData->itemData) miniMapItemData->InitializeData(ObjectRef());
    // Listening starts here and does not end on disabling, so a hidden object can still receive
    // the request that shows it.
    m_Channels->HideMiniMapItemEvent.AddListener(this, &MiniMapStaticItem::OnHideRequested);
    if (raiseOnGameStateChanged)
        m_Channels->GameStateChangeEvent.AddListener(this, &MiniMapStaticItem::OnGameStateChanged);
    if (id != DrifterHideoutItemId) return;
    // The flag must be set before the object is deactivated, because OnDisable reads it.
    m_IsHideoutItemInitializing = true;
    Object().SetActive(false);
}

void MiniMapStaticItem::OnEnable() {
    if (!m_IsHideoutItemInitializing) m_Channels->AddMiniMapItemEvent.Raise(miniMapItemData);
}

void MiniMapStaticItem::OnDisable() {
    // The hideout's first disabling comes from its own creation, before the item was added, so
    // nothing is withdrawn. Clearing the flag lets later enabling and disabling publish as usual.
    if (std::exchange(m_IsHideoutItemInitializing, false)) return;
    m_Channels->RemoveMiniMapItemEvent.Raise(
        {.itemId = miniMapItemData->itemId, .stopNavPath = miniMapItemData->autoSetNavigationPath});
}

void MiniMapStaticItem::OnHideRequested(const HideMiniMapStaticItemArgs& request) {
    const bool isMatching = request.miniMapItemId == miniMapItemData->itemId;
    Log::Info("Show hide out minimap item event: {} is matching :{} isHide: {}", Object().Name(), isMatching,
              request.isHideItem);
    if (isMatching) Object().SetActive(!request.isHideItem);
}

void MiniMapStaticItem::OnGameStateChanged() {
    // A hidden hideout would otherwise show, and start a route to itself, as soon as play begins.
    if (!IsActiveAndEnabled()) return;
    m_Channels->AddMiniMapItemEvent.Raise(miniMapItemData);
}

}  // namespace NORV::Velkor
