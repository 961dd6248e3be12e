/*
 * Builds the car selection screen in code: it creates the widgets, ties their taps to the view,
 * the list handler or the name plate, and stores in those objects the references they later write
 * to. BuildCarSelectionView is the way in, and puts the car's facts on one side, rental, notices
 * and purchase buttons on the other, and the list of cars across the screen. Its order matters,
 * since the name plate and the list handler must exist before the stepper, the filter button and
 * the filter panel bind to them. Cells and brand buttons are handed over as builder functions.
 */
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/garage/car_details.h"
#include "ui/screens/garage/car_rent_view.h"
#include "ui/screens/garage/car_selection_handler.h"
#include "ui/screens/garage/car_selection_item.h"
#include "ui/screens/garage/car_selection_purchase_button.h"
#include "ui/screens/garage/car_selection_view.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

// Used for the cell and for the height of the list, which therefore holds exactly one row.
constexpr Vector2 CellSize{300, 232};
constexpr float SideWidth = 440;
constexpr float FilterWidth = 900;
constexpr float FilterCaptionWidth = 130;

// A filter tab's text and icon. The filters below leave the icon at its default.
struct TabLook {
    Key key;
    IconName icon;
};

// The component is added first because the card's button binds to it. The widgets get no car here;
// CarSelectionItem::SetItem fills them through the references stored below.
void BuildCarCell(SceneObject& object) {
    const Box cell = Box(object).Sized(CellSize.x, CellSize.y);
    CarSelectionItem& item = *cell.Add<CarSelectionItem>();
    const auto card = cell.CardButton({&item, &CarSelectionItem::OnSelectCar}).Pad(Space::Normal, 12).Spacing(0);
    card.Rectangle().Stretch();

    item.rarityBackground = card.Overlay().Add<Image>();
    item.rarityBackground->SetCornerRadius(CornerRadius);
    const Box stage = card.Child("Stage").Grow();
    const auto preview = stage.Picture();
    // The negative insets let the picture run past the stage at the left, right and bottom, while
    // the top keeps a margin.
    preview.Rectangle().Stretch({.left = -Space::Tight, .right = -Space::Tight, .top = Space::Tight, .bottom = -12});
    item.previewImage = preview;
    item.gearProcessing = stage.Spinner(Size::Tiny);

    // What promotes the car is pinned to one top corner and its state to the other, so badges that
    // come and go on one side do not shift those on the other.
    const Box badges = stage.Row(6).Pinned(Anchor::TopStart);
    item.newCarImage = badges.Chip("Car New", Palette::Good);
    item.trendCarImage = badges.Chip("Car Trending", Palette::Drifter);
    item.discountText = badges.Chip({}, Palette::Bad);
    const Box state = stage.Row(6).Pinned(Anchor::TopEnd);
    item.rentIcon = state.Icon("schedule", Size::Tiny).Named("RentIcon").Tinted(Palette::Accent);
    item.lockImage = state.Icon("lock", Size::Tiny).Named("LockIcon");

    const Box words = card.Row(Space::Tight);
    item.rarityImage = words.Picture(Size::Tiny);
    const Box names = words.Column(-6).Grow();
    item.titleText = names.Caption();
    item.nameText = names.Strong();
    item.ratingText = words.Chip({}, Palette::Ink);
    item.selectedItemRect = card.SelectionMark();
    // Stays active for good. The highlight is shown and hidden by fading the group, and a fade on
    // an inactive object would not be seen.
    item.selectedItemRect->Object().SetActive(true);
}

void BuildBrandButton(Box button) {
    CarBrandItem& item = *button.AsRow().Add<CarBrandItem>();
    const auto tab = button.Tab({}, {&item, &CarBrandItem::OnBrandClick}).Pad(4, Space::Tight).Spacing(0).Grow();
    // The tab is turned into a column, so that picture and name stand one above the other.
    tab->GetComponent<LinearLayout>()->SetDirection(LinearLayout::Direction::Column);
    item.carBrandImage = tab.Centred().Picture(Size::Tiny);
    item.brandText = tab->label;
    item.brandText->SetFontSize(FontSize::Caption);
    // The label is there before the picture is added, so it has to be moved behind it to stand
    // below.
    item.brandText->Object().SetAsLastSibling();
    item.selectedMarker = tab->marker;
}

