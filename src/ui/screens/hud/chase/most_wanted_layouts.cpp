// The list of wanted drifters, a dialog over play, and the banner that announces one.

#include "platform/canvas/controls.h"
#include "platform/canvas/scroll_view.h"
#include "ui/framework/kit/widgets.h"
#include "ui/screens/hud/chase/chase_layouts.h"
#include "ui/screens/hud/chase/most_wanted_views.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
namespace Palette = Kit::Palette;

// Each row of stars is built with this many, which is also the most it can show: 5 lights the
// whole row, while a count of 6 is refused and leaves the row as it was.
constexpr int MostStars = 5;
// The area keeps this height whatever it shows, so the dialog does not change size when the
// spinner gives way to the list.
constexpr float ListHeight = 480;

// Puts a MostWantedPlayerItem on the cell and fills its references. InitializeItem uses them
// without a null check, so each one must be set here.
void BuildWantedRow(Kit::Box cell) {
    MostWantedPlayerItem& row = *cell.Add<MostWantedPlayerItem>();
    const auto card = cell.Card().AsRow(Kit::Space::Normal);
    row.playerProfileModel = AddProfilePicture(card, Kit::Size::Small);
    const Kit::Box words = card.Column(Kit::Space::Tight).Grow();
    row.playerNameText = words.PlayerName().Named("WantedName");
    row.selectedStars = words.Stars(MostStars, Kit::Size::Tiny);
    // The button calls the row and not the view, because the row holds the actor id and the stars
    // that the request needs.
    row.acceptChaseBtn =
        card.PrimaryButton("Accept Chase", {&row, &MostWantedPlayerItem::OnPoliceAcceptChase}, "local_police")
            .Named("AcceptWantedChase");
}

}  // namespace

void BuildMostWantedPlayersView(MostWantedPlayersView& view, Kit::Screen screen) {
    const auto dialog =
        screen.Dialog("Most Wanted Title", {&view, &MostWantedPlayersView::OnBack}, Kit::Measure::Dialog);
    const Kit::Box area = dialog.Stack().Height(ListHeight).AlignSelf(Align::Stretch);
    const auto list = area.List({}, "No Wanted Players").Named("WantedPlayers");
    view.mostWantedPlayerHandler = list.Add<MostWantedPlayerHandler>();
    // ProvideData relies on every cell to hold the MostWantedPlayerItem that BuildWantedRow adds.
    view.mostWantedPlayerHandler->item = BuildWantedRow;
    // The view keeps the column around the spinner, so switching this one object shows or hides
    // both.
    view.engineLoader = area.Column().Centred().Named("WantedLoading");
    Kit::Box(*view.engineLoader).Spinner(Kit::Size::Medium);
    // Starts hidden; OnWantedPlayers turns it on when there is nobody to list.
    view.noPlayerFoundText = area.Column().Centred().Named("NoWantedPlayers").Hidden();
    Kit::Box(*view.noPlayerFoundText).EmptyState("local_fire_department", "No Wanted Players");
}

void BuildMostWantedNotificationView(MostWantedNotificationView& view, Kit::Screen screen) {
    const auto panel =
        screen.Panel().Named("MostWantedBanner").Width(760).AsRow(Kit::Space::Roomy).Pinned(Anchor::Top, {0, 136});
    panel.Emblem("local_fire_department", Palette::Drifter, Kit::Size::Medium);
    const Kit::Box words = panel.Column(Kit::Space::Tight).Grow();
    words.Caption("Most Wanted Banner").Tinted(Palette::Drifter);
    view.wantedPlayerNameText = words.PlayerName().Named("MostWantedName");
    view.selectedStars = words.Stars(MostStars, Kit::Size::Tiny);
}

}  // namespace NORV::Velkor
