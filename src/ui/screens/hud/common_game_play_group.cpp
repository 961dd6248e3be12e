/*
 * Shows a drifter's wanted level on the HUD and handles the pause, minimap and back-to-garage
 * controls. The wanted system's events drive it: a level change sets the stars and the hit bar, a
 * decay change drains the time bar, and wrecking floats up points. The first two share the
 * minimap's ring, and m_IsPlayerDecaying settles which look it has: chase colours, or blinking
 * green during decay. Running tweens are kept in members so that the next event can stop them.
 */
#include "ui/screens/hud/common_game_play_group.h"

#include "car/data/drift_data.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/pointer_events.h"
#include "platform/canvas/text.h"
#include "platform/input/input.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/kit/style.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/hud_views.h"

namespace NORV::Velkor {
namespace {

constexpr float StarAnimationSeconds = 2.5f;
constexpr float HitBarDelay = 0.7f;
constexpr float HitBarSeconds = 0.5f;
constexpr float QuickFillSeconds = 0.25f;
constexpr float FastBlinkSeconds = 0.2f;
constexpr float SlowBlinkSeconds = 0.7f;
constexpr float BlinkDelay = 0.2f;

// Seconds for 180 degrees, so a full turn takes 0.8 s at up to two stars, 0.6 s at three and 0.4 s
// above that.
float HalfTurnSeconds(int stars) {
    return stars <= 2 ? 0.4f : stars == 3 ? 0.3f : 0.2f;
}

Tween FillEvenly(Ref<Image> bar, float end, float seconds) {
    return Tweens::Fill(bar, end, seconds).SetEase(Ease::Linear);
}

// The rewind puts the animated value back where it began; a kill alone would leave it wherever the
// tween had got to.
void RewindAndKill(const Tween& tween) {
    tween.Rewind();
    tween.Kill();
}

}  // namespace

// Only gains need a sign added: 15 reads "+15", while -5 brings its own minus.
void WantedPointAnimationItem::Init(int points) {
    wantedPointText->SetText((points > 0 ? "+" : "") + std::to_string(points));
    Object().SetActive(true);
    Audio::PlayOneShot(InterfaceSounds::Tick);
    uiTweenPreset->SetStateOut();
    uiTweenPreset->PlayTweenIn();
}

bool WantedPointAnimationItem::IsPlaying() const {
    return uiTweenPreset->IsPlaying();
}

// The career is read once, here. In any other career no listener is added, so the wanted handlers
// below stay idle.
void CommonGamePlayGroup::OnCreate() {
    if (Asset<CareerData>()->GetActiveCareerType() != CareerType::Drifter) return;
    const Asset<WantedSystemEventCollection> wanted;
    wanted->OnDrifterWantedLevelChanged.AddListener(this, &CommonGamePlayGroup::OnDrifterWantedLevelChanged);
    wanted->OnDrifterDecayStateChange.AddListener(this, &CommonGamePlayGroup::OnDrifterDecayStateChanged);
    wanted->OnShowWrecking.AddListener(this, &CommonGamePlayGroup::OnShowWrecking);
}

void CommonGamePlayGroup::OnFrame() {
    if (!Input::WasPressed(Key::B) || !pauseButton || !pauseButton->CanBeUsed()) return;
    // The hit test asks what a tap on the button's centre would reach. If another view covers it,
    // B does nothing.
    if (Pointers::Hit(pauseButton->Rectangle().WorldRect().Center()) != pauseButton->ObjectRef()) return;
    // What the pause menu's Quit and the result screen's way back do, so that the drive is paid and an online game
    // is left as its own managers leave it.
    Asset(Events::EndDriftScoring)->Raise();
    Asset(Events::ReturnToGarage)->Raise();
}

void CommonGamePlayGroup::OnPauseGame() {
    gamePlayView->ContextUIManager()->ShowView<PauseMenuView>();
    gamePlayView->Pause();
}

void CommonGamePlayGroup::OnMiniMap() {
    gamePlayView->ContextUIManager()->ShowView<MiniMapView>();
}

void CommonGamePlayGroup::OnDrifterWantedLevelChanged(const DrifterWantedLevelChangedEventArgs& level) {
    m_HitBar.Kill();
    m_AutoHide.Kill();
    // Stores the new level and hands back the old one. The first event has no old one and counts
    // as coming from zero stars.
    const auto previous = std::exchange(m_WantedLevel, level);
    const int stars = level.currentWantedStars, starsBefore = previous ? previous->currentWantedStars : 0;
    if (stars != starsBefore) {
        SetStarIndicator(stars);
        Audio::PlayOneShot(stars > starsBefore ? InterfaceSounds::Slam : InterfaceSounds::Success);
    }

    // A new maximum means that the bar measures another stretch, so it runs out of one end and in
    // at the other. From 80/100 to 20/200 it fills to 1, restarts at 0 and climbs to 0.1; from
    // 20/200 to 90/100 it empties, restarts at 1 and falls to 0.9. With no hit points left it
    // simply drains.
    std::optional<float> overrun;
    if (previous && level.currentHitPoints >= 1 && level.maxHitPoints != previous->maxHitPoints) {
        overrun = level.maxHitPoints > previous->maxHitPoints ? 1 : 0;
    }
    AnimateHitBar(InverseLerp(0, level.maxHitPoints, level.currentHitPoints), overrun);

    if (stars < 1) {
        // The indicator still plays in below, to show that the stars are gone, and leaves after
        // this delay. A level change before then kills the call.
        m_AutoHide =
            Tweens::DelayedCall(autoHideTimeInSec, {this, [this] { starIndicatorTweenPreset->PlayTweenOut(); }});
        RewindAndKill(m_MiniMapEffectDoRotate);
        RewindAndKill(m_MiniMapEffectDoFade);
        wantedMiniMapEffectImage->Object().SetActive(false);
        // Lets the next star spin the ring again; while this is true, level changes leave the ring
        // to the decay.
        m_IsPlayerDecaying = false;
    } else if (!m_IsPlayerDecaying) {
        SpinMiniMapEffect(stars);
    }
    starIndicatorTweenPreset->PlayTweenIn();
}

// The two lists run in parallel: each lit star needs an animation at its own index. Too many stars
// are logged and leave the row unchanged.
void CommonGamePlayGroup::SetStarIndicator(int stars) {
    if (stars > std::ssize(selectedStars))
        return Log::Error("Current wanted stars exceed the number of selected stars.");
    for (int index = 0; index < std::ssize(selectedStars); ++index) {
        selectedStars[index]->SetAlpha(0);
        selectedStars[index]->Object().SetActive(index < stars);
        if (index < stars) selectedStarsAnimation[index]->Restart();
    }
    // Without the kill, a change one second after another would have its animation cut off after
    // 1.5 s by the earlier call.
    m_StopStars.Kill();
    m_StopStars = Tweens::DelayedCall(StarAnimationSeconds, {this, &CommonGamePlayGroup::StopStarAnimations});
}

void CommonGamePlayGroup::StopStarAnimations() {
    for (const Ref<TweenAnimation>& animation : selectedStarsAnimation) animation->Rewind();
    // Comes after the rewind, which may bring back an alpha of 0 from the start of the animation.
    for (const Ref<Graphic>& star : selectedStars) star->SetAlpha(1);
}

void CommonGamePlayGroup::AnimateHitBar(float target, std::optional<float> overrun) {
    if (!overrun) {
        m_HitBar = FillEvenly(progressBarFillImage, target, HitBarSeconds).SetDelay(HitBarDelay);
        return;
    }
    m_HitBar =
        FillEvenly(progressBarFillImage, *overrun, QuickFillSeconds).SetDelay(HitBarDelay).OnComplete(this, [=, this] {
            progressBarFillImage->SetFillAmount(1 - *overrun);
            // Takes the first leg's place in m_HitBar, so that the next level change can kill this
            // leg too.
            m_HitBar = FillEvenly(progressBarFillImage, target, QuickFillSeconds);
        });
}

void CommonGamePlayGroup::SpinMiniMapEffect(int stars) {
    wantedMiniMapEffectImage->Object().SetActive(true);
    const float seconds = HalfTurnSeconds(stars);
    // A ring already turning at the right speed is left alone: going from one star to two changes
    // nothing, from two to three restarts it at 0.3 s from its present angle.
    if (!m_MiniMapEffectDoRotate.IsActive() || m_MiniMapEffectDoRotate.Duration() != seconds) {
        m_MiniMapEffectDoRotate.Kill();
        const Ref<RectTransform> ring = &wantedMiniMapEffectImage->Rectangle();
        m_MiniMapEffectDoRotate = Tweens::Value(this, ring->Rotation(), ring->Rotation() - 180, seconds,
                                                [ring](float angle) { ring->SetRotation(angle); })
                                      .SetEase(Ease::Linear)
                                      .SetLoops(EndlessLoops, LoopType::Incremental);
    }
    ShowChaseColors();
}

// The blink has to end first, since it fades the same image that is coloured here.
void CommonGamePlayGroup::ShowChaseColors() {
    RewindAndKill(m_MiniMapEffectDoFade);
    wantedMiniMapEffectImage->SetColor(Colors::White);
    wantedMiniMapEffectImage->SetGradient({{{0.35f, Kit::Palette::Bad}, {0.65f, Kit::Palette::Police}}});
}

void CommonGamePlayGroup::OnDrifterDecayStateChanged(const DrifterDecayStateChangeEventArgs& decay) {
    m_DecayBar.Kill();
    m_Shine.Kill();
    m_IsPlayerDecaying = decay.isDecaying;
    if (!decay.isDecaying) {
        m_DecayBar = Sequence(this)
                         .Append(Tweens::Fill(decalFillImage, 0, QuickFillSeconds))
                         .Join(Tweens::Fill(decalFillWithShine, 0, QuickFillSeconds));
        return ShowChaseColors();
    }

    // The bar drains in real time: with a duration of 30 and an amount of 10 it runs to empty over
    // 20 seconds. At an amount of 30 it goes to full instead.
    const int secondsLeft = decay.decayDuration - decay.decayAmount;
    const bool hasRunOut = decay.decayDuration > 0 && secondsLeft <= 0;
    const Ref<Image> bar = decay.isFastDecaying ? decalFillWithShine : decalFillImage;
    decalFillImage->Object().SetActive(!decay.isFastDecaying);
    decalFillWithShine->Object().SetActive(decay.isFastDecaying);
    if (decay.isFastDecaying && secondsLeft > 0) SweepShine(secondsLeft);

    const Sequence drain(this);
    // A decay that is just starting fills the bar first; a later update drains it from where it
    // stands.
    if (decay.decayAmount == 0) {
        Log::Info("Setting decay slider as full because decaying amount is 0.");
        drain.Append(Tweens::Fill(bar, 1, QuickFillSeconds));
    }
    m_DecayBar = drain.Append(FillEvenly(bar, hasRunOut ? 1 : 0, secondsLeft));
    BlinkMiniMapEffect(decay.isFastDecaying);
}

// Each sweep lasts a second, so the repetitions are the seconds left. Only the offset changes,
// which keeps the gradient's colours, and it ends centred at 0.
void CommonGamePlayGroup::SweepShine(int repetitions) {
    const auto shift = [this](float offset) {
        LinearGradient shine = decalFillWithShine->GetGradient();
        shine.offset = offset;
        decalFillWithShine->SetGradient(shine);
    };
    m_Shine = Tweens::Value(this, 1.0f, -1.0f, 1, shift)
                  .SetEase(Ease::Linear)
                  .SetLoops(repetitions)
                  .OnComplete(this, [shift] { shift(0); });
}

void CommonGamePlayGroup::BlinkMiniMapEffect(bool isFast) {
    const float seconds = isFast ? FastBlinkSeconds : SlowBlinkSeconds;
    const bool wasBlinking = m_MiniMapEffectDoFade.IsActive();
    wantedMiniMapEffectImage->SetColor(Colors::Green);
    wantedMiniMapEffectImage->SetGradient({});
    // An update at the same speed must not restart the fade, or the ring would stutter. A change
    // of speed starts a new one without the initial delay.
    if (wasBlinking && m_MiniMapEffectDoFade.Duration() == seconds) return;
    m_MiniMapEffectDoFade.Kill();
    m_MiniMapEffectDoFade = Tweens::Fade(Ref<Graphic>(wantedMiniMapEffectImage), 0, seconds)
                                .SetLoops(EndlessLoops, LoopType::Yoyo)
                                .SetDelay(wasBlinking ? 0 : BlinkDelay);
}

void CommonGamePlayGroup::OnShowWrecking(int gainedPoints) {
    if (gainedPoints == 0) return;
    const auto idle =
        std::ranges::find_if(wantedPointAnimationItems, [](const auto& item) { return !item->IsPlaying(); });
    // With every item still playing, the points are not shown; nothing queues them.
    if (idle != wantedPointAnimationItems.end()) (*idle)->Init(gainedPoints);
}

}  // namespace NORV::Velkor
