/*
 * Shows a short-lived bar with the career XP just gained or lost. Each change is compared with the
 * rank and XP remembered from the one before, which picks the label, the sound and the fill to
 * animate. When the bar has run, a delay starts the out tween, and the end of that tween hides the
 * panel and clears it for next time. The remembered values are updated even when nothing is shown,
 * so a later change is not credited with earlier XP.
 */
#include "ui/screens/hud/xp_progress_handler.h"

#include <algorithm>

#include "gameplay/career/data/career_progression.h"
#include "platform/base/log.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "ui/framework/tweens/ui_tween_preset.h"

namespace NORV::Velkor {
namespace {

constexpr float BarSeconds = 1;
constexpr float ShownSeconds = 3;

// A rank that requires nothing counts as a full bar, which also avoids a division by zero.
float Share(float value, float of) {
    return of > 0 ? std::clamp(value / of, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

void GameplayXPProgressHandler::OnCreate() {
    const PlayerCareerProgression& progression = m_Career->Progression();
    // Remembered before subscribing, so that the first change already has something to be measured
    // against.
    m_PreviousRank = progression.currentRank;
    m_PreviousXP = progression.rankXp;
    m_Career->onCareerXpChange.Add(this, &GameplayXPProgressHandler::OnCareerXPChange);
    xpProgressParent->SetActive(false);
}

void GameplayXPProgressHandler::OnDisable() {
    ResetToDefaultState();
}

// Only a drifter can be jailed here; without a drifter progression the answer is no.
bool GameplayXPProgressHandler::IsJailed() const {
    const auto* drifter = m_Career->GetPlayerProgression<DrifterCareerProgression>();
    return drifter && drifter->isInJail;
}

// An entry outside the table takes the nearest rank: with 5 ranks, -1 gives the first and 7 the
// last. An empty table gives 0.
int GameplayXPProgressHandler::RequiredXp(const std::vector<CareerRank>& ranks, int entry) const {
    if (ranks.empty()) return 0;
    return ranks[std::clamp<int>(entry, 0, std::ssize(ranks) - 1)].requiredRankXp;
}

void GameplayXPProgressHandler::PlaySound(ActivitySoundType sound) {
    m_Career->playActivitySound(sound);
}

void GameplayXPProgressHandler::OnCareerXPChange(int xp, bool shouldShowXpProgress) {
    const PlayerCareerProgression& progression = m_Career->Progression();
    if (!shouldShowXpProgress || IsJailed()) {
        if (!shouldShowXpProgress) Log::Error("Should not show XP Progress, just update previous values");
        m_PreviousRank = progression.currentRank;
        m_PreviousXP = progression.rankXp;
        return;
    }
    xpProgressParent->SetActive(true);
    // Cancels the hiding left over from an earlier change, which would otherwise close the panel
    // in the middle of this one.
    m_ResetDelay.Kill();
    const int rank = progression.currentRank;
    const GameCareerConfig& config = m_Career->Value().gameCareerConfig;
    const std::vector<CareerRank>& ranks =
        m_Career->GetActiveCareerType() == CareerType::Police ? config.policeCareer.ranks : config.drifterCareer.ranks;
    const int required = RequiredXp(ranks, rank);
    const int pr = m_PreviousRank;
    const int px = m_PreviousXP;

    // XP counts from zero within a rank, so after a drop of one rank the lower rank's requirement
    // is added. From 50 XP down to 900 in a rank that requires 1000, the base is 1050 and the
    // label reads -150.
    const int base = pr == rank ? px : RequiredXp(ranks, pr - 1) + px;
    const int diff = xp - base;
    const std::string label = diff > 0 ? "+" + std::to_string(diff) : "-" + std::to_string(-diff);
    if (px < xp && pr == rank) {
        xpProgressText->SetText(label);
        increasedXPFill->Object().SetActive(true);
        PlaySound(ActivitySoundType::Player_Gain_XP);
        if (xp <= required) {
            UpdateSlider(increasedXPFill, px, xp, required, true);
        } else {
            increasedXPFill->SetFillAmount(1);
            ResetAfterDelay();
        }
    } else {
        if (px > xp || (px < xp && pr > rank)) xpProgressText->SetText(label);
        PlaySound(ActivitySoundType::Player_Lose_XP);
        if (xp >= required) {
            decreasedXPFill->SetFillAmount(1);
            decreasedXPFill->Object().SetActive(true);
            ResetAfterDelay();
        } else if (pr == rank) {
            decreasedXPFill->Object().SetActive(true);
            UpdateSlider(decreasedXPFill, px, xp, required, true);
        } else {
            HandleRankDownTwoPhase(pr, px, rank, xp, ranks);
        }
    }
    m_PreviousRank = rank;
    m_PreviousXP = xp;
    uiTweenPreset->PlayTweenIn();
}

// Hides the panel at once, without the out tween. Since no tween then runs to its end, the cleanup
// is called directly.
void GameplayXPProgressHandler::PutAway() {
    if (!xpProgressParent->IsActive()) return;
    m_ResetDelay.Kill();
    Tweens::KillAll(this);
    uiTweenPreset->SetStateOut();
    OnOutTweenComplete();
}

void GameplayXPProgressHandler::UpdateSlider(Ref<Image> image, float from, float to, float of, bool hideAfterwards,
                                             Action<> onDone) {
    // Going from 500 to 200 of 1000 runs the bar from 0.5 to 0.2, while going from 200 to 500 runs
    // it from 0 to 0.5.
    const float end = Share(to, of);
    // A gain fills from an empty bar.
    const float start = end > Share(from, of) ? 0.0f : Share(from, of);
    image->SetFillAmount(start);
    Tweens::Value(this, start, end, BarSeconds,
                  [image](float fill) {
                      // The tween outlasts this call, so the image is held by reference and
                      // checked before each use.
                      if (image) image->SetFillAmount(fill);
                  })
        .SetEase(Ease::Linear)
        .OnComplete(this, [this, image, end, hideAfterwards, onDone] {
            if (image) image->SetFillAmount(end);
            if (hideAfterwards) ResetAfterDelay();
            if (onDone) onDone();
        });
}

// Runs the old rank's bar down to empty, then starts the new rank's bar full and lowers it to the
// current XP. With 900 of 1000 left in the new rank, the second run goes from 1 to 0.9. A fall of
// several ranks also shows just these two bars.
void GameplayXPProgressHandler::HandleRankDownTwoPhase(int previousRank, int previousXp, int rank, int xp,
                                                       const std::vector<CareerRank>& ranks) {
    decreasedXPFill->Object().SetActive(true);
    const float oldRequired = RequiredXp(ranks, previousRank);
    const float newRequired = RequiredXp(ranks, rank);
    // No hiding after the first run, or its delay would start while the second is still to come.
    // The callback runs about a second later and so takes copies of the numbers, not the reference
    // to the ranks.
    UpdateSlider(decreasedXPFill, previousXp, 0, oldRequired, false, {this, [this, xp, newRequired] {
                                                                          decreasedXPFill->SetFillAmount(1);
                                                                          UpdateSlider(decreasedXPFill, newRequired, xp,
                                                                                       newRequired, true);
                                                                      }});
}

void GameplayXPProgressHandler::ResetAfterDelay() {
    // Replaces a delay that is still pending, so the panel is hidden once, counted from the latest
    // request.
    m_ResetDelay.Kill();
    m_ResetDelay = Tweens::DelayedCall(ShownSeconds, {this, &GameplayXPProgressHandler::ResetToDefaultState});
}

void GameplayXPProgressHandler::ResetToDefaultState() {
    // The panel stays active until the out tween ends, since hiding it now would cut the tween
    // short. OnOutTweenComplete removes this listener again.
    uiTweenPreset->outTween.onCompleteEvent.Add(this, &GameplayXPProgressHandler::OnOutTweenComplete);
    uiTweenPreset->PlayTweenOut();
}

void GameplayXPProgressHandler::OnOutTweenComplete() {
    xpProgressParent->SetActive(false);
    xpProgressText->SetText("");
    // Both fills are reset, because either a gain or a loss may have been shown.
    for (const Ref<Image>& fill : {increasedXPFill, decreasedXPFill}) {
        fill->SetFillAmount(0);
        fill->Object().SetActive(false);
    }
    uiTweenPreset->outTween.onCompleteEvent.RemoveAll(this);
}

}  // namespace NORV::Velkor
