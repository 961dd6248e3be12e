/*
 * Paints a car from its bare picture and its paint layers, then measures how far the result lies
 * from the finished catalogue picture, so a pass rests on a mean colour distance and not on equal
 * pixels.
 */
#include <gtest/gtest.h>

#include "car/garage/data/car_paint.h"
#include "car/garage/presentation/painted_car_picture.h"
#include "platform/base/files.h"

namespace NORV::Velkor {
namespace {

Bitmap Picture(const std::string& name) {
    const std::optional<std::string> bytes = Files::Read(Files::AssetsFolder() / "backend/pictures/cars" / name);
    // A missing file and bytes that do not decode both end as an empty Bitmap, so the test asserts
    // on emptiness before it paints.
    if (!bytes) return {};
    return DecodeImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}).value_or(Bitmap());
}

/// The mean difference of the covered pixels, in steps of 0..255, and the mean of each channel of the painted ones.
struct Difference {
    double mean = 0;
    Vector3 painted;
};

Difference Compare(const Bitmap& a, const Bitmap& b) {
    Difference difference;
    size_t counted = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        // Coverage is judged by `a` alone, so the painted picture goes first; `b` is read at the
        // same index and needs as many pixels.
        if (a.pixels[i].a < 250) continue;
        // Channel gaps of 30, 0 and 6 add 12 for the pixel.
        difference.mean += (std::abs(a.pixels[i].r - b.pixels[i].r) + std::abs(a.pixels[i].g - b.pixels[i].g) +
                            std::abs(a.pixels[i].b - b.pixels[i].b)) /
                           3.0;
        difference.painted += Vector3(a.pixels[i].r, a.pixels[i].g, a.pixels[i].b);
        ++counted;
    }
    // With no covered pixel the divisor is 1, which leaves zeros instead of NaN.
    difference.mean /= std::max<size_t>(counted, 1);
    difference.painted /= static_cast<float>(std::max<size_t>(counted, 1));
    return difference;
}

CarPaintPreset Paint(uint32_t main, uint32_t mid, uint32_t end) {
    CarPaintPreset paint;
    paint.mainPaintColor = Color::Hex(main);
    paint.midPaintColor = Color::Hex(mid);
    paint.endPaintColor = Color::Hex(end);
    return paint;
}

TEST(PaintedCarPictureTest, TheFactoryPaintGivesBackTheCataloguePictureAndAnotherPaintShowsItsColour) {
    const Bitmap bare = Picture("car-nasma-bare.png"), layers = Picture("car-nasma-paint.png"),
                 catalogue = Picture("car-nasma.png");
    ASSERT_FALSE(bare.IsEmpty());
    ASSERT_FALSE(layers.IsEmpty());

    // The catalogue's picture is the car in its factory red.
    const Difference factory = Compare(PaintCarPicture(bare, layers, Paint(0xB3141E, 0xA1121B, 0x620B10)), catalogue);
    EXPECT_LT(factory.mean, 12);

    const Difference blue = Compare(PaintCarPicture(bare, layers, Paint(0x1E50C8, 0x193FA0, 0x0E2460)), catalogue);
    // Relative to the factory result: if that differs by 10, blue must differ by more than 20.
    EXPECT_GT(blue.mean, factory.mean * 2);
    // Compare fills the vector in r, g, b order, so z is blue and x is red.
    EXPECT_GT(blue.painted.z, blue.painted.x);
}

TEST(PaintedCarPictureTest, PicturesOfDifferentSizesPaintNothing) {
    EXPECT_TRUE(PaintCarPicture(Bitmap(4, 4), Bitmap(2, 2), CarPaintPreset()).IsEmpty());
}

}  // namespace
}  // namespace NORV::Velkor
