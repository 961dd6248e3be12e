#pragma once

/// The rig objects of a character. Each function takes the object with the animator and the rig builder.

#include "camera_character/character/driving_rig.h"

namespace NORV::Velkor {

/// The driving rig and the two passenger rigs, all switched off.
Ref<CharacterRigComponentData> AddSeatRigs(SceneObject& shell, SceneObject& skeleton);
void AddDisplayDriverRig(SceneObject& skeleton, CharacterController& driver);

}  // namespace NORV::Velkor
