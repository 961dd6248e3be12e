/*
 * Sends tiny pictures through the painter, the PNG and JPEG codecs, the GIF decoder and the video
 * player, and reads back pixels, delays and notices. Row 0 is the bottom row throughout, which is
 * why a flag with a red top is checked near y = 30. The GIF input is written here with giflib, so
 * that each frame's delay, or the lack of one, is under the tests' control. Lossy formats are
 * compared with thresholds, lossless ones exactly.
 */
#include <gif_lib.h>

#include "platform/render/texture_painter.h"
#include "platform/render/video.h"
#include "support/frames.h"

namespace NORV {
namespace {

/// Red at the top, blue at the bottom.
Bitmap Flag() {
    return TexturePainter(32, 32, Colors::Blue).Box({0, 16, 32, 16}, Colors::Red).Finish();
}

/// Two by one pixels: a red picture, then for each further delay a frame that turns the left pixel green.
std::vector<uint8_t> MakeGif(const std::vector<std::optional<int>>& delays) {
    std::vector<uint8_t> bytes;
    // giflib takes a plain function pointer, so the lambda can't capture; the target vector
    // travels through UserData, which EGifOpen fills from its first argument. The return value
    // tells giflib how many bytes were written.
    const OutputFunc append = [](GifFileType* file, const GifByteType* data, int size) {
        auto& to = *static_cast<std::vector<uint8_t>*>(file->UserData);
        to.insert(to.end(), data, data + size);
        return size;
    };
    GifFileType* file = EGifOpen(&bytes, append, nullptr);
    GifColorType colors[] = {{255, 0, 0}, {0, 255, 0}};
    const ColorMapObject palette{2, 1, false, colors};
    EGifPutScreenDesc(file, 2, 1, 1, 0, &palette);
    for (size_t frame = 0; frame < delays.size(); ++frame) {
        // An empty optional leaves the control block out altogether, which is a different case
        // from a delay of 0.
        if (delays[frame]) {
            const GraphicsControlBlock control{DISPOSE_DO_NOT, false, *delays[frame], NO_TRANSPARENT_COLOR};
            GifByteType block[4];
            EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&control, block)), block);
        }
        // The first frame is two pixels of colour 0, red; later ones are a single pixel of colour
        // 1, green. With DISPOSE_DO_NOT the right pixel must stay red.
        std::vector<GifPixelType> line(frame == 0 ? 2 : 1, frame != 0);
        EGifPutImageDesc(file, 0, 0, int(line.size()), 1, false, nullptr);
        EGifPutLine(file, line.data(), int(line.size()));
    }
    EGifCloseFile(file, nullptr);
    return bytes;
}

TEST(PicturesTest, FilesKeepThePictureTheRightWayUp) {
    EXPECT_EQ(DecodeImage(EncodePng(Flag()))->pixels, Flag().pixels);
    EXPECT_GT(DecodeImage(EncodeJpeg(Flag()))->At(5, 30).r, 240);
    EXPECT_EQ(Flag().Resized(1, 2).pixels, (std::vector{ToColor32(Colors::Blue), ToColor32(Colors::Red)}));
}

TEST(PicturesTest, ASmoothedEnlargementBlendsNeighboursAndKeepsTheEnds) {
    Bitmap two(2, 1);
    two.At(0, 0) = {0, 0, 0, 255};
    two.At(1, 0) = {200, 100, 40, 255};
    const Bitmap wide = two.Smoothed(8, 1);
    EXPECT_EQ(wide.At(0, 0).r, 0);
    EXPECT_EQ(wide.At(7, 0).r, 200);
    // Between the two, and rising step by step rather than in one jump as Resized would.
    for (int x = 1; x < 8; ++x) EXPECT_GE(wide.At(x, 0).r, wide.At(x - 1, 0).r);
    EXPECT_GT(wide.At(3, 0).r, 0);
    EXPECT_LT(wide.At(3, 0).r, 200);
}

TEST(PicturesTest, BrokenFilesAreRefused) {
    std::vector<uint8_t> png = EncodePng(Flag());
    EXPECT_FALSE(DecodeImage({}));
    EXPECT_FALSE(DecodeImage(std::span(png).first(png.size() / 2)));
    // A PNG keeps its width big-endian in bytes 16 to 19, so this turns 32 into 0x7F0020, or
    // 8,323,104.
    png[17] = 0x7F;  // millions of pixels wide
    EXPECT_FALSE(DecodeImage(png));

    const std::vector<uint8_t> gif = MakeGif({5, 5});
    // Tries each shorter prefix, from no bytes at all to a file that lacks just its last byte.
    // Running out of frames is not enough: the decoder has to report the failure.
    for (size_t size = 0; size < gif.size(); ++size) {
        GifDecoder decoder({gif.begin(), gif.begin() + size});
        while (decoder.NextFrame()) continue;
        EXPECT_TRUE(decoder.HasFailed()) << size;
    }
    EXPECT_FALSE(VideoDecoder::Open(png));
}

