#pragma once

#include "platform/scene/component.h"

namespace NORV::Velkor {

/// A short cutscene on the highway's drift square, in which a ghost car replays a recorded drift. It plays when the
/// player drives into the ring before the stands, and then removes itself.
ObjectBuilder PrepareDriftShow(const std::string& key);

}  // namespace NORV::Velkor
