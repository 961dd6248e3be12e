/*
 * Builds the decal screen in code: it creates the widgets, stores those that change later in the
 * fields of CarDecalView, and binds buttons, tabs and sliders to their handlers. BuildCarDecalView
 * sets the order, from the touch surface at the bottom to the checkout popup on top, with five
 * panels in one column between them. The panels, the surface and the popup all start hidden, and
 * nothing here shows them. Lists get a cell builder each, which adds an item component to the cell
 * and points it at the cell's own widgets.
 */
#include "car/decals/paint_system_controller.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/text.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/decals/car_decal_view.h"
#include "ui/screens/decals/decal_lists.h"
#include "ui/screens/workshop/paint/hue_color_picker.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr float PanelHeight = 760;
/// Room for two tabs with their icons, and the text panel's styles.
constexpr float PanelWidth = 500;
constexpr float ListHeight = 460;
// Fixed widths at both ends make the sliders of a page line up. Of a panel's 500 they leave 274
// for the slider, before padding and gaps.
constexpr float CaptionWidth = 170, ValueWidth = 56;
constexpr const char* SideKeys[] = {"Decal Side Left", "Decal Side Right", "Decal Side Top", "Decal Side Hood",
                                    "Decal Side Back"};
// Runs parallel to SideKeys. The position is also the number that OnChangeCarView receives, from 0
// for left to 4 for back, so a new order here changes what the tabs do.
constexpr const char* SideIcons[] = {"arrow_back", "arrow_forward", "arrow_upward", "directions_car", "flip"};
// A key's position becomes the index its tab passes to OnSelectTab: 0 for all, 5 for mythic.
constexpr const char* RarityKeys[] = {"Decal Rarity All",  "Decal Rarity Common",    "Decal Rarity Rare",
                                      "Decal Rarity Epic", "Decal Rarity Legendary", "Decal Rarity Mythic"};

// The five panels share one column and one size, so the view can swap them in place. Two shown at
// once would need a height of at least 1520.
Box AddPanel(Box column, const char* name) {
    return column.Panel().Named(name).Width(PanelWidth).Height(PanelHeight).Pad(Space::Normal).Hidden();
}

// Both buttons are bound to the item that sits on this same cell, so a press needs no index to
// find its row.
void BuildLayerCell(Box cell) {
    CheckOutDecalItem& item = *cell.Add<CheckOutDecalItem>();
    const auto card = cell.Card().AsRow(Space::Tight).Pad(Space::Tight).AlignItems(Align::Centre);
    item.background = card;
    const auto picture = card.Picture(Size::Small);
    item.picture = picture.Add<DecalPicture>();
    item.picture->image = picture;
    item.nameText = card.Label().Grow().Lines(1);
    item.moveButton = card.IconButton("arrow_downward", {&item, &CheckOutDecalItem::OnMove}).Named("MoveLayer");
    item.removeButton = card.IconButton("delete", {&item, &CheckOutDecalItem::OnRemove}).Named("RemoveLayer");
}

// The whole card is the button; the chevron at its end is only a picture and has no handler.
void BuildCategoryCell(Box cell) {
    SelectDecalCategoryItem& item = *cell.Add<SelectDecalCategoryItem>();
    const auto card = cell.CardButton({&item, &SelectDecalCategoryItem::OnClick}).AsRow().Pad(Space::Tight);
    const auto icon = card.Picture(Size::Small);
    item.icon = icon.Add<DecalPicture>();
    item.icon->image = icon;
    item.titleText = card.Strong().Grow().Lines(1);
    card.Icon("chevron_right").Tinted(Palette::Muted);
}

void BuildDecalCell(Box cell) {
    SelectDecalItem& item = *cell.Add<SelectDecalItem>();
    const auto card =
        cell.CardButton({&item, &SelectDecalItem::OnClick}).Pad(Space::Tight).Spacing(Space::Tight).Centred();
    // The item keeps the card itself, which lets it change the look of the cell later.
    item.background = card;
    const auto picture = card.Picture(Size::Medium);
    item.picture = picture.Add<DecalPicture>();
    item.picture->image = picture;
    item.titleText = card.Caption().Bold().Lines(1);
    item.priceText = card.Caption().Tinted(Palette::Accent);
}

// A plain card without a handler: the checkout grid shows pictures and prices, and its cells take
// no press.
void BuildCheckoutCell(Box cell) {
    DecalCheckOutItem& item = *cell.Add<DecalCheckOutItem>();
    const auto card = cell.Card().Pad(Space::Tight).Spacing(Space::Tight).Centred();
    item.background = card;
    const auto picture = card.Picture(Size::Small);
    item.picture = picture.Add<DecalPicture>();
    item.picture->image = picture;
    item.priceText = card.Caption().Bold().Tinted(Palette::Accent);
}

