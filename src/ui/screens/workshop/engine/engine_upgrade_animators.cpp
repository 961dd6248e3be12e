/*
 * Drives the two versions of the upgrade animation with tweens and one coroutine per attempt. A
 * linear charge comes first; its completion starts the coroutine and then sends the request. The
 * coroutine shakes the engine harder and harder, goes on until the response flag is set, and then
 * plays the blast and reports the end. Both animators share the callbacks, the flag, the coroutine
 * handle and the shake through their base, and BeginAttempt must set these up before a charge
 * starts. They differ in stopping: one also ends the coroutine, the other lets it finish.
 */
#include "ui/screens/workshop/engine/engine_upgrade_animators.h"

#include "platform/base/random.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/scene/time.h"

namespace NORV::Velkor {
namespace {

constexpr float FailStackDurationShare = 0.8f;
constexpr float BuildUpSeconds = 1.5f;
constexpr float BuildUpStrength = 4, FullStrength = 10;
constexpr int FullVibrato = 100;
constexpr float JoltSeconds = 0.1f;
constexpr float BlastSeconds = 1;

/// At rest, and fully lit.
constexpr Vector2 CircuitLength{175, 900}, EngineGlowLength{20, 150}, MidGlowLength{20, 200};
constexpr float MidGlowStartShare = 0.4f, MidGlowSeconds = 2;
constexpr Vector2 DarkeningSeconds{2, 3};
constexpr float RestingDarkness = 0.8f, FullDarkness = 0.98f;

int VibratoAt(float share) {
    return static_cast<int>(std::lrint(FullVibrato * share));
}

void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool isActive) {
    for (const Ref<SceneObject>& object : objects) object->SetActive(isActive);
}

}  // namespace

// The old coroutine stops before the callbacks are replaced, or it could report its end through
// the new ones. Clearing the flag keeps an earlier answer from ending the new wait.
void EngineAnimatorBase::BeginAttempt(Action<> requestUpgrade, Action<> animationFinished) {
    m_Wait.Stop();
    m_RequestUpgrade = std::move(requestUpgrade);
    m_AnimationFinished = std::move(animationFinished);
    m_ResponseReceived = false;
}

void EngineAnimatorBase::Shake(float strength, int vibrato, float seconds) {
    m_Shake.Kill();
    // A shake starts from where it finds the picture, which would otherwise wander off.
    engineRect->SetAnchoredPosition({});
    m_Shake = Tweens::ShakeAnchoredPosition(engineRect, seconds, {{strength, strength, 0}, vibrato});
}

void EngineAnimatorBase::ComeToRest() {
    m_Shake.Kill();
    engineRect->SetAnchoredPosition({});
    blastParticles->Object().SetActive(false);
    anticipatingParticles->Object().SetActive(false);
}

void EngineAnimatorBase::Play(CanvasParticles& particles) {
    // ComeToRest leaves the particle objects inactive, so they must be switched on before they can
    // play.
    particles.Object().SetActive(true);
    particles.Play();
}

void NewEngineUpgradeAnimator::StartUpgradeProgress(bool haveFailStack, Action<> requestUpgradeEngine,
                                                    Action<> animationFinishedCallback) {
    StopAnimation();
    BeginAttempt(std::move(requestUpgradeEngine), std::move(animationFinishedCallback));
    // With the default of 2 seconds, a fail stack makes the charge last 1.6.
    const float seconds = progressDuration * (haveFailStack ? FailStackDurationShare : 1);
    m_Progress = Tweens::Value(this, 0.0f, 1.0f, seconds, [this](float share) { ShowProgress(share); })
                     .SetEase(Ease::Linear)
                     .OnComplete(this, &NewEngineUpgradeAnimator::OnProgressComplete);
}

void NewEngineUpgradeAnimator::StopAnimation() {
    // Killing the tween keeps its completion from sending the request, and stopping the coroutine
    // keeps the end from being reported.
    m_Progress.Kill();
    m_Wait.Stop();
    ShowProgress(0);
    ComeToRest();
}