/// The strip of one filter goes into the column that this returns.
Box AddFilterRow(Box panel, Key caption) {
    // The fixed caption width makes the strips of all filter rows begin at the same place.
    const Box row = panel.Row().Named(std::string(caption));
    row.Caption(caption).Width(FilterCaptionWidth);
    return row.Column().Grow();
}

/// The markers of the tabs, of which the first is chosen.
std::vector<Ref<SceneObject>> AddFilterTabs(Box parent, std::initializer_list<TabLook> looks, CarSelectionHandler& list,
                                            void (CarSelectionHandler::*choose)(int)) {
    // A tab's place in the list is the number its handler gets, so the order of the looks must
    // match what that handler expects. In the class filter "Filter All" sends 0, "Filter Suv" 1
    // and "Filter Sedan" 2.
    const Box bar = parent.TabBar();
    std::vector<Ref<SceneObject>> markers;
    for (const TabLook& look : looks) {
        // The index is taken before this tab's marker is pushed, so the count of markers so far is
        // the tab's own position, starting at 0.
        const auto onTap = [&list, choose, index = static_cast<int>(markers.size())] { (list.*choose)(index); };
        markers.push_back(bar.Tab(look.key, {&list, onTap}, look.icon).Pad(Space::Tight)->marker);
    }
    // Needs at least one look. It only lights the marker and does not call the handler, so the
    // handler has to start out with choice 0 by itself.
    markers.front()->SetActive(true);
    return markers;
}

void AddFilterPanel(CarSelectionHandler& list, Box body) {
    using List = CarSelectionHandler;
    // Over the car's facts, which it hides whole however tall the screen is.
    const auto panel = body.Panel().Named("Filters").Width(FilterWidth).Pad(Space::Roomy).Pinned(Anchor::TopStart);
    // Full opacity, or the facts underneath would show through.
    panel.Tinted(Palette::Panel.WithAlpha(1)).Spacing(Space::Roomy);

    // This row also carries the close button. The tabs sit in a growing column, which leaves the
    // button at the far end.
    const Box first = AddFilterRow(panel, "Filter Show").AsRow();
    list.selectSortIcon =
        AddFilterTabs(first.Column().Grow(), {{"Filter All Cars"}, {"Filter Owned"}}, list, &List::CarSelectSort);
    first.IconButton("close", {&list, &List::CarFilterButtonOff}).Named("Close");
    list.selectCarTypeSortIcon =
        AddFilterTabs(AddFilterRow(panel, "Filter Class"), {{"Filter All"}, {"Filter Suv"}, {"Filter Sedan"}}, list,
                      &List::CarTypeSelectSort);
    list.selectCarCareerTypeSortIcon = AddFilterTabs(
        AddFilterRow(panel, "Filter Career"), {{"Filter All"}, {"Garage Career Police"}, {"Garage Career Drifter"}},
        list, &List::CarCareerTypeFilter);
    list.rarityToggles = AddRarityToggles(AddFilterRow(panel, "Filter Rarity"));

    // Only the tab for all brands is made here. The single brands come from the template, which
    // the handler is given along with the marker of this tab.
    const Box brands = AddFilterRow(panel, "Filter Brand").TabBar().AlignItems(Align::Stretch);
    list.allCarBrandSelected = brands.Tab("Filter All", {&list, &List::AllCarBrand}).Pad(Space::Tight)->marker;
    list.carBrandItemTemplate = brands.Template("Brand", BuildBrandButton);
    list.carFilter = AddSlidingPanel(panel.Object());
}

