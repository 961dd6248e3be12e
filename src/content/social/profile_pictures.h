#pragma once

namespace NORV::Velkor {

/// The default frame and background of a profile, the badges' medals and the shared icons.
void RegisterProfilePictures();
/// The name tags, chat bubbles, frames and backgrounds, with their looks.
void RegisterCosmeticLooks();

}  // namespace NORV::Velkor
