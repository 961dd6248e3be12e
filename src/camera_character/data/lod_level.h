#pragma once

#include <boost/describe/enum.hpp>

namespace NORV::Velkor {

/// The levels of detail of characters and cars, finest first.
enum class LodLevel { Main = 0, Level1 = 1, Level2 = 2, Level3 = 3 };
BOOST_DESCRIBE_ENUM(LodLevel, Main, Level1, Level2, Level3)

}  // namespace NORV::Velkor
