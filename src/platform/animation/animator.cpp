/*
 * Plays an animator controller on a humanoid rig: it picks states, advances their clips, blends a
 * pose over the layers and writes it to the bones. Enabled animators join the AnimationSystem
 * list, which calls Update on them every frame. A layer holds a stack of playing states;
 * transitions and CrossFade push onto it through Enter, Advance moves time and fades, and states
 * hidden by a fully faded one are dropped before BlendLayer. Root motion, the IK pass and clip
 * events follow once the pose is on the bones. Conditions and blend positions read the parameters,
 * and clip curves write them.
 */
#include "platform/animation/animator.h"

#include "platform/animation/rigs.h"
#include "platform/scene/application.h"
#include "platform/scene/data_asset.h"

namespace NORV {

struct Animator::PlayingState {
    // Points into m_Controller, so the controller's list of states must not change while this
    // plays.
    const AnimatorState* state = nullptr;
    // Counted in passes through the clip, not in seconds: 2.5 is halfway through the third pass.
    // Exit times and event times use the same unit.
    float time = 0;
    /// How far it has faded in over those before it.
    float fade = 1;
    float fadeSeconds = 0;
    std::vector<float> motionWeights;
};

struct Animator::PlayingLayer {
    /// The last is the current one.
    std::vector<PlayingState> states;
};

namespace {

constexpr float FramesPerSecond = 30;
constexpr float NegligibleWeight = 0.001f;

class AnimationSystem final : public DataAsset {
public:
    std::vector<Ref<Animator>> animators;

private:
    /// After the tweens, which move rig weights.
    static constexpr int UpdateOrder = 10;

    void OnLoad() override {
        Application::AddSystem(FramePhase::Animate, {this, &AnimationSystem::Update}, UpdateOrder);
    }

    void Update() {
        // A clip event may switch animators on and off.
        m_Updating = animators;
        // An animator switched off earlier in this pass is still in the copy, so its state is
        // checked just before its turn.
        for (const Ref<Animator>& animator : m_Updating) {
            if (animator && animator->IsActiveAndEnabled())
                Log::Guarded("an animator", [&] { animator->Update(Time::Delta()); });
        }
    }

