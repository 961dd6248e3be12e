#pragma once

namespace NORV::Velkor {

/// The desert highway at four times of day, in layers that shift as the phone tilts, and as postcards.
void RegisterLoadingBackgrounds();

}  // namespace NORV::Velkor
