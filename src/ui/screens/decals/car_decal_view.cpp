/*
 * Runs the decal screen as a small state machine: m_Panel names the open panel, ShowPanel switches
 * to it and OnBack picks the one to return to. The design is not edited here; handlers raise
 * events on the shared CarDecalEventCollection and the lists are then rebuilt from CarDecalData.
 * m_Side picks the layers shown and travels with the camera and preview events. RefreshLayers also
 * prices the design into m_CheckOutAmount, which OnBack compares with the balance, so it has to
 * run after a change to the design.
 */
#include "ui/screens/decals/car_decal_view.h"

#include "backend/data/remote_settings.h"
#include "economy/data/currency_data.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/canvas/input_field.h"
#include "platform/localization/localization.h"
#include "social/data/bad_word_data.h"
#include "ui/data/garage_events.h"
#include "ui/data/ui_events.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/decals/decal_lists.h"
#include "ui/screens/garage/garage_views.h"
#include "ui/screens/progression/progression_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/screens/workshop/paint/hue_color_picker.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

class ShopKeyView;

namespace {

constexpr char TextCategory[] = "Text";

// Rounds for the slider labels, so 0.734 reads "0.7".
std::string OneDecimal(float value) {
    return fmt::format("{:.1f}", value);
}

/// A two-key gradient, fully opaque.
void Recolor(const Ref<Image>& bar, Color from, Color to) {
    if (bar) bar->SetGradient({{{0, from}, {1, to}}});
}

// Empties a list before it is filled again. `keep` is the template cell the fill methods copy
// from; destroying it would leave the next fill with nothing to copy.
void ClearChildren(const Ref<SceneObject>& parent, const Ref<SceneObject>& keep) {
    if (!parent) return;
    for (const Ref<SceneObject>& child : parent->Children()) {
        if (child != keep) child->DestroyNow();
    }
}

}  // namespace

// Making and showing

void CarDecalView::OnViewCreate() {
    // The choice between body and window layers lies outside this view, so it is set back to the
    // body here and again in OnDestroy. A window tab left open does not carry over to the next
    // visit.
    m_Events->SwitchDecalSystemAction.Raise({.systemType = DecalSystemType::CarBody, .shouldUpdateRT = true});
    // Both colour groups share one handler and differ in the flag that picks the event to raise.
    // The loop takes the address of the member structs, so the lambdas read the live controls and
    // not copies. A group without a hue picker is skipped.
    for (auto [controls, isText] : {std::pair{&spriteColor, false}, {&textColor, true}}) {
        if (!controls->hue) continue;
        // The hue passed in is ignored, because OnColorChanged reads hue, saturation and
        // brightness afresh from the controls.
        const auto changed = [this, controls, isText](float) { OnColorChanged(*controls, isText); };
        controls->hue->OnHueValueChanged.Add(this, changed);
        controls->hue->OnHueValuePointerUp.Add(this, changed);
    }
    // A placed decal joins the list once its picture, and its mirror's, have loaded.
    m_Events->EnableBrushController.AddListener(this, [this](bool isOn) {
        if (!isOn && m_Panel == Panel::Layers) RefreshLayers();
    });
}

void CarDecalView::OnDestroy() {
    m_Events->SwitchDecalSystemAction.Raise({.systemType = DecalSystemType::CarBody, .shouldUpdateRT = true});
    VelkorBaseView::OnDestroy();
}

// Showing the view starts again at the layer list, whichever panel was open before, while m_Side
// keeps its last value. The camera is therefore sent to the side whose layers are listed.
void CarDecalView::OnViewShown() {
    ShowPanel(Panel::Layers);
    SetTitle("Car Decal");
    RefreshLayers();
    MoveCamera(false);
}

void CarDecalView::OnViewShowOver() {
    Asset(Events::ToggleUIInputBlocker)->Raise(false);
}

