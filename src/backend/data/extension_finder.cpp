#include "backend/data/extension_finder.h"

namespace NORV::Velkor::ExtensionFinder {
namespace {

using namespace std::string_view_literals;

// The signatures, under the names that the format table goes by.
constexpr std::string_view jpg = "\xFF\xD8"sv;
constexpr std::string_view bmp = "BM"sv;
constexpr std::string_view gif = "GIF"sv;
constexpr std::string_view png = "\x89PNG\r\n\x1A\n"sv;
constexpr std::string_view svg_small = "<svg"sv;
constexpr std::string_view svg_capital = "<SVG"sv;
constexpr std::string_view intel_tiff = "II\x2A\0"sv;
constexpr std::string_view motorola_tiff = "MM\0\x2A"sv;
constexpr std::string_view svg_xml_small = "<?xml"sv;
constexpr std::string_view svg_xml_capital = "<?XML"sv;
/// The header of a zlib stream at the default level.
constexpr std::string_view svga = "\x78\x9C"sv;

struct ImageFormat {
    std::string_view signature;
    const char* type;
    /// An XML declaration counts only when a picture's start tag follows soon.
    bool needsSvgTag = false;
};

/// Tried in this order; the first that matches decides.
constexpr ImageFormat imageFormats[] = {
    {jpg, "jpg"},
    {bmp, "bmp"},
    {gif, "gif"},
    {png, "png"},
    {svg_small, "svg"},
    {svg_capital, "svg"},
    {intel_tiff, "tif"},
    {motorola_tiff, "tif"},
    {svg_xml_small, "svg", true},
    {svg_xml_capital, "svg", true},
    {svga, "svga"},
};

bool HasSvgTag(std::string_view bytes, size_t from) {
    constexpr size_t SearchLimit = 1024;
    for (size_t offset = from; offset < SearchLimit && offset < bytes.size(); ++offset) {
        if (IsImage(bytes, svg_small, offset) || IsImage(bytes, svg_capital, offset)) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> TryGetExtension(std::string_view bytes) {
    for (const ImageFormat& format : imageFormats) {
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
