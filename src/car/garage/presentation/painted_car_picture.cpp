/*
 * Splits photographs of a car into one layer per paint colour, and puts such layers together again
 * in another paint. MakePaintLayers produces what PaintCarPicture consumes, so the square-root
 * encoding and the channel order (main, middle, end in r, g, b) must stay the same in both. Sums
 * are made on linear light, because only there does the light of separate paints add up; bytes are
 * converted on the way in and out. FetchPaintedCarPicture wraps the painting in two downloads and
 * a cache of sprites.
 */
#include "car/garage/presentation/painted_car_picture.h"

#include <cmath>
#include <map>

#include "car/garage/data/car_paint.h"
#include "platform/base/log.h"
#include "platform/render/texture.h"
#include "platform/web/web_request.h"

namespace NORV::Velkor {
namespace {

// The byte limit holds for each download. The side is limited separately, since a small compressed
// file can still unpack into a huge picture.
constexpr size_t MaxPictureBytes = 4 << 20;
constexpr int MaxPictureSide = 1024;

float ToLinear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// Clamped first, because the bare picture plus three layers can exceed 1.
float ToGamma(float linear) {
    linear = std::clamp(linear, 0.0f, 1.0f);
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

float LinearLuminance(Color32 pixel) {
    const Color color = ToColor(pixel);
    return 0.2126f * ToLinear(color.r) + 0.7152f * ToLinear(color.g) + 0.0722f * ToLinear(color.b);
}

uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

/// A layer's share, stored under a square root so that the dim ones keep their steps.
uint8_t EncodeLayer(float share) {
    // A share of 0.0001 has the root 0.01 and is stored as 3, where it would round to 0 without
    // the root. Negative shares, which noise can cause, become 0 before the root is taken.
    return ToByte(std::sqrt(std::max(share, 0.0f)));
}

float DecodeLayer(uint8_t stored) {
    const float root = stored / 255.0f;
    return root * root;
}

std::optional<Bitmap> Decode(const WebResponse& answer) {
    if (!answer.Succeeded()) return std::nullopt;
    const std::span bytes(reinterpret_cast<const uint8_t*>(answer.body.data()), answer.body.size());
    return DecodeImage(bytes, MaxPictureSide);
}

std::map<std::string, SpritePtr>& Painted() {
    static std::map<std::string, SpritePtr> painted;
    return painted;
}

}  // namespace

// The five pictures must have the same size, as one index runs through them all.
Bitmap MakePaintLayers(const Bitmap& bare, const Bitmap& mainOnly, const Bitmap& midOnly, const Bitmap& endOnly,
                       const Bitmap& coverage) {
    Bitmap layers(bare.width, bare.height);
    for (size_t i = 0; i < layers.pixels.size(); ++i) {
        const float alpha = coverage.pixels[i].a / 255.0f;
        // Dividing by a tiny alpha would blow up noise. Alpha bytes up to 5 are skipped, and 6
        // (0.0235) is the first to count.
        if (alpha < 0.02f) continue;
        const float base = LinearLuminance(bare.pixels[i]);
        // With 0.1 bare, 0.4 in white paint and an alpha of 0.5, the share is 0.6.
        const auto share = [&](const Bitmap& alone) { return (LinearLuminance(alone.pixels[i]) - base) / alpha; };
        layers.pixels[i] = {EncodeLayer(share(mainOnly)), EncodeLayer(share(midOnly)), EncodeLayer(share(endOnly)),
                            coverage.pixels[i].a};
    }
    return layers;
}

Bitmap PaintCarPicture(const Bitmap& bare, const Bitmap& layers, const CarPaintPreset& paint) {
    if (bare.width != layers.width || bare.height != layers.height) return {};
    const Vector4 main = paint.mainPaintColor.ToLinear(), mid = paint.midPaintColor.ToLinear(),
                  end = paint.endPaintColor.ToLinear();
    Bitmap painted = bare;
    for (size_t i = 0; i < painted.pixels.size(); ++i) {
        Color32& pixel = painted.pixels[i];
        if (pixel.a == 0) continue;
        const Color32 layer = layers.pixels[i];
        const float m = DecodeLayer(layer.r), d = DecodeLayer(layer.g), e = DecodeLayer(layer.b);
        const Color color = ToColor(pixel);
        // A bare 0.1 under a main colour of 0.5 with a layer of 0.6 gives 0.4 before gamma.
        const auto channel = [&](float own, int index) {
            return ToGamma(ToLinear(own) + main[index] * m + mid[index] * d + end[index] * e);
        };
        pixel = {ToByte(channel(color.r, 0)), ToByte(channel(color.g, 1)), ToByte(channel(color.b, 2)), pixel.a};
    }
    return painted;
}

// The parameters are taken by value, so they live in the coroutine and outlast its waits.
Routine FetchPaintedCarPicture(std::string bareUrl, std::string layersUrl, CarPaintPreset paint,
                               Action<SpritePtr> answer) {
    const std::string key =
        bareUrl + "|" + paint.mainPaintColor.ToHex() + paint.midPaintColor.ToHex() + paint.endPaintColor.ToHex();
    if (const auto kept = Painted().find(key); kept != Painted().end()) co_return answer(kept->second);

    WebRequest bareRequest = WebRequest::Get(bareUrl), layersRequest = WebRequest::Get(layersUrl);
    bareRequest.maxResponseBytes = layersRequest.maxResponseBytes = MaxPictureBytes;
    const std::optional<Bitmap> bare = Decode(co_await bareRequest.Fetch());
    const std::optional<Bitmap> layers = Decode(co_await layersRequest.Fetch());
    if (!bare || !layers) {
        Log::Warning("The paint pictures of {} could not be had", bareUrl);
        co_return answer(nullptr);
    }
    Bitmap painted = PaintCarPicture(*bare, *layers, paint);
    // Pictures of different sizes end here. Failures are not cached, so a later call tries again.
    if (painted.IsEmpty()) co_return answer(nullptr);
    SpritePtr sprite = Sprite::Create(Texture::Create(std::move(painted)));
    Painted()[key] = sprite;
    answer(sprite);
}

}  // namespace NORV::Velkor
