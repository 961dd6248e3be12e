/*
 * Steps a passenger through the hangout poses by toggling the ability a number of times, one
 * routine per start or stop. Initialized must come first, since the routine uses the ability it
 * stores.
 */
#include "camera_character/character/hangout_pose_randomizer.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "platform/base/random.h"

namespace NORV::Velkor {
namespace {

constexpr int PoseCount = 3;

}  // namespace

void RandomizeCharacterHangoutPosesHelper::Initialized(const CharacterLocomotionController& locomotion) {
    m_VehicleHangout = locomotion.GetAbility<VehicleHangout>();
}

void RandomizeCharacterHangoutPosesHelper::StartRandomizing() {
    m_RandomizeCount = Random::Range(1, PoseCount);
    m_Randomizing = StartRoutine(TogglePoses(m_RandomizeCount, false));
}

void RandomizeCharacterHangoutPosesHelper::StopRandomizing() {
    m_Randomizing.Stop();
    // Completes the cycle: after 1 toggle at the start, 3 - 1 = 2 more lead back to the first
    // pose. A count of 0 means that nothing was ever started.
    if (m_RandomizeCount > 0) StartRoutine(TogglePoses(PoseCount - m_RandomizeCount, true));
}

Routine RandomizeCharacterHangoutPosesHelper::TogglePoses(int count, bool pausesAfterEach) {
    for (int toggle = 0; toggle < count; ++toggle) {
        co_await NextFrame();
        m_VehicleHangout->ToggleHangoutPoseState();
        if (pausesAfterEach) co_await NextFrame();
    }
}

}  // namespace NORV::Velkor
