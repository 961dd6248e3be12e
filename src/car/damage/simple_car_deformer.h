#pragma once

#include <vector>

#include "platform/physics/contact.h"
#include "platform/render/render_types.h"
#include "platform/scene/component.h"

namespace NORV {
class MeshRenderer;
}

namespace NORV::Velkor {

/// Damage for a body without a hub, whose material draws dents from the vertex colours: red, green and blue hold the
/// direction of the dent, and alpha the share that is still whole. No vertex moves.
class SimpleCarDeformer : public Component, public ContactListener {
public:
    /// Joules, from the smallest dent to the largest.
    float minEnergyThreshold = 50;
    float maxEnergy = 5000;
    float materialHardness = 1;
    float minRadius = 0.15f;
    float maxRadius = 0.6f;
    float minDamage = 0.1f;
    float maxDamage = 0.8f;
    float directionBlendSpeed = 4;
    float contactMergeDistance = 0.15f;

    void ResetDamage();
    void OnContactBegin(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override { OnContactBegin(contact); }

private:
    struct Panel {
        Ref<MeshRenderer> renderer;
        MeshPtr original;
        /// Empty until the first dent. Finer than the mesh's own bytes, so that small dents add up.
        std::vector<Vector4> colors;
    };

    void OnCreate() override;
    void Dent(Panel& panel, Vector3 point, Vector3 direction, float radius, float amount) const;

    std::vector<Panel> m_Panels;
};

}  // namespace NORV::Velkor
