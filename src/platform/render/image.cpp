/*
 * Turns PNG and JPEG bytes into bitmaps and back, scales bitmaps, and decodes GIF animations. stb
 * works with the top row first while a Bitmap keeps the bottom row first, so rows are flipped on
 * the way in and out; the GIF code flips each row as it draws. A GifDecoder keeps its bytes, read
 * position and canvas in one State, which giflib reads through a callback. Each NextFrame call
 * draws over the canvas the previous one left, so frames come strictly in file order, and a
 * failure or the end of the file is remembered.
 */
#include "platform/render/image.h"

#include <algorithm>
#include <cmath>

#include <gif_lib.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace NORV {
namespace {

constexpr int Channels = 4;
constexpr float GifDelayOfZero = 0.1f;
constexpr float GifDelayOfNone = 1.f / 60;
constexpr int MaxGifSide = 2048;

bool StartsWith(std::span<const uint8_t> bytes, std::string_view signature) {
    return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

void AppendBytes(void* vector, void* data, int size) {
    auto& bytes = *static_cast<std::vector<uint8_t>*>(vector);
    bytes.insert(bytes.end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

Bitmap TopRowFirst(Bitmap bitmap) {
    bitmap.FlipRows();
    return bitmap;
}

/// The order in which a GIF stores the rows of a frame.
std::vector<int> GifRowOrder(int height, bool interlaced) {
    using Passes = std::vector<std::pair<int, int>>;
    std::vector<int> rows;
    // An interlaced frame comes in four passes, each given as a first row and a step. With a
    // height of 10 the rows arrive as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    for (const auto& [start, step] : interlaced ? Passes{{0, 8}, {4, 8}, {2, 4}, {1, 2}} : Passes{{0, 1}}) {
        for (int row = start; row < height; row += step) rows.push_back(row);
    }
    return rows;
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color32 fill)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill) {}

Bitmap Bitmap::Resized(int newWidth, int newHeight) const {
    Bitmap resized(newWidth, newHeight);
    if (IsEmpty()) return resized;
    for (int y = 0; y < newHeight; ++y) {
        for (int x = 0; x < newWidth; ++x) resized.At(x, y) = At(x * width / newWidth, y * height / newHeight);
    }
    return resized;
}

Bitmap Bitmap::Smoothed(int newWidth, int newHeight) const {
    Bitmap smoothed(newWidth, newHeight);
    if (IsEmpty()) return smoothed;
    // Pixel centres line up, as a texture's linear filter would have them.
    const auto sourceOf = [](int target, int from, int to) {
        // From 2 pixels to 4, the targets 0 to 3 fall on -0.25, 0.25, 0.75 and 1.25. Clamping
        // brings the outer two to 0 and 1, so that nothing is read beyond the edge.
        return std::clamp((target + 0.5f) * from / to - 0.5f, 0.f, static_cast<float>(from - 1));
    };
    for (int y = 0; y < newHeight; ++y) {
        const float sy = sourceOf(y, height, newHeight);
        const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, height - 1);
        const float ty = sy - y0;
        for (int x = 0; x < newWidth; ++x) {
            const float sx = sourceOf(x, width, newWidth);
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, width - 1);
            const float tx = sx - x0;
            const auto blend = [&](uint8_t Color32::* channel) {
                const float top = At(x0, y0).*channel * (1 - tx) + At(x1, y0).*channel * tx;
                const float bottom = At(x0, y1).*channel * (1 - tx) + At(x1, y1).*channel * tx;
                return static_cast<uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
            };
            smoothed.At(x, y) = {blend(&Color32::r), blend(&Color32::g), blend(&Color32::b), blend(&Color32::a)};
        }
    }
    return smoothed;
}

Bitmap Bitmap::Halved() const {
    if (width < 2 || height < 2) return *this;
    Bitmap half(width / 2, height / 2);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            auto average = [&](uint8_t Color32::* channel) {
                // Adding 2 before dividing by 4 rounds to the nearest value: 255, 255, 0 and 0
                // give 512 / 4 = 128. An odd last column or row is left out, so a width of 5
                // becomes 2, made from the first four columns.
                return uint8_t((At(2 * x, 2 * y).*channel + At(2 * x + 1, 2 * y).*channel +
                                At(2 * x, 2 * y + 1).*channel + At(2 * x + 1, 2 * y + 1).*channel + 2) /
                               4);
            };
            half.At(x, y) = {average(&Color32::r), average(&Color32::g), average(&Color32::b), average(&Color32::a)};
        }
    }
    return half;
}

