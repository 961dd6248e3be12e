#pragma once

namespace NORV::Velkor {

/// The workshop's screens, with their pictures and sounds.
void RegisterWorkshopContent();

}  // namespace NORV::Velkor
