#pragma once

// Pictures in main memory, and their file formats. Nothing here touches the graphics card, so any thread may use it.
//
//     if (auto image = DecodeImage(bytes)) sprite = Sprite::Create(Texture::Create(std::move(*image)));

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/math.h"

namespace NORV {

/// A colour in bytes.
struct Color32 {
    bool operator==(const Color32&) const = default;

    uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr Color32 ToColor32(Color color) {
    auto byte = [](float channel) { return static_cast<uint8_t>(Clamp01(channel) * 255 + 0.5f); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

constexpr Color ToColor(Color32 color) {
    return {color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f};
}

/// Rows run from the bottom up, like texture coordinates. Alpha is not premultiplied.
struct Bitmap {
    Bitmap() = default;
    Bitmap(int width, int height, Color32 fill = {0, 0, 0, 0});

    bool IsEmpty() const { return pixels.empty(); }
    Color32& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    /// Nearest-neighbour scaling.
    Bitmap Resized(int newWidth, int newHeight) const;
    /// Bilinear scaling, for enlarging a picture without showing its pixels.
    Bitmap Smoothed(int newWidth, int newHeight) const;
    /// Half the size, each pixel the average of four.
    Bitmap Halved() const;
    void FlipRows();

    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

/// Pictures come from other players, so larger ones are refused.
inline constexpr int MaxImageSide = 8192;

/// PNG or JPEG. Nothing when the bytes are neither, or are broken.
std::optional<Bitmap> DecodeImage(std::span<const uint8_t> bytes, int maxSide = MaxImageSide);
std::vector<uint8_t> EncodePng(const Bitmap& bitmap);
std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality = 75);

struct GifFrame {
    Bitmap picture;
    float delay = 0;  ///< seconds on screen
};

/// Decodes an animation one whole frame per call, so the caller can spread the work over frames or give up.
class GifDecoder {
public:
    explicit GifDecoder(std::vector<uint8_t> bytes);
    ~GifDecoder();

    static bool IsGif(std::span<const uint8_t> bytes);

    /// Nothing after the last frame, or once the file turns out broken.
    std::optional<GifFrame> NextFrame();
    bool HasFailed() const;

private:
    struct State;
    std::unique_ptr<State> m_State;
};

}  // namespace NORV