void NewEngineUpgradeAnimator::ShowProgress(float share) {
    progressFillImage->SetFillAmount(share);
    glowImageRectMask->Object().SetActive(share > 0);
    // The inset is the part still to be uncovered: a mask 480 wide at a share of 0.25 is cut by
    // 360 on the right.
    glowImageRectMask->inset.right = glowImageRectMask->Rectangle().Width() * (1 - share);
}

void NewEngineUpgradeAnimator::OnProgressComplete() {
    Play(*anticipatingParticles);
    m_Wait = StartRoutine(WaitForResponse());
    // Last, since a request that is refused on the spot stops the animation.
    m_RequestUpgrade();
}

Routine NewEngineUpgradeAnimator::WaitForResponse() {
    // The build-up runs its full 1.5 seconds even if the answer is already there; halfway, the
    // strength is 2 and the vibrato 50. Each frame starts a new shake in place of the last.
    for (float elapsed = 0; elapsed < BuildUpSeconds;) {
        elapsed += Time::Delta();
        const float share = Clamp01(elapsed / BuildUpSeconds);
        Shake(BuildUpStrength * share, VibratoAt(share), JoltSeconds);
        co_await NextFrame();
    }
    while (!m_ResponseReceived) {
        Shake(FullStrength, FullVibrato, JoltSeconds);
        co_await NextFrame();
    }

    constexpr int BlastVibrato = 20;
    Shake(FullStrength, BlastVibrato, BlastSeconds);
    anticipatingParticles->Object().SetActive(false);
    Play(*blastParticles);
    // Reported as the blast begins, not when it has faded; the last second only plays out the
    // shake before the bar is cleared. StopAnimation or a new attempt can cut this tail off.
    m_AnimationFinished();
    co_await Seconds(BlastSeconds);
    ShowProgress(0);
    ComeToRest();
}

void EngineUpgradeAnimator::DoEngineUpgradeAnimation(Action<> requestUpgradeEngine,
                                                     Action<> animationFinishedCallback) {
    BeginAttempt(std::move(requestUpgradeEngine), std::move(animationFinishedCallback));
    // An old charge that still ran would complete and send the new request too early.
    KillTweens();
    maskedRect->Object().SetActive(true);
    maskedRect->SetAnchors(maskedRect->AnchorMin(), {ShareAt(*progressStartPoint), maskedRect->AnchorMax().y});
    MoveFrontTo(*progressEndPoint, progressDuration).OnComplete(this, &EngineUpgradeAnimator::OnProgressFinished);

    const float glowDelay = MidGlowStartShare * progressDuration;
    Track(Tweens::Resize(midGlowRect, Vector2(MidGlowLength.y), MidGlowSeconds)).SetDelay(glowDelay);
    Track(Tweens::Fade(percentageRectFrontGlowImage, 0.5f, 0.2f)).SetDelay(glowDelay).OnComplete(this, [this] {
        Track(Tweens::Fade(percentageRectFrontGlowImage, 0, MidGlowSeconds));
    });
}

float EngineUpgradeAnimator::ShareAt(RectTransform& marker) const {
    RectTransform& parent = *maskedRect->Parent();
    // With a left edge at -300, a width of 600 and a marker at 150, the share is 0.75, or 0.25 if
    // the parent is mirrored.
    const float share = (parent.ScreenToLocal(marker.WorldPosition()).x - parent.LocalRect().x) / parent.Width();
    return parent.IsMirrored() ? 1 - share : share;
}

Tween EngineUpgradeAnimator::Track(Tween tween) {
    return m_Tweens.emplace_back(tween).SetEase(Ease::Linear);
}

Tween EngineUpgradeAnimator::MoveFrontTo(RectTransform& marker, float seconds) {
    const Vector2 front{ShareAt(marker), maskedRect->AnchorMax().y};
    return Track(Tweens::MoveAnchors(maskedRect, maskedRect->AnchorMin(), front, seconds));
}

