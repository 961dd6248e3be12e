/*
 * Decodes and encodes Theora video in an Ogg container and plays it on a texture. Open splits the
 * file into packets, reads the headers and starts a decoder; Frame then feeds it packets up to the
 * one wanted. The player opens its source in the OnFrame after Prepare, and from then on
 * SetPosition tells the texture which frame to show. That frame is decoded when the texture is
 * drawn or read, so skipped frames are never converted to RGB.
 */
#include "platform/render/video.h"

#include <theora/theoradec.h>
#include <theora/theoraenc.h>

#include "platform/render/texture.h"

namespace NORV {
namespace {

using Packet = std::vector<uint8_t>;

// ReadHeaders turns larger frames away before Rewind allocates a decoder for them.
constexpr int MaxVideoSide = 4096;

/// The packets of the file's first stream.
std::vector<Packet> ReadPackets(std::span<const uint8_t> bytes) {
    std::vector<Packet> packets;
    if (bytes.empty()) return packets;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::memcpy(ogg_sync_buffer(&sync, bytes.size()), bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, bytes.size());
    std::optional<ogg_stream_state> stream;
    for (ogg_page page; ogg_sync_pageout(&sync, &page) == 1;) {
        // The first page decides the stream. Pages with another serial number, such as a sound
        // track's, are refused by ogg_stream_pagein and skipped. A packet may span pages, so the
        // stream state lives across the loop.
        if (!stream) ogg_stream_init(&stream.emplace(), ogg_page_serialno(&page));
        if (ogg_stream_pagein(&*stream, &page) != 0) continue;
        for (ogg_packet packet; ogg_stream_packetout(&*stream, &packet) == 1;) {
            // Copied, because the packet's bytes belong to the stream state and later calls may
            // overwrite them.
            packets.emplace_back(packet.packet, packet.packet + packet.bytes);
        }
    }
    if (stream) ogg_stream_clear(&*stream);
    ogg_sync_clear(&sync);
    return packets;
}

// Points into the packet without copying, so the packet must outlive the view. The first one
// carries the start-of-stream mark that the header reader looks for; -1 means no known position.
ogg_packet View(Packet& packet, size_t number) {
    return {.packet = packet.data(),
            .bytes = long(packet.size()),
            .b_o_s = number == 0,
            .granulepos = -1,
            .packetno = long(number)};
}

uint8_t ToByte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Both conversions are those of BT.601, in 1/256ths.
Color32 ToRgb(int luma, int blue, int red) {
    // Video black is 16 and white is 235: with neutral colour, 16 gives 128 >> 8 = 0 and 235 gives
    // 65390 >> 8 = 255. The 128 rounds.
    const int grey = 298 * (luma - 16) + 128;
    blue -= 128;
    red -= 128;
    return {ToByte((grey + 409 * red) >> 8), ToByte((grey - 100 * blue - 208 * red) >> 8),
            ToByte((grey + 516 * blue) >> 8), 255};
}

// One row each for luma, blue and red difference: weights of r, g and b, then the offset. White
// gives 56228 >> 8 = 219, plus 16 is 235. The weights of the last two rows add up to 0, so any
// grey lands on 128.
constexpr std::array<int, 4> PlaneWeights[] = {{66, 129, 25, 16}, {-38, -74, 112, 128}, {112, -94, -18, 128}};

void EncodeFrame(th_enc_ctx* encoder, Bitmap picture) {
    // Bitmaps start with the bottom row, Theora planes with the top one.
    picture.FlipRows();
    const Bitmap half = picture.Halved();
    std::array<std::vector<uint8_t>, 3> samples;
    th_ycbcr_buffer planes;
    for (int i = 0; i < 3; ++i) {
        const Bitmap& source = i == 0 ? picture : half;
        const auto [r, g, b, offset] = PlaneWeights[i];
        for (const Color32 pixel : source.pixels) {
            samples[i].push_back(ToByte(((r * pixel.r + g * pixel.g + b * pixel.b + 128) >> 8) + offset));
        }
        // The planes point into samples, which must stay unchanged until the encoder has taken the
        // frame.
        planes[i] = {source.width, source.height, source.width, samples[i].data()};
    }
    th_encode_ycbcr_in(encoder, planes);
}

}  // namespace

struct VideoDecoder::State {
    State() { th_info_init(&info); }
    ~State() {
        th_decode_free(decoder);
        th_setup_free(setup);
        th_info_clear(&info);
    }

