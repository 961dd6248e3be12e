#pragma once

#include "ui/screens/workshop/workshop_view.h"

namespace NORV::Velkor {

class TabGroupHandler;

/// Repaints the selected car and tints its glass. Each change shows at once, and all are saved when the screen goes.
/// The car's configuration is the state: the tabs read it when they are shown.
class CarPaintView final : public WorkshopView {
public:
    enum Tab { Paint, Material, Advance, Window };
    /// By tab.
    static constexpr const char* TabTitles[] = {"Paint", "Material", "Advance", "Window"};

    Ref<Text> tabTitle;
    Ref<TabGroupHandler> tabGroupHandler;

    void OnTabChange(int tabIndex);
    void OnBack() { ReturnToUpgradeView(); }

    const CarPaintPreset& BodyPaint() const { return Car().bodyPaint; }
    Color WindshieldColor() const { return Car().windShieldPaint.mainPaintColor; }
    const std::vector<CarPaintPreset>& CarPaintPresets() const { return Paints().carPaintPresets; }
    const std::vector<PaintMaterialPreview>& CarPaintMaterials() const { return Paints().carPaintMaterialTypesPreview; }
    /// 0 for an unknown name.
    /// -1 when no preset has its name or its colour.
    int GetPaintPresetIndex(const CarPaintPreset& paint) const;

    void UpdateBodyPaint(const CarPaintPreset& preset);
    void UpdateBodyPaint(int presetIndex) { UpdateBodyPaint(CarPaintPresets().at(presetIndex)); }
    /// Keeps the colour.
    void UpdateBodyPaint(PaintMaterialType paintMaterialType);
    void SetWindshieldDirty() { m_IsWindshieldDirty = true; }

protected:
    void OnViewShowing() override;
    void OnViewShown() override;
    void OnViewHidden() override;

private:
    const CarPaintPresetConfig& Paints() const { return m_CarPaintPresetData->Value(); }

    Asset<CarPaintPresetData> m_CarPaintPresetData;
    bool m_IsDirty = false;
    bool m_IsWindshieldDirty = false;
};

void BuildCarPaintView(CarPaintView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
