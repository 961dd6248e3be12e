/*
 * Gives a follower the spawn point as its target on creation, and on entering play moves the
 * camera there and makes it the target.
 */
#include "world/map/world_focus.h"

#include "platform/render/camera.h"

namespace NORV::Velkor {

void WorldFocusFollower::OnCreate() {
    m_Target = m_SpawnTargetData->playerSpawnTarget;
    Asset<GameStateScriptableEvent>()->AddListener(this, &WorldFocusFollower::OnGameStateChanged);
    OnFollowerCreate();
}

void WorldFocusFollower::OnGameStateChanged(GameState state) {
    if (state != GameState::Gameplay) return;
    const Ref<Camera> camera = Camera::Main();
    // If either is missing the old target stays, but OnPlayStarted still runs.
    if (camera && m_SpawnTargetData->playerSpawnTarget) {
        // Moving the root takes along whatever the camera is attached to.
        camera->Object().Root()->SetPosition(m_SpawnTargetData->playerSpawnTarget->Position());
        m_Target = camera->ObjectRef();
    }
    OnPlayStarted();
}

}  // namespace NORV::Velkor
