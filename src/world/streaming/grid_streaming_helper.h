/*
 * Owns a map's streaming systems and ties them to the life of one component: enabling builds the
 * cells, physics steps update them and disabling unloads them.
 */
#pragma once

#include "world/map/world_focus.h"
#include "world/streaming/grid_streaming_system.h"

namespace NORV::Velkor {

/// Drives a map's grid streaming systems from the player's position.
class GridStreamingHelper : public WorldFocusFollower {
public:
    void Initialize();
    void UpdateTargetCell(Vector3 position);

    std::vector<std::unique_ptr<GenericGridStreamingSystem>> streamingSystems;
    // Read by Initialize, so it has to be set before the component is enabled.
    Asset<StreamingConfigScriptableData> streamingConfigData;

protected:
    void OnFollowerCreate() override;
    // Runs on each enable, so a component that was switched off starts over with unloaded cells.
    void OnEnable() override { Initialize(); }
    void OnDisable() override;
    void OnApplicationQuit() override { m_IsApplicationQuitting = true; }

private:
    void OnPhysicsStep() override;
    void OnStreamingToggled(bool canUnload);

    bool m_IsApplicationQuitting = false;
};

}  // namespace NORV::Velkor
