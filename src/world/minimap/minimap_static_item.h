#pragma once

#include "world/data/minimap_items.h"

namespace NORV::Velkor {

/// Shows its object on the minimap while it is enabled.
class MiniMapStaticItem : public Component {
public:
    /// Without an id it gets a unique one.
    std::shared_ptr<MiniMapTransformItem> miniMapItemData = std::make_shared<MiniMapTransformItem>();
    /// Publishes the item again on each change of the game state, at which the minimap starts afresh.
    bool raiseOnGameStateChanged = true;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHideRequested(const HideMiniMapStaticItemArgs& request);
    void OnGameStateChanged();

    Asset<MiniMapStaticItemChannels> m_Channels;
    bool m_IsHideoutItemInitializing = false;
};

}  // namespace NORV::Velkor
