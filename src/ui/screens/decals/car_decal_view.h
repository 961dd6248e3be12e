#pragma once

#include "car/decals/data/car_decal_events.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {

class HueColorPicker;
class TabGroupHandler;

/// The garage screen on which the player paints decals onto the selected car, reached from the car's hub.
///
/// A stack of panels over the car: the layer list of one side with the checkout bar, the categories, the decals of a
/// category, placing a decal, and placing a text. Back walks one panel toward the layer list, and from there leaves,
/// once the unpaid layers can be paid for. Every change of the design goes to the decal manager as an event.
class CarDecalView final : public VelkorBaseView {
public:
    struct ColorControls {
        Ref<HueColorPicker> hue;
        Ref<Slider> saturation, brightness;
        Ref<Text> saturationText, brightnessText;
        Ref<Image> saturationBar, brightnessBar;
    };

    Ref<Text> titleText;
    /// The panels, in the order the player meets them.
    Ref<SceneObject> layerPanel, categoryPanel, decalPanel, placePanel, textPanel;
    Ref<SceneObject> colorPopup, checkoutPopup;
    Ref<SceneObject> mirrorButton, rightButtons;
    /// The area over the car that takes the drags of placing.
    Ref<SceneObject> paintSurface;

    // The layer list
    std::array<Ref<SceneObject>, 5> sideMarks;
    Ref<SceneObject> sideBar;
    Ref<TabGroupHandler> surfaceTabs;
    Ref<SceneObject> layerList, layerCell, layersEmpty;
    Ref<SceneObject> checkoutBar;
    Ref<Text> checkoutAmount;
    Ref<Image> checkoutIcon;

    // The pickers
    Ref<SceneObject> categoryList, categoryCell;
    Ref<TabGroupHandler> rarityTabs;
    Ref<SceneObject> decalGrid, decalCell, decalsEmpty;

    // Colours and text
    ColorControls spriteColor;
    ColorControls textColor;
    Ref<InputField> textInput;
    Ref<Slider> characterSpacing, lineSpacing;
    Ref<Text> characterSpacingText, lineSpacingText;
    Ref<SceneObject> boldMark, italicMark, underlineMark;

    // The checkout
    Ref<SceneObject> checkoutList, checkoutCell;
    Ref<Text> totalText, balanceText;
    Ref<Image> totalIcon, balanceIcon;

    void OnBack();
    DecalCameraMode Side() const { return m_Side; }
    void SetDecalCameraMode(DecalCameraMode side) { m_Side = side; }

    // Layer list
    void OnChangeCarView(int side);
    void OnTabSelect(int tab);
    void OpenSelectCategoryView();
    void ClearAllDecals();
    void DeleteDecalLayer(int index);
    void OnSortingOrderChanged(int index);
    /// Rebuilds the layer list and the checkout bar.
    void RefreshLayers();

    // Pickers
    void OpenSelectDecalView(const DecalCategoryConfig& category);
    void OnSelectSort(int tab);
    void OnPlacePreviewDecal(const DecalConfig& decal);
    void OnPreviewTextDecal(const DecalConfig& decal);

    // Placing
    void PlaceDecal();
    void OnPlaceTextDecal();
    void OnFlipDecal();
    void OnMirrorDecal();
    void OnOpenColorPanel();
    void OnBackFromColorPanel();
    void TextDecalBoldToggle();
    void TextDecalItalicToggle();
    void TextDecalUnderLineToggle();
    void TextDecalPropertiesChanged();
    /// From the hue wheel and the two sliders of the sprite's or the text's colour.
    void OnColorChanged(ColorControls& controls, bool isText);

    // Checkout
    void OpenCheckout();
    void OnCheckOutDecal();
    void OnCancelCheckout();

    /// The texts and numbers shown, for tests and probes.
    int CheckOutAmount() const { return m_CheckOutAmount; }

protected:
    void OnViewShown() override;
    void OnViewShowOver() override;
    void OnViewCreate() override;
    void OnDestroy() override;

private:
    enum class Panel { Layers, Categories, Decals, Place, Text };

    void ShowPanel(Panel panel);
    void SetTitle(std::string_view key);
    void FillCategories();
    void FillDecals();
    void SetCheckOutRect();
    void FillCheckout();
    void MoveCamera(bool isSetDefault);
    /// False, with a prompt, when the balance does not cover `total`.
    bool CheckCurrency(int total, bool discard);
    void GoBackToUpgradeView();
    void ResetTextPanel();
    Color ColorOf(const ColorControls& controls) const;
    CarDecalData& Data() const { return *m_Data; }

    Asset<CarDecalEventCollection> m_Events;
    Asset<CarDecalData> m_Data;
    Panel m_Panel = Panel::Layers;
    DecalCameraMode m_Side = DecalCameraMode::Right;
    std::optional<DecalCategoryConfig> m_Category;
    int m_RarityTab = -1;
    DecalConfig m_CurrentDecal;
    bool m_IsBold = false, m_IsItalic = false, m_IsUnderline = false;
    int m_CheckOutAmount = 0;
};

void BuildCarDecalView(CarDecalView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
