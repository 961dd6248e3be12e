#pragma once

// Walks a character: a capsule that slides along what is solid, climbs steps, keeps to the ground and falls. Its object
// stands at the feet and holds a CapsuleCollider; an AnimatorMonitor is somewhere below it.
//
// Each frame its movement type filters the input and its active abilities update. While it is simulated it then moves:
// it proposes a turn and a displacement, lets the abilities change them, and carries them out against the world.

#include <memory>

#include "platform/character/ability.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace NORV {

/// What "forward" means to the player's stick: usually the camera.
class ILookSource {
public:
    virtual ~ILookSource() = default;
    /// Level with the ground.
    virtual Quaternion LookRotation() const = 0;
};

class CharacterLocomotion : public Component {
public:
    LayerMask solidLayers = Layers::Everything;
    float gravity = 15;
    float maxStepHeight = 0.35f;
    float maxSlope = 55;  ///< degrees
    /// The share of a turn that is made in a sixtieth of a second.
    float motorRotationSpeed = 0.1f;
    /// For each unit of input, where the clips do not set the pace: in the air, or with root motion off.
    float motorSpeed = 3.5f;
    /// Moves in every frame rather than in physics steps.
    bool interpolate = true;
    /// Leans with its parent instead of standing upright.
    bool alignToUpDirection = false;
    /// The clips set the pace on the ground when that is allowed or forced. While their rotation is forced, input does
    /// not turn the character.
    bool allowRootMotionPosition = true;
    bool forceRootMotionPosition = false;
    bool allowRootMotionRotation = true;
    bool forceRootMotionRotation = false;
    Ref<ILookSource> lookSource;

    /// The stick, and the motion that the movement type and the abilities have made of it.
    Vector2 rawInput;
    Vector2 inputVector;
    /// Of the move under way: the turn in the character's space, and the displacement in the world's.
    Quaternion desiredRotation;
    Vector3 desiredMovement;

    /// With the lowest priority so far.
    template <class T, class... Args>
    Ref<T> AddAbility(Args&&... arguments) {
        auto ability = std::make_unique<T>(std::forward<Args>(arguments)...);
        const Ref<T> added = ability.get();
        Adopt(std::move(ability));
        return added;
    }
    /// The first of that class.
    template <class T>
    Ref<T> GetAbility() const {
        for (const auto& ability : m_Abilities) {
            if (T* found = dynamic_cast<T*>(ability.get())) return found;
        }
        return {};
    }
    template <class T>
    bool IsAbilityActive() const {
        const Ref<T> ability = GetAbility<T>();
        return ability && ability->IsActive();
    }
    std::vector<Ref<Ability>> Abilities() const;
    bool TryStartAbility(Ability& ability, bool ignorePriority = false, bool ignoreCanStart = false);
    bool TryStopAbility(Ability& ability, bool force = false);
    /// Writes the active abilities' index and data to the animator.
    void UpdateAbilityAnimatorParameters();

    /// The first becomes the active one.
    template <class T>
    void AddMovementType() {
        Adopt(std::make_unique<T>());
    }
    /// A class that was not added changes nothing.
    void SetMovementType(TypeId type);
    template <class T>
    void SetMovementType() {
        SetMovementType(TypeId::Of<T>());
    }
    TypeId ActiveMovementType() const { return m_MovementType ? TypeId::OfObject(*m_MovementType) : TypeId(); }

    /// Only a simulated character moves. Enabling the component calls EnableSimulation.
    bool IsSimulated() const { return m_IsSimulated; }
    virtual void EnableSimulation();
    void DisableSimulation();

    void SetPositionAndRotation(Vector3 position, Quaternion rotation, bool snapAnimator = true,
                                bool stopAbilities = false);
    void SetPosition(Vector3 position, bool snapAnimator = true);
    void SetRotation(Quaternion rotation, bool snapAnimator = true);
    /// Leaves the ground at this speed.
    void Launch(float upwardSpeed);

    bool IsGrounded() const { return m_GroundHit.has_value(); }
    const std::optional<RayHit>& GroundHit() const { return m_GroundHit; }
    bool IsMoving() const { return inputVector != Vector2(0); }
    Vector3 Velocity() const { return m_Velocity; }
    float VerticalSpeed() const { return m_VerticalSpeed; }
    Vector3 Up() const { return alignToUpDirection && Object().Parent() ? Object().Parent()->Up() : Axis::Up; }
    Quaternion LookRotation() const { return lookSource ? lookSource->LookRotation() : Object().Rotation(); }
    float Height() const { return Body().Height(); }
    void SetHeight(float height);

    /// Its own solid colliders, and those of others that it treats as its own.
    const std::vector<Ref<Collider>>& Colliders() const { return m_Colliders; }
    const std::vector<Ref<Collider>>& IgnoredColliders() const { return m_IgnoredColliders; }
    void AddIgnoredColliders(std::span<const Ref<Collider>> colliders);
    void RemoveIgnoredColliders(std::span<const Ref<Collider>> colliders);
    void SetCollidersEnabled(bool enabled);
    /// Finds what stops this character.
    QueryFilter SolidFilter() const;

    Ref<AnimatorMonitor> Monitor() const;

protected:
    void OnCreate() override;
    void OnEnable() override { EnableSimulation(); }
    void OnStart() override;
    void OnDisable() override { DisableSimulation(); }
    void OnDestroy() override;
    /// After the abilities' late update.
    virtual void AfterMovement() {}
    /// Tell the abilities.
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerExit(Collider& other);

private:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;

    void Adopt(std::unique_ptr<Ability> ability);
    void Adopt(std::unique_ptr<MovementType> type);
    void ForEachActive(void (Ability::*hook)());
    bool IsOutranked(const Ability& ability, bool ignorePriority) const;
    void UpdateAutomaticAbilities();
    void UpdateTouchedColliders();

    void Move(float deltaSeconds);
    void Turn(float deltaSeconds);
    Vector3 WantedGroundVelocity(float deltaSeconds) const;
    Vector3 Slide(Vector3 position, Vector3 movement) const;
    void FindGround(Vector3& position, float fallenFrom);
    CapsuleCollider& Body() const;
    /// The part above the step height.
    Capsule UpperCapsule(Vector3 position) const;

    std::vector<std::unique_ptr<Ability>> m_Abilities;
    std::vector<std::unique_ptr<MovementType>> m_MovementTypes;
    MovementType* m_MovementType = nullptr;
    std::vector<Ref<Collider>> m_Colliders;
    std::vector<Ref<Collider>> m_IgnoredColliders;
    std::vector<Ref<Collider>> m_Touched;
    mutable Ref<CapsuleCollider> m_Body;
    mutable Ref<AnimatorMonitor> m_Monitor;
    std::optional<RayHit> m_GroundHit;
    Vector3 m_Velocity;
    float m_VerticalSpeed = 0;
    bool m_WasGrounded = true;
    bool m_IsSimulated = false;
    bool m_HasBeenCreated = false;
    bool m_HasStarted = false;
};

}  // namespace NORV
