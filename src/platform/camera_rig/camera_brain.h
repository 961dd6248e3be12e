#pragma once

#include "platform/camera_rig/virtual_camera.h"

namespace NORV {

/// Sits on a Camera and, while enabled, gives it the pose and lens of the leading virtual camera. A change of leader is
/// a blend; the first view after being enabled is a cut.
class CameraBrain : public Component {
public:
    float defaultBlendSeconds = 0.6f;
    /// Width ÷ height. A screen narrower than this sees more above and below rather than less at the sides, so that
    /// a composed shot keeps its width; 0 keeps the vertical field of view on every screen.
    float narrowestAspect = 0;

    /// The camera on its object.
    Ref<class Camera> OutputCamera() const;
    Ref<VirtualCameraBase> ActiveCamera() const { return m_Leader; }
    bool IsBlending() const { return m_BlendElapsed < m_BlendSeconds; }

    /// For a timeline: shows `to` with that weight over `from`, whatever their priority and even while inactive. An
    /// empty one stands for the leading camera. Holds until it is set again or cleared.
    void SetOverride(Ref<VirtualCameraBase> from, Ref<VirtualCameraBase> to, float weight);
    void ClearOverride() { SetOverride({}, {}, 0); }

    /// The frame loop's step.
    void Show(Ref<VirtualCameraBase> leader);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<CameraState> LeadingState(Ref<VirtualCameraBase> leader);

    Ref<VirtualCameraBase> m_Leader;
    Ref<VirtualCameraBase> m_BlendSource;
    std::optional<CameraState> m_LastState;
    CameraState m_BlendStart;
    float m_BlendSeconds = 0;
    float m_BlendElapsed = 0;
    Ref<VirtualCameraBase> m_OverrideFrom;
    Ref<VirtualCameraBase> m_OverrideTo;
    float m_OverrideWeight = 0;
    float m_OwnNearPlane = 0;
};

/// A knock that shakes every brain's picture and dies away.
struct ImpulseDefinition {
    float duration = 0.3f;
    /// Swings a second.
    float frequency = 9;
    /// Metres of shake for each unit of the impulse's velocity, and the most that they may come to.
    float amplitudeGain = 0.06f;
    float maxAmplitude = 0.3f;
    /// It is not felt by a camera further away than this.
    float range = 60;

    void Emit(Vector3 position, Vector3 velocity) const;
};

/// The vertical field of view, in degrees, that shows on a screen of `aspect` the width that `fieldOfView` shows on
/// one of `narrowestAspect`; wider screens keep `fieldOfView`.
float FieldOfViewKeepingWidth(float fieldOfView, float aspect, float narrowestAspect);

/// The rigs' own bookkeeping.
namespace CameraRigs {

void Add(VirtualCameraBase* camera);
void Remove(VirtualCameraBase* camera);
/// Width ÷ height of the picture that shots are composed for: the screen's, or no narrower than a brain keeps.
float Aspect();
float ScreenHeight();

}  // namespace CameraRigs
}  // namespace NORV
