/*
 * Runs an animator and the two-bone limb solver on small made-up figures and checks where the
 * bones end up. Each clip holds the hips at one height, so the height read back shows which clips
 * play and with what weight.
 */
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include "platform/animation/rigs.h"
#include "support/frames.h"

namespace NORV {
namespace {

std::shared_ptr<AnimationClip> HipsAt(float height) {
    return AnimationClip::Record("Hips", 1, true, [=](float) { return HumanPose{.hipsPosition = {0, height, 0}}; });
}

TEST(Animator, BlendsByParameterFadesOnATriggerAndRaisesEachEventOncePerLoop) {
    const auto low = HipsAt(0);
    low->events = {{0, "Step"}};
    const AnimatorController controller{
        .parameters = {{"Speed"}, {"Leap", AnimatorParameter::Type::Trigger}},
        .layers = {{.states = {{.name = "Move", .motions = {{low}, {HipsAt(1), {1, 0}}}, .blendX = "Speed"},
                               {.name = "Air", .motions = {{HipsAt(2.25f)}}, .transitions = {{"Move", {}, 0, 2}}}},
                    .anyStateTransitions = {{"Air", {{"Leap"}}, 1}}}}};
    const Ref<SceneObject> object = SceneObject::Create("Figure");
    const Ref<SceneObject> hips = object->CreateChild("Hips");
    Animator& animator = *object->AddComponent<Animator>(std::make_shared<AnimatorController>(controller));
    int steps = 0;
    animator.clipEvent.Add(object, [&] { ++steps; });

    animator.SetFloat("Speed", 0.25f);
    // The event sits at the start of a one-second loop, so 2.5 seconds raise it at 0, 1 and 2.
    Testing::RunSeconds(2.5);
    EXPECT_FLOAT_EQ(hips->Position().y, 0.25f);
    EXPECT_EQ(steps, 3);
    animator.SetTrigger("Leap");
    // Halfway through the one-second fade from 0.25 to 2.25 the hips are at 1.25.
    Testing::RunSeconds(0.5);
    EXPECT_NEAR(hips->Position().y, 1.25f, 0.01f);
    // The transition out of Air has no condition, so time alone leads back to Move.
    Testing::RunSeconds(1.6);
    EXPECT_EQ(animator.CurrentState().shortNameHash, AnimatorId("Move"));
}

TEST(Rigs, ALimbReachesWhatItCanAndBendsTowardsItsHint) {
    const Ref<SceneObject> root = SceneObject::Create("Root"), mid = root->CreateChild("Mid"),
                           tip = mid->CreateChild("Tip");
    mid->SetLocalPosition(Axis::Down);
    tip->SetLocalPosition(Axis::Down);
    // Both bones are 1 long and the target is 1 away, so the three joints form an equilateral
    // triangle and the middle one stands out by about 0.87 towards the hint.
    SolveTwoBones(*root, *mid, *tip, {1, 0, 0}, Vector3(0, 0, 5));
    EXPECT_LT(Distance(tip->Position(), {1, 0, 0}), 0.001f);
    EXPECT_GT(mid->Position().z, 0.8f);
    // The target lies beyond the limb's reach of 2, so it is stretched straight towards it.
    SolveTwoBones(*root, *mid, *tip, {0, 9, 0});
    EXPECT_LT(Distance(tip->Position(), {0, 2, 0}), 0.001f);
}

}  // namespace
}  // namespace NORV