void Bitmap::FlipRows() {
    if (IsEmpty()) return;
    for (int y = 0; y < height / 2; ++y) std::swap_ranges(&At(0, y), &At(0, y) + width, &At(0, height - 1 - y));
}

std::optional<Bitmap> DecodeImage(std::span<const uint8_t> bytes, int maxSide) {
    if (!StartsWith(bytes, "\x89PNG") && !StartsWith(bytes, "\xFF\xD8")) return std::nullopt;
    const int size = static_cast<int>(std::min<size_t>(bytes.size(), std::numeric_limits<int>::max()));
    int width = 0, height = 0, channelsInFile = 0;
    // Reads the size from the header alone, so a picture over maxSide is refused before its pixels
    // are decoded.
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channelsInFile)) return std::nullopt;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return std::nullopt;
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), size, &width, &height, &channelsInFile, Channels);
    if (!decoded) return std::nullopt;
    Bitmap bitmap(width, height);
    std::memcpy(static_cast<void*>(bitmap.pixels.data()), decoded, bitmap.pixels.size() * Channels);
    stbi_image_free(decoded);
    bitmap.FlipRows();
    return bitmap;
}

std::vector<uint8_t> EncodePng(const Bitmap& bitmap) {
    std::vector<uint8_t> bytes;
    if (bitmap.IsEmpty()) return bytes;
    // The flipped copy is a temporary that lives until the end of this statement, which covers the
    // whole call. The final 0 lets stb work out the row length itself.
    stbi_write_png_to_func(AppendBytes, &bytes, bitmap.width, bitmap.height, Channels,
                           TopRowFirst(bitmap).pixels.data(), 0);
    return bytes;
}

std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality) {
    std::vector<uint8_t> bytes;
    if (bitmap.IsEmpty()) return bytes;
    stbi_write_jpg_to_func(AppendBytes, &bytes, bitmap.width, bitmap.height, Channels,
                           TopRowFirst(bitmap).pixels.data(), quality);
    return bytes;
}

struct GifDecoder::State {
    ~State() {
        if (file) DGifCloseFile(file, nullptr);
    }

    // Called by giflib whenever it wants bytes. Near the end it returns fewer than wanted, or 0,
    // which giflib takes as a read error, so a cut-off file fails instead of running past the
    // vector.
    static int Read(GifFileType* file, GifByteType* into, int wanted) {
        auto& state = *static_cast<State*>(file->UserData);
        const size_t count = std::min<size_t>(wanted, state.bytes.size() - state.position);
        std::copy_n(state.bytes.begin() + state.position, count, into);
        state.position += count;
        return static_cast<int>(count);
    }

