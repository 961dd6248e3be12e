/*
 * Passes the target's position to each streaming system on every physics step. Enabling the
 * component has the systems build their cells afresh, and disabling it tears down what they have
 * loaded.
 */
#include "world/streaming/grid_streaming_helper.h"

#include "world/streaming/streaming_cells.h"

namespace NORV::Velkor {

void GridStreamingHelper::OnFollowerCreate() {
    Asset(Events::StreamingSystemToggled)->AddListener(this, &GridStreamingHelper::OnStreamingToggled);
}

void GridStreamingHelper::Initialize() {
    for (const auto& system : streamingSystems) system->Initialize(*streamingConfigData);
}

void GridStreamingHelper::UpdateTargetCell(Vector3 position) {
    for (const auto& system : streamingSystems) system->Update(position);
}

void GridStreamingHelper::OnPhysicsStep() {
    if (m_Target) UpdateTargetCell(m_Target->Position());
}

void GridStreamingHelper::OnStreamingToggled(bool canUnload) {
    for (const auto& system : streamingSystems) {
        // Only the prefab system heeds the toggle; other kinds keep their setting. Initialize
        // turns unloading on again, so the toggle does not outlast a re-enable.
        if (dynamic_cast<ResourcePrefabStreamingSystem*>(system.get())) system->enableUnloading = canUnload;
    }
}

void GridStreamingHelper::OnDisable() {
    // OnApplicationQuit sets this flag, so nothing is unloaded piece by piece when the component
    // is disabled during shutdown.
    if (m_IsApplicationQuitting) return;
    for (const auto& system : streamingSystems) system->ForceUnload();
}

}  // namespace NORV::Velkor