// The single place where m_Panel changes, which keeps it in step with what is visible; OnBack and
// the brush listener rely on that. The paint surface is on for the two placing panels alone, so
// drags do not reach it from the lists. The colour popup belongs to Place and closes on a switch
// to another panel.
void CarDecalView::ShowPanel(Panel panel) {
    m_Panel = panel;
    layerPanel->SetActive(panel == Panel::Layers);
    sideBar->SetActive(panel == Panel::Layers);
    categoryPanel->SetActive(panel == Panel::Categories);
    decalPanel->SetActive(panel == Panel::Decals);
    placePanel->SetActive(panel == Panel::Place);
    textPanel->SetActive(panel == Panel::Text);
    paintSurface->SetActive(panel == Panel::Place || panel == Panel::Text);
    if (panel != Panel::Place) colorPopup->SetActive(false);
}

void CarDecalView::SetTitle(std::string_view key) {
    titleText->SetText(Localized(key));
}

// The event carries m_Side, so a caller that changes the side must store it first. `isSetDefault`
// is true when the camera is let go, on leaving or after placing a text, and false when it should
// face the side.
void CarDecalView::MoveCamera(bool isSetDefault) {
    Asset<SetDecalCameraEvent>()->Raise({.decalCameraMode = m_Side, .isSetDefault = isSetDefault});
}

// Back

void CarDecalView::OnBack() {
    switch (m_Panel) {
        case Panel::Place:
            // The preview is dropped before the grid returns. m_Category and m_RarityTab are
            // untouched, so FillDecals shows the same category under the same filter as before.
            m_Events->ResetDecalAction.Raise(m_CurrentDecal);
            ShowPanel(Panel::Decals);
            FillDecals();
            return SetTitle("Decals");
        case Panel::Text:
            ResetTextPanel();
            m_Events->ResetTextDecalAction.Raise();
            ShowPanel(Panel::Categories);
            return SetTitle("Categories");
        case Panel::Decals:
            ShowPanel(Panel::Categories);
            return SetTitle("Categories");
        case Panel::Categories:
            ShowPanel(Panel::Layers);
            RefreshLayers();
            return SetTitle("Car Decal");
        case Panel::Layers:
            break;
    }
    // Reached from the layer list alone, since the other cases return. The amount is the one
    // cached by the last RefreshLayers: with 300 unpaid and a balance of 200 the prompt appears
    // and the player stays, with 300 or more the view closes.
    if (CheckCurrency(m_CheckOutAmount, true)) GoBackToUpgradeView();
}

void CarDecalView::GoBackToUpgradeView() {
    MoveCamera(true);
    Hide(false, false);
    m_Events->UpdateDecalsData.Raise();
    ContextUIManager()->ShowView<CarUpgradeView>();
}

// Serves two callers: OnBack passes `discard` as true, the checkout passes false. A total equal to
// the balance is covered, and so a total of 0 passes with an empty balance. On false the caller
// must stop, as the prompt's buttons decide what happens next.
bool CarDecalView::CheckCurrency(int total, bool discard) {
    const CurrencyType currency = DecalCurrency(Data().Value().currencyId);
    const int balance = Asset<CurrencyScriptableData>()->Balance(currency);
    if (balance >= total) return true;
    // Coins are earned on the road, and that popup leads there.
    if (currency == CurrencyType::Coin) {
        GlobalUI()->ShowNotEnoughCoinsPopup(Ref<VelkorBaseView>(this));
        return false;
    }

    const TypeId self = TypeId::Of<CarDecalView>();
    const auto openStore = [this, self] {
        ContextUIManager()->ShowView<ShopView>(ShopViewData{.tabIndex = ShopTab::Keys,
                                                            .stackBaseView = self,
                                                            .fromBaseView = self,
                                                            .views = std::vector{TypeId::Of<ShopKeyView>()},
                                                            .hideSettingsButton = true});
        Hide(true, false);
    };
    // The store sells no decal tokens: the daily login calendar gives them, so the way on leads there, and the
    // unpaid layers go as they do when the player leaves without paying.
    const auto openCalendar = [this] {
        m_Events->DiscardUnAppliedDecals.Raise();
        MoveCamera(true);
        Hide(false, false);
        ContextUIManager()->ShowView<NewDailyLoginView>();
    };
    // Declining at the checkout changes nothing and leaves the player on this screen. Declining
    // while leaving gives up the unpaid layers and completes the exit that CheckCurrency held
    // back.
    const auto decline = [this, discard] {
        if (!discard) return;
        m_Events->DiscardUnAppliedDecals.Raise();
        MoveCamera(true);
        Hide(false, false);
        ContextUIManager()->ShowView<CarUpgradeView>();
    };
    // Coins have returned above, so what remains is keys or decal tokens, and this flag settles
    // both the message and where the confirm button leads.
    const bool fromCalendar = currency == CurrencyType::DecalToken;
    GlobalUI()->ShowMessageView(PromptType::ConfirmationPrompt, MessageType::Warning, Localized("Oops"),
                                Localized(fromCalendar ? "Not enough decal tokens Prompt" : "Not enough decal Keys"),
                                fromCalendar ? Action<>{this, openCalendar} : Action<>{this, openStore},
                                {this, decline});
    return false;
}

