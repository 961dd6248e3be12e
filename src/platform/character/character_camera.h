#pragma once

#include "platform/character/character_locomotion.h"

namespace NORV {

/// Sits on a Camera and, while enabled, follows a character from behind, turned by the look axes of its input. The
/// character walks relative to this view.
class CharacterCameraController : public Component, public ILookSource {
public:
    /// From the feet to the point that is looked at.
    Vector3 anchorOffset{0, 1.45f, 0};
    float distance = 3.6f;
    /// Vertical, degrees.
    float fieldOfView = 55;
    /// Width ÷ height. A screen narrower than this sees more above and below rather than less at the sides; 0 keeps
    /// `fieldOfView` on every screen.
    float narrowestAspect = 0;
    float startPitch = 10;
    Vector2 pitchLimits{-25, 65};
    float degreesPerUnit = 3.5f;
    /// How far the view lags behind jumps and steps, in seconds.
    float heightLag = 0.12f;
    LayerMask obstacleLayers = Layers::Everything;

    void SetCharacter(Ref<SceneObject> character);
    Quaternion LookRotation() const override { return AngleAxis(m_Yaw, Axis::Up); }

protected:
    void OnEnable() override { m_NeedsPlacing = true; }
    int ExecutionOrder() const override { return 100; }

private:
    void OnLateFrame() override;
    void ReadLookInput();

    Ref<SceneObject> m_Character;
    float m_Yaw = 0;
    float m_Pitch = 0;
    Vector3 m_Anchor;
    float m_FreeShare = 1;
    bool m_NeedsPlacing = true;
};

}  // namespace NORV
