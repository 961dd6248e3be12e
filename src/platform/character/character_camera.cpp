/*
 * Once per late frame this settles on an anchor above the character, applies the look input, and
 * places the view behind the anchor, nearer where obstacles are in the way. It also becomes the
 * character's look source, so its yaw steers the walk.
 */
#include "platform/character/character_camera.h"

#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/camera_obstacles.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/character/character_input.h"
#include "platform/render/camera.h"

namespace NORV {

void CharacterCameraController::SetCharacter(Ref<SceneObject> character) {
    m_Character = character;
    m_NeedsPlacing = true;
    if (const auto locomotion = character ? character->GetComponent<CharacterLocomotion>() : nullptr) {
        locomotion->lookSource = Ref<ILookSource>(this, GetLifetime());
    }
}

void CharacterCameraController::ReadLookInput() {
    const Ref<CharacterInput> input = m_Character->GetComponent<CharacterInput>();
    const Ref<LocomotionInputHandler> handler = m_Character->GetComponent<LocomotionInputHandler>();
    // With gameplay input off the view keeps its angles but still follows.
    if (!input || (handler && !handler->IsGameplayInputEnabled())) return;
    // Wraps the yaw, so it does not grow without end: 175 + 10 becomes -175.
    m_Yaw = DeltaAngle(0, m_Yaw + input->GetAxis(CharacterAxis::LookX) * degreesPerUnit);
    m_Pitch = Clamp(m_Pitch - input->GetAxis(CharacterAxis::LookY) * degreesPerUnit, pitchLimits.x, pitchLimits.y);
}

void CharacterCameraController::OnLateFrame() {
    constexpr float TeleportDistance = 10;
    if (!m_Character) return;
    const Vector3 anchor = m_Character->Position() + anchorOffset;
    // A new character or a jump of more than 10 units puts the view straight behind it instead of
    // easing there.
    if (std::exchange(m_NeedsPlacing, false) || Distance(anchor, m_Anchor) > TeleportDistance) {
        m_Yaw = HeadingOf(m_Character->Forward());
        m_Pitch = startPitch;
        m_Anchor = anchor;
        m_FreeShare = 1;
    }
    ReadLookInput();
    // Only the height lags; sideways the anchor stays exactly with the character.
    m_Anchor = {anchor.x, Lerp(m_Anchor.y, anchor.y, DampingShare(heightLag, Time::Delta())), anchor.z};

    const Vector3 wanted = m_Anchor + Euler(m_Pitch, m_Yaw, 0) * Axis::Back * distance;
    Object().SetPosition(KeepCameraClear(m_Anchor, wanted, obstacleLayers, m_FreeShare, Time::Delta()));
    Object().LookAt(m_Anchor);
    if (const Ref<Camera> camera = GetComponent<Camera>())
        camera->fieldOfView = FieldOfViewKeepingWidth(fieldOfView, camera->Aspect(), narrowestAspect);
}

}  // namespace NORV
