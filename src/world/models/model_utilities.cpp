/*
 * Helps models vary: sets a texture index per sub-mesh, shows random variants of parts, and
 * cross-fades to random animation states.
 */
#include "world/models/model_utilities.h"

#include "platform/animation/animator.h"
#include "platform/base/random.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

void ShowOnly(const std::vector<Ref<SceneObject>>& variants, Ref<SceneObject> chosen) {
    // A null choice hides them all.
    for (const Ref<SceneObject>& variant : variants) variant->SetActive(variant == chosen);
}

}  // namespace

void TextureIndexAuthoring::ApplyProperties() {
    const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    if (!renderer) return;
    // The shorter list decides, so surplus indices or materials are ignored.
    for (size_t slot = 0; slot < std::min(submeshIndices.size(), renderer->materials.size()); ++slot) {
        renderer->Properties(slot).Clear();
        renderer->Properties(slot).SetFloat("_TextureIndex", submeshIndices[slot]);
    }
}

void CharacterRandomVariationsSpawner::OnEnable() {
    if (listA.empty()) return Log::Warning("List A is empty! At least one object is required.");
    ShowOnly(listA, Random::Shared().Pick(listA));
    // With a chance of 0.1, a draw of 0.05 shows nothing from the second list and 0.35 shows one
    // variant.
    ShowOnly(listB, !listB.empty() && Random::Value() > noPickChanceB ? Random::Shared().Pick(listB) : nullptr);
    Destroy();
}

void AnimatorRandomBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {
    // The stored state is cleared on every entry, so only the entry that the last draw caused is
    // skipped, and a later return to that state draws again.
    if (std::exchange(m_FadingTo, std::nullopt) == state.shortNameHash || statesNames.empty()) return;
    const AnimatorId next = Random::Shared().Pick(statesNames);
    // Drawing the current state leaves it playing, without a fade.
    if (next == state.shortNameHash) return;
    m_FadingTo = next;
    animator.CrossFade(next, crossfadeTime, layer);
}

}  // namespace NORV::Velkor
