#pragma once

/// The account of the phone's store. On a desktop the player makes one up: a name and a pass phrase, which lead to the
/// same account on any computer. The pass phrase is neither stored nor sent.

#include <string>

#include "platform/base/delegate.h"

namespace NORV::StoreAccount {

/// Asks the player; false when they cancel.
void Authenticate(Action<bool> onDone);
bool IsAuthenticated();

/// These are empty until then. The code proves the account to the back-end, and is a secret.
std::string ServerCode();
std::string UserId();
std::string UserName();

}  // namespace NORV::StoreAccount
