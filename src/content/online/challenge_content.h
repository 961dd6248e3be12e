#pragma once

#include "online/data/selected_map_type_data.h"

namespace NORV {
class Scene;
class SceneObject;
}  // namespace NORV

namespace NORV::Velkor {

/// The markers of challenge targets.
void RegisterChallengeContent();

/// The map's challenge slots, as assets/tuning/challenge_slots.json places them.
void BuildChallengeSlots(SceneObject& parent, GameplayMapType map);

enum class ChallengeStack { GameServer, RoomService };
/// The challenge manager of a play controller scene, with the challenge network of its stack.
void AddChallengeManager(Scene& scene, ChallengeStack stack);

}  // namespace NORV::Velkor
