#pragma once

// Between the routines, their hosts and the frame loop. Not for use outside platform/scene.

#include <string_view>

#include "platform/scene/routine.h"

namespace NORV::RoutineScheduler {

enum class Moment { Frame, PhysicsStep, EndOfFrame };

RoutineHandle Start(Lifetime owner, bool endsWithActivation, std::string name, Routine routine);
/// Stops the routines started on this component: those of that name, or all when the name is empty.
void StopHosted(Lifetime host, std::string_view name = {});
void ResumeDue(Moment moment);
void StopAll();

}  // namespace NORV::RoutineScheduler
