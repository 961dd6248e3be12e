#pragma once

// The two tabs of the paint screen that offer samples to choose from: ready-made paints, and finishes.

#include "ui/screens/workshop/paint/car_paint_view.h"

namespace NORV::Velkor {

/// A painted ball with its name.
class PaintSampleItem : public Component {
public:
    Ref<Text> nameText;
    Ref<Image> previewImage;
    Ref<SceneObject> selectedRect;

protected:
    /// A sample without a name in this language keeps the text that is there.
    void ShowSample(std::string objectName, const OrderedMap<std::string, std::string>& names,
                    const AssetReference& preview);

private:
    void OnDisable() override { m_Preview.Release(); }

    AssetHandle<Sprite> m_Preview;
};

class PaintTabView;

class PaintTabItem final : public PaintSampleItem {
public:
    void InitializeItem(const CarPaintPreset& preset, PaintTabView& tab, int index);
    void HighLightPaint(int index) { selectedRect->SetActive(index == m_PaintIndex); }
    void OnSelectPaint();

private:
    Ref<PaintTabView> m_PaintTabView;
    int m_PaintIndex = -1;
};

class PaintTabRow final : public Component {
public:
    static constexpr int Slots = 3;

    std::vector<Ref<PaintTabItem>> paintItems;

    /// Shows its own share of the presets, and hides the slots left over.
    void InitializeItems(const std::vector<CarPaintPreset>& presets, PaintTabView& tab, int rowIndex);
};

class PaintTabView final : public VelkorBaseView {
public:
    Ref<CarPaintView> carPaintView;
    /// The template of a row.
    Ref<SceneObject> paintRow;
    Ref<SceneObject> contentParent;

    void OnSelectPaint(int index);
    void SelectPaintWithoutNotify(int index);

protected:
    void OnViewShown() override;

private:
    void CreateAndUpdatePaintItems();

    std::vector<Ref<PaintTabRow>> m_PaintRows;
};

class MaterialTabView;

class MaterialTabItem final : public PaintSampleItem {
public:
    void InitializeItem(const PaintMaterialPreview& preview, MaterialTabView& tab);
    void HighLightMaterial(PaintMaterialType type) { selectedRect->SetActive(type == m_MaterialType); }
    void OnSelectMaterial();

private:
    Ref<MaterialTabView> m_MaterialTabView;
    PaintMaterialType m_MaterialType = PaintMaterialType::None;
};

class MaterialTabView final : public VelkorBaseView {
public:
    Ref<CarPaintView> carPaintView;
    std::vector<Ref<MaterialTabItem>> materialItems;

    void OnSelectMaterial(PaintMaterialType type);
    void SelectMaterialWithoutNotify(PaintMaterialType type);

protected:
    /// Only marks the car's finish, so that a look at this tab does not undo a hand-mixed one.
    void OnViewShown() override;
};

}  // namespace NORV::Velkor