// The layer list

void CarDecalView::OnChangeCarView(int side) {
    // `side` is the number of the camera mode and also the position in sideMarks, so the marks
    // must stand in the order of the enum. Choosing the present side again returns early and
    // spares a rebuild and a camera move.
    const auto chosen = static_cast<DecalCameraMode>(side);
    if (chosen == m_Side) return;
    m_Side = chosen;
    for (size_t i = 0; i < sideMarks.size(); ++i) sideMarks[i]->SetActive(static_cast<int>(i) == side);
    RefreshLayers();
    MoveCamera(false);
}

// Tab 1 is the windows and other values mean the body. The switch is raised before RefreshLayers,
// which reads the list of whichever system is current; the side stays as it was.
void CarDecalView::OnTabSelect(int tab) {
    if (tab == 1) {
        Preferences::SetInt("CarDecalVisited", 1);
        m_Events->SwitchDecalSystemAction.Raise({.systemType = DecalSystemType::Window, .shouldUpdateRT = true});
    } else {
        m_Events->SwitchDecalSystemAction.Raise({.systemType = DecalSystemType::CarBody, .shouldUpdateRT = true});
    }
    RefreshLayers();
}

void CarDecalView::RefreshLayers() {
    // SetDecalCameraMode can change m_Side without touching the marks, so they are set again here.
    for (size_t i = 0; i < sideMarks.size(); ++i)
        sideMarks[i]->SetActive(static_cast<int>(i) == static_cast<int>(m_Side));
    ClearChildren(layerList, layerCell);
    const DecalDesign& design = Data().GetCurrentSystemDecalLayerList();
    // Find gives null for a side that has no entry in the design. That counts as zero layers and
    // brings up the empty note, just as an empty vector does.
    const std::vector<DecalLayerPtr>* layers = design.Find(m_Side);
    const int count = layers ? static_cast<int>(layers->size()) : 0;
    for (int index = 0; index < count; ++index) {
        const Ref<SceneObject> cell = Copy(*layerCell, layerList.Get());
        cell->SetActive(true);
        cell->GetComponent<CheckOutDecalItem>()->Fill(this, index, count, layers->at(index));
    }
    layersEmpty->SetActive(count == 0);
    SetCheckOutRect();
}

// The bill spans the body and the windows on all sides, not just the list on show. With 100 unpaid
// on the left of the body and 50 on a window the bar reads 150, even while an empty side is
// listed.
void CarDecalView::SetCheckOutRect() {
    const DecalBill bill = PriceOf(Data());
    m_CheckOutAmount = bill.total;
    checkoutAmount->SetText(std::to_string(bill.total));
    checkoutIcon->SetSprite(CurrencyIcon(DecalCurrency(Data().Value().currencyId)));
    checkoutBar->SetActive(bill.total > 0);
}

void CarDecalView::OpenSelectCategoryView() {
    ShowPanel(Panel::Categories);
    SetTitle("Categories");
    // Mirroring is offered for the left and right sides only. It is settled on the way in, before
    // a decal is picked.
    mirrorButton->SetActive(m_Side == DecalCameraMode::Left || m_Side == DecalCameraMode::Right);
    FillCategories();
    MoveCamera(false);
}

