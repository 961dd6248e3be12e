#pragma once
/// The services' side of the disk's bound (see platform/base/store_bound.h): the words that a refusal sends.

#include "platform/base/store_bound.h"

namespace NORV::LocalServices {

/// The words that a player's game is sent for each refusal; the game shows its own in the player's language.
const char* StoreRefusalMessage(StoreVerdict verdict);

}  // namespace NORV::LocalServices