/// Gives a slider a bar without a fill, to carry a gradient.
Ref<Image> GradientBar(const Slider& slider) {
    // Only the fill is hidden, as it would cover the gradient; the slider itself goes on working.
    slider.fill->Object().SetActive(false);
    // Relies on the slider's nesting: the fill's parent must carry the Image, which is used below
    // without a check.
    const Ref<Image> bar = slider.fill->Parent()->GetComponent<Image>();
    bar->SetColor(Colors::White);
    return bar;
}

// The returned text starts empty and is not tied to the slider, so whoever handles the change has
// to write the value into it.
std::pair<Ref<Slider>, Ref<Text>> AddSlider(Box page, Key key, float min, float max, Action<float> onChange) {
    const Box row = page.Row(Space::Tight);
    row.Caption(key).Bold().Width(CaptionWidth);
    const Ref<Slider> slider = row.Slider(min, max, std::move(onChange)).Named(std::string(key)).Grow();
    return {slider, row.Strong().Width(ValueWidth).Centred()};
}

void AddColorControls(CarDecalView& view, CarDecalView::ColorControls& controls, Box page, bool isText) {
    const auto wheel = AddHueWheel(page.Centre());
    controls.hue = wheel;
    CarDecalView* self = &view;
    // The handlers keep this pointer after the function returns, so the controls must live as long
    // as the view. Both callers pass one of its members.
    CarDecalView::ColorControls* own = &controls;
    std::tie(controls.saturation, controls.saturationText) = AddSlider(
        page, "Saturation", 0, 1, {&view, [self, own, isText](float) { self->OnColorChanged(*own, isText); }});
    std::tie(controls.brightness, controls.brightnessText) = AddSlider(
        page, "Brightness", 0, 1, {&view, [self, own, isText](float) { self->OnColorChanged(*own, isText); }});
    controls.saturationBar = GradientBar(*controls.saturation);
    controls.brightnessBar = GradientBar(*controls.brightness);
    // At brightness 0 every hue would be black, so it starts at 1. It is set without notifying
    // because the view is still half built: on the text page, the spacing sliders do not exist
    // yet.
    controls.brightness->SetValueWithoutNotify(1);
}

void BuildLayerPanel(CarDecalView& view, Box column) {
    const Box panel = AddPanel(column, "DecalLayers");
    view.layerPanel = panel;
    const Box surfaces = panel.TabBar();
    const Ref<TabGroupHandler> tabs = surfaces.Add<TabGroupHandler>();
    // The group picks no tab by itself when the panel is enabled; the view holds the group and can
    // choose.
    tabs->selectDefaultOnEnable = false;
    tabs->onTabSelect.Add(&view, &CarDecalView::OnTabSelect);
    for (const auto& [key, icon] : {std::pair{"Decal Body", "directions_car"}, {"Decal Windows", "window"}}) {
        // Read before the push, so the body's tab gets 0 and the windows' tab 1. The lambda copies
        // the number.
        const int index = std::ssize(tabs->selectedButtons);
        tabs->selectedButtons.push_back(
            surfaces.Tab(key, {tabs, [tabs, index] { tabs->OnSelectTab(index); }}, icon)->marker);
    }
    view.surfaceTabs = tabs;

    // The empty notice and the list are both built here; choosing between them is left to the
    // view.
    view.layersEmpty = panel.EmptyState("layers", "Decal No Layers").Lines(2);
    const auto list = panel.Scroll(Space::Tight).Grow();
    view.layerList = &list.Content();
    view.layerCell = list.Template("LayerCell", BuildLayerCell);

    const Box actions = panel.Row(Space::Tight);
    actions.Button("Decal Add", {&view, &CarDecalView::OpenSelectCategoryView}, "add").Named("AddDecal").Grow();
    actions.IconButton("delete_sweep", {&view, &CarDecalView::ClearAllDecals}).Named("ClearDecals");

    const auto bar = panel.Row(Space::Tight).AlignItems(Align::Centre).Named("CheckoutBar");
    view.checkoutBar = bar;
    view.checkoutIcon = bar.Picture(Size::Tiny);
    view.checkoutAmount = bar.Heading().Named("CheckoutAmount");
    bar.Spacer();
    bar.PrimaryButton("Decal Checkout", {&view, &CarDecalView::OpenCheckout}).Named("Checkout");
}

