#pragma once

#include "platform/scene/component.h"

namespace NORV::Velkor {

class CharacterLocomotionController;
class VehicleHangout;

/// Has a passenger that no player controls take a window pose for a while.
class RandomizeCharacterHangoutPosesHelper : public Component {
public:
    void Initialized(const CharacterLocomotionController& locomotion);
    void StartRandomizing();
    /// Goes on through the cycle of poses, back to the first.
    void StopRandomizing();

private:
    Routine TogglePoses(int count, bool pausesAfterEach);

    Ref<VehicleHangout> m_VehicleHangout;
    RoutineHandle m_Randomizing;
    int m_RandomizeCount = 0;
};

}  // namespace NORV::Velkor