void CarDecalView::ClearAllDecals() {
    m_Events->ClearAllDecals.Raise(true);
    RefreshLayers();
}

// `index` is a position in the current system's list for m_Side and goes stale with the next
// change. After layer 1 of three is deleted, the former layer 2 becomes 1, so the cells are
// rebuilt to carry the new numbers.
void CarDecalView::DeleteDecalLayer(int index) {
    m_Events->DeleteSelectedDecalLayer.Raise({.layer = m_Side, .index = index});
    RefreshLayers();
}

// Moves a layer one place up in index, so 0 asks to go to 1. The last layer has no place to go to;
// its cell hides the move button. The rebuild waits for the response, because the order may not
// have changed before then.
void CarDecalView::OnSortingOrderChanged(int index) {
    m_Events->SortDecalLayer.Raise(
        {.cameraMode = m_Side,
         .sortIndex = index,
         .sortToIndex = index + 1,
         .response = {this, [this](const DecalConfig&, const DecalConfig&, const DecalLayerPtr&, const DecalLayerPtr&) {
                          RefreshLayers();
                      }}});
}

// The pickers

void CarDecalView::FillCategories() {
    ClearChildren(categoryList, categoryCell);
    for (const DecalCategoryConfig& category : Data().Value().decalCategories) {
        const Ref<SceneObject> cell = Copy(*categoryCell, categoryList.Get());
        cell->SetName("Decal Category " + category.categoryId);
        cell->SetActive(true);
        cell->GetComponent<SelectDecalCategoryItem>()->Fill(this, category);
    }
}

void CarDecalView::OpenSelectDecalView(const DecalCategoryConfig& category) {
    // Text has no grid to choose from: the last decal of the Text category in the catalogue opens
    // the text panel directly. If that category is missing or empty, the tap does nothing and the
    // categories stay open.
    if (category.categoryId == TextCategory) {
        const auto& categories = Data().Value().decalCategories;
        const auto text = std::ranges::find(categories, TextCategory, &DecalCategoryConfig::categoryId);
        if (text == categories.end() || text->decals.empty()) return;
        return OnPreviewTextDecal(text->decals.back());
    }
    // Kept as a copy, since FillDecals needs the category again on a change of rarity tab and on
    // the way back from Place. The filter starts at -1, every rarity, to match the highlighted
    // first tab.
    m_Category = category;
    m_RarityTab = -1;
    if (rarityTabs) rarityTabs->HighlightSelectedTab(0);
    ShowPanel(Panel::Decals);
    SetTitle("Decals");
    FillDecals();
}

void CarDecalView::OnSelectSort(int tab) {
    // The first tab is every rarity; the others are the rarities in order.
    m_RarityTab = tab - 1;
    FillDecals();
}

void CarDecalView::FillDecals() {
    ClearChildren(decalGrid, decalCell);
    if (!m_Category) return;
    std::vector<DecalConfig> decals;
    for (const DecalConfig& decal : m_Category->decals) {
        if (m_RarityTab < 0 || static_cast<int>(decal.decalRarity) == m_RarityTab) decals.push_back(decal);
    }
    // Higher sortIndex comes first, and the stable sort leaves ties in catalogue order: 5, 9, 5
    // becomes 9 and then the two fives as they stood.
    std::ranges::stable_sort(decals, std::greater(), &DecalConfig::sortIndex);
    for (const DecalConfig& decal : decals) {
        const Ref<SceneObject> cell = Copy(*decalCell, decalGrid.Get());
        cell->SetName("Decal " + decal.decalId);
        cell->SetActive(true);
        cell->GetComponent<SelectDecalItem>()->Fill(this, decal);
    }
    decalsEmpty->SetActive(decals.empty());
}

void CarDecalView::OnPlacePreviewDecal(const DecalConfig& decal) {
    SetTitle("Place Decal");
    // Remembered because PlaceDecal and OnBack take no argument and send this decal with their
    // events.
    m_CurrentDecal = decal;
    ShowPanel(Panel::Place);
    m_Events->PlacePreviewDecalAction.Raise({.decalConfig = decal, .cameraMode = m_Side});
    MoveCamera(false);
}

