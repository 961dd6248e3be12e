#pragma once

#include "platform/backend_client/records.h"

#include <stdexcept>

namespace NORV::LocalServices {

/// Ends a call with an error and undoes what it wrote. Inside a cloud function it becomes the result's error code:
/// `InsufficientFunds` is `NotEnoughCurrency`, `InvalidParams`, `ItemNotFound` and `WrongPrice` are
/// `NotValidArgumentParameter`, the rest `BackendError`.
class Refusal : public std::runtime_error {
public:
    Refusal(BackendErrorCode code, const std::string& message)
        : std::runtime_error(message), error(BackendError::Make(code, message)) {}

    BackendError error;
};

/// Refuses the call as invalid unless `condition` holds.
inline void Require(bool condition, std::string_view message) {
    if (!condition) throw Refusal(BackendErrorCode::InvalidParams, std::string(message));
}

}  // namespace NORV::LocalServices
