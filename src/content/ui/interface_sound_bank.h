#pragma once

namespace NORV::Velkor {

void RegisterInterfaceSounds();

}  // namespace NORV::Velkor
