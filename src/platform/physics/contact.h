#pragma once

// Contacts and triggers. A component hears them by also deriving from ContactListener. It is told about the colliders
// on its own object and, when that object has a RigidBody, about all the colliders of that body. The calls come at the
// end of a physics step, once for each pair of colliders, and also reach a component that is switched off.

#include <vector>

#include "platform/base/math.h"
#include "platform/base/owner.h"

namespace NORV {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vector3 position;
    Vector3 normal;  ///< Away from the other collider.
};

/// As seen by one of the two sides.
struct Contact {
    Ref<Collider> ownCollider;
    Ref<Collider> collider;   ///< The other one.
    Ref<RigidBody> body;      ///< The other one's body, if it has one.
    Ref<SceneObject> object;  ///< That body's object, or else the other collider's.
    /// Empty when the contact ends. The first is the middle of the blow, where the impulse as a whole acts.
    std::vector<ContactPoint> points;
    /// What this side received in the step, in N·s.
    Vector3 impulse;
    /// The other side's velocity less this one's, before the contact was solved.
    Vector3 relativeVelocity;
};

class ContactListener {
public:
    virtual void OnContactBegin(const Contact& contact) {}
    /// In every later step, unless both sides are at rest.
    virtual void OnContactStay(const Contact& contact) {}
    /// Not called when either collider has been destroyed; likewise OnTriggerExit.
    virtual void OnContactEnd(const Contact& contact) {}
    /// Both the trigger and the collider that entered it are told. One of the two must belong to a body.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

protected:
    ~ContactListener() = default;
};

}  // namespace NORV
