#pragma once

// Clips, and the layered state machine that chooses among them. Both are plain shared data; an Animator plays them.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/animation/humanoid.h"
#include "platform/base/curve.h"

namespace NORV {

class Animator;

/// The name of a parameter or a state, as a number. Keep one in a constant where it is used every frame.
struct AnimatorId {
    constexpr AnimatorId() = default;
    constexpr AnimatorId(std::string_view name) : hash(2166136261u) {
        for (const char letter : name) hash = (hash ^ static_cast<uint8_t>(letter)) * 16777619u;
    }
    constexpr AnimatorId(const char* name) : AnimatorId(std::string_view(name)) {}
    AnimatorId(const std::string& name) : AnimatorId(std::string_view(name)) {}

    bool operator==(const AnimatorId&) const = default;

    uint32_t hash = 0;
};

/// Times inside a clip run from 0 to 1.
struct AnimationClip {
    struct Event {
        float time;
        std::string name;
    };
    /// Writes a float parameter while the clip plays.
    struct Curve {
        AnimatorId parameter;
        AnimationCurve values;
    };

    /// Records a function of the time.
    static std::shared_ptr<AnimationClip> Record(std::string name, float seconds, bool loops,
                                                 const std::function<HumanPose(float)>& poseAt);
    HumanPose Sample(float time) const;

    std::string name;
    float seconds = 1;
    bool loops = false;
    /// Evenly spaced, the last at time 1. A clip without frames is a placeholder, and moves nothing.
    std::vector<HumanPose> frames;
    /// How fast the body travels, in its own space.
    Vector3 rootVelocity;
    std::vector<Event> events;
    std::vector<Curve> curves;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

struct AnimatorParameter {
    enum class Type { Float, Int, Bool, Trigger };

    std::string name;
    Type type = Type::Float;
    float defaultValue = 0;
};

struct AnimatorCondition {
    enum class Test { IsSet, IsClear, Equals, NotEquals, Greater, Less };

    AnimatorId parameter;
    Test test = Test::IsSet;
    float value = 0;
};

/// Taken when all its conditions hold; that uses up the triggers among them.
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions{};
    float seconds = 0.2f;
    /// Not before the state has played this many times its length.
    float exitTime = 0;
};

struct AnimatorStateInfo {
    AnimatorId shortNameHash;
    /// Of "Layer.State".
    AnimatorId fullPathHash;
    float normalizedTime = 0;
};

/// Is told when its state begins and ends. One object serves every animator that uses the controller.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
};

/// Plays one clip, or a blend of clips placed on the plane of two parameters. Without any it lets the layers below
/// show.
struct AnimatorState {
    struct Motion {
        AnimationClipPtr clip;
        Vector2 position{};
    };

    std::string name;
    std::vector<Motion> motions{};
    AnimatorId blendX{}, blendY{};
    std::vector<AnimatorTransition> transitions{};
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours{};
};

struct AnimatorLayer {
    std::string name;
    BoneMask mask = BoneMask().set();
    /// It begins in the first.
    std::vector<AnimatorState> states{};
    /// Tried first, in every state. One leads to the present state only when it has a trigger.
    std::vector<AnimatorTransition> anyStateTransitions{};
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    /// Later layers cover earlier ones.
    std::vector<AnimatorLayer> layers;
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace NORV
