#pragma once

#include "platform/animation/animator_controller.h"

namespace NORV::Velkor {

/// Of the player's character and of other players' puppets, which are animated from its parameters alone.
AnimatorControllerPtr GameplayAnimatorController();
AnimatorControllerPtr GarageAnimatorController();
AnimatorControllerPtr DisplayDriverAnimatorController();

}  // namespace NORV::Velkor
