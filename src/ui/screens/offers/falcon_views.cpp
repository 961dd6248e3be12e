/*
 * Runs the falcon event's panel, the screen that announces the falcon's unlocking, and the
 * falcon's idle motion. The panel reads the event's settings and the player's record when it is
 * shown, chooses between a progress layout and a layout for a reached goal, and leaves a routine
 * to rewrite the time left once a second. The unlock screen plays sounds as it comes and goes. The
 * idle motion is a routine that sends two triggers by turns, which FalconPoser answers with
 * endless tweens.
 */
#include <cmath>

#include "core/data/variables.h"
#include "platform/base/random.h"
#include "platform/base/text.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "platform/scene/routine.h"
#include "platform/tween/transform_tweens.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/offers/reward_event_views.h"

namespace NORV::Velkor {

std::string FormatFalconTime(TimeSpan left) {
    // Past the end it rests at zero rather than counting below it.
    left = std::max(left, TimeSpan());
    return FormatTimeLeft(left, TimeFields::DaysHoursMinutesSeconds, TimeForm::BareLast);
}

void MysteriousFalconView::OnViewShown() {
    SetMysteriousFalconUI();
}

// UpdateTimer loops without an end of its own, so the hidden panel would go on writing its labels
// if this did not stop it.
void MysteriousFalconView::OnViewHiding() {
    m_Countdown.Stop();
}

void MysteriousFalconView::OnBackBtn() {
    Hide(false, false);
}

void MysteriousFalconView::SetMysteriousFalconUI() {
    const MysteriousFalcon& falcon = Asset<MysteriousFalconData>()->Value();
    const MysteriousFalconConfig& config = falcon.mysteriousFalconConfig;
    const PlayerMysteriousFalconData& record = falcon.playerMysteriousFalconData;
    const DateTime now = Asset<DateTimeVariable>()->Value();
    m_RemainingTime = DateTime(config.endDate) - now;
    // Rounded to the nearest hour, with whole days counted in: 2 days, 3 hours and 20 minutes left
    // gives 51. An event that has ended gives 0.
    const int hours = static_cast<int>(std::lround(std::max(m_RemainingTime.TotalHours(), 0.0)));
    // The hours are written in two digits at least ("05 hours"), as the event's countdown beside them writes its own.
    remainingHoursText->SetText(
        LocalizedDynamic("Mysterious Falcon Message", LocalizedCount(hours, "Count Hour Two Digits")));
    // With the reward claimed, the hours message above is all that is refreshed.
    if (record.isRewardClaimed) return;

    m_Countdown.Stop();
    if (record.canClaimReward) {
        timerText->Object().SetActive(false);
        timerImage->SetActive(false);
        progressRow->SetActive(false);
        expiresInTimerText->Object().SetActive(true);
        if (record.currentPoints >= config.targetPoints) {
            // A reached goal counts down to the reset instead of the event's end: completed at
            // 10:00 with an interval of 24 hours, it runs until 10:00 the next day.
            const DateTime end = DateTime(record.completedOn).AddHours(config.resetIntervalHours);
            m_RemainingTime = end - now;
            expiresInTimerText->SetText(FormatFalconTime(m_RemainingTime));
            m_Countdown = StartRoutine(UpdateTimer(end.Ticks()));
        }
    } else {
        timerText->Object().SetActive(true);
        timerImage->SetActive(true);
        progressRow->SetActive(true);
        expiresInTimerText->Object().SetActive(false);
        timerText->SetText(FormatFalconTime(m_RemainingTime));
        m_Countdown = StartRoutine(UpdateTimer(config.endDate));
    }
    // 30 points of 120 fill a quarter of the bar, and 150 of 120 still fill it just once. A target
    // of zero gives an empty bar instead of a division by zero.
    progressBar->SetFillAmount(
        config.targetPoints > 0
            ? std::clamp(static_cast<float>(record.currentPoints) / static_cast<float>(config.targetPoints), 0.0f, 1.0f)
            : 0.0f);
    targetDriftPointsText->SetText(std::to_string(config.targetPoints));
    currentDriftPointsText->SetText(FormatText("{0}/{1}", record.currentPoints, config.targetPoints));
}

// Waits before it writes, because the caller has already shown the first value. The clock is read
// anew on each pass, so the time left does not drift with the length of the waits.
Routine MysteriousFalconView::UpdateTimer(int64_t endTicks) {
    const Asset<DateTimeVariable> now;
    while (true) {
        co_await Seconds(1);
        m_RemainingTime = DateTime(endTicks) - now->Value();
        const bool isReached = Asset<MysteriousFalconData>()->Value().playerMysteriousFalconData.canClaimReward;
        (isReached ? expiresInTimerText : timerText)->SetText(FormatFalconTime(m_RemainingTime));
    }
}

void FalconUnlockedView::OnViewShown() {
    startEvent.PlayOneShot(Object().Position());
    musicLoopEvent.Play(&Object());
}

void FalconUnlockedView::OnViewHiding() {
    // Remembers whether the view was really open, so that OnViewHidden plays the closing sound and
    // stops the music just for a showing that took place.
    m_IsLeaving = IsOpen();
}

void FalconUnlockedView::OnViewHidden() {
    if (!std::exchange(m_IsLeaving, false)) return;
    endEvent.PlayOneShot(Object().Position());
    musicLoopEvent.Stop(true);
}

void FalconUnlockedView::OnBackBtn() {
    Hide(false, false);
}

// The tweens loop for ever and each moves one property, scale or rotation. The old one must
// therefore be killed and both properties reset, or the falcon would keep a squashed or tilted
// pose from the last trigger. Any trigger other than Glide gives the beats.
void FalconPoser::SetTrigger(std::string_view trigger) {
    m_Pose.Kill();
    Object().SetLocalScale(Vector3(1));
    Object().SetLocalEulerAngles(Vector3(0));
    if (trigger == UiFalconVfxHandler::Glide) {
        // A slow sway on spread wings.
        m_Pose = Tweens::LocalRotate(&Object(), Vector3(0, 0, 8), 1.6f)
                     .SetEase(Ease::InOutSine)
                     .SetLoops(EndlessLoops, LoopType::Yoyo);
    } else {
        // Quick beats that lift it a little.
        m_Pose = Tweens::Scale(&Object(), Vector3(1.08f, 0.86f, 1), 0.18f)
                     .SetEase(Ease::InOutSine)
                     .SetLoops(EndlessLoops, LoopType::Yoyo);
    }
    lastTrigger = std::string(trigger);
    ++triggerCount;
}

void FalconPoser::OnDisable() {
    m_Pose.Kill();
}

void UiFalconVfxHandler::OnEnable() {
    m_Routine = StartRoutine(Animate());
}

void UiFalconVfxHandler::OnDisable() {
    m_Routine.Stop();
}

// Changes pose after a random wait of 5 to 10 seconds. The flag flips even when there is no
// animator to tell.
Routine UiFalconVfxHandler::Animate() {
    while (true) {
        co_await Seconds(Random::Range(5.0f, 10.0f));
        if (falconAnimator) falconAnimator->SetTrigger(m_IsGliding ? Flap : Glide);
        m_IsGliding = !m_IsGliding;
    }
}

}  // namespace NORV::Velkor
