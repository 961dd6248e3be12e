#pragma once

#include "platform/base/curve.h"
#include "platform/scene/component.h"

namespace NORV {
class Image;
}

namespace NORV::Velkor {

/// Sweeps a bright band across its rectangle, over and over.
class UIShineScroller : public Component {
public:
    /// Takes effect when it is next enabled.
    void SetSpeed(float seconds) { speed = seconds; }
    /// Of the band: 0 is off the one side, 1 off the other.
    float Location() const { return m_Location; }

    /// Seconds for one sweep.
    float speed = 3.5f;
    /// The band's location over the sweep. By default it crosses quickly and then rests.
    AnimationCurve curve{{0, 0}, {0.25f, 1}, {1, 1}};

protected:
    /// Lays the band over the Image that its object already has.
    void OnCreate() override;
    void OnEnable() override { m_Animator = StartRoutine(Animate()); }
    void OnDisable() override { m_Animator.Stop(); }

private:
    Routine Animate();
    void SetLocation(float location);

    Ref<Image> m_Shine;
    float m_Location = 0;
    RoutineHandle m_Animator;
};

}  // namespace NORV::Velkor
