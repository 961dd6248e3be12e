#pragma once
/// The lessons of the first drive: speed, steering in slow motion, and a first score of drift points. Each checks
/// the car four times a second and ends itself.

#include "gameplay/tutorial/tutorial_step_base.h"

namespace NORV::Velkor {

/// Done once the car is faster than `maxSpeed`.
class GainSpeedStep : public VelkorTutorialStep {
public:
    /// km/h, as the cars report it.
    int maxSpeed = 60;
    /// A key with one argument, the speed.
    std::string gainSpeedMessage;
    std::string gainSpeedTitle;

    std::string GainSpeedMessage() const;
    const std::string& GainSpeedTitle() const { return gainSpeedTitle; }

    void Configure(const Json& settings) override;
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;

private:
    Routine CheckSpeed();
};

/// The game runs at 0.15 until the player steers.
class PressLeftRightButtonStep : public VelkorTutorialStep {
public:
    /// Keys.
    std::string stepMessage, stepTitle;
    const std::string& StepMessage() const { return stepMessage; }
    const std::string& StepTitle() const { return stepTitle; }

    void Configure(const Json& settings) override;
    /// The slow motion is for a car already at speed, which the lesson before it brings about.
    StepResume HowToResume() const override { return StepResume::AtTheOneBefore; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;

private:
    Routine CheckSteering();
};

/// Done at `maxDriftPoints` kept points. The first drift that holds an eighteenth of them slows the game and pops a
/// hint up, until a tenth has been kept.
class DriftPointStep : public VelkorTutorialStep {
public:
    float maxDriftPoints = 1800;
    /// A key with one argument, the goal.
    std::string driftMessageThird;
    std::string driftMessageFirst, driftMessageSecond;

    float MaxDriftPoints() const { return maxDriftPoints; }
    std::string DriftMessageThird() const;
    const std::string& DriftMessageFirst() const { return driftMessageFirst; }
    const std::string& DriftMessageSecond() const { return driftMessageSecond; }
    float CurrentDriftPoints() const;

    void Configure(const Json& settings) override;
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

private:
    Routine CheckDrift();
    void OnDriftLost();
    void StopListening();
};

/// The pace of the game while a lesson holds it, and the test of a steering input.
namespace FirstDriveRules {
inline constexpr float SlowMotionScale = 0.15f;
inline constexpr double CheckSeconds = 0.25;
/// Exclusive on both sides.
inline bool IsSteering(float steer) {
    return steer < -0.1f || steer > 0.1f;
}
}  // namespace FirstDriveRules

}  // namespace NORV::Velkor
