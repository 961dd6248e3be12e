/*
 * Downloads pictures, decodes them into sprites and plays them to a target. A downloading entry
 * fetches its address, chooses a still or an animated entry by the bytes themselves, and lets it
 * decode. The decoded entry takes over the reference count and the place in the registry, and only
 * then are those who wait told. Players are made from the decoded entry and share its sprite or
 * its list of frames.
 */
#include "backend/content/content_entries.h"

#include "backend/content/content_manager.h"
#include "backend/data/extension_finder.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {
namespace {

constexpr size_t MaxPictureBytes = 8 << 20;
constexpr int MaxPictureSide = 4096;
// Bounds the whole animation, not one frame: if each frame counts 1 << 20 pixels, 32 frames fit
// and the 33rd is refused.
constexpr size_t MaxAnimationPixels = 32 << 20;

SpritePtr ConvertTextureToSprite(TexturePtr texture) {
    return Sprite::Create(std::move(texture), Vector2(0, 0), 1);
}

// Holds a reference of its own to the sprite, so cleaning the entry does not take the picture from
// a player that already exists.
class TextureContentPlayer : public ContentPlayer {
public:
    explicit TextureContentPlayer(SpritePtr sprite) : m_Sprite(std::move(sprite)) {}

    void ApplyContent(Target target) override { target(m_Sprite); }
    void ClearContent() override { m_Sprite.reset(); }

private:
    SpritePtr m_Sprite;
};

class GifContentPlayer : public ContentPlayer {
public:
    explicit GifContentPlayer(std::shared_ptr<const std::vector<GifInfo>> frames) : m_GifInfos(std::move(frames)) {}

    void ApplyContent(Target target) override {
        if (!m_GifInfos || m_GifInfos->empty()) return;
        // A player has one playback at a time, so a second call moves the animation to the new
        // target and starts it from the first frame.
        m_Playback.Stop();
        m_Playback = StartTask(this, Play(m_GifInfos, std::move(target)));
    }

    void ClearContent() override {
        if (m_Playback) Log::Info("Gif Is Cancelled : The player was cleared.");
        m_Playback.Stop();
        m_GifInfos.reset();
    }

private:
    static Routine Play(std::shared_ptr<const std::vector<GifInfo>> frames, Target target) {
        // The list is checked again after each wait, since the entry may have emptied it
        // meanwhile; this ends the loop before the remainder below would divide by zero. Three
        // frames are shown as 0, 1, 2, 0 and so on.
        for (size_t shown = 0; target && !frames->empty(); ++shown) {
            // A copy, because the target may cause the list to be emptied, and the delay is still
            // read afterwards.
            const GifInfo frame = (*frames)[shown % frames->size()];
            target(frame.sprite);
            co_await RealSeconds(frame.delayTime);
        }
    }

    std::shared_ptr<const std::vector<GifInfo>> m_GifInfos;
    RoutineHandle m_Playback;
};

}  // namespace

WebRequest PictureRequest(std::string url) {
    WebRequest request = WebRequest::Get(std::move(url));
    request.maxResponseBytes = MaxPictureBytes;
    return request;
}

TexturePtr DecodePicture(std::string_view bytes) {
    std::optional<Bitmap> picture =
        DecodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, MaxPictureSide);
    return picture ? Texture::Create(std::move(*picture), TextureSettings::Mipmapped()) : nullptr;
}

RoutineOf<bool> RemoteTextureConfig::DecodeContent(std::string bytes) {
    if (TexturePtr texture = DecodePicture(bytes)) m_Sprite = ConvertTextureToSprite(std::move(texture));
    co_return m_Sprite != nullptr;
}

ContentPlayerPtr RemoteTextureConfig::GetContentPlayer() {
    return std::make_shared<TextureContentPlayer>(m_Sprite);
}

RoutineOf<bool> RemoteGifConfig::DecodeContent(std::string bytes) {
    GifDecoder decoder({bytes.begin(), bytes.end()});
    size_t pixels = 0;
    while (std::optional<GifFrame> frame = decoder.NextFrame()) {
        pixels += frame->picture.pixels.size();
        // The frames decoded so far stay in the entry, which FetchAndDecode then drops.
        if (pixels > MaxAnimationPixels) co_return false;
        m_GifInfos->push_back({ConvertTextureToSprite(Texture::Create(std::move(frame->picture))), frame->delay});
        Log::Info("On Frame Ready");
        co_await NextFrame();
    }
    Log::Info("Gif Info : {}", m_GifInfos->size());
    // NextFrame also ends the loop on damaged data, so an animation that breaks off after some
    // good frames is refused as a whole.
    co_return !decoder.HasFailed() && !m_GifInfos->empty();
}

ContentPlayerPtr RemoteGifConfig::GetContentPlayer() {
    return std::make_shared<GifContentPlayer>(m_GifInfos);
}

void DownloadingContentConfig::DownloadContent(std::string url, PendingAction action) {
    remoteUrl = std::move(url);
    // Added before the routine starts, so that it is in the list whenever the download ends.
    AddPendingAction(std::move(action));
    m_DownloadingRoutine.Stop();
    m_DownloadingRoutine =
        StartTask(m_ContentManager ? &m_ContentManager->Host() : nullptr, Download(shared_from_this()));
}

Routine DownloadingContentConfig::Download([[maybe_unused]] RemoteContentPtr self) {
    const RemoteContentPtr ready = co_await FetchAndDecode();
    if (ready) {
        // References taken during the download were counted here. One request that started it and
        // two that joined make 3, and the ready entry must need as many releases.
        ready->referenceCount = referenceCount;
        ready->remoteUrl = remoteUrl;
        // Has to come before the callbacks, since ContentManager's reporter looks the id up again
        // and reports a failure when it finds nothing.
        m_ContentManager->AddContent(m_ContentId, ready);
    } else {
        // First, so that a callback which asks again starts afresh.
        LeaveRegistry();
    }
    // The list is emptied before the first call, so a callback may add an action or start another
    // download without disturbing this loop.
    for (const PendingAction& action : std::exchange(m_PendingActions, {})) {
        Log::Guarded(m_ContentId, [&] { action(ready); });
    }
}

RoutineOf<RemoteContentPtr> DownloadingContentConfig::FetchAndDecode() {
    WebResponse response = co_await PictureRequest(remoteUrl).Fetch();
    if (!response.Succeeded()) {
        Log::Error(response.error);
        co_return nullptr;
    }
    // Neither the address nor a header is consulted. Unknown bytes give an empty extension, for
    // which there is no entry.
    const std::string extension = ExtensionFinder::TryGetExtension(response.body).value_or("");
    const std::shared_ptr<DecodedContentConfig> entry = ContentManager::GetRemoteContentFromExtension(extension);
    if (!entry) {
        Log::Error("Extension Not Fount : " + extension);
        co_return nullptr;
    }
    const bool isDecoded = co_await entry->DecodeContent(std::move(response.body));
    co_return isDecoded ? entry : nullptr;
}

void DownloadingContentConfig::ReleaseContent() {
    if (!DropReference()) return;
    LeaveRegistry();
    CleanContent();
}

void DownloadingContentConfig::CleanContent() {
    // Those who still wait are dropped without a call.
    m_PendingActions.clear();
    m_DownloadingRoutine.Stop();
}

}  // namespace NORV::Velkor