    std::vector<Ref<Animator>> m_Updating;
};

// Values of every parameter type are kept as floats, with 0 as clear. An unknown parameter reads
// as 0, so IsClear holds for it.
bool Holds(const AnimatorCondition& condition, float value) {
    switch (condition.test) {
        case AnimatorCondition::Test::IsSet:
            return value != 0;
        case AnimatorCondition::Test::IsClear:
            return value == 0;
        case AnimatorCondition::Test::Equals:
            return value == condition.value;
        case AnimatorCondition::Test::NotEquals:
            return value != condition.value;
        case AnimatorCondition::Test::Greater:
            return value > condition.value;
        case AnimatorCondition::Test::Less:
            return value < condition.value;
    }
    return false;
}

/// Each motion counts for as much as the point has not yet moved from it towards any other.
void WeighMotions(const std::vector<AnimatorState::Motion>& motions, Vector2 point, std::vector<float>& weights) {
    // For motions at (0, 0) and (1, 0) and the point (0.25, 0), the weights come out as 0.75 and
    // 0.25. A lone motion keeps 1.
    weights.assign(motions.size(), 1);
    float total = 0;
    for (size_t index = 0; index < motions.size(); ++index) {
        for (const AnimatorState::Motion& other : motions) {
            const Vector2 way = other.position - motions[index].position;
            // Skips the motion itself and any other at the same spot, where the division below
            // would be by zero.
            if (way == Vector2(0)) continue;
            weights[index] =
                std::min(weights[index], Clamp01(1 - Dot(point - motions[index].position, way) / Dot(way, way)));
        }
        total += weights[index];
    }
    // With three or more motions the sum need not be 1. The floor keeps the division defined if
    // the total is 0.
    for (float& weight : weights) weight /= std::max(total, NegligibleWeight);
}

// A looping clip wraps 2.25 to 0.25; any other stops at 1 and so holds its last frame.
float TimeInClip(const AnimationClip& clip, float time) {
    return clip.loops ? Repeat(time, 1) : Clamp01(time);
}

AnimatorStateInfo Describe(const AnimatorLayer& layer, const AnimatorState& state, float time) {
    return {state.name, layer.name + "." + state.name, time};
}

}  // namespace

// `poseAt` is given times from 0 to 1. Half a second makes 15 steps and 16 frames, as both ends
// are recorded. At least one step is made, which keeps the division by `steps` defined.
std::shared_ptr<AnimationClip> AnimationClip::Record(std::string name, float seconds, bool loops,
                                                     const std::function<HumanPose(float)>& poseAt) {
    auto clip = std::make_shared<AnimationClip>(AnimationClip{std::move(name), seconds, loops});
    const int steps = std::max(1, CeilToInt(seconds * FramesPerSecond));
    for (int step = 0; step <= steps; ++step) clip->frames.push_back(poseAt(static_cast<float>(step) / steps));
    return clip;
}

// With 16 frames, time 0.5 lands at 7.5, halfway between frames 7 and 8. At the very end there is
// no next frame and the last is returned as it is.
HumanPose AnimationClip::Sample(float time) const {
    if (frames.empty()) return {};
    const float along = TimeInClip(*this, time) * static_cast<float>(frames.size() - 1);
    const auto before = static_cast<size_t>(along);
    HumanPose pose = frames[before];
    if (before + 1 < frames.size()) pose.BlendTo(frames[before + 1], along - static_cast<float>(before));
    return pose;
}

Animator::Animator(AnimatorControllerPtr controller) {
    SetController(std::move(controller));
}

Animator::~Animator() = default;

// Parameters return to their defaults and nothing plays until a state is entered again; clip
// overrides are kept. m_ParameterIds and m_Values follow the order of the controller's parameters,
// so one index serves all three.
void Animator::SetController(AnimatorControllerPtr controller) {
    m_Controller = std::move(controller);
    m_ParameterIds.clear();
    m_Values.clear();
    for (const AnimatorParameter& parameter : Parameters()) {
        m_ParameterIds.emplace_back(parameter.name);
        m_Values.push_back(parameter.defaultValue);
    }
    m_Layers.assign(m_Controller ? m_Controller->layers.size() : 0, {});
    // The next Update treats every fade as finished, even one begun by a CrossFade before it.
    m_SnapsNextUpdate = true;
}

// A null clip removes the override. Erasing first keeps one entry per name.
void Animator::OverrideClip(std::string_view originalName, AnimationClipPtr clip) {
    std::erase_if(m_Overrides, [&](const auto& entry) { return entry.first == originalName; });
    if (clip) m_Overrides.emplace_back(originalName, std::move(clip));
}

AnimationClipPtr Animator::OverridingClip(std::string_view originalName) const {
    for (const auto& [name, clip] : m_Overrides) {
        if (name == originalName) return clip;
    }
    return nullptr;
}

// `clip` must not be null. The reference lasts as long as the override list or the caller's
// pointer holds the clip, so do not keep it across a call of OverrideClip.
const AnimationClip& Animator::Resolve(const AnimationClipPtr& clip) const {
    const AnimationClipPtr overriding = OverridingClip(clip->name);
    return overriding ? *overriding : *clip;
}

Ref<SceneObject> Animator::GetBoneTransform(HumanBone bone) const {
    // A bone once found is cached; one not found is searched for again at the next call.
    if (!m_Bones[bone]) m_Bones[bone] = Object().FindDescendant(BoneName(bone));
    return m_Bones[bone];
}

std::span<const AnimatorParameter> Animator::Parameters() const {
    return m_Controller ? std::span(m_Controller->parameters) : std::span<const AnimatorParameter>();
}

int Animator::IndexOf(AnimatorId id) const {
    const auto found = std::ranges::find(m_ParameterIds, id);
    return found == m_ParameterIds.end() ? -1 : static_cast<int>(found - m_ParameterIds.begin());
}

float Animator::GetFloat(AnimatorId id) const {
    const int index = IndexOf(id);
    return index < 0 ? 0 : m_Values[index];
}

void Animator::SetFloat(AnimatorId id, float value) {
    if (const int index = IndexOf(id); index >= 0) m_Values[index] = value;
}

void Animator::SetFloat(AnimatorId id, float value, float dampTime, float deltaTime) {
    // Closes a share of the gap that does not depend on the frame rate: two steps of 0.05 seconds
    // end where one of 0.1 does. With a dampTime of 0.1, a step of 0.1 covers about 63% of the
    // way.
    SetFloat(id, dampTime > 0 ? Lerp(GetFloat(id), value, 1 - std::exp(-deltaTime / dampTime)) : value);
}

// Gives the newest state, even while it is still fading in, and an empty result before one is
// entered.
AnimatorStateInfo Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= std::ssize(m_Layers) || m_Layers[layer].states.empty()) return {};
    const PlayingState& playing = m_Layers[layer].states.back();
    return Describe(m_Controller->layers[layer], *playing.state, playing.time);
}

