/*
 * Gathers the pairs that touch in a step and compares them with those of the step before, to tell
 * which begin, stay or end. AddPoint and AddOverlap fill m_Now with one Touch for each pair, the
 * lower instance id first. Notify must come after all of them: it sorts the touches, calls the
 * listeners of both sides and keeps the list as m_Before for the next step.
 */
#include "platform/physics/contact_tracker.h"

#include "platform/physics/physics_world.h"

namespace NORV {
namespace {

// A collider without a body belongs to the fixed world and counts as standing still.
Vector3 VelocityBeforeStep(const Collider& collider) {
    const RigidBody* body = collider.Shape().body;
    return body ? body->State().velocityBeforeStep : Vector3();
}

bool IsMoving(const Collider& collider) {
    const RigidBody* body = collider.Shape().body;
    return body && body->State().IsMoving();
}

template <class Call>
void ForEachListener(Ref<SceneObject> object, Call call) {
    // By index and through the Ref, since a listener may add components or destroy the object.
    for (size_t index = 0; object && object->IsActive() && index < object->ComponentList().size(); ++index) {
        auto* listener = dynamic_cast<ContactListener*>(object->ComponentList()[index]);
        if (listener) Log::Guarded("a contact listener", [&] { call(*listener); });
    }
}

}  // namespace

ContactTracker::Touch& ContactTracker::Find(Collider& first, Collider& second) {
    // Ids 3 and 7 give 3 in the upper half and 7 in the lower. The cast to 32 bits keeps the sign
    // of a negative second id from spilling into the upper half.
    const uint64_t key = uint64_t(first.InstanceId()) << 32 | uint32_t(second.InstanceId());
    const auto [place, isNew] = m_NowIndex.try_emplace(key, m_Now.size());
    // This may move the whole vector, so a returned reference holds only until the next Find.
    if (isNew) m_Now.push_back(Touch{.key = key, .first = &first, .second = &second});
    return m_Now[place->second];
}

void ContactTracker::AddPoint(Collider& first, Collider& second, ContactPoint point, float impulse, bool isPressed) {
    if (first.InstanceId() > second.InstanceId()) {
        // With the sides swapped the normal must turn round, while the impulse is a plain amount
        // along it and stays.
        return AddPoint(second, first, {point.position, -point.normal}, impulse, isPressed);
    }
    Touch& touch = Find(first, second);
    touch.isPressed |= isPressed;
    touch.impulse += point.normal * impulse;
    touch.relativeVelocity = VelocityBeforeStep(second) - VelocityBeforeStep(first);
    // Slot 0 is reserved for the middle of the blow. When a second point arrives, the first is
    // copied to slot 1, so the count goes from 1 to 3. Points beyond MaxPoints are not listed but
    // still count in the impulse and the middle.
    if (touch.pointCount == 1) touch.points[touch.pointCount++] = touch.points[0];
    if (touch.pointCount < MaxPoints) touch.points[touch.pointCount++] = point;
    touch.pressure += impulse;
    // A running mean weighted by impulse: 1 at x = 0, then 3 at x = 4, moves the middle by 3/4 to
    // x = 3. The condition avoids dividing zero by zero.
    if (impulse > 0)
        touch.points[0].position = Lerp(touch.points[0].position, point.position, impulse / touch.pressure);
}

void ContactTracker::AddOverlap(Collider& trigger, Collider& other) {
    Touch& touch = trigger.InstanceId() < other.InstanceId() ? Find(trigger, other) : Find(other, trigger);
    // An overlap has no points or impulse; isPressed keeps it from being dropped as merely near.
    touch.isTrigger = touch.isPressed = true;
}

void ContactTracker::Notify() {
    const auto holds = [](const std::vector<Touch>& touches, const Touch& touch) {
        return std::ranges::binary_search(touches, touch.key, {}, &Touch::key);
    };
    m_NowIndex.clear();
    // A pair that is only near cannot begin a contact, but it can continue one, so a brief loss of
    // pressure does not end it.
    std::erase_if(m_Now, [&](const Touch& touch) { return !touch.isPressed && !holds(m_Before, touch); });
    std::ranges::sort(m_Now, {}, &Touch::key);
    for (const Touch& touch : m_Before) {
        if (!holds(m_Now, touch)) Notify(touch, Phase::End);
    }
    for (const Touch& touch : m_Now) Notify(touch, holds(m_Before, touch) ? Phase::Stay : Phase::Begin);
    std::swap(m_Before, m_Now);
    m_Now.clear();
}

void ContactTracker::Notify(const Touch& touch, Phase phase) {
    if (!touch.first || !touch.second) return;
    // Triggers have no stay call.
    if (phase == Phase::Stay && (touch.isTrigger || !(IsMoving(*touch.first) || IsMoving(*touch.second)))) return;
    NotifySide(touch, phase, true);
    // Checked again, since a listener on the first side may have destroyed either collider.
    if (touch.first && touch.second) NotifySide(touch, phase, false);
}

void ContactTracker::NotifySide(const Touch& touch, Phase phase, bool isFirst) {
    // The second side sees the same normals, impulse and relative velocity reversed.
    const float side = isFirst ? 1 : -1;
    Contact& contact = m_Contact;
    contact.ownCollider = isFirst ? touch.first : touch.second;
    contact.collider = isFirst ? touch.second : touch.first;
    contact.body = contact.collider->Body();
    contact.object = contact.body ? contact.body->ObjectRef() : contact.collider->ObjectRef();
    contact.impulse = phase == Phase::End ? Vector3() : touch.impulse * side;
    contact.relativeVelocity = touch.relativeVelocity * side;
    contact.points.clear();
    for (size_t index = 0; phase != Phase::End && index < touch.pointCount; ++index) {
        contact.points.push_back({touch.points[index].position, touch.points[index].normal * side});
    }

    const auto call = [&](ContactListener& listener) {
        // An earlier listener in this round may have destroyed the other collider.
        if (!contact.collider) return;
        if (touch.isTrigger) {
            return phase == Phase::Begin ? listener.OnTriggerEnter(*contact.collider)
                                         : listener.OnTriggerExit(*contact.collider);
        }
        if (phase == Phase::Begin) return listener.OnContactBegin(contact);
        return phase == Phase::Stay ? listener.OnContactStay(contact) : listener.OnContactEnd(contact);
    };
    // Both are fetched before the first call, after which the own collider may no longer exist.
    const Ref<SceneObject> object = contact.ownCollider->ObjectRef();
    const Ref<RigidBody> body = contact.ownCollider->Body();
    ForEachListener(object, call);
    // A body on the collider's own object has been served already and must not hear the call
    // twice.
    if (body && body->ObjectRef() != object) ForEachListener(body->ObjectRef(), call);
}

}  // namespace NORV
