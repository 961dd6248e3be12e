#pragma once

// Things that a character does. A CharacterLocomotion owns its abilities, in order of priority. Only one that is not
// concurrent runs at a time: starting one stops those of lower priority, and is refused while a higher one runs.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace NORV {

class AnimatorMonitor;
class CharacterLocomotion;
class Collider;
class MoveTowardsLocation;

enum class AbilityStartType { Manual, Automatic, ButtonDown, ButtonHeld };
enum class AbilityStopType { Manual, Automatic, ButtonToggle, ButtonReleased };

/// What other abilities' rules may need to know of one.
enum class AbilityRole { Other, Item, Aim, Use };

class Ability : public Owner {
public:
    virtual ~Ability() = default;

    AbilityStartType startType = AbilityStartType::Manual;
    AbilityStopType stopType = AbilityStopType::Manual;
    /// The button of the start and stop types.
    std::string inputName;
    /// Written to the animator while it is the foremost active ability that has one.
    std::optional<int> abilityIndexParameter;
    /// A label for other code to tell it by.
    std::string stateName;
    AbilityRole role = AbilityRole::Other;
    bool allowsEquippedItems = true;
    /// For a use ability: the character keeps facing where it looks.
    bool facesTarget = false;

    bool IsActive() const { return m_IsActive; }
    bool IsEnabled() const { return m_IsEnabled; }
    /// Disabling stops it by force.
    void SetEnabled(bool enabled);
    bool StartAbility();
    bool StopAbility(bool force = false);

    CharacterLocomotion& Locomotion() const { return *m_Locomotion; }
    /// The character's.
    SceneObject& Object() const;
    AnimatorMonitor& Monitor() const;

    virtual bool IsConcurrent() const { return false; }
    virtual std::optional<int> AbilityIntData() const { return {}; }
    virtual std::optional<float> AbilityFloatData() const { return {}; }
    virtual bool CanStartAbility() { return true; }
    virtual bool CanStopAbility(bool force) { return true; }
    /// Asked while this one is active.
    virtual bool ShouldBlockAbilityStart(const Ability& starting) const { return false; }
    /// Asked when this one starts.
    virtual bool ShouldStopActiveAbility(const Ability& active) const { return false; }
    /// Places to walk to before it starts.
    virtual std::vector<Ref<MoveTowardsLocation>> GetMoveTowardsLocations() { return {}; }

protected:
    friend class CharacterLocomotion;

    /// When the character is created and when it starts; both at once for an ability that is added later.
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnDestroy() {}
    virtual void OnEnabledChanged() {}
    virtual void AbilityStarted() {}
    /// Before each attempt to stop it, forced or not.
    virtual void WillTryStopAbility(bool force) {}
    virtual void AbilityStopped(bool force) {}

    /// Every frame while it is active, also when the character is not simulated.
    virtual void Update() {}
    virtual void LateUpdate() {}
    /// In each move, to change the locomotion's `desiredRotation` and `desiredMovement`.
    virtual void UpdateRotation() {}
    virtual void UpdatePosition() {}
    /// While it is enabled: a collider has begun or ceased to touch the character's core.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

private:
    CharacterLocomotion* m_Locomotion = nullptr;
    bool m_IsActive = false;
    bool m_IsEnabled = true;
    bool m_IsStopping = false;
};

/// An ability that acts on something near the character.
class DetectObjectAbility : public Ability {
public:
    LayerMask detectLayers = Layers::Everything;
    float detectRadius = 1;

    bool CanStartAbility() override;

protected:
    virtual bool ValidateObject(SceneObject& object) { return Layers::Contains(detectLayers, object.Layer()); }
};

/// Where a character stands, and faces, to begin an ability. A collider on it is the room that must be free.
class MoveTowardsLocation : public Component {
public:
    float arrivalDistance = 0.25f;
};

/// Turns the player's input into turning and motion.
class MovementType : public Owner {
public:
    virtual ~MovementType() = default;

    virtual bool FirstPersonPerspective() const = 0;
    /// The turn that the input asks for, in degrees.
    virtual float GetDeltaYawRotation(float horizontal, float forward) const = 0;
    /// The motion in the character's own space: x sideways, y forwards.
    virtual Vector2 GetInputVector(Vector2 input) const = 0;

protected:
    friend class CharacterLocomotion;

    virtual void OnCreate() {}
    CharacterLocomotion& Locomotion() const { return *m_Locomotion; }

private:
    CharacterLocomotion* m_Locomotion = nullptr;
};

template <class T>
bool IsA(const Ability& ability) {
    return dynamic_cast<const T*>(&ability) != nullptr;
}

}  // namespace NORV
