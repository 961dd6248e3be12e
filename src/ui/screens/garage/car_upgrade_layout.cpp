/*
 * Builds the workshop hub: a title bar, the car's name and details at one side, the police livery
 * panel at the other, and a row of animated tiles in the footer. Each widget that the view changes
 * later is stored in its public references on the way, so the view's handlers rely on this having
 * run.
 */
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/garage/car_details.h"
#include "ui/screens/garage/car_upgrade_icon_animation.h"
#include "ui/screens/garage/car_upgrade_view.h"

namespace NORV::Velkor {
namespace {

void AddSecretPolicePanel(CarUpgradeView& view, Kit::Box row) {
    // Starts hidden; RefreshSecretPolicePanel decides whether the player gets to see it.
    const auto panel = row.Panel().Named("SecretPolice").Pad(Kit::Space::Roomy).Hidden();
    panel.Section("Police Livery");
    const Kit::Box bar = panel.TabBar();
    const Ref<TabGroupHandler> tabs = bar.Add<TabGroupHandler>();
    // The right tab depends on the garage car, so the view highlights it itself instead of having
    // a default picked.
    tabs->selectDefaultOnEnable = false;
    tabs->onTabSelect.Add(&view, &CarUpgradeView::ToggleSecretPolice);

    const auto addTab = [&](Kit::Key key, Kit::IconName icon) {
        // Read before the push, so the first tab gets index 0 and the second index 1.
        const int index = std::ssize(tabs->selectedButtons);
        tabs->selectedButtons.push_back(bar.Tab(key, {tabs, [=] { tabs->OnSelectTab(index); }}, icon)->marker);
    };
    // The order of these two calls must match MarkedTab and SecretTab in the view's code, which
    // compares the pressed index with them.
    addTab("Police Marked", "local_police");
    addTab("Police Undercover", "visibility_off");
    view.secretPolicePanel = panel;
    view.secretPoliceTabGroupHandler = tabs;
}

}  // namespace

void BuildCarUpgradeView(CarUpgradeView& view, Kit::Screen screen) {
    screen.EdgeShade();
    AddCameraTouchArea(screen);
    AddTopBar(view, screen.TitleBar("Car Workshop", {&view, &CarUpgradeView::OnBack}));

    const Kit::Box body = screen.Body().AlignItems(Align::Start);
    const auto details = body.Panel().Width(Kit::Measure::Narrow).Pad(Kit::Space::Roomy);
    view.carNameText = details.Heading().Named("CarName");
    view.carDetailsHandler = AddCarDetails(details);
    body.Spacer();
    AddSecretPolicePanel(view, body);

    const Kit::Box tiles = screen.Footer().Justify(Align::Centre);
    // The tile is kept as well as its handler, because the handler passes it to Open to be
    // animated.
    view.engine = AddAnimatedTile(tiles, "bolt", "Hub Engine", {&view, &CarUpgradeView::OnEngineUpgradeButtonClick});
    view.paint = AddAnimatedTile(tiles, "format_paint", "Hub Paint", {&view, &CarUpgradeView::OnPaintButtonClick});
    view.decal = AddAnimatedTile(tiles, "brush", "Car Decal", {&view, &CarUpgradeView::OnDecalButtonClick});
    view.rims = AddAnimatedTile(tiles, "album", "Hub Rims", {&view, &CarUpgradeView::OnRimsButtonClick});
    view.parts = AddAnimatedTile(tiles, "build", "Hub Parts", {&view, &CarUpgradeView::OnPartsButtonClick});
    view.carTuning = AddAnimatedTile(tiles, "tune", "Hub Tuning", {&view, &CarUpgradeView::OnTuneButtonClick});
}

}  // namespace NORV::Velkor
