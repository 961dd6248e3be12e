#include "backend/data/extension_finder.h"

namespace NORV::Velkor::ExtensionFinder {
namespace {

using namespace std::string_view_literals;

struct ImageFormat {
    std::string_view signature;
    const char* type;
    /// An XML declaration counts only when a picture's start tag follows soon.
    bool needsSvgTag = false;
};

constexpr ImageFormat ImageFormats[] = {
    {"\xFF\xD8"sv, "jpg"},    {"BM"sv, "bmp"},          {"GIF"sv, "gif"},       {"\x89PNG\r\n\x1A\n"sv, "png"},
    {"<svg"sv, "svg"},        {"<SVG"sv, "svg"},        {"II\x2A\0"sv, "tif"},  {"MM\0\x2A"sv, "tif"},
    {"<?xml"sv, "svg", true}, {"<?XML"sv, "svg", true}, {"\x78\x9C"sv, "svga"},
};

bool HasSvgTag(std::string_view bytes, size_t from) {
    constexpr size_t SearchLimit = 1024;
    for (size_t offset = from; offset < SearchLimit && offset < bytes.size(); ++offset) {
        if (IsImage(bytes, "<svg", offset) || IsImage(bytes, "<SVG", offset)) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> TryGetExtension(std::string_view bytes) {
    for (const ImageFormat& format : ImageFormats) {
        if (!IsImage(bytes, format.signature)) continue;
        if (format.needsSvgTag && !HasSvgTag(bytes, format.signature.size())) break;
        return format.type;
    }
    return std::nullopt;
}

bool IsImage(std::string_view bytes, std::string_view signature, size_t offset) {
    return offset <= bytes.size() && bytes.substr(offset).starts_with(signature);
}

}  // namespace NORV::Velkor::ExtensionFinder
