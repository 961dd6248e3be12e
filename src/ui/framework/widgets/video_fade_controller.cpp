/*
 * Drives the colour of an image that shows a video, from the player's events and a check on each
 * frame. Enabling it hooks up the player and may start it; fades then run one at a time, as the
 * routine held in m_Fade.
 */
#include "ui/framework/widgets/video_fade_controller.h"

#include "platform/canvas/image.h"
#include "platform/render/video.h"

namespace NORV::Velkor {

void VideoFadeController::OnEnable() {
    if (!videoPlayer || !rawImage) {
        Log::Error("\"{}\" must be given {}.", Object().Path(), videoPlayer ? "an image" : "a video player");
        return SetEnabled(false);
    }
    rawImage->SetColor(fadeInOnStart ? fadeInColor : fadeOutColor);
    rawImage->SetTexture(videoPlayer->GetTexture());
    videoPlayer->prepared.Add(this, &VideoFadeController::OnPrepared);
    videoPlayer->ended.Add(this, &VideoFadeController::OnEnded);
    if (!playOnStart) return;
    // With waitForPrepare set, a player that is not ready is only prepared here, and OnPrepared
    // starts it.
    !waitForPrepare || videoPlayer->IsPrepared() ? videoPlayer->Play() : videoPlayer->Prepare();
}

void VideoFadeController::OnDisable() {
    m_Fade.Stop();
    if (!videoPlayer) return;
    videoPlayer->prepared.RemoveAll(this);
    videoPlayer->ended.RemoveAll(this);
}

void VideoFadeController::OnFrame() {
    if (!videoPlayer->IsPlaying()) return;
    const double timeLeft = videoPlayer->Length() - videoPlayer->Position();
    // With a 10 second video, a fade of 1 and an offset of 0.5, the fade out starts at 8.5
    // seconds.
    if (fadeOutBeforeEnd && videoPlayer->Length() > 0.0001 && timeLeft <= fadeOutDuration + fadeOutOffset) FadeOutNow();
    if (fadeInOnStart && !m_Fade.IsRunning()) FadeInNow();
}

void VideoFadeController::OnPrepared() {
    if (playOnStart && !videoPlayer->IsPlaying()) videoPlayer->Play();
}

void VideoFadeController::OnEnded() {
    if (fadeOutBeforeEnd) FadeOutNow(true);
}

void VideoFadeController::FadeInNow() {
    StartFade(fadeInColor, fadeInDuration);
}

void VideoFadeController::FadeOutNow(bool immediate) {
    // Once the early fade has been triggered, the call from OnEnded changes nothing.
    if (!std::exchange(m_FadeOutTriggered, true)) StartFade(fadeOutColor, immediate ? 0 : fadeOutDuration);
}

void VideoFadeController::StartFade(Color to, float seconds) {
    m_Fade.Stop();
    m_Fade = StartRoutine(Fade(to, seconds));
}

Routine VideoFadeController::Fade(Color to, float seconds) {
    // Starting from the present colour, a fade that replaces another goes on without a jump. With
    // 0 seconds the loop is skipped, so nothing is divided by zero.
    const Color from = rawImage->GetColor();
    for (float elapsed = 0; elapsed < seconds; elapsed += Time::Delta()) {
        rawImage->SetColor(Lerp(from, to, elapsed / seconds));
        co_await NextFrame();
    }
    rawImage->SetColor(to);
}

}  // namespace NORV::Velkor
