#pragma once

// The frame loop's time, in seconds. It is constant within a frame. For dates, see platform/base/date_time.h.

#include <cstdint>

namespace NORV::Time {

inline constexpr float PhysicsStepLength = 0.02f;

/// The scaled length of this frame; inside a physics step, the length of the step.
float Delta();
float UnscaledDelta();
/// Game time since the start, which follows the time scale; inside a physics step, the time of that step.
double Now();
/// Time since the start, whatever the time scale.
double UnscaledNow();
int64_t FrameCount();

/// Slows or stops game time, physics included.
void SetScale(float scale);
float Scale();

bool InPhysicsStep();
/// How far this frame lies between the last physics step and the next, 0..1.
float PhysicsBlend();

}  // namespace NORV::Time
