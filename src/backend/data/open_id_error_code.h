#pragma once

#include "platform/base/enum_names.h"

namespace NORV::Velkor {

/// The account service's result codes. Their names are also keys of the "Error Code Table".
enum class OpenIDErrorCode {
    SUCCESS = 200,
    COMMON_ERROR_MESSAGE = 500,
    EMPTY_EMAIL = 1001,
    INVALID_EMAIL = 1002,
    INVALID_CREDENTIALS = 1003,
    ACCOUNT_ALREADY_EXISTS = 1004,
    INVALID_OTP = 1005,
    EMPTY_MOBILE = 1006,
    INVALID_MOBILE = 1007,
    USER_NOT_FOUND = 1008,
    /// Too many wrong passwords or codes, or a new code asked for too soon: the answer's message says how long to wait.
    TOO_MANY_ATTEMPTS = 1009,
    /// A new password that breaks the password rule.
    WEAK_PASSWORD = 1010,
    /// The server has no room to keep what the call would write; nothing of it was kept.
    OUT_OF_SPACE = 1011,
};
BOOST_DESCRIBE_ENUM(OpenIDErrorCode, SUCCESS, COMMON_ERROR_MESSAGE, EMPTY_EMAIL, INVALID_EMAIL, INVALID_CREDENTIALS,
                    ACCOUNT_ALREADY_EXISTS, INVALID_OTP, EMPTY_MOBILE, INVALID_MOBILE, USER_NOT_FOUND,
                    TOO_MANY_ATTEMPTS, WEAK_PASSWORD, OUT_OF_SPACE)

}  // namespace NORV::Velkor
