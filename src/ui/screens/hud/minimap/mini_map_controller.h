#pragma once

#include "platform/scene/component.h"
#include "world/data/minimap_items.h"

namespace NORV::Velkor {

/// Keeps the list of what the maps show. The maps themselves only read it.
class MiniMapController final : public Component {
private:
    void OnCreate() override;
    void OnDestroy() override { m_Items->Value().clear(); }
    void RelayStaticItems();
    void OnAddMiniMapItem(const MiniMapItemPtr& item);
    void OnRemoveMiniMapItem(const RemoveMiniMapItemArgs& removal);
    void OnExpandMiniMap(bool isExpanded);

    Asset<MiniMapItemData> m_Items;
    Asset<MiniMapEventCollection> m_Events;
    /// The full map is open.
    bool m_IsExpanded = false;
    /// The removals that it has held back.
    std::vector<RemoveMiniMapItemArgs> m_HeldRemovals;
};

}  // namespace NORV::Velkor
