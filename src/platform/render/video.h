#pragma once

// Silent Ogg Theora video.
//
//     player->SetSource(bytes);
//     player->prepared.Add(this, &Splash::OnPrepared);   // show player->GetTexture(), then Play()
//     player->Prepare();

#include <optional>

#include "platform/base/delegate.h"
#include "platform/render/image.h"
#include "platform/render/render_types.h"
#include "platform/scene/component.h"

namespace NORV {

class VideoDecoder {
public:
    /// Null when the bytes are not a video that can be played.
    static std::unique_ptr<VideoDecoder> Open(std::span<const uint8_t> bytes);
    ~VideoDecoder();

    int Width() const;
    int Height() const;
    int FrameCount() const;
    double FramesPerSecond() const;
    /// Going on is cheap; going back decodes from the start.
    Bitmap Frame(int index);

private:
    VideoDecoder();

    struct State;
    std::unique_ptr<State> m_State;
};

/// Makes a video of `frameCount` pictures of one size, whose sides are multiples of 16. Quality runs from 0 to 63.
std::vector<uint8_t> EncodeVideo(int frameCount, int framesPerSecond, const std::function<Bitmap(int)>& drawFrame,
                                 int quality = 50);

/// Plays on unscaled time.
class VideoPlayer : public Component {
public:
    void SetSource(std::vector<uint8_t> bytes);
    /// Raises `prepared` or `failed` on the next frame.
    void Prepare();
    /// Prepares first if need be.
    void Play();
    void Pause();
    /// Goes back to the start, without raising `ended`.
    void Stop();

    bool IsPrepared() const { return m_Decoder != nullptr; }
    bool IsPlaying() const { return m_IsPlaying; }
    /// Seconds; 0 until prepared.
    double Length() const;
    double Position() const { return m_Position; }
    void SetPosition(double seconds);
    /// The same texture for the player's whole life. A frame is decoded only when it is drawn or read.
    TexturePtr GetTexture();

    bool loop = false;
    Multicast<> prepared;
    Multicast<> failed;
    /// Also at the end of each loop.
    Multicast<> ended;

protected:
    void OnFrame() override;

private:
    class FrameTexture;

    void FinishPreparing();

    std::vector<uint8_t> m_Source;
    std::shared_ptr<VideoDecoder> m_Decoder;
    std::shared_ptr<FrameTexture> m_Texture;
    double m_Position = 0;
    bool m_IsPreparing = false;
    bool m_IsPlaying = false;
};

}  // namespace NORV
