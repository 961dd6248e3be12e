#pragma once

namespace NORV::Velkor {

/// The default frame and background of a profile, the badges' medals and the shared icons.
void RegisterProfilePictures();

}  // namespace NORV::Velkor