    bool ReadHeaders() {
        th_comment comment;
        th_comment_init(&comment);
        int result = 1;
        // The call returns a positive number for a header and 0 at the first frame, so firstFrame
        // stops there. A file with headers alone, or no packets, ends with 1 and is refused; that
        // guarantees Frame at least one frame to clamp to.
        for (; firstFrame < packets.size(); ++firstFrame) {
            ogg_packet packet = View(packets[firstFrame], firstFrame);
            result = th_decode_headerin(&info, &comment, &setup, &packet);
            if (result <= 0) break;
        }
        th_comment_clear(&comment);
        return result == 0 && info.pic_width > 0 && info.pic_height > 0 &&
               std::max(info.frame_width, info.frame_height) <= MaxVideoSide;
    }

    // Frames build on earlier ones and the decoder runs only forwards, so going back means a new
    // decoder from the first frame. The setup is kept for this.
    void Rewind() {
        th_decode_free(decoder);
        decoder = th_decode_alloc(&info, setup);
        decodedFrames = 0;
    }

    std::vector<Packet> packets;
    size_t firstFrame = 0;
    // Packets fed since the last rewind; the decoder holds the picture of the frame before this
    // number.
    int decodedFrames = 0;
    th_info info;
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
};

VideoDecoder::VideoDecoder() : m_State(std::make_unique<State>()) {}

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::span<const uint8_t> bytes) {
    std::unique_ptr<VideoDecoder> video(new VideoDecoder);
    video->m_State->packets = ReadPackets(bytes);
    if (!video->m_State->ReadHeaders()) return nullptr;
    video->m_State->Rewind();
    return video->m_State->decoder ? std::move(video) : nullptr;
}

int VideoDecoder::Width() const {
    return m_State->info.pic_width;
}
int VideoDecoder::Height() const {
    return m_State->info.pic_height;
}
int VideoDecoder::FrameCount() const {
    return static_cast<int>(m_State->packets.size() - m_State->firstFrame);
}
// A fraction, since rates such as 30000 / 1001, about 29.97, are not whole.
double VideoDecoder::FramesPerSecond() const {
    return double(m_State->info.fps_numerator) / m_State->info.fps_denominator;
}

Bitmap VideoDecoder::Frame(int index) {
    State& state = *m_State;
    index = std::clamp(index, 0, FrameCount() - 1);
    // With 11 frames decoded, frame 10 is at hand and costs no decoding, frame 12 takes two more
    // packets, and frame 4 rewinds and takes five.
    if (index + 1 < state.decodedFrames) state.Rewind();
    for (; state.decodedFrames <= index; ++state.decodedFrames) {
        const size_t number = state.firstFrame + state.decodedFrames;
        const ogg_packet packet = View(state.packets[number], number);
        th_decode_packetin(state.decoder, &packet, nullptr);
    }

    Bitmap picture(Width(), Height(), {0, 0, 0, 255});
    th_ycbcr_buffer planes{};
    if (th_decode_ycbcr_out(state.decoder, planes) != 0 || !planes[0].data) return picture;
    // The colour planes may have half the width, half the height or both; the shifts map a pixel
    // to its colour sample.
    const int shiftX = planes[1].width < planes[0].width;
    const int shiftY = planes[1].height < planes[0].height;
    for (int y = 0; y < picture.height; ++y) {
        // The visible picture is a window inside the padded frame. With a height of 100 and pic_y
        // 6, y = 0 reads row 105 and y = 99 reads row 6.
        const int row = state.info.pic_y + picture.height - 1 - y;
        const uint8_t* luma = planes[0].data + ptrdiff_t(row) * planes[0].stride;
        const uint8_t* blue = planes[1].data + ptrdiff_t(row >> shiftY) * planes[1].stride;
        const uint8_t* red = planes[2].data + ptrdiff_t(row >> shiftY) * planes[2].stride;
        for (int x = 0, column = state.info.pic_x; x < picture.width; ++x, ++column) {
            picture.At(x, y) = ToRgb(luma[column], blue[column >> shiftX], red[column >> shiftX]);
        }
    }
    return picture;
}

std::vector<uint8_t> EncodeVideo(int frameCount, int framesPerSecond, const std::function<Bitmap(int)>& drawFrame,
                                 int quality) {
    // Drawn ahead because its size becomes that of the video. The loop uses it as frame 0 instead
    // of drawing it twice.
    Bitmap picture = drawFrame(0);
    th_info info;
    th_info_init(&info);
    info.frame_width = info.pic_width = picture.width;
    info.frame_height = info.pic_height = picture.height;
    info.fps_numerator = framesPerSecond;
    info.fps_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    info.quality = quality;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder) throw std::invalid_argument("The sides of a video must be multiples of 16");

    std::vector<uint8_t> bytes;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    // Writes out pages even when they are not full. After the headers this is required, as the
    // first frame has to begin a new page.
    auto flush = [&] {
        for (ogg_page page; ogg_stream_flush(&stream, &page) != 0;) {
            bytes.insert(bytes.end(), page.header, page.header + page.header_len);
            bytes.insert(bytes.end(), page.body, page.body + page.body_len);
        }
    };
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) ogg_stream_packetin(&stream, &packet);
    flush();
    for (int frame = 0; frame < frameCount; ++frame) {
        EncodeFrame(encoder, frame == 0 ? picture : drawFrame(frame));
        // The flag on the last frame makes the encoder mark the end of the stream.
        while (th_encode_packetout(encoder, frame + 1 == frameCount, &packet) > 0)
            ogg_stream_packetin(&stream, &packet);
        flush();
    }
    th_comment_clear(&comment);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return bytes;
}