void CarDecalView::OnPreviewTextDecal(const DecalConfig& decal) {
    SetTitle("Place Decal");
    m_CurrentDecal = decal;
    ShowPanel(Panel::Text);
    m_Events->PlacePreviewTextDecalAction.Raise({.decalConfig = decal, .cameraMode = m_Side});
    // The preview is raised first and then given the panel's present text, style, spacing and
    // colour, so what is seen agrees with the controls before one of them is touched.
    TextDecalPropertiesChanged();
    OnColorChanged(textColor, true);
    MoveCamera(false);
}

// Placing

void CarDecalView::PlaceDecal() {
    m_Events->PlaceDecalAction.Raise(m_CurrentDecal);
    ShowPanel(Panel::Layers);
    SetTitle("Car Decal");
    // The layer joins the list once its picture has loaded; the list is built again when it does.
    RefreshLayers();
}

void CarDecalView::OnPlaceTextDecal() {
    const std::string& text = textInput->GetText();
    const int limit = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.maxCharacterInTextDecal;
    // Length is counted in UTF-16 units, so an emoji outside the basic plane counts as two. The
    // text must stay below the limit: with a limit of 20, 19 units pass and 20 are refused.
    if (Utf16Length(text) >= limit) {
        return GlobalUI()->ShowToastMessageView("Text Decal Character Limit Exceeded", MessageType::Error);
    }
    // An empty field previews as sample text, and without this check that sample could be placed
    // as a decal.
    if (IsBlank(text)) return GlobalUI()->ShowToastMessageView("Text Decal Empty", MessageType::Error);
    // The filtered text is written back silently, so the properties have to be sent by hand, and
    // before PlaceTextDecalAction; otherwise the decal would be placed with the unfiltered words.
    textInput->SetTextWithoutNotify(Asset<BadWordData>()->GetBadWordFilteredString(text));
    TextDecalPropertiesChanged();
    m_Events->PlaceTextDecalAction.Raise(m_CurrentDecal);
    ShowPanel(Panel::Layers);
    SetTitle("Car Decal");
    MoveCamera(true);
    ResetTextPanel();
    RefreshLayers();
}

// Sets the controls without raising events, so a decal just placed is not altered. Brightness 0
// makes the next text start black whatever its hue. The spacing labels catch up when
// OnPreviewTextDecal next sends the properties.
void CarDecalView::ResetTextPanel() {
    textInput->SetTextWithoutNotify("");
    m_IsBold = m_IsItalic = m_IsUnderline = false;
    for (const Ref<SceneObject>& mark : {boldMark, italicMark, underlineMark}) mark->SetActive(false);
    for (const Ref<Slider>& slider : {textColor.brightness, lineSpacing, characterSpacing})
        slider->SetValueWithoutNotify(0);
}

void CarDecalView::OnFlipDecal() {
    m_Events->FlipDecal.Raise();
}

void CarDecalView::OnMirrorDecal() {
    m_Events->ApplyMirrorDecal.Raise();
}

void CarDecalView::OnOpenColorPanel() {
    // Saturation 0 with brightness 1 is white. Both are set silently, so opening the popup does
    // not recolour the decal; that waits for a control to move.
    spriteColor.saturation->SetValueWithoutNotify(0);
    spriteColor.brightness->SetValueWithoutNotify(1);
    rightButtons->SetActive(false);
    colorPopup->SetActive(true);
}

void CarDecalView::OnBackFromColorPanel() {
    rightButtons->SetActive(true);
    colorPopup->SetActive(false);
}

Color CarDecalView::ColorOf(const ColorControls& controls) const {
    return Color::FromHsv(controls.hue->GetHueValue(), controls.saturation->Value(), controls.brightness->Value());
}

