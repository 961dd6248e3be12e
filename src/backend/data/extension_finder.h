#pragma once
/// Tells a picture's type from its first bytes, whatever its name says.

#include <optional>
#include <string>
#include <string_view>

namespace NORV::Velkor::ExtensionFinder {

/// "jpg", "bmp", "gif", "png", "svg", "tif" or "svga".
std::optional<std::string> TryGetExtension(std::string_view bytes);
/// Whether the whole signature stands at that offset.
bool IsImage(std::string_view bytes, std::string_view signature, size_t offset = 0);

}  // namespace NORV::Velkor::ExtensionFinder
