#include "ui/screens/hud/jail/timing_wheel_controller.h"

#include <cmath>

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
        if (element) element->Object().Destroy();
    }
    m_SegmentedElements.clear();
}

void SegmentedProgressBar::Init(int amount, bool claimed) {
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
    if (count < 1 || count > Count()) return;
    if (const Ref<Image>& mark = m_SegmentedElements[count - 1]) mark->SetColor(claimedColor);
}

int SegmentedProgressBar::Claimed() const {
    return static_cast<int>(std::ranges::count_if(
        m_SegmentedElements, [this](const Ref<Image>& mark) { return mark && mark->GetColor() == claimedColor; }));
}

// The rules

float TimingWheelController::AngularDistance(float pointerAngle, float centreAngle) {
    float distance = std::fmod(centreAngle - pointerAngle, 360.0f);
    if (distance < 0) distance += 360;
    return distance > 180 ? distance - 360 : distance;
}

float TimingWheelController::TimeAfterMiss(float remaining, const TimingWheelConfig& config) {
    // Only while more than the floor is left; one reduction may take it below the floor, or below nothing.
    if (remaining > static_cast<float>(config.missTapTimerMinLimit))
        return remaining - static_cast<float>(config.missTapTimerReduction);
    return remaining;
}

// The game

void TimingWheelController::StartGame(const TimingWheelConfig& config) {
    m_Config = config;
    m_IsRunning = false;
    m_Hits = 0;
    m_RemainingTime = static_cast<float>(config.timeLimitSeconds);
    RefreshTimer();
    if (!config.OnGetCircleSpeed) return Log::Warning("The lock game has no speed for its pointer.");
    config.OnGetCircleSpeed(Action<float>(this, &TimingWheelController::OnSpeed));
}

void TimingWheelController::OnSpeed(float turnsPerMinute) {
    if (!m_Config) return;
    m_IsRunning = true;
    m_DegreesPerSecond = 6 * turnsPerMinute;
    m_PointerAngle = 0;
    if (claimedProgressBar) claimedProgressBar->Init(m_Config->successThreshold, false);
    NewTarget();
    RefreshHits();
}

void TimingWheelController::OnFrame() {
    if (!m_IsRunning) return;
    const float delta = Time::Delta();
    m_PointerAngle = std::fmod(m_PointerAngle + m_DegreesPerSecond * delta, 360.0f);
    // The canvas turns counter-clockwise for a positive angle.
    if (pointer) pointer->SetRotation(-m_PointerAngle);
    m_RemainingTime -= delta;
    RefreshTimer();
    if (m_RemainingTime <= 0) End(false);
}

void TimingWheelController::NewTarget() {
    const float size = Random::Range(m_Config->targetZoneSizeDegrees.min, m_Config->targetZoneSizeDegrees.max);
    m_TargetHalfAngle = size / 2;
    m_TargetCenterAngle = Random::Range(0.0f, 360.0f);
    if (!targetZoneImage) return;
    // The fill runs clockwise from the arc's first edge; the canvas counts its start counter-clockwise from the right.
    targetZoneImage->SetFillMethod(FillMethod::Clockwise, 90 - (m_TargetCenterAngle - m_TargetHalfAngle), size);
    targetZoneImage->SetFillAmount(1);
}

void TimingWheelController::OnTap() {
    if (!m_IsRunning || !m_Config) return;
    if (IsHit(m_PointerAngle, m_TargetCenterAngle, m_TargetHalfAngle)) {
        ++m_Hits;
        if (m_Hits >= m_Config->successThreshold) {
            RefreshHits();
            return End(true);
        }
        NewTarget();
        return RefreshHits();
    }
    m_DegreesPerSecond *= m_Config->missTapSpeedIncrease;
    m_RemainingTime = TimeAfterMiss(m_RemainingTime, *m_Config);
    RefreshTimer();
}

void TimingWheelController::RefreshHits() {
    if (hitsText && m_Config) hitsText->SetText(fmt::format("{0} / {1}", m_Hits, m_Config->successThreshold));
    if (claimedProgressBar) claimedProgressBar->SetClaimedElement(m_Hits);
    RefreshTimer();
}

void TimingWheelController::RefreshTimer() {
    const int seconds = std::max(static_cast<int>(std::ceil(m_RemainingTime)), 0);
    if (timerText) timerText->SetText(Localized("Timer", seconds));
    const float limit = m_Config ? static_cast<float>(m_Config->timeLimitSeconds) : 0;
    if (timerProgressBar)
        timerProgressBar->SetFillAmount(limit > 0 ? std::clamp(m_RemainingTime / limit, 0.0f, 1.0f) : 0);
}

void TimingWheelController::End(bool won) {
    m_IsRunning = false;
    if (!miniGameView) return;
    won ? miniGameView->OnGameWon() : miniGameView->OnGameLost();
}

}  // namespace NORV::Velkor
