#pragma once
/// Whether bytes that claim to be a picture are one: decoded whole, not judged by their first bytes alone.
///
///     if (const auto extension = DecodablePictureExtension(upload)) Store(upload, *extension);

#include <optional>
#include <string>
#include <string_view>

namespace NORV {

/// "png", "jpg" or "gif" for a PNG, JPEG or GIF picture that decodes, of at most `maxSide` pixels a side; nothing
/// for anything else.
std::optional<std::string> DecodablePictureExtension(std::string_view bytes, int maxSide = 4096);

}  // namespace NORV
