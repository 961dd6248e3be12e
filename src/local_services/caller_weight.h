#pragma once
/// How much of the services' time the caller whose call this thread answers has had lately, in seconds: what the
/// workers set before each call, and what the database's writers take their turns by, the lightest first. 0 outside
/// the workers, for the system's own servers and for what runs inside the process.

namespace NORV::LocalServices {

inline thread_local double t_CallerWeight = 0;

}  // namespace NORV::LocalServices
