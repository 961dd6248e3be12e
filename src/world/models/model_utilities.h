#pragma once

/// Small components for models that stand in the world.

#include "platform/animation/animator_controller.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// Lets the sub-meshes of the renderer beside it share one material, each with its own layer of that one's picture.
class TextureIndexAuthoring : public Component {
public:
    void ApplyProperties();

    std::vector<float> submeshIndices;

protected:
    void OnEnable() override { ApplyProperties(); }
};

/// Shows one random variant of each of two parts of a model, once, and then removes itself.
class CharacterRandomVariationsSpawner : public Component {
public:
    std::vector<Ref<SceneObject>> listA;
    std::vector<Ref<SceneObject>> listB;
    /// That none of the second list is shown.
    float noPickChanceB = 0.1f;

protected:
    void OnEnable() override;
};

/// On entering its state, cross-fades to a random one of several.
class AnimatorRandomBehaviour : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;

    float crossfadeTime = 0.1f;
    std::vector<AnimatorId> statesNames;

private:
    /// So that the state that is drawn does not draw again as it is entered.
    std::optional<AnimatorId> m_FadingTo;
};

}  // namespace NORV::Velkor