void CarDecalView::OnColorChanged(ColorControls& controls, bool isText) {
    const Color color = ColorOf(controls);
    Recolor(controls.saturationBar, Colors::White,
            Color::FromHsv(controls.hue->GetHueValue(), 1, controls.brightness->Value()));
    Recolor(controls.brightnessBar, Colors::Black,
            Color::FromHsv(controls.hue->GetHueValue(), controls.saturation->Value(), 1));
    controls.saturationText->SetText(OneDecimal(controls.saturation->Value()));
    controls.brightnessText->SetText(OneDecimal(controls.brightness->Value()));
    isText ? m_Events->UpdateTextDecalColor.Raise(color) : m_Events->UpdateDecalColor.Raise(color);
}

void CarDecalView::TextDecalBoldToggle() {
    m_IsBold = !m_IsBold;
    boldMark->SetActive(m_IsBold);
    TextDecalPropertiesChanged();
}

void CarDecalView::TextDecalItalicToggle() {
    m_IsItalic = !m_IsItalic;
    italicMark->SetActive(m_IsItalic);
    TextDecalPropertiesChanged();
}

void CarDecalView::TextDecalUnderLineToggle() {
    m_IsUnderline = !m_IsUnderline;
    underlineMark->SetActive(m_IsUnderline);
    TextDecalPropertiesChanged();
}

// Sends the full set of text properties whichever control changed, which is why the three style
// toggles end here. An empty field is replaced in the event alone; the input itself stays empty.
void CarDecalView::TextDecalPropertiesChanged() {
    lineSpacingText->SetText(OneDecimal(lineSpacing->Value()));
    characterSpacingText->SetText(OneDecimal(characterSpacing->Value()));
    const std::string& text = textInput->GetText();
    m_Events->UpdateTextDecalProperties.Raise({.text = text.empty() ? Localized("Sample Text") : text,
                                               .isBold = m_IsBold,
                                               .isItalic = m_IsItalic,
                                               .isUnderline = m_IsUnderline,
                                               .characterSpacing = characterSpacing->Value(),
                                               .lineSpacing = lineSpacing->Value()});
}

// Checkout

void CarDecalView::OpenCheckout() {
    FillCheckout();
    checkoutPopup->SetActive(true);
}

// Prices the design afresh and lists one cell per unpaid layer, so a decal of price 50 used on two
// layers appears twice and adds 100. OnCheckOutDecal reads the total back from totalText, which
// must therefore hold a bare number.
void CarDecalView::FillCheckout() {
    ClearChildren(checkoutList, checkoutCell);
    const DecalBill bill = PriceOf(Data());
    for (const DecalConfig& decal : bill.decals) {
        const Ref<SceneObject> cell = Copy(*checkoutCell, checkoutList.Get());
        cell->SetActive(true);
        cell->GetComponent<DecalCheckOutItem>()->Fill(decal);
    }
    const CurrencyType currency = DecalCurrency(Data().Value().currencyId);
    totalText->SetText(std::to_string(bill.total));
    balanceText->SetText(std::to_string(Asset<CurrencyScriptableData>()->Balance(currency)));
    totalIcon->SetSprite(CurrencyIcon(currency));
    balanceIcon->SetSprite(CurrencyIcon(currency));
}

void CarDecalView::OnCancelCheckout() {
    checkoutPopup->SetActive(false);
}

void CarDecalView::OnCheckOutDecal() {
    // An empty label counts as 0, because std::stoi throws when it finds no digits.
    const int total = std::stoi(totalText->GetText().empty() ? "0" : totalText->GetText());
    if (!CheckCurrency(total, false)) return;
    // Raised before the purchase starts and lowered in the callback, so the purchase handler has
    // to answer on failure as well as on success.
    Asset(Events::Processing)->Raise(true);
    m_Events->OnPurchaseDecals.Raise({this, [this](bool succeeded, const std::string& message) {
                                          Asset(Events::Processing)->Raise(false);
                                          GlobalUI()->ShowToastMessageView(
                                              message, succeeded ? MessageType::Information : MessageType::Error);
                                          // After a failure the popup stays open with its list,
                                          // ready for another try. After a success the refresh
                                          // prices the design again, and layers now marked as
                                          // applied drop out of the bill.
                                          if (!succeeded) return;
                                          checkoutPopup->SetActive(false);
                                          RefreshLayers();
                                      }});
}

}  // namespace NORV::Velkor
