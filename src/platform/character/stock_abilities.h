#pragma once

#include "platform/character/ability.h"

namespace NORV {

/// What the abilities below write to the animator's "AbilityIndex".
namespace AbilityIndex {
inline constexpr int Jump = 1;
inline constexpr int Fall = 2;
}  // namespace AbilityIndex

/// Lasts while the character rises.
class Jump : public Ability {
public:
    Jump();

    float takeOffSpeed = 4.8f;

    bool CanStartAbility() override;
    bool CanStopAbility(bool force) override;

protected:
    void AbilityStarted() override;
};

/// Lasts while the character drops.
class Fall : public Ability {
public:
    Fall();

    /// A shorter drop is only a step.
    float minFallHeight = 0.4f;

    bool CanStartAbility() override;
    bool CanStopAbility(bool force) override;
};

/// Sprints while its button is held.
class SpeedChange : public Ability {
public:
    SpeedChange();

    float multiplier = 2;

    bool IsConcurrent() const override { return true; }

protected:
    void Update() override;
};

/// Crouches until its button is pressed again.
class HeightChange : public Ability {
public:
    HeightChange();

    float crouchedHeight = 1.3f;

    bool IsConcurrent() const override { return true; }
    bool CanStartAbility() override;
    bool ShouldBlockAbilityStart(const Ability& starting) const override { return IsA<SpeedChange>(starting); }
    bool ShouldStopActiveAbility(const Ability& active) const override { return IsA<SpeedChange>(active); }

protected:
    void AbilityStarted() override;
    void AbilityStopped(bool force) override;

private:
    float m_StandingHeight = 0;
};

/// Walks the character to where another ability begins, and starts that one there.
class MoveTowardsAbility : public Ability {
public:
    /// It gives up on a place that it has not reached by then.
    float timeoutSeconds = 5;

    /// False when the character already stands at one of the places.
    bool StartMoving(const std::vector<Ref<MoveTowardsLocation>>& locations, Ability& onArrival);

protected:
    void Update() override;
    void UpdateRotation() override;

private:
    Vector3 WayTo(const MoveTowardsLocation& location) const;

    Ref<MoveTowardsLocation> m_Location;
    Ref<Ability> m_OnArrival;
    double m_GiveUpTime = 0;
};

}  // namespace NORV
