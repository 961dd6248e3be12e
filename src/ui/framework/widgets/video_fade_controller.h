#pragma once

#include "platform/scene/component.h"

namespace NORV {
class Image;
class VideoPlayer;
}  // namespace NORV

namespace NORV::Velkor {

/// Shows a video on an image, fading the image's colour in as it starts and out shortly before it ends.
class VideoFadeController final : public Component {
public:
    Ref<VideoPlayer> videoPlayer;
    Ref<Image> rawImage;
    bool fadeInOnStart = true;
    float fadeInDuration = 0.8f;
    Color fadeInColor = Colors::White;
    bool fadeOutBeforeEnd = true;
    float fadeOutDuration = 1;
    Color fadeOutColor = Colors::Black;
    float fadeOutOffset = 0;
    bool waitForPrepare = true;
    bool playOnStart = true;

    void FadeInNow();
    /// Only once in the component's life.
    void FadeOutNow(bool immediate = false);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPrepared();
    void OnEnded();
    void StartFade(Color to, float seconds);
    Routine Fade(Color to, float seconds);

    bool m_FadeOutTriggered = false;
    RoutineHandle m_Fade;
};

}  // namespace NORV::Velkor
