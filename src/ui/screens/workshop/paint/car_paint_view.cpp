/*
 * Sits between the paint tabs and the car: the tabs hand over a paint, an event puts it on the car
 * at once, and a flag remembers that it has to be saved. When the screen has gone, one further
 * event reports which of body and glass changed.
 */
#include "ui/screens/workshop/paint/car_paint_view.h"

#include "car/garage/data/car_events.h"
#include "platform/localization/localization.h"
#include "ui/framework/widgets/tab_group_handler.h"

namespace NORV::Velkor {

void CarPaintView::OnViewShowing() {
    // Otherwise the tab of the last visit would show until OnViewShown picks one.
    for (const Ref<BaseView>& tab : tabGroupHandler->selectedView) tab->Object().SetActive(false);
}

void CarPaintView::OnViewShown() {
    // A paint without a preset name was mixed by hand, so the mixer opens first.
    const Tab first = BodyPaint().presetName.empty() ? Advance : Paint;
    tabGroupHandler->HighlightSelectedTab(first);
    OnTabChange(first);
}

void CarPaintView::OnViewHidden() {
    if (!m_IsDirty && !m_IsWindshieldDirty) return;
    // The exchange clears each flag as it is read, so the next visit starts with nothing to save.
    Asset<PaintUpdatedEvent>()->Raise({.bodyPaintUpdated = std::exchange(m_IsDirty, false),
                                       .windshieldPaintUpdated = std::exchange(m_IsWindshieldDirty, false)});
}

void CarPaintView::OnTabChange(int tabIndex) {
    if (tabIndex >= 0 && tabIndex < std::ssize(TabTitles)) tabTitle->SetText(Localized(TabTitles[tabIndex]));
}

/// A car's own paint ("Factory") is no preset, but it may have a preset's colour.
int CarPaintView::GetPaintPresetIndex(const CarPaintPreset& paint) const {
    const std::vector<CarPaintPreset>& presets = CarPaintPresets();
    auto preset = std::ranges::find(presets, paint.presetName, &CarPaintPreset::presetName);
    if (preset == presets.end()) {
        // One and a half steps of an 8-bit channel: 200 and 201 match, 200 and 202 do not. The
        // widest gap among red, green and blue decides, alpha is ignored, and the first match
        // wins.
        constexpr float SameColour = 1.5f / 255;
        preset = std::ranges::find_if(presets, [&](const CarPaintPreset& candidate) {
            const Color a = candidate.mainPaintColor, b = paint.mainPaintColor;
            return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < SameColour;
        });
    }
    return preset == presets.end() ? -1 : static_cast<int>(preset - presets.begin());
}

void CarPaintView::UpdateBodyPaint(const CarPaintPreset& preset) {
    m_IsDirty = true;
    Asset<BodyPaintUpdatedScriptableEvent>()->Raise({.bodyPaintPreset = preset});
}

void CarPaintView::UpdateBodyPaint(PaintMaterialType paintMaterialType) {
    const PaintMaterial* finish = Paints().carPaintMaterialTypes.Find(paintMaterialType);
    // An unknown finish leaves both the paint and the flag alone.
    if (!finish) return;
    CarPaintPreset paint = BodyPaint();
    paint.materialType = paintMaterialType;
    paint.paintMaterial = *finish;
    UpdateBodyPaint(paint);
}

}  // namespace NORV::Velkor
