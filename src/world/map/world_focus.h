#pragma once

#include "core/data/game_state.h"
#include "platform/scene/component.h"
#include "world/data/car_spawn_target_data.h"

namespace NORV::Velkor {

/// A component of a map that works around the player: around the spawn point while the map loads, and around the
/// main camera once play has begun.
class WorldFocusFollower : public Component {
protected:
    void OnCreate() final;
    /// The follower's own start, after the target has been taken.
    virtual void OnFollowerCreate() {}
    /// After the camera has become the target.
    virtual void OnPlayStarted() {}

    Asset<GamePlayCarSpawnTargetData> m_SpawnTargetData;
    Ref<SceneObject> m_Target;

private:
    void OnGameStateChanged(GameState state);
};

}  // namespace NORV::Velkor