// Takes a state's own name or the one with its layer in front, such as Run or Base.Run. An unknown
// name or layer changes nothing.
void Animator::CrossFade(AnimatorId state, float seconds, int layer) {
    if (layer < 0 || layer >= std::ssize(m_Layers)) return;
    const AnimatorLayer& definition = m_Controller->layers[layer];
    for (int index = 0; index < std::ssize(definition.states); ++index) {
        const AnimatorStateInfo info = Describe(definition, definition.states[index], 0);
        if (info.shortNameHash == state || info.fullPathHash == state) return Enter(layer, index, seconds);
    }
}

void Animator::Enter(int layer, int state, float seconds) {
    std::vector<PlayingState>& states = m_Layers[layer].states;
    const AnimatorState* left = states.empty() ? nullptr : states.back().state;
    // Read before the push, since CurrentState describes the top of the stack.
    const AnimatorStateInfo leftInfo = CurrentState(layer);
    const AnimatorState& entered = m_Controller->layers[layer].states[state];
    // A layer's first state has nothing to fade from and starts in full. So a stack in use holds
    // at least one fully faded state, which the clean-up in Update relies on.
    states.push_back({.state = &entered, .fade = left ? 0.0f : 1.0f, .fadeSeconds = seconds});

    if (left) {
        // The new state is already on the stack, so an exit behaviour that asks for CurrentState
        // gets the entered one.
        for (const auto& behaviour : left->behaviours) behaviour->OnStateExit(*this, leftInfo, layer);
    }
    const AnimatorStateInfo enteredInfo = Describe(m_Controller->layers[layer], entered, 0);
    for (const auto& behaviour : entered.behaviours) behaviour->OnStateEnter(*this, enteredInfo, layer);
}

bool Animator::TryTransitions(int layer, const std::vector<AnimatorTransition>& transitions, bool fromAnyState) {
    const PlayingState& current = m_Layers[layer].states.back();
    const auto isTrigger = [&](const AnimatorCondition& condition) {
        const int index = IndexOf(condition.parameter);
        return index >= 0 && Parameters()[index].type == AnimatorParameter::Type::Trigger;
    };
    for (const AnimatorTransition& transition : transitions) {
        const auto holds = [&](const AnimatorCondition& condition) {
            return Holds(condition, GetFloat(condition.parameter));
        };
        if (current.time < transition.exitTime || !std::ranges::all_of(transition.conditions, holds)) continue;
        // An any-state transition into the state already playing would restart it on each Update
        // while its conditions hold. Without a trigger it ends the search instead: later any-state
        // transitions are not tried, and the state's own come next.
        if (fromAnyState && transition.to == current.state->name &&
            std::ranges::none_of(transition.conditions, isTrigger))
            return false;
        // Triggers are used up by the transition taken; those of transitions passed over stay set.
        for (const AnimatorCondition& condition : transition.conditions) {
            if (isTrigger(condition)) ResetTrigger(condition.parameter);
        }
        CrossFade(transition.to, transition.seconds, layer);
        return true;
    }
    return false;
}

