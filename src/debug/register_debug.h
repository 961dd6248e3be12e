#pragma once

namespace NORV::Velkor {

/// The debug tools' screens and scenes. Called only by development builds.
void RegisterDebug();

}  // namespace NORV::Velkor
