#include "platform/base/picture_check.h"

// A private copy of the decoder: the renderer links its own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#include <stb_image.h>

namespace NORV {

std::optional<std::string> DecodablePictureExtension(std::string_view bytes, int maxSide) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX));
    const std::string_view Png = "\x89PNG\r\n\x1a\n", Jpeg = "\xff\xd8\xff", Gif87 = "GIF87a", Gif89 = "GIF89a";
    const char* extension = bytes.starts_with(Png)                                 ? "png"
                            : bytes.starts_with(Jpeg)                              ? "jpg"
                            : bytes.starts_with(Gif87) || bytes.starts_with(Gif89) ? "gif"
                                                                                   : nullptr;
    int width = 0, height = 0, channels = 0;
    // The size is checked before anything is decoded, so that a small file cannot ask for gigabytes.
    if (!extension || !stbi_info_from_memory(data, size, &width, &height, &channels)) return std::nullopt;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return std::nullopt;
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 0);
    if (!pixels) return std::nullopt;
    stbi_image_free(pixels);
    return extension;
}

}  // namespace NORV