/// The piece is the notice's text.
Piece<Text> AddNotice(Box column, std::string name, IconName icon, Color color) {
    // Starts hidden. The returned piece converts to the row's object and to its text, so callers
    // assign it twice: once to switch the notice on and off, once to write to it.
    const auto notice = column.Panel().AsRow().Named(std::move(name)).Pad(Space::Roomy, Space::Normal).Hidden();
    notice.Icon(icon).Tinted(color);
    return {notice, *notice.Label().Lines(3).Grow()};
}

// Notices stand above the buttons. The view switches them one by one, so several can be seen
// together, such as a level lock with the key button under it.
void AddActions(CarSelectionView& view, Box column) {
    const auto lock = AddNotice(column, "LockNotice", "lock", Palette::Accent);
    view.lockCar = lock;
    view.lockCarText = lock;
    const auto career = AddNotice(column, "CareerNotice", "block", Palette::Bad);
    view.invalidCarCareerRect = career;
    view.invalidCarCareerText = career;
    const auto delivery = AddNotice(column, "UnlockTimer", "local_shipping", Palette::Accent);
    view.unlockTimerObject = delivery;
    // Replaces the limit of three lines that AddNotice sets.
    view.unlockTimerText = delivery.Lines(2);
    const auto rental = AddNotice(column, "RentalTimer", "schedule", Palette::Accent);
    view.expireTimerObject = rental;
    view.expireTimerText = rental;

    view.buyWithCoinsButton = AddCarPurchaseButton(column, CurrencyType::Coin);
    view.buyWithKeysButton = AddCarPurchaseButton(column, CurrencyType::Key);
    const auto customise = column.Button("Garage Customise", {&view, &CarSelectionView::OnUpgradeCar}, "build");
    view.customizationButton = AddSlidingPanel(customise.Named("Customise").Object());
}

// The arrows call the name plate and not the list. The view hears of the step through
// onCarStepped, highlights the car and scrolls the list to it, so the plate must already be there.
void AddCarStepper(Ref<CarInformationItemRect> plate, Box row) {
    const Box steps = row.Pill().Pad(Space::None);
    steps.IconButton("chevron_left", {plate, &CarInformationItemRect::SelectPreviousCar}).Named("PreviousCar");
    steps.Caption("Garage My Cars").Tinted(Palette::Text);
    steps.IconButton("chevron_right", {plate, &CarInformationItemRect::SelectNextCar}).Named("NextCar");
}

}  // namespace

void BuildCarSelectionView(CarSelectionView& view, Screen screen) {
    screen.EdgeShade();
    AddCameraTouchArea(screen);
    AddTopBar(view, screen.TitleBar("Garage Cars", {&view, &CarSelectionView::OnBack}));

    const Box body = screen.Body();
    const auto facts = body.Panel().Width(SideWidth).Pad(Space::Roomy).AlignSelf(Align::Start);
    view.carInformationItemRect = AddNamePlate(facts);
    view.carDetailsHandler = AddCarDetails(facts);
    body.Spacer();
    const Box side = body.Column().Width(SideWidth);
    const auto list = screen.ListAcross({}, "No Car Found").Named("CarList").Grow(0).Height(CellSize.y);
    // The reference is kept because the filter button and the filter panel below bind to this same
    // handler.
    CarSelectionHandler& cars = *(view.carSelectionHandler = list.Add<CarSelectionHandler>());
    cars.item = BuildCarCell;
    // The selected cell is a little larger than its place.
    list->GetComponent<RectMask>()->inset = Padding::All(-Space::Tight);

    const Box tools = body.Row().Pinned(Anchor::BottomStart);
    tools.Button("Garage Filter", {&cars, &CarSelectionHandler::CarFilterButtonOn}, "filter_list").Named("Filter");
    AddCarStepper(view.carInformationItemRect, tools);

    // The rental card stays at the top of the column, and the spacer pushes notices and buttons to
    // the bottom.
    view.carRentBtn = AddRentalCard(side, {&view, &CarSelectionView::OnCarRent});
    side.Spacer();
    AddActions(view, side);
    AddFilterPanel(cars, body);
}

}  // namespace NORV::Velkor
