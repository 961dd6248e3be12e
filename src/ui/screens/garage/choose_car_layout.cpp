/*
 * Lays out a row of identical face-down cards under a title and a hint, with a confirm button in
 * the footer. All the cards share one toggle group and report to the same handler, and each adds
 * its glow to the list that the view pulses through.
 */
#include "ui/framework/views/view_registry.h"
#include "ui/screens/garage/choose_car_view.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

// The view takes the number of cards from the size of revealCanvasGroups, so it follows a change
// made here.
constexpr int HiddenCars = 4;
constexpr Vector2 CardSize{380, 440};
constexpr float CarIconSize = 220;

void AddHiddenCar(ChooseCarView& view, Box row, Ref<ToggleGroup> group) {
    const auto card = row.Card().Sized(CardSize.x, CardSize.y).Centred();
    // The card's own glow joins the list only at the end of this function, so the four names run
    // from HiddenCar1 to HiddenCar4.
    card.Named("HiddenCar" + std::to_string(view.revealCanvasGroups.size() + 1))->SetRaycastTarget(true);
    card.Icon("directions_car").Sized(CarIconSize, CarIconSize).Tinted(Palette::Ink)->SetFontSize(CarIconSize);
    card.Display().Literal("?").Tinted(Palette::Accent);

    const Ref<Toggle> pick = card.Add<Toggle>();
    pick->SetGroup(group);
    pick->onObject = card.SelectionMark();
    pick->onValueChanged.Add(&view, &ChooseCarView::OnTabSelected);

    const Box glow = card.Overlay();
    const Ref<Image> light = glow.Add<Image>();
    light->SetCornerRadius(CornerRadius);
    // Clear at the top and full accent at the bottom; the view fades the glow as a whole through
    // its canvas group.
    light->SetGradient(LinearGradient::Down(Palette::Accent.WithAlpha(0), Palette::Accent));
    view.revealCanvasGroups.push_back(glow);
}

}  // namespace

void BuildChooseCarView(ChooseCarView& view, Screen screen) {
    view.destroyOnHide = true;
    screen.Backdrop();
    screen.Title("Garage Choose Car").Centred();
    screen.Paragraph("Garage Choose Car Hint").Centred();

    const Box row = screen.Centre().Row(Space::Wide);
    const Ref<ToggleGroup> group = row.Add<ToggleGroup>();
    for (int car = 0; car < HiddenCars; ++car) AddHiddenCar(view, row, group);

    const auto confirm = screen.Footer()
                             .Justify(Align::Centre)
                             .PrimaryButton("Garage Reveal Car", {&view, &ChooseCarView::OnConfirmClick}, "visibility");
    view.buttonTween = AddSlidingPanel(confirm.Named("Confirm").Object());
    // The same button is switched on and slid in by OnTabSelected, so it has to be in both
    // members.
    view.selectedRevealItems = {confirm};
}

}  // namespace NORV::Velkor
