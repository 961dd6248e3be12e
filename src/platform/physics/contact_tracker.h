#pragma once

// Turns what touches in each step into the begin, stay and end calls of ContactListener.

#include <array>
#include <unordered_map>
#include <vector>

#include "platform/physics/contact.h"

namespace NORV {

class ContactTracker {
public:
    /// The normal and the impulse are those that act on `first`.
    void AddPoint(Collider& first, Collider& second, ContactPoint point, float impulse, bool isPressed);
    void AddOverlap(Collider& trigger, Collider& other);
    /// Ends the step. Listeners may change the scene freely.
    void Notify();

private:
    static constexpr size_t MaxPoints = 8;

    struct Touch {
        uint64_t key = 0;
        Ref<Collider> first;
        Ref<Collider> second;
        bool isTrigger = false;
        /// Really touching, rather than only very near.
        bool isPressed = false;
        std::array<ContactPoint, MaxPoints> points;
        size_t pointCount = 0;
        float pressure = 0;
        Vector3 impulse;
        Vector3 relativeVelocity;
    };

    enum class Phase { Begin, Stay, End };

    Touch& Find(Collider& first, Collider& second);
    void Notify(const Touch& touch, Phase phase);
    void NotifySide(const Touch& touch, Phase phase, bool isFirst);

    /// This step's touches in the order they were first met; sorted by key when the step ends.
    std::vector<Touch> m_Now;
    /// Where each of this step's keys sits in m_Now, so that meeting a pair again costs no search and no shifting.
    std::unordered_map<uint64_t, size_t> m_NowIndex;
    /// The last step's touches, sorted by key.
    std::vector<Touch> m_Before;
    /// Reused, so that a resting contact allocates nothing.
    Contact m_Contact;
};

}  // namespace NORV
