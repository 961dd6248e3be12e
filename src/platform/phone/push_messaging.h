#pragma once

/// The phone's push messaging: a token that names this installation to the sender, topics and the permission to
/// show notifications. On a desktop nothing reaches the game from outside: the token is made once and kept in the
/// data folder, and every task ends at a later frame.

#include <string>

#include "platform/base/delegate.h"
#include "platform/base/enum_names.h"

namespace NORV::PushMessaging {

BOOST_DEFINE_ENUM_CLASS(TaskStatus, Completed, Canceled, Faulted)

/// How a task ended; `errors` lists the failures of a faulted one.
struct TaskResult {
    TaskStatus status = TaskStatus::Completed;
    std::vector<std::string> errors;
};

/// Raised with every token the service hands out, on the main thread.
Multicast<const std::string&>& TokenReceived();
/// Raised with the body of a message that arrives while the game runs.
Multicast<const std::string&>& MessageReceived();

/// Each answers once, at a later frame, through its owner.
void SubscribeAsync(const std::string& topic, Action<const TaskResult&> done);
void RequestPermissionAsync(Action<const TaskResult&> done);
void GetTokenAsync(Action<const std::string&> done);

}  // namespace NORV::PushMessaging
