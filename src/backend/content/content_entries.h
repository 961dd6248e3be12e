#pragma once
/// The kinds of entry in the content registry: one that is still downloading, a still picture and an animation.

#include <span>

#include "backend/data/remote_content.h"
#include "platform/render/render_types.h"
#include "platform/web/web_request.h"

namespace NORV::Velkor {

/// Addresses come from other players, so the request is bounded, and speaks only HTTP and HTTPS.
WebRequest PictureRequest(std::string url);
/// Null when the bytes are no PNG or JPEG of a sensible size.
TexturePtr DecodePicture(std::string_view bytes);

/// An entry that is made from downloaded bytes.
class DecodedContentConfig : public RemoteContentConfig {
public:
    /// Stopping the awaiting routine abandons the work.
    virtual RoutineOf<bool> DecodeContent(std::string bytes) = 0;
};

class RemoteTextureConfig : public DecodedContentConfig {
public:
    RoutineOf<bool> DecodeContent(std::string bytes) override;
    ContentPlayerPtr GetContentPlayer() override;
    void CleanContent() override { m_Sprite.reset(); }

private:
    SpritePtr m_Sprite;
};

struct GifInfo {
    SpritePtr sprite;
    /// Seconds on screen.
    float delayTime = 0;
};

class RemoteGifConfig : public DecodedContentConfig {
public:
    /// Decodes one picture of the animation in each frame.
    RoutineOf<bool> DecodeContent(std::string bytes) override;
    ContentPlayerPtr GetContentPlayer() override;
    void CleanContent() override { m_GifInfos->clear(); }

private:
    /// Shared with the players, which stop when it empties.
    std::shared_ptr<std::vector<GifInfo>> m_GifInfos = std::make_shared<std::vector<GifInfo>>();
};

/// Collects everybody who waits for a picture, and puts the decoded entry in its own place.
class DownloadingContentConfig : public RemoteContentConfig {
public:
    /// Gets the ready entry, or null.
    using PendingAction = Action<RemoteContentPtr>;

    /// Starts the download, in place of any under way. Those who already wait get the new result.
    void DownloadContent(std::string url, PendingAction action);
    void AddPendingAction(PendingAction action) { m_PendingActions.push_back(std::move(action)); }

    ContentPlayerPtr GetContentPlayer() override { return nullptr; }
    void CleanContent() override;

protected:
    void ReleaseContent() override;

private:
    /// `self` keeps the entry alive even if another takes its place in the registry.
    Routine Download(RemoteContentPtr self);
    RoutineOf<RemoteContentPtr> FetchAndDecode();

    RoutineHandle m_DownloadingRoutine;
    std::vector<PendingAction> m_PendingActions;
};

}  // namespace NORV::Velkor
