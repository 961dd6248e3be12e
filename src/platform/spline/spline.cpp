/*
 * Turns a share of a curve's length into a point, a tangent and an up direction. SetKnots samples
 * the curve into a table of running lengths, and Evaluate searches that table for the place to
 * hand to LocalPoint. Both work in the object's space, so moving the object needs no new table.
 */
#include "platform/spline/spline.h"

#include <glm/gtx/spline.hpp>

namespace NORV {
namespace {

constexpr int SamplesPerKnot = 32;

}  // namespace

void SplineContainer::SetKnots(std::vector<Vector3> knots, bool closed) {
    m_Knots = std::move(knots);
    m_IsClosed = closed;
    m_Lengths = {0};
    // Four knots make three spans when open, and four when closed.
    const int spans = m_Knots.size() < 2 ? 0 : static_cast<int>(m_Knots.size()) - (closed ? 0 : 1);
    for (int sample = 1; sample <= spans * SamplesPerKnot; ++sample) {
        m_Lengths.push_back(m_Lengths.back() + Distance(LocalPoint((sample - 1.f) / SamplesPerKnot),
                                                        LocalPoint(float(sample) / SamplesPerKnot)));
    }
}

Vector3 SplineContainer::LocalPoint(float place) const {
    const int count = static_cast<int>(m_Knots.size());
    // An open spline goes straight on beyond its ends.
    auto knot = [&](int index) {
        if (m_IsClosed) return m_Knots[(index + 2 * count) % count];
        // With knots at 0 and 10, knot -1 becomes 0 + (0 - 10) * 1 = -10.
        const int held = std::clamp(index, 0, count - 1);
        const int inner = index < 0 ? 1 : count - 2;
        return m_Knots[held] + (m_Knots[held] - m_Knots[inner]) * float(std::abs(index - held));
    };
    const int span = FloorToInt(place);
    return glm::catmullRom(knot(span - 1), knot(span), knot(span + 1), knot(span + 2), place - span);
}

float SplineContainer::Length() const {
    return m_Lengths.empty() ? 0 : m_Lengths.back() * std::abs(Object().WorldScale().x);
}

SplinePoint SplineContainer::Evaluate(float share) const {
    if (m_Knots.size() < 2) return {Object().TransformPoint(m_Knots.empty() ? Vector3(0) : m_Knots.front())};
    const float length = Clamp01(share) * m_Lengths.back();
    // The clamp keeps a sample on either side, even at shares 0 and 1. If next is 49 and the
    // length matches sample 48, the place is 48 / 32 = 1.5.
    const size_t next =
        std::clamp<size_t>(std::ranges::upper_bound(m_Lengths, length) - m_Lengths.begin(), 1, m_Lengths.size() - 1);
    const float place = (next - 1 + InverseLerp(m_Lengths[next - 1], m_Lengths[next], length)) / SamplesPerKnot;

    constexpr float Step = 0.01f;
    const Vector3 tangent =
        Normalized(Object().TransformDirection(LocalPoint(place + Step) - LocalPoint(place - Step)));
    return {Object().TransformPoint(LocalPoint(place)), tangent, LookRotation(tangent, Object().Up()) * Axis::Up};
}

}  // namespace NORV