// Show notes the wanted frame and Refresh decodes it on use, so several changes of position
// between two draws cost one conversion. Holding the decoder lets the last frame survive a change
// of source.
class VideoPlayer::FrameTexture : public Texture {
public:
    FrameTexture() : Texture(Bitmap(1, 1, {0, 0, 0, 255}), {}) {}

    void Show(std::shared_ptr<VideoDecoder> decoder, int frame) {
        // Keeps an earlier mark: showing the same frame twice before a draw must not cancel the
        // pending decode.
        m_IsStale = m_IsStale || decoder != m_Decoder || frame != m_Frame;
        m_Width = decoder->Width();
        m_Height = decoder->Height();
        m_Decoder = std::move(decoder);
        m_Frame = frame;
    }

    Bitmap ReadPixels() override {
        Refresh();
        return Texture::ReadPixels();
    }

    unsigned GlName() override {
        Refresh();
        return Texture::GlName();
    }

private:
    void Refresh() {
        if (std::exchange(m_IsStale, false)) SetPixels(m_Decoder->Frame(m_Frame));
    }

    std::shared_ptr<VideoDecoder> m_Decoder;
    int m_Frame = 0;
    bool m_IsStale = false;
};

void VideoPlayer::SetSource(std::vector<uint8_t> bytes) {
    Stop();
    m_Source = std::move(bytes);
    m_Decoder.reset();
}

// Just leaves a mark for the next OnFrame, so handlers added right after this call still hear of
// the outcome.
void VideoPlayer::Prepare() {
    m_IsPreparing = true;
}

void VideoPlayer::Play() {
    if (!IsPrepared()) Prepare();
    if (m_Position >= Length()) SetPosition(0);
    m_IsPlaying = true;
}

void VideoPlayer::Pause() {
    m_IsPlaying = false;
}

// The texture keeps its last picture, since the position is set without SetPosition.
void VideoPlayer::Stop() {
    Pause();
    m_Position = 0;
}

double VideoPlayer::Length() const {
    return m_Decoder ? m_Decoder->FrameCount() / m_Decoder->FramesPerSecond() : 0;
}

// Without a decoder the length is 0, so any position becomes 0. For 90 frames at 30 per second,
// 1.25 s shows frame 37, and 3 s asks for 90, which Frame clamps to 89.
void VideoPlayer::SetPosition(double seconds) {
    m_Position = std::clamp(seconds, 0.0, Length());
    if (!m_Decoder) return;
    GetTexture();
    m_Texture->Show(m_Decoder, FloorToInt(m_Position * m_Decoder->FramesPerSecond()));
}

// The same object serves every source, so whoever holds it follows the player; it is black until a
// frame is shown.
TexturePtr VideoPlayer::GetTexture() {
    if (!m_Texture) m_Texture = std::make_shared<FrameTexture>();
    return m_Texture;
}

void VideoPlayer::FinishPreparing() {
    if (!m_Decoder) m_Decoder = VideoDecoder::Open(m_Source);
    if (!m_Decoder) {
        // Clears m_IsPlaying, which Play may have set already, before the handlers run.
        Stop();
        Log::Error("The video of {} cannot be played.", Object().Name());
        return failed.Invoke();
    }
    // Puts the picture in place before the handlers of prepared run.
    SetPosition(m_Position);
    prepared.Invoke();
}

void VideoPlayer::OnFrame() {
    // Returns without advancing, so the frame spent on opening the video does not count as playing
    // time.
    if (std::exchange(m_IsPreparing, false)) return FinishPreparing();
    if (!m_IsPlaying) return;
    SetPosition(m_Position + Time::UnscaledDelta());
    if (m_Position < Length()) return;
    // The position is settled before ended goes out, so a handler that calls Play or SetPosition
    // has the last word. A looping video raises it at the end of each pass.
    loop ? SetPosition(0) : Pause();
    ended.Invoke();
}

}  // namespace NORV
