#pragma once

#include "platform/base/enum_names.h"

namespace NORV::Velkor {

/// The player's answer to a request for a permission.
enum class PermissionCallbackType { None = 0, Denied = 1, Granted = 2, DeniedAndDontAskAgain = 3 };
BOOST_DESCRIBE_ENUM(PermissionCallbackType, None, Denied, Granted, DeniedAndDontAskAgain)

}  // namespace NORV::Velkor
