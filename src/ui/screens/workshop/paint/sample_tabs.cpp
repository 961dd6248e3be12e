/*
 * Fills the paint screen's two sample tabs from the lists of the car paint view, and turns the
 * choice of a sample into a new body paint. Whenever a tab is shown, it sets up its items and then
 * marks the one that matches the car's present paint, sending nothing. A choice goes from the item
 * to its tab, which moves the mark, updates the car and plays the spray sound.
 */
#include "ui/screens/workshop/paint/sample_tabs.h"

#include "platform/audio/audio.h"
#include "platform/localization/localization.h"
#include "platform/render/texture.h"
#include "ui/data/interface_sounds.h"

namespace NORV::Velkor {

void PaintSampleItem::ShowSample(std::string objectName, const OrderedMap<std::string, std::string>& names,
                                 const AssetReference& preview) {
    Object().SetName(std::move(objectName));
    // The item may have been hidden by an earlier, shorter list.
    Object().SetActive(true);
    if (const std::string* name = names.Find(Localization::LanguageCode())) nameText->SetText(*name);
    // An item is set up again at each showing, so the handle of the previous preview is let go
    // before it is overwritten.
    m_Preview.Release();
    m_Preview = Catalogue::LoadAsync<Sprite>(this, preview);
    m_Preview.OnCompleted({this, [this](const AssetHandle<Sprite>& load) { previewImage->SetSprite(load.Result()); }});
}

void PaintTabItem::InitializeItem(const CarPaintPreset& preset, PaintTabView& tab, int index) {
    m_PaintTabView = &tab;
    m_PaintIndex = index;
    ShowSample(preset.presetName, preset.localizations, preset.previewAssetReference);
}

void PaintTabItem::OnSelectPaint() {
    m_PaintTabView->OnSelectPaint(m_PaintIndex);
}

void PaintTabRow::InitializeItems(const std::vector<CarPaintPreset>& presets, PaintTabView& tab, int rowIndex) {
    // With three slots, row 2 starts at preset 6; of 8 presets it shows 6 and 7 and hides its last
    // slot.
    int index = rowIndex * Slots;
    for (const Ref<PaintTabItem>& item : paintItems) {
        if (index < std::ssize(presets)) {
            item->InitializeItem(presets[index], tab, index);
        } else {
            item->Object().SetActive(false);
        }
        ++index;
    }
}

void PaintTabView::OnViewShown() {
    CreateAndUpdatePaintItems();
    // Comes after the items have received their indices, because the mark is set by comparing
    // them. An index that no shown item holds leaves them all unmarked.
    SelectPaintWithoutNotify(carPaintView->GetPaintPresetIndex(carPaintView->BodyPaint()));
}

void PaintTabView::CreateAndUpdatePaintItems() {
    const std::vector<CarPaintPreset>& presets = carPaintView->CarPaintPresets();
    // Rounds up, so that 7 presets need (7 + 2) / 3 = 3 rows, and an empty list needs none.
    const size_t needed = (presets.size() + PaintTabRow::Slots - 1) / PaintTabRow::Slots;
    for (; m_PaintRows.size() > needed; m_PaintRows.pop_back()) m_PaintRows.back()->Object().DestroyNow();
    while (m_PaintRows.size() < needed) {
        const Ref<SceneObject> row = Copy(*paintRow, contentParent);
        row->SetActive(true);
        m_PaintRows.push_back(row->GetComponent<PaintTabRow>());
    }
    // Rows kept from an earlier showing are filled again too, since the presets may have changed.
    for (int row = 0; row < std::ssize(m_PaintRows); ++row) m_PaintRows[row]->InitializeItems(presets, *this, row);
}

void PaintTabView::OnSelectPaint(int index) {
    SelectPaintWithoutNotify(index);
    carPaintView->UpdateBodyPaint(index);
    Audio::PlayOneShot(InterfaceSounds::Spray);
}

void PaintTabView::SelectPaintWithoutNotify(int index) {
    for (const Ref<PaintTabRow>& row : m_PaintRows) {
        for (const Ref<PaintTabItem>& item : row->paintItems) item->HighLightPaint(index);
    }
}

void MaterialTabItem::InitializeItem(const PaintMaterialPreview& preview, MaterialTabView& tab) {
    m_MaterialTabView = &tab;
    m_MaterialType = preview.materialType;
    ShowSample(EnumName(preview.materialType), preview.localizations, preview.materialTypePreview);
}

void MaterialTabItem::OnSelectMaterial() {
    m_MaterialTabView->OnSelectMaterial(m_MaterialType);
}

void MaterialTabView::OnViewShown() {
    const std::vector<PaintMaterialPreview>& previews = carPaintView->CarPaintMaterials();
    for (size_t slot = 0; slot < materialItems.size(); ++slot) {
        if (slot < previews.size()) {
            materialItems[slot]->InitializeItem(previews[slot], *this);
        } else {
            materialItems[slot]->Object().SetActive(false);
        }
    }
    SelectMaterialWithoutNotify(carPaintView->BodyPaint().materialType);
}

void MaterialTabView::OnSelectMaterial(PaintMaterialType type) {
    SelectMaterialWithoutNotify(type);
    carPaintView->UpdateBodyPaint(type);
    Audio::PlayOneShot(InterfaceSounds::Spray);
}

void MaterialTabView::SelectMaterialWithoutNotify(PaintMaterialType type) {
    for (const Ref<MaterialTabItem>& item : materialItems) item->HighLightMaterial(type);
}

}  // namespace NORV::Velkor