void EngineUpgradeAnimator::OnProgressFinished() {
    const float travel = Random::Range(upgradeDurationRange.x, upgradeDurationRange.y);
    const float darkening = Random::Range(DarkeningSeconds.x, DarkeningSeconds.y);
    // With a travel of 1.5 and a darkening of 2.5 seconds, the particles and the darkening start
    // at 1.5 and the shaking builds up for 4.
    anticipatingParticles->settings.startDelay = travel;
    anticipatingParticles->settings.duration = darkening;
    Track(Tweens::Fade(backgroundImage, FullDarkness, darkening)).SetDelay(travel);
    Track(Tweens::Resize(circuitImageMask, Vector2(CircuitLength.y), travel));
    Track(Tweens::Resize(engineGlowObject, Vector2(EngineGlowLength.y), travel));
    MoveFrontTo(*engineEndPoint, travel);
    m_Wait = StartRoutine(ShakeUntilResponse(travel + darkening));
    m_RequestUpgrade();
}

Routine EngineUpgradeAnimator::ShakeUntilResponse(float buildUpSeconds) {
    constexpr float FrontGlowAlpha = 0.7f;
    constexpr int BlastVibrato = 10;
    Play(*anticipatingParticles);
    const Tween glow = Track(Tweens::Fade(engineRectFrontGlowImage, FrontGlowAlpha, buildUpSeconds));
    // Starts at a full interval so that the first pass shakes at once.
    float sinceJolt = JoltSeconds;
    // Needs both a full build-up and the answer, so an early answer does not shorten it and a late
    // one keeps the shaking at full strength.
    for (float share = 0; share < 1 || !m_ResponseReceived; sinceJolt += Time::Delta()) {
        share = Clamp01(share + Time::Delta() / buildUpSeconds);
        if (sinceJolt >= JoltSeconds) {
            Shake(FullStrength * share, VibratoAt(share), JoltSeconds);
            sinceJolt = 0;
        }
        co_await NextFrame();
    }

    Play(*blastParticles);
    Shake(FullStrength, BlastVibrato, BlastSeconds);
    glow.Kill();
    Track(Tweens::Fade(engineRectFrontGlowImage, 0, JoltSeconds)).SetEase(Ease::OutExpo);
    m_AnimationFinished();
    Reset();
    co_await Seconds(BlastSeconds);
    ComeToRest();
    maskedRect->Object().SetActive(false);
}

void EngineUpgradeAnimator::StopAnimation() {
    // Only the tweens end here. m_Wait is left alone, so a coroutine that has already started goes
    // on to the blast and its report.
    KillTweens();
    Reset();
    maskedRect->Object().SetActive(false);
}

void EngineUpgradeAnimator::Reset() {
    ToggleInsurance(false);
    ToggleFailStack(false);
    RestoreSizes();
    backgroundImage->SetColor(Colors::Black.WithAlpha(RestingDarkness));
    maskedRect->SetAnchors(maskedRect->AnchorMin(), {ShareAt(*progressStartPoint), maskedRect->AnchorMax().y});
    Track(Tweens::Fade(percentageRectFrontGlowImage, 0, JoltSeconds));
}

void EngineUpgradeAnimator::KillTweens() {
    // The list is emptied before the loop, so that a tween tracked meanwhile could not upset the
    // iteration.
    for (const Tween& tween : std::exchange(m_Tweens, {})) tween.Kill();
    RestoreSizes();
    ComeToRest();
}

void EngineUpgradeAnimator::RestoreSizes() {
    circuitImageMask->SetSizeDelta(Vector2(CircuitLength.x));
    engineGlowObject->SetSizeDelta(Vector2(EngineGlowLength.x));
    midGlowRect->SetSizeDelta(Vector2(MidGlowLength.x));
    circuitImageMask->Object().SetActive(true);
    engineGlowObject->Object().SetActive(true);
}

void EngineUpgradeAnimator::ToggleInsurance(bool isOn) {
    SetAllActive(insuranceUiLines, isOn);
    SetAllActive(insuranceDisableObjects, !isOn);
}

void EngineUpgradeAnimator::ToggleFailStack(bool isOn) {
    SetAllActive(failStackUiLines, isOn);
    SetAllActive(failStackDisableObjects, !isOn);
}

void EngineUpgradeAnimator::OnTogglePrice(bool isShown) {
    SetAllActive(priceRectContents, isShown);
}

}  // namespace NORV::Velkor
