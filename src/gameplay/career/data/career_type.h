/*
 * Lists the careers and describes them to Boost for name lookup.
 */
#pragma once

#include "platform/base/enum_names.h"

namespace NORV::Velkor {

enum class CareerType { None = 0, Police = 1, Drifter = 2 };
BOOST_DESCRIBE_ENUM(CareerType, None, Police, Drifter)

}  // namespace NORV::Velkor
