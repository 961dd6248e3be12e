/*
 * Runs one round of the lock game and paints it, along with the row of marks for its hits.
 * StartGame only stores the config and asks for the pointer's speed; the round begins in OnSpeed,
 * when the answer comes. From then on OnFrame advances the round, OnTap judges the taps, and
 * either may call End, which reports the result to the view. The round and the running flag are
 * shared by all of these, and frames and taps do nothing unless both are set.
 */
#include "ui/screens/hud/jail/timing_wheel_controller.h"

#include <cmath>

#include "core/data/game_settings.h"
#include "platform/canvas/image.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/time.h"
#include "ui/screens/hud/jail/mini_game_view.h"

namespace NORV::Velkor {

// The segmented bar

void SegmentedProgressBar::Clear() {
    for (const Ref<Image>& element : m_SegmentedElements) {
        // A mark may be gone already, so each reference is checked first.
        if (element) element->Object().Destroy();
    }
    m_SegmentedElements.clear();
}

void SegmentedProgressBar::Init(int amount, bool claimed) {
    // Old marks go first, so a new try never adds to the row of the last one.
    Clear();
    for (int index = 0; index < amount; ++index) {
        const Ref<SceneObject> mark = Object().CreateChild("Segment");
        RectTransform::Of(*mark).SetSize({36, 14});
        const Ref<Image> image = mark->AddComponent<Image>();
        image->SetCornerRadius(7);
        image->SetColor(claimed ? claimedColor : emptyColor);
        m_SegmentedElements.push_back(image);
    }
}

void SegmentedProgressBar::SetClaimedElement(int count) {
    // The count starts at 1, so the 0 hits of a fresh round change nothing. Only the mark of that
    // number is lit, not those before it, so counts must come one at a time: 1, then 2, then 3.
    if (count < 1 || count > Count()) return;
    if (const Ref<Image>& mark = m_SegmentedElements[count - 1]) mark->SetColor(claimedColor);
}

int SegmentedProgressBar::Claimed() const {
    return static_cast<int>(std::ranges::count_if(
        m_SegmentedElements, [this](const Ref<Image>& mark) { return mark && mark->GetColor() == claimedColor; }));
}

// The game

void TimingWheelController::StartGame(const TimingWheelConfig& config) {
    m_Config = config;
    // The old round is dropped before the speed is asked for, so that taps made while waiting are
    // not judged against it. Meanwhile the timer shows the full limit from the config.
    m_Round.reset();
    m_IsRunning = false;
    // The wheel's ticking is heard at the player's music volume.
    miniGameSoundEvent.Play(&Object(), {{"Volume", Asset<GameSettingScriptableData>()->Value().soundConfig.music}});
    RefreshTimer();
    if (!config.OnGetCircleSpeed) return Log::Warning("The lock game has no speed for its pointer.");
    config.OnGetCircleSpeed(Action<float>(this, &TimingWheelController::OnSpeed));
}

float TimingWheelController::RemainingTime() const {
    if (m_Round) return static_cast<float>(m_Round->Remaining());
    return m_Config ? static_cast<float>(m_Config->timeLimitSeconds) : 0;
}

void TimingWheelController::OnSpeed(float turnsPerMinute) {
    if (!m_Config) return;
    // The arcs come from the seed of the try that the server dealt, so that it can judge the taps.
    m_Round.emplace(*m_Config,
                    MiniGameTry{.seed = Asset<MiniGameConfigData>()->currentTry.seed, .circleSpeed = turnsPerMinute});
    m_IsRunning = true;
    // The marks must exist before RefreshHits lights any of them.
    if (claimedProgressBar) claimedProgressBar->Init(m_Config->successThreshold, false);
    DrawTarget();
    RefreshHits();
}

void TimingWheelController::OnFrame() {
    if (!m_IsRunning || !m_Round) return;
    m_Round->Advance(Time::Delta());
    // The canvas turns counter-clockwise for a positive angle.
    if (pointer) pointer->SetRotation(-m_Round->PointerAngle());
    RefreshTimer();
    // Only running out of time ends the round here. A win ends it in OnTap, and End clears the
    // flag, so the next frame does not report a loss as well.
    if (!m_Round->IsRunning()) End(false);
}

void TimingWheelController::DrawTarget() {
    if (!targetZoneImage || !m_Round) return;
    // An arc centred on 60 with a half size of 20 has its first edge at 40: the fill starts at 90
    // - 40 = 50 and sweeps 40 degrees.
    const MiniGameRound::Arc& arc = m_Round->Target();
    // The fill runs clockwise from the arc's first edge; the canvas counts its start counter-clockwise from the right.
    targetZoneImage->SetFillMethod(FillMethod::Clockwise, 90 - (arc.centre - arc.halfSize), 2 * arc.halfSize);
    targetZoneImage->SetFillAmount(1);
}

void TimingWheelController::OnTap() {
    if (!m_IsRunning || !m_Round) return;
    switch (m_Round->OnTap()) {
        case MiniGameRound::Tap::Won:
            // End silences the wheel at once, so a win plays no tap sound; the hits are refreshed
            // first to show the last one.
            RefreshHits();
            return End(true);
        case MiniGameRound::Tap::Hit:
            PlayTapSound(true);
            DrawTarget();
            return RefreshHits();
        case MiniGameRound::Tap::Miss:
            PlayTapSound(false);
            return RefreshTimer();
    }
}

void TimingWheelController::OnDisable() {
    m_TapSoundReset.Stop();
    miniGameSoundEvent.Stop();
}

void TimingWheelController::PlayTapSound(bool isHit) {
    miniGameSoundEvent.SetParameter("Scale", isHit ? MiniGameSounds::HitScale : MiniGameSounds::MissScale);
    // A second tap restarts the half second. With taps at 0 and 0.3 the sound falls back at 0.8,
    // not at 0.5 in the middle of the second one.
    m_TapSoundReset.Stop();
    m_TapSoundReset = StartRoutine(ResetTapSound());
}

Routine TimingWheelController::ResetTapSound() {
    co_await Seconds(0.5);
    miniGameSoundEvent.SetParameter("Scale", 0);
}

void TimingWheelController::RefreshHits() {
    if (hitsText && m_Config) hitsText->SetText(fmt::format("{0} / {1}", Hits(), m_Config->successThreshold));
    if (claimedProgressBar) claimedProgressBar->SetClaimedElement(Hits());
    RefreshTimer();
}

void TimingWheelController::RefreshTimer() {
    const float remaining = RemainingTime();
    // Rounded up, so that 0.2 seconds left still reads 1, and 0 appears only when the time is up.
    const int seconds = std::max(static_cast<int>(std::ceil(remaining)), 0);
    if (timerText) timerText->SetText(Localized("Timer", seconds));
    const float limit = m_Config ? static_cast<float>(m_Config->timeLimitSeconds) : 0;
    // With 15 of 60 seconds left the bar is a quarter full. A limit of zero gives an empty bar
    // instead of a division by zero.
    if (timerProgressBar) timerProgressBar->SetFillAmount(limit > 0 ? std::clamp(remaining / limit, 0.0f, 1.0f) : 0);
}

void TimingWheelController::End(bool won) {
    m_IsRunning = false;
    m_TapSoundReset.Stop();
    miniGameSoundEvent.SetParameter("Scale", 0);
    miniGameSoundEvent.Stop();
    // The tap times are stored before the view hears of the result, so that they are in place when
    // it is passed on.
    Asset<MiniGameConfigData>()->currentTryTaps = TapSeconds();
    if (!miniGameView) return;
    won ? miniGameView->OnGameWon() : miniGameView->OnGameLost();
}

}  // namespace NORV::Velkor