void BuildCategoryPanel(CarDecalView& view, Box column) {
    const Box panel = AddPanel(column, "DecalCategories");
    view.categoryPanel = panel;
    const auto list = panel.Scroll(Space::Tight).Grow();
    view.categoryList = &list.Content();
    view.categoryCell = list.Template("CategoryCell", BuildCategoryCell);
}

void BuildDecalPanel(CarDecalView& view, Box column) {
    const Box panel = AddPanel(column, "DecalPicker");
    view.decalPanel = panel;
    // Three rows of two, so that every rarity's name shows whole beside the others in the narrow panel.
    const Box rarities = panel.Grid(2, Space::Tight).Grow(0);
    const Ref<TabGroupHandler> tabs = rarities.Add<TabGroupHandler>();
    tabs->selectDefaultOnEnable = false;
    tabs->onTabSelect.Add(&view, &CarDecalView::OnSelectSort);
    for (const char* key : RarityKeys) {
        // The group's size before the push is the tab's own index, which keeps the tabs in step
        // with RarityKeys.
        const int index = std::ssize(tabs->selectedButtons);
        tabs->selectedButtons.push_back(rarities.Tab(key, {tabs, [tabs, index] { tabs->OnSelectTab(index); }})->marker);
    }
    view.rarityTabs = tabs;
    const auto list = panel.Scroll(Space::Tight).Grow();
    const Box grid = Box(list.Content()).Grid(3, Space::Tight);
    // Cells go into the grid and not straight into the scroll's content, so emptying the grid
    // leaves the notice below, which is its sibling, in place.
    view.decalGrid = &grid.Object();
    view.decalCell = grid.Template("DecalCell", BuildDecalCell);
    view.decalsEmpty = list.EmptyState("category", "Decal None Of Rarity").Lines(2);
}

void BuildPlacePanel(CarDecalView& view, Box column) {
    const Box panel = AddPanel(column, "PlaceDecal");
    view.placePanel = panel;
    panel.Paragraph("Decal Place Hint");
    const Box tools = panel.Column(Space::Tight);
    // The tools and the colour popup are separate columns, each kept by the view, so that one can
    // give way to the other.
    view.rightButtons = tools;
    tools.Button("Decal Flip", {&view, &CarDecalView::OnFlipDecal}, "flip").Named("FlipDecal");
    view.mirrorButton =
        tools.Button("Decal Mirror", {&view, &CarDecalView::OnMirrorDecal}, "compare").Named("MirrorDecal");
    tools.Button("Decal Colour", {&view, &CarDecalView::OnOpenColorPanel}, "palette").Named("DecalColour");
    const Box popup = panel.Column(Space::Tight).Named("DecalColourPopup").Hidden();
    view.colorPopup = popup;
    AddColorControls(view, view.spriteColor, popup, false);
    popup.Button("Decal Colour Done", {&view, &CarDecalView::OnBackFromColorPanel}, "check");
    // Takes up the free height, so the button stays at the panel's foot whether the tools or the
    // colour controls stand above it.
    panel.Spacer();
    panel.PrimaryButton("Decal Place", {&view, &CarDecalView::PlaceDecal}, "check").Named("PlaceDecal");
}

void BuildTextPanel(CarDecalView& view, Box column) {
    const Box panel = AddPanel(column, "TextDecal");
    view.textPanel = panel;
    const auto field = panel.TextField("Decal Text Hint", "text_fields").Named("DecalText");
    view.textInput = field;
    // The new text is dropped on purpose: the same method serves the spacing sliders too, and it
    // takes no arguments, so the view reads the fields itself.
    field->onValueChanged.Add(&view, [&view](const std::string&) { view.TextDecalPropertiesChanged(); });
    const Box styles = panel.Row(Space::Tight).Justify(Align::Centre);
    // Makes one toggle and returns its mark, switched off to begin with. The key only names the
    // button, which shows just the icon.
    const auto style = [&](const char* key, const char* icon, void (CarDecalView::*toggle)()) {
        const auto button = styles.IconButton(icon, {&view, toggle}).Named(key);
        const Ref<SceneObject> mark = &button.SelectionMark().Object();
        mark->SetActive(false);
        return mark;
    };
    view.boldMark = style("Decal Bold", "format_bold", &CarDecalView::TextDecalBoldToggle);
    view.italicMark = style("Decal Italic", "format_italic", &CarDecalView::TextDecalItalicToggle);
    view.underlineMark = style("Decal Underline", "format_underlined", &CarDecalView::TextDecalUnderLineToggle);
    // Colour and spacing controls scroll, while the button that places the text is added to the
    // panel itself and stays in sight.
    const auto scroll = panel.Scroll(Space::Tight).Grow();
    const Box page = Box(scroll.Content());
    AddColorControls(view, view.textColor, page, true);
    const Action<float> changed{&view, [&view](float) { view.TextDecalPropertiesChanged(); }};
    std::tie(view.characterSpacing, view.characterSpacingText) = AddSlider(page, "Decal Letter Spacing", 0, 5, changed);
    std::tie(view.lineSpacing, view.lineSpacingText) = AddSlider(page, "Decal Line Spacing", 0, 2, changed);
    panel.PrimaryButton("Decal Place", {&view, &CarDecalView::OnPlaceTextDecal}, "check").Named("PlaceText");
}

