#pragma once

namespace NORV::Velkor {

/// The room service's networked player.
void RegisterRoomServiceContent();

}  // namespace NORV::Velkor
