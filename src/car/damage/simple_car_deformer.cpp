/*
 * Paints collision damage into the vertex colours of a private mesh copy for each panel. A contact
 * is weighed by its energy and thinned to points that lie apart, and each point kept is blended
 * into every panel that still has a renderer. The panel's float colours are the working state,
 * from which the mesh's bytes are rewritten. Panels are gathered once at creation, so renderers
 * added later stay unmarked.
 */
#include "car/damage/simple_car_deformer.h"

#include "platform/base/jobs.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr size_t BatchSize = 1024;

std::vector<Vector4> ColorsOf(const Mesh& mesh) {
    std::vector<Vector4> colors(mesh.positions.size(), Vector4(1));
    if (mesh.colors.size() != colors.size()) return colors;
    std::ranges::transform(mesh.colors, colors.begin(), [](Color32 c) { return Vector4(c.r, c.g, c.b, c.a) / 255.0f; });
    return colors;
}

}  // namespace

void SimpleCarDeformer::OnCreate() {
    for (const Ref<MeshRenderer>& renderer : GetComponentsInChildren<MeshRenderer>()) {
        if (renderer->mesh) m_Panels.push_back({renderer, renderer->mesh});
    }
}

void SimpleCarDeformer::OnContactBegin(const Contact& contact) {
    const Ref<RigidBody> body = GetComponent<RigidBody>();
    if (!body) return;
    // With the defaults, a mass of 1000 at 1 m/s gives 500 J, a severity of 450 / 4950 = 0.09 and
    // so a radius of about 0.19.
    const float energy = body->Mass() * SquaredLength(contact.relativeVelocity) / 2;
    if (energy < minEnergyThreshold) return;
    const float severity = InverseLerp(minEnergyThreshold, maxEnergy, energy) / materialHardness;

    std::vector<Vector3> kept;
    for (const ContactPoint& point : contact.points) {
        // Spacing counts within this one contact; the next starts with an empty list.
        const auto isNear = [&](Vector3 other) { return Distance(other, point.position) < contactMergeDistance; };
        if (std::ranges::any_of(kept, isNear)) continue;
        kept.push_back(point.position);
        for (Panel& panel : m_Panels) {
            if (!panel.renderer) continue;
            Dent(panel, point.position, Normalized(contact.relativeVelocity), Lerp(minRadius, maxRadius, severity),
                 Lerp(minDamage, maxDamage, severity));
        }
    }
}

void SimpleCarDeformer::Dent(Panel& panel, Vector3 point, Vector3 direction, float radius, float amount) const {
    // The first dent swaps in a copy, as the original may be shared. The resize gives an
    // uncoloured mesh white entries to write into.
    if (panel.colors.empty()) {
        panel.colors = ColorsOf(*panel.original);
        panel.renderer->mesh = panel.original->Copy();
        panel.renderer->mesh->colors.resize(panel.colors.size(), Color32{255, 255, 255, 255});
    }
    Mesh& mesh = *panel.renderer->mesh;
    const SceneObject& object = panel.renderer->Object();
    point = object.InverseTransformPoint(point);
    direction = object.InverseTransformDirection(direction);
    radius /= object.WorldScale().x;
    // Batches write to separate indices, so they need no lock. The wait must come before the
    // locals captured by reference go away and the mesh is marked as changed.
    Jobs::ParallelFor(mesh.positions.size(), BatchSize, [&](size_t first, size_t end) {
        for (size_t index = first; index < end; ++index) {
            // Halfway out the falloff is 0.5, so an amount of 0.4 takes 0.2 off alpha.
            const float falloff = glm::smoothstep(0.0f, 1.0f, 1 - Distance(mesh.positions[index], point) / radius);
            if (falloff <= 0) continue;
            Vector4& color = panel.colors[index];
            const Vector3 before = Normalized(Vector3(color) * 2.0f - 1.0f);
            const Vector3 after = Normalized(before + (direction - before) * (falloff * directionBlendSpeed));
            color = {(after + 1.0f) / 2.0f, Clamp01(color.a - amount * falloff)};
            mesh.colors[index] = ToColor32({color.r, color.g, color.b, color.a});
        }
    }).Wait();
    mesh.MarkChanged();
}

// Empty colours make the next dent copy the original again.
void SimpleCarDeformer::ResetDamage() {
    for (Panel& panel : m_Panels) {
        if (panel.renderer) panel.renderer->mesh = panel.original;
        panel.colors.clear();
    }
}

}  // namespace NORV::Velkor
