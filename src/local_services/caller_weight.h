#pragma once
/// How much of the services' time the caller whose call this thread answers has had lately, in seconds: what the
/// workers set before each call, and what the database's writers take their turns by, the lightest first. 0 outside
/// the workers, for the system's own servers and for what runs inside the process.

namespace NORV::LocalServices {

inline thread_local double t_CallerWeight = 0;
/// How long the call that this thread answers has waited for other callers' writes to the database. The workers
/// charge the caller for the time of his call less this: waiting behind a crowd's writes is not time the caller used,
/// and counting it would make a quiet player who signs in beside that crowd look as heavy as one of them.
inline thread_local double t_WaitedSeconds = 0;

}  // namespace NORV::LocalServices
