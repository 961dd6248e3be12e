/*
 * Builds the widgets of the paint screen and wires them to the view and its tabs; it holds no
 * state of its own. BuildCarPaintView lays out the title, the tab bar and a stack of hidden pages,
 * then calls AddTab for each page. AddTab creates the tab's component and picks the BuildTab
 * overload for its type, which fills the page and stores the widgets in the tab's fields. The two
 * colour tabs share BuildMixer.
 */
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/garage/car_details.h"
#include "ui/screens/workshop/paint/hue_color_picker.h"
#include "ui/screens/workshop/paint/mixer_tabs.h"
#include "ui/screens/workshop/paint/sample_tabs.h"

namespace NORV::Velkor {
namespace {

using Kit::Box;
namespace Space = Kit::Space;

constexpr float TallestPanel = 872;
constexpr float CaptionWidth = 150, ValueWidth = 52;
constexpr float GradientBarInset = 32;
constexpr int MaterialSlots = 6;

// The item lives on the card it controls, so a tap on the card calls the given method on that very
// item. Paint and material samples differ only in their type and that method.
template <class Item>
Ref<Item> AddSample(Box grid, void (Item::*onTap)()) {
    const auto card = grid.CardButton().Pad(Space::Tight, Space::Normal).Spacing(Space::Tight).Centred();
    const Ref<Item> item = card.Add<Item>();
    card->onClick.Add(item, onTap);
    item->previewImage = card.Picture();
    item->nameText = card.Caption().Bold().Tinted(Kit::Palette::Text);
    item->selectedRect = card.SelectionMark();
    return item;
}

void BuildPaintRow(Box row) {
    const Ref<PaintTabRow> paints = row.Add<PaintTabRow>();
    const Box slots = row.Grid(PaintTabRow::Slots);
    while (paints->paintItems.size() < PaintTabRow::Slots) {
        paints->paintItems.push_back(AddSample(slots, &PaintTabItem::OnSelectPaint));
    }
}

// Only a template of a row is set up here, with BuildPaintRow to fill it; the tab keeps it
// together with the parent for its rows.
void BuildTab(PaintTabView& tab, Box page) {
    const auto list = page.Scroll();
    tab.contentParent = &list.Content();
    tab.paintRow = list.Template("PaintRow", BuildPaintRow);
}

void BuildTab(MaterialTabView& tab, Box page) {
    const Box slots = page.Grid(2);
    // Unlike the paint rows, these cards are all built now: six at two to a row make three rows.
    while (tab.materialItems.size() < MaterialSlots) {
        tab.materialItems.push_back(AddSample(slots, &MaterialTabItem::OnSelectMaterial));
    }
}

// The value runs from 0 to 1. The text beside it stays blank until the tab calls ShowValue or
// SetValueWithoutNotify on the returned pair. The handlers bound here take no argument and read
// the sliders themselves.
MixerSlider AddMixerSlider(Box page, Kit::Key key, Action<float> onChange) {
    const Box row = page.Row(Space::Tight);
    row.Caption(key).Bold().Width(CaptionWidth);
    const Ref<Slider> slider = row.Slider(0, 1, std::move(onChange)).Named(std::string(key));
    return {slider, row.Strong().Width(ValueWidth).Centred()};
}

/// Gives a slider a thicker bar without a fill, to carry a gradient.
Ref<Image> MakeGradientBar(const Slider& slider) {
    // The fill would cover the gradient up to the handle, so it is switched off and its parent,
    // the track, carries the colours.
    slider.fill->Object().SetActive(false);
    RectTransform& track = *slider.fill->Parent();
    // Half the handle's width is left at the sides: 20 for a handle 40 wide.
    track.Stretch(Padding::Sides(slider.handle->Width() / 2, GradientBarInset));
    const Ref<Image> bar = track.GetComponent<Image>();
    bar->SetColor(Colors::White);
    bar->SetBorder(2, Colors::White.WithAlpha(0.2f));
    return bar;
}

void BuildMixer(ColorMixerTab& tab, Box page) {
    const auto wheel = AddHueWheel(page.Spacing(Space::None).Centre());
    tab.colorPicker = wheel;
    // The swatch goes into the wheel's hole and shows the mixed colour. The endless corner radius
    // makes it round.
    tab.selectedColor = wheel.Swatch(Colors::White, Kit::Size::Medium);
    tab.selectedColor->SetCornerRadius(Infinity);
    tab.saturation = AddMixerSlider(page, "Saturation", {&tab, &ColorMixerTab::OnChangeSaturation});
    tab.brightness = AddMixerSlider(page, "Brightness", {&tab, &ColorMixerTab::OnChangeBrightness});
    // These take over bars of sliders that must already exist, so they follow both AddMixerSlider
    // calls.
    tab.saturationGradient = MakeGradientBar(*tab.saturation.slider);
    tab.brightnessGradient = MakeGradientBar(*tab.brightness.slider);
}

void BuildTab(AdvancePaintTabView& tab, Box page) {
    BuildMixer(tab, page);
    // One handler serves both sliders, as the tab always sends gloss and metal together.
    const Action<float> onChange{&tab, &AdvancePaintTabView::OnGlossinessMetallicValueChange};
    tab.glossiness = AddMixerSlider(page, "Glossiness", onChange);
    tab.metallic = AddMixerSlider(page, "Metal Flake", onChange);
}

void BuildTab(WindowTabView& tab, Box page) {
    BuildMixer(tab, page);
    tab.opacity = AddMixerSlider(page, "Opacity", {&tab, &WindowTabView::UpdateOpacity});
    page.Button("Factory Glass", {&tab, &WindowTabView::ResetToDefault}, "restart_alt").Named("ResetTint");
}

// The number of tabs added so far is the new tab's index, and it picks the title, the button's
// target and the place in the list. The first call gets 0, hence "Paint", "PaintTab" and
// "PaintPage". Button and view must each be added once per call, or later indices would point at
// the wrong page.
template <class TabView>
void AddTab(CarPaintView& view, Box bar, Box pages) {
    const Ref<TabGroupHandler> tabs = view.tabGroupHandler;
    const int index = static_cast<int>(tabs->selectedView.size());
    const std::string key = CarPaintView::TabTitles[index];
    const auto button = bar.Tab(key, {tabs, [tabs, index] { tabs->OnSelectTab(index); }}).Named(key + "Tab");
    tabs->selectedButtons.push_back(button.Pad(Space::Tight)->marker);

    const Box page = pages.Column().Named(key + "Page").Hidden();
    const Ref<TabView> tab = page.Add<TabView>();
    tab->carPaintView = &view;
    BuildTab(*tab, page);
    tabs->selectedView.push_back(tab);
}

}  // namespace

void BuildCarPaintView(CarPaintView& view, Kit::Screen screen) {
    AddCameraTouchArea(screen);
    screen.EdgeShade();
    view.tabTitle = screen.TitleBar({}, {&view, &CarPaintView::OnBack});
    const auto panel = screen.Body().Justify(Align::End).Panel().Width(Kit::Measure::Panel).MaxHeight(TallestPanel);

    const Box bar = panel.Pad(Space::Roomy).TabBar();
    view.tabGroupHandler = bar.Add<TabGroupHandler>();
    // CarPaintView::OnViewShown picks the first tab from the car's paint, so the group must not
    // choose one itself.
    view.tabGroupHandler->selectDefaultOnEnable = false;
    view.tabGroupHandler->parentView = &view;
    view.tabGroupHandler->onTabSelect.Add(&view, &CarPaintView::OnTabChange);

    const Box pages = panel.Stack().Grow();
    // The order must match CarPaintView::Tab and TabTitles, because the index alone ties them
    // together.
    AddTab<PaintTabView>(view, bar, pages);
    AddTab<MaterialTabView>(view, bar, pages);
    AddTab<AdvancePaintTabView>(view, bar, pages);
    AddTab<WindowTabView>(view, bar, pages);
}

}  // namespace NORV::Velkor
