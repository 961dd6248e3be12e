/*
 * Keeps a prop asleep in its place until a car touches it, then puts it back after five seconds
 * out of every camera's view. The car's contact adds an observer, whose callbacks start and stop
 * the wait. ResetPole removes the observer, so the next hit adds a new one.
 */
#include "world/props/physical_prop.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr float SecondsUnseenBeforeReset = 5;

bool IsCarTag(const std::string& tag) {
    return tag == "Car" || tag == "NPCCar";
}

}  // namespace

void CameraVisibilityObserver::OnEnable() {
    m_Renderer = GetComponent<Renderer>();
    m_WasVisible.reset();
}

void CameraVisibilityObserver::OnLateFrame() {
    const bool isVisible = m_Renderer->IsVisible();
    // An empty optional equals neither true nor false, so the first look is reported even when it
    // finds the prop unseen, and the wait can start.
    if (std::exchange(m_WasVisible, isVisible) == isVisible) return;
    for (const Ref<ICameraVisibilityCallbacks>& listener : visibilityCallbacks) {
        if (listener) isVisible ? listener->OnBecameVisible() : listener->OnBecameInvisible();
    }
}

void PhysicalProp::OnCreate() {
    m_Body = GetComponent<RigidBody>();
}

void PhysicalProp::OnEnable() {
    m_RestingPose = Object().WorldPose();
    m_Body->Sleep();
}

void PhysicalProp::OnPhysicsStep() {
    // Puts the body back to sleep when something other than a car has woken it.
    if (m_IsResting && !m_Body->IsSleeping()) m_Body->Sleep();
}

void PhysicalProp::OnContactBegin(const Contact& contact) {
    if (!IsCarTag(contact.collider->Tag()) && !IsCarTag(contact.object->Tag())) return;
    m_IsResting = false;
    if (m_Observer) return;
    m_Observer = Object().AddComponent<CameraVisibilityObserver>();
    m_Observer->visibilityCallbacks.emplace_back(this, GetLifetime());
}

void PhysicalProp::OnBecameInvisible() {
    m_Reset = StartRoutine(WaitAndResetPole());
}

Routine PhysicalProp::WaitAndResetPole() {
    co_await Seconds(SecondsUnseenBeforeReset);
    ResetPole();
}

void PhysicalProp::ResetPole() {
    m_IsResting = true;
    m_Body->SetVelocity({});
    m_Body->SetAngularVelocity({});
    m_Body->SetPose(m_RestingPose.position, m_RestingPose.rotation);
    m_Body->Sleep();
    if (m_Observer) m_Observer->DestroyNow();
}

}  // namespace NORV::Velkor