void Animator::Advance(PlayingState& playing, bool isCurrent, float deltaSeconds) {
    const bool fades = playing.fadeSeconds > 0 && !m_SnapsNextUpdate;
    // A fade of 0.25 seconds grows by 0.2 in a step of 0.05. States lower in the stack go on with
    // their own fades.
    playing.fade = fades ? Clamp01(playing.fade + deltaSeconds / playing.fadeSeconds) : 1;

    const AnimatorState& state = *playing.state;
    // Time stands still in a state without motions, so a transition out of it with an exitTime
    // above 0 does not come due.
    if (state.motions.empty()) return;
    WeighMotions(state.motions, {GetFloat(state.blendX), GetFloat(state.blendY)}, playing.motionWeights);

    // Blended clips keep in step, at the mean of their paces.
    float pace = 0;
    for (size_t index = 0; index < state.motions.size(); ++index) {
        // Equal shares of a 1 second and a 0.5 second clip give 0.5 + 1 = 1.5 passes per second. A
        // clip's length must not be 0.
        pace += playing.motionWeights[index] / Resolve(state.motions[index].clip).seconds;
    }
    const float before = std::exchange(playing.time, playing.time + deltaSeconds * pace);
    if (!isCurrent) return;

    // Events come from the strongest clip alone, so one that blended clips have in common is not
    // raised once per clip.
    const auto strongest = std::ranges::max_element(playing.motionWeights) - playing.motionWeights.begin();
    const AnimationClip& clip = Resolve(state.motions[strongest].clip);
    for (const AnimationClip::Event& event : clip.events) {
        // The first occurrence at or after `before`: for an event at 0.25 and a move from 1.2 to
        // 1.3, ceil(0.95) is 1 and it is due at 1.25. The range takes in its start but not its
        // end, so an event right between two frames is raised once.
        const float due = clip.loops ? event.time + std::ceil(before - event.time) : event.time;
        if (due >= before && due < playing.time) m_DueEvents.push_back(event.name);
    }
}

void Animator::BlendLayer(int layer, HumanPose& pose) {
    // Every state blends from the pose of the lower layers, so a state without motions shows that
    // pose, and fading to one fades this layer out.
    const HumanPose below = pose;
    const BoneMask& mask = m_Controller->layers[layer].mask;
    for (const PlayingState& playing : m_Layers[layer].states) {
        const float share = SmoothStep(0, 1, playing.fade);
        HumanPose statePose = below;
        Vector3 velocity;
        float total = 0;
        for (size_t index = 0; index < playing.motionWeights.size(); ++index) {
            const float weight = playing.motionWeights[index];
            const AnimationClip& clip = Resolve(playing.state->motions[index].clip);
            if (weight < NegligibleWeight || clip.frames.empty()) continue;
            total += weight;
            // A running mean: weights of 0.5, 0.3 and 0.2 blend in at 1, 0.375 and 0.2, which
            // leaves each clip its own weight in the result.
            statePose.BlendTo(clip.Sample(playing.time), weight / total, mask);
            velocity += clip.rootVelocity * weight;
            for (const AnimationClip::Curve& curve : clip.curves) {
                const float value = curve.values.Evaluate(TimeInClip(clip, playing.time));
                SetFloat(curve.parameter, Lerp(GetFloat(curve.parameter), value, share * weight / total));
            }
        }
        pose.BlendTo(statePose, share, mask);
        // The lowest state left in the stack is fully faded, so its velocity replaces the last
        // frame's, and the later states mix theirs in.
        if (layer == 0) m_RootVelocity = Lerp(m_RootVelocity, velocity, share);
    }
}