    bool ReadExtension(std::optional<GraphicsControlBlock>& control) const {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(file, &code, &block) == GIF_ERROR) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            // The first byte of a block is its length, so the data starts one further on. A later
            // control block before the same picture replaces this one.
            if (DGifExtensionToGCB(block[0], block + 1, &control.emplace()) == GIF_ERROR) return false;
        }
        // The remaining blocks are read up to the null that ends them, even when nothing uses
        // them, so that the next DGifGetRecordType starts at a record.
        while (block) {
            if (DGifGetExtensionNext(file, &block) == GIF_ERROR) return false;
        }
        return true;
    }

    /// Null outside the picture, where a frame is allowed to reach.
    Color32* PixelOfFrame(int column, int row) {
        const int x = file->Image.Left + column;
        // GIF rows count from the top, the canvas's from the bottom: on a canvas 10 high, row 2 of
        // a frame whose Top is 1 lands on y = 6.
        const int y = canvas.height - 1 - (file->Image.Top + row);
        return x < canvas.width && y >= 0 ? &canvas.At(x, y) : nullptr;
    }

    bool DrawFrame(int transparentIndex) {
        if (DGifGetImageDesc(file) == GIF_ERROR) return false;
        const GifImageDesc& frame = file->Image;
        const ColorMapObject* palette = frame.ColorMap ? frame.ColorMap : file->SColorMap;
        if (!palette || frame.Width <= 0 || frame.Width > MaxGifSide || frame.Height > MaxGifSide) return false;
        std::vector<GifPixelType> line(frame.Width);
        for (const int row : GifRowOrder(frame.Height, frame.Interlace)) {
            if (DGifGetLine(file, line.data(), frame.Width) == GIF_ERROR) return false;
            for (int column = 0; column < frame.Width; ++column) {
                Color32* pixel = PixelOfFrame(column, row);
                // A skipped pixel keeps what earlier frames left on the canvas. An index beyond
                // the palette is treated like the transparent one.
                if (!pixel || line[column] == transparentIndex || line[column] >= palette->ColorCount) continue;
                const GifColorType color = palette->Colors[line[column]];
                *pixel = {color.Red, color.Green, color.Blue, 255};
            }
        }
        return true;
    }

    void EraseFrame() {
        for (int row = 0; row < file->Image.Height; ++row) {
            for (int column = 0; column < file->Image.Width; ++column) {
                if (Color32* pixel = PixelOfFrame(column, row)) *pixel = {0, 0, 0, 0};
            }
        }
    }

    std::optional<GifFrame> ReadFrame(const std::optional<GraphicsControlBlock>& control) {
        const int disposal = control ? control->DisposalMode : DISPOSAL_UNSPECIFIED;
        // Saved before DrawFrame changes the canvas, and only for frames that ask to be undone.
        Bitmap before = disposal == DISPOSE_PREVIOUS ? canvas : Bitmap();
        if (!DrawFrame(control ? control->TransparentColor : NO_TRANSPARENT_COLOR)) return std::nullopt;
        // The frame gets its copy of the canvas before the disposal below, which prepares the
        // canvas for the next frame and must not show in this one.
        GifFrame frame{canvas, GifDelayOfNone};
        // DelayTime counts hundredths of a second, so 5 gives 0.05 seconds. Zero becomes 0.1
        // seconds, and a frame without a control block gets 1 / 60.
        if (control) frame.delay = control->DelayTime == 0 ? GifDelayOfZero : control->DelayTime / 100.f;
        if (disposal == DISPOSE_BACKGROUND) EraseFrame();
        if (disposal == DISPOSE_PREVIOUS) canvas = std::move(before);
        return frame;
    }

    std::vector<uint8_t> bytes;
    size_t position = 0;
    GifFileType* file = nullptr;
    Bitmap canvas;
    bool hasEnded = false;
    bool hasFailed = false;
};

GifDecoder::GifDecoder(std::vector<uint8_t> bytes) : m_State(std::make_unique<State>()) {
    // The bytes must be in place before DGifOpen, which reads the header through State::Read at
    // once. giflib keeps the pointer to the State, so the State must stay at one address while the
    // file is open.
    m_State->bytes = std::move(bytes);
    const GifFileType* file = m_State->file = DGifOpen(m_State.get(), &State::Read, nullptr);
    // The side limit is checked before the canvas is allocated. With hasFailed set, NextFrame
    // never touches the file, which may be null.
    m_State->hasFailed =
        !file || std::min(file->SWidth, file->SHeight) <= 0 || std::max(file->SWidth, file->SHeight) > MaxGifSide;
    if (!m_State->hasFailed) m_State->canvas = Bitmap(file->SWidth, file->SHeight);
}

GifDecoder::~GifDecoder() = default;

bool GifDecoder::IsGif(std::span<const uint8_t> bytes) {
    return StartsWith(bytes, "GIF8");
}

bool GifDecoder::HasFailed() const {
    return m_State->hasFailed;
}

std::optional<GifFrame> GifDecoder::NextFrame() {
    State& state = *m_State;
    // Starts empty on each call, because a control block applies only to the picture that follows
    // it.
    std::optional<GraphicsControlBlock> control;
    while (!state.hasEnded && !state.hasFailed) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(state.file, &record) == GIF_ERROR) {
            state.hasFailed = true;
        } else if (record == EXTENSION_RECORD_TYPE) {
            state.hasFailed = !state.ReadExtension(control);
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            std::optional<GifFrame> frame = state.ReadFrame(control);
            state.hasFailed = !frame;
            return frame;
        } else {
            state.hasEnded = true;
        }
    }
    return std::nullopt;
}

}  // namespace NORV
