#pragma once

// The two ways in which the outcome of an upgrade is told. Both close by themselves.

#include "platform/localization/localization.h"
#include "platform/tween/tween.h"
#include "ui/framework/views/view_registry.h"

namespace NORV::Velkor {

struct EngineUpgradePopupData : ViewDataContext {
    bool success = false;
    /// After the attempt.
    int engineLevel = 0;
    int failStack = 0;
};
using UpgradeEngineResultPopupData = EngineUpgradePopupData;

/// For a level won or lost: its bars run from the old level to the new. It is made anew for every show.
class EngineUpgradePopup final : public VelkorDataView<EngineUpgradePopupData> {
public:
    Ref<SceneObject> successArrows, failureArrows, successRectObject, failureRectObject;
    /// Keeps a hasty tap from closing the popup unread.
    Ref<SceneObject> blocker;
    /// The lower of the two levels is always the "previous" one.
    Ref<Text> messageText, nextLevelText, previousLevelText;
    std::vector<Ref<Image>> greenFillList, whiteFillList, redFillList;
    Ref<Image> levelParentObject, outerGlowImage, innerGlowImage;
    Color successGlowColor, failureGlowColor;

    void OnBack();

protected:
    void OnDataShown(const EngineUpgradePopupData& data) override;
    void OnViewShowOver() override;

private:
    int OldLevel() const { return ViewData()->engineLevel + (ViewData()->success ? -1 : 1); }
    void RunFills(const std::vector<Ref<Image>>& fills, Action<> onDone);
};

/// A small panel inside the engine screen, for a failure that has cost no level.
class UpgradeEngineResultPopup final : public VelkorDataView<UpgradeEngineResultPopupData> {
public:
    Ref<Text> upgradeSuccessText, upgradeFailedText, failStackText;
    Ref<SceneObject> successRect, failedRect;
    LocalizedString engineUpgradedMessage, engineDowngradedMessage, failStackMessage;

    void OnBack();

protected:
    void OnDataShown(const UpgradeEngineResultPopupData& data) override;
    void OnViewShowOver() override;

private:
    Tween m_Timer;
};

void BuildEngineUpgradePopup(EngineUpgradePopup& view, Kit::Screen screen);

}  // namespace NORV::Velkor