void Animator::Update(float deltaSeconds) {
    m_DeltaSeconds = deltaSeconds * speed;
    HumanPose pose;
    for (int layer = 0; layer < std::ssize(m_Layers); ++layer) {
        const AnimatorLayer& definition = m_Controller->layers[layer];
        if (definition.states.empty()) continue;
        std::vector<PlayingState>& states = m_Layers[layer].states;
        if (states.empty()) Enter(layer, 0, 0);
        // Any-state transitions go first, and the state's own are tried if none was taken.
        if (!TryTransitions(layer, definition.anyStateTransitions, true))
            TryTransitions(layer, states.back().state->transitions, false);

        for (PlayingState& playing : states) Advance(playing, &playing == &states.back(), m_DeltaSeconds);
        const auto covering =
            std::find_if(states.rbegin(), states.rend(), [](const PlayingState& playing) { return playing.fade >= 1; });
        // base() lies one past the element found, so one less is the covering state itself. With
        // fades of 1, 1 and 0.4, the first state goes, as the second hides it.
        states.erase(states.begin(), covering.base() - 1);
        if (states.size() > 1 || !states.front().state->motions.empty()) BlendLayer(layer, pose);
    }
    m_SnapsNextUpdate = false;
    if (m_Layers.empty()) return;

    ApplyPose(pose);
    if (applyRootMotion && rootMotion) {
        rootMotion.Invoke();
    } else if (applyRootMotion) {
        Object().SetPosition(RootPosition());
    }
    RunIKPass();
    // Raised when pose, root motion and IK are done. The list is emptied before the first handler
    // runs.
    for (const std::string& name : std::exchange(m_DueEvents, {})) clipEvent.Invoke(name);
}

void Animator::ApplyPose(const HumanPose& pose) {
    const Ref<SceneObject> hips = GetBoneTransform(HumanBone::Hips);
    if (!hips) return;
    // The hips alone are moved; the other bones are just turned, which keeps the rig's own bone
    // lengths.
    hips->SetLocalPosition(pose.hipsPosition);
    for (int bone = 0; bone < HumanBoneCount; ++bone) {
        if (const Ref<SceneObject> object = GetBoneTransform(static_cast<HumanBone>(bone)))
            object->SetLocalRotation(pose.rotations[bone]);
    }
}

void Animator::SetIKGoal(HumanBone tip, const Pose& goal, float positionWeight, float rotationWeight) {
    m_Goals[tip] = {goal, positionWeight, rotationWeight};
}

void Animator::RunIKPass() {
    if (!ikPass) return;
    ikPass.Invoke(0);
    for (const HumanBone tip : LimbTips) {
        // Taken and cleared, so a goal serves one pass and has to be set again for the next, for
        // instance by the ikPass handler.
        const Goal goal = std::exchange(m_Goals[tip], {});
        if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
        SceneObject& end = *GetBoneTransform(tip);
        // Worked out before the solve, which turns the bones above the tip and could carry it
        // along; set again afterwards.
        const Quaternion rotation = Slerp(end.Rotation(), goal.pose.rotation * GoalToBone(tip), goal.rotationWeight);
        SolveTwoBones(*GetBoneTransform(ParentOf(ParentOf(tip))), *GetBoneTransform(ParentOf(tip)), end,
                      Lerp(end.Position(), goal.pose.position, goal.positionWeight));
        end.SetRotation(rotation);
    }
}

void Animator::OnEnable() {
    DataAssets::Get<AnimationSystem>().animators.emplace_back(this);
}

void Animator::OnDisable() {
    // Drops references to animators that no longer exist as well.
    std::erase_if(DataAssets::Get<AnimationSystem>().animators,
                  [this](const Ref<Animator>& other) { return !other || other.Get() == this; });
}

}  // namespace NORV