TEST(PicturesTest, GifFramesBuildOnEachOtherAndCarryTheirDelays) {
    // Delays count hundredths of a second, so 25 becomes 0.25 s. A delay of 0 is read as 0.1 s,
    // and a frame without a control block lasts 1/60 s.
    GifDecoder decoder(MakeGif({25, 0, std::nullopt}));
    EXPECT_FLOAT_EQ(decoder.NextFrame()->delay, 0.25f);
    const GifFrame second = *decoder.NextFrame();
    EXPECT_EQ(second.picture.pixels, (std::vector{ToColor32(Colors::Green), ToColor32(Colors::Red)}));
    EXPECT_FLOAT_EQ(second.delay, 0.1f);
    EXPECT_FLOAT_EQ(decoder.NextFrame()->delay, 1.f / 60);
    EXPECT_FALSE(decoder.NextFrame());
    EXPECT_FALSE(decoder.HasFailed());
}

TEST(PicturesTest, WrappedShapesAndNoiseTile) {
    // The circle's centre lies on the left edge, so its left half has to reappear at x = 15.
    const Bitmap dots = TexturePainter(16, 16).SetWrapping(true).Circle({0, 8}, 3, Colors::Red).Finish();
    EXPECT_EQ(dots.At(15, 8), ToColor32(Colors::Red));
    EXPECT_EQ(dots.At(8, 8).a, 0);
    // Moving by whole units, here +1 and -1, must give the same noise value.
    EXPECT_NEAR(TilingNoise({0.13f, 0.4f}, 5, 3), TilingNoise({1.13f, -0.6f}, 5, 3), 1e-4f);
}

TEST(PicturesTest, AVideoPlaysToItsEnd) {
    const Ref<VideoPlayer> player = SceneObject::Create("Splash")->AddComponent<VideoPlayer>();
    // Ten frames at ten per second last 1 s, and the picture changes from black to the flag at 0.5
    // s. The two looks below fall on either side of that.
    player->SetSource(
        EncodeVideo(10, 10, [](int frame) { return frame < 5 ? Bitmap(32, 32, {0, 0, 0, 255}) : Flag(); }));
    int endings = 0;
    player->ended.Add(player, [&] { ++endings; });
    player->prepared.Add(player, &VideoPlayer::Play);
    player->Prepare();

    Testing::RunSeconds(0.3);
    EXPECT_DOUBLE_EQ(player->Length(), 1);
    EXPECT_LT(player->GetTexture()->ReadPixels().At(5, 30).r, 10);
    Testing::RunSeconds(1);
    EXPECT_GT(player->GetTexture()->ReadPixels().At(5, 30).r, 230);
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(player->IsPlaying());
}

TEST(PicturesTest, ABrokenVideoFailsAndALoopEndsEachPassOnUnscaledTime) {
    const Ref<VideoPlayer> broken = SceneObject::Create("Broken")->AddComponent<VideoPlayer>();
    broken->SetSource(EncodePng(Flag()));
    std::string notes;
    broken->prepared.Add(broken, [&] { notes += 'p'; });
    broken->failed.Add(broken, [&] { notes += 'f'; });
    broken->Play();
    Testing::RunFrames(2);
    // Exactly one failure notice and no prepared notice, although Play was called without Prepare.
    EXPECT_EQ(notes, "f");
    EXPECT_FALSE(broken->IsPlaying());

    const Ref<VideoPlayer> loop = SceneObject::Create("Loop")->AddComponent<VideoPlayer>();
    loop->SetSource(EncodeVideo(5, 10, [](int) { return Flag(); }));
    loop->loop = true;
    int endings = 0;
    loop->ended.Add(loop, [&] { ++endings; });
    // Game time stands still from here on, so any progress of the video comes from unscaled time.
    Time::SetScale(0);
    loop->Play();
    Testing::RunSeconds(1.2);
    Time::SetScale(1);
    // Five frames last 0.5 s, so 1.2 s holds two full passes and leaves the third about 0.2 s in.
    EXPECT_EQ(endings, 2);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_GT(loop->Position(), 0.05);
    loop->Stop();
    EXPECT_EQ(loop->Position(), 0);
    Testing::RunSeconds(0.2);
    EXPECT_EQ(endings, 2);
}

}  // namespace
}  // namespace NORV