void BuildCheckout(CarDecalView& view, Screen screen) {
    const Box holder = screen.Overlay().Named("CheckoutPopup");
    // The dialog is built inside the overlay, so hiding that one object hides the whole popup. Its
    // own cancel action and the Cancel button below share a handler.
    const auto dialog = Screen(holder.Object()).Dialog("Decal Checkout", {&view, &CarDecalView::OnCancelCheckout});
    // About 307 high; more rows than fit are reached by scrolling. At five cells a row, 12 decals
    // take three rows.
    const auto list = dialog.Scroll(Space::Tight).Height(ListHeight / 1.5f);
    const Box grid = Box(list.Content()).Grid(5, Space::Tight);
    view.checkoutList = &grid.Object();
    view.checkoutCell = grid.Template("CheckoutCell", BuildCheckoutCell);
    const Box sums = dialog.Row().AlignItems(Align::Centre);
    sums.Label("Decal Total");
    view.totalIcon = sums.Picture(Size::Tiny);
    view.totalText = sums.Heading().Named("CheckoutTotal");
    sums.Spacer();
    sums.Label("Decal Balance");
    view.balanceIcon = sums.Picture(Size::Tiny);
    view.balanceText = sums.Heading().Named("CheckoutBalance");
    const Box buttons = dialog.Row().Justify(Align::End);
    buttons.Button("Cancel", {&view, &CarDecalView::OnCancelCheckout});
    buttons.PrimaryButton("Decal Buy", {&view, &CarDecalView::OnCheckOutDecal}, "shopping_cart").Named("BuyDecals");
    view.checkoutPopup = holder;
    holder.Object().SetActive(false);
}

}  // namespace

void BuildCarDecalView(CarDecalView& view, Screen screen) {
    // Under everything else, so that only touches that miss the panels move the decal.
    const Box surface = screen.Overlay().Named("PaintSurface");
    const Ref<Image> catcher = surface.Add<Image>();
    // Draws nothing, but as a raycast target it still receives the touches that the drag gesture
    // needs.
    catcher->SetColor(Colors::Clear);
    catcher->SetRaycastTarget(true);
    surface.Add<CarDecalDragGesture>();
    view.paintSurface = surface;
    // Switched off until a decal is to be moved, so that it does not catch touches meant for
    // anything beneath it.
    surface.Object().SetActive(false);

    view.titleText = screen.TitleBar("Car Decal", {&view, &CarDecalView::OnBack});
    const Box body = screen.Body().AlignItems(Align::Start);
    const Box column = body.Column();
    BuildLayerPanel(view, column);
    BuildCategoryPanel(view, column);
    BuildDecalPanel(view, column);
    BuildPlacePanel(view, column);
    BuildTextPanel(view, column);
    // Leaves the rest of the width free of panels, which is where touches can get through to the
    // paint surface.
    body.Spacer();

    // The sides of the car, along the bottom while the layer list is shown.
    const Box sides = screen.Footer().Justify(Align::Centre).Named("DecalSides");
    const Box bar = sides.TabBar();
    // The count has to match SideKeys and SideIcons, and sideMarks needs a place for each side.
    for (int side = 0; side < 5; ++side) {
        const auto tab =
            bar.Tab(SideKeys[side], {&view, [&view, side] { view.OnChangeCarView(side); }}, SideIcons[side]);
        tab.Named(std::string(SideKeys[side]));
        // The arrows point at the car's own sides, which stay where they are whichever way the player reads.
        for (const Ref<Icon>& icon : tab->Object().GetComponentsInChildren<Icon>())
            RectTransform::Of(icon->Object()).SetFlow(Flow::LeftToRight);
        view.sideMarks[side] = tab->marker;
    }
    view.sideBar = sides;
    // Comes last so that the popup lies over the panels and the side bar.
    BuildCheckout(view, screen);
}

}  // namespace NORV::Velkor
