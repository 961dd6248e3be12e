/*
 * Shows the outcome of an engine upgrade, either as a popup whose bars move or as a small panel on
 * a timer. In both, OnDataShown fills in the texts and OnViewShowOver starts the clock that ends
 * in OnBack. The popup runs one set of bars after another and closes when the second is done. The
 * old level is not part of the data; it is worked out from the new level and the success flag.
 */
#include "ui/screens/workshop/engine/engine_popups.h"

#include "car/garage/data/car_engine.h"

namespace NORV::Velkor {
namespace {

constexpr float FillTweenTime = 1, FillTweenDelay = 1.5f;
constexpr float ResultPanelSeconds = 3.5f;

float ShareOfTop(int level) {
    return static_cast<float>(level) / MaxEngineLevel;
}

void SetFills(const std::vector<Ref<Image>>& fills, float amount) {
    for (const Ref<Image>& fill : fills) fill->SetFillAmount(amount);
}

}  // namespace

void EngineUpgradePopup::OnDataShown(const EngineUpgradePopupData& data) {
    Tweens::DelayedCall(FillTweenDelay, {this, [this] { blocker->SetActive(false); }});
    successRectObject->SetActive(data.success);
    successArrows->SetActive(data.success);
    failureRectObject->SetActive(!data.success);
    failureArrows->SetActive(!data.success);

    const Color glow = data.success ? successGlowColor : failureGlowColor;
    // A failure that leaves level 4 had 5 before, so this shows 4 and the next line shows 5; a
    // success that reaches 5 shows the same pair.
    previousLevelText->SetText(ToText(std::min(OldLevel(), data.engineLevel)));
    nextLevelText->SetText(ToText(std::max(OldLevel(), data.engineLevel)));
    nextLevelText->SetColor(glow);
    for (const Ref<Image>& image : {levelParentObject, outerGlowImage, innerGlowImage}) {
        image->SetColor(glow.WithAlpha(image->Alpha()));
    }
    messageText->SetText(LocalizedDynamic(
        data.success ? "Engine upgraded to level Message" : "Engine downgraded to level Message", data.engineLevel));
    SetFills(whiteFillList, ShareOfTop(OldLevel()));
}

void EngineUpgradePopup::OnViewShowOver() {
    // Each run waits 1.5 seconds and takes 1, so the popup closes about 5 seconds after it has
    // opened.
    RunFills(ViewData()->success ? greenFillList : redFillList,
             {this, [this] { RunFills(whiteFillList, {this, &EngineUpgradePopup::OnBack}); }});
}

void EngineUpgradePopup::RunFills(const std::vector<Ref<Image>>& fills, Action<> onDone) {
    const float from = ShareOfTop(OldLevel());
    SetFills(fills, from);
    Tweens::Value(this, from, ShareOfTop(ViewData()->engineLevel), FillTweenTime,
                  [fills](float amount) { SetFills(fills, amount); })
        .SetDelay(FillTweenDelay)
        .OnComplete(onDone);
}

void EngineUpgradePopup::OnBack() {
    if (IsOpen()) Hide(false, false);
}

void UpgradeEngineResultPopup::OnDataShown(const UpgradeEngineResultPopupData& data) {
    successRect->SetActive(data.success);
    failedRect->SetActive(!data.success);
    upgradeSuccessText->SetText(engineUpgradedMessage.Resolve(data.engineLevel));
    upgradeFailedText->SetText(engineDowngradedMessage.Resolve(data.engineLevel));
    failStackText->SetText(failStackMessage.Resolve(data.failStack));
}

void UpgradeEngineResultPopup::OnViewShowOver() {
    // A timer left from an earlier show would close this one too soon.
    m_Timer.Kill();
    m_Timer = Tweens::DelayedCall(ResultPanelSeconds, {this, &UpgradeEngineResultPopup::OnBack});
}

void UpgradeEngineResultPopup::OnBack() {
    m_Timer.Kill();
    if (Object().IsActiveSelf()) Hide(false, false);
}

}  // namespace NORV::Velkor
