#pragma once

#include "platform/physics/contact.h"
#include "platform/scene/component.h"

namespace NORV {
class Renderer;
}

namespace NORV::Velkor {

class ICameraVisibilityCallbacks {
public:
    virtual void OnBecameInvisible() = 0;
    virtual void OnBecameVisible() = 0;

protected:
    ~ICameraVisibilityCallbacks() = default;
};

/// Tells listeners when the renderer on its object enters the view of any camera, or leaves the view of all.
class CameraVisibilityObserver : public Component {
public:
    std::vector<Ref<ICameraVisibilityCallbacks>> visibilityCallbacks;

protected:
    void OnEnable() override;

private:
    void OnLateFrame() override;

    Ref<Renderer> m_Renderer;
    /// Nothing until the first look, which is always reported.
    std::optional<bool> m_WasVisible;
};

enum class PropsType {
    None,
    Barrier,
    FoodTruck,
    IceCreamTruck,
    Tent,
    ParkingMachine,
    PropCars,
    JunkCars,
    ElectricBox,
    OtherProps,
    PropPoliceCars,
};

/// Rests until a car hits it, and goes back to its place once nobody has seen it for a while.
class PhysicalProp : public Component, public ContactListener, public ICameraVisibilityCallbacks {
public:
    void ResetPole();
    bool IsResting() const { return m_IsResting; }

    void OnContactBegin(const Contact& contact) override;
    void OnBecameInvisible() override;
    void OnBecameVisible() override { m_Reset.Stop(); }

    PropsType propsType = PropsType::None;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void OnPhysicsStep() override;
    Routine WaitAndResetPole();

    Ref<RigidBody> m_Body;
    /// Looks only while the prop is away from its place, since a map has hundreds.
    Ref<CameraVisibilityObserver> m_Observer;
    Pose m_RestingPose;
    bool m_IsResting = true;
    RoutineHandle m_Reset;
};

}  // namespace NORV::Velkor
