#pragma once

#include <string_view>

namespace NORV::Velkor {

/// Whether an address that another player sent names one file of our upload service, in its folders, such as a decal's
/// texture. Nothing else is ever downloaded on a player's word.
bool IsUploadedFile(std::string_view url);

}  // namespace NORV::Velkor
