// The licence of a traffic stop: a card with the driver's picture and record, the step's countdown, and the choices.

#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/screens/hud/chase/chase_layouts.h"
#include "ui/screens/hud/chase/license_views.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/screens/tutorial/tutorial_views.h"

namespace NORV::Velkor {
namespace {

namespace Palette = Kit::Palette;

// The views look sprites up here with operator[], which inserts an empty entry for a type that is
// missing. A further currency therefore needs its icon in this map as well as its id in
// ReadCurrency.
std::map<CurrencyType, SpritePtr> CurrencyIcons() {
    return {{CurrencyType::Key, CurrencyIcon(CurrencyType::Key)},
            {CurrencyType::Coin, CurrencyIcon(CurrencyType::Coin)}};
}

/// Fills the card; gives back the column beside the picture, for what one side adds.
Kit::Box BuildLicenseCard(LicenseCard& card, Kit::Piece<Text> dialog) {
    // ShowRisk picks one of these two colours each time the card is filled, so both must be set
    // before the first showing.
    card.normalColor = Palette::Good;
    card.riskyColor = Palette::Bad;
    const Kit::Box body = dialog.Row(Kit::Space::Roomy).AlignSelf(Align::Stretch).AlignItems(Align::Start);
    const Kit::Box portrait = body.Column(Kit::Space::Normal).Centred();
    card.playerProfileModel = AddProfilePicture(portrait, Kit::Size::Large);
    card.careerBadgeUiItem = AddCareerBadge(portrait, Kit::Size::Small);

    const Kit::Box facts = body.Column(Kit::Space::Tight).Grow();
    card.displayNameText = facts.PlayerName().Named("LicenseName");
    // Of the five values in this well, ShowRisk recolours four; the account date keeps its own
    // colour.
    const Kit::Box record = facts.Well().Spacing(Kit::Space::Tight);
    card.accountCreated = record.Stat("License Since", "event");
    card.maxSpeed = record.Stat("License Top Speed", "speed");
    card.numberOfTimesStopped = record.Stat("License Times Stopped", "front_hand");
    card.driftPts = record.Stat("License Drift Points", "local_fire_department");
    card.riskStatus = record.Stat("License Status", "gpp_maybe").Named("RiskStatus").Bold();
    return facts;
}

// The row is given back so that the officer's view can hide the clock, icon and bar included,
// during the tutorial. LicenseCountdown drives the bar and the seconds together.
Kit::Box BuildCountdown(LicenseCard& card, Kit::Piece<Text> dialog) {
    const Kit::Box row = dialog.Row(Kit::Space::Normal).Named("LicenseTimer").AlignSelf(Align::Stretch);
    row.Icon("timer").Tinted(Palette::Accent);
    card.timerSlider = row.ProgressBar(Palette::Accent).Grow();
    // The bar grows into the space that is left, so the minimum width keeps it from changing
    // length when the text shrinks, as from 10 to 9.
    card.timerText = row.Strong().Named("LicenseSeconds").MinWidth(72);
    return row;
}

}  // namespace

void BuildPoliceLicenseView(PoliceLicenseView& view, Kit::Screen screen) {
    const auto dialog = screen.Dialog("Police License Title");
    // This is the layout of the dialog's parent, not of the dialog: FillLicense changes its
    // justification to move the whole dialog to the top during the tutorial.
    view.placement = dialog.Object().Parent()->GetComponent<LinearLayout>();
    const Kit::Box facts = BuildLicenseCard(view.card, dialog);
    view.displayplayerId = facts.Caption().Named("LicenseId").Lines(1);
    view.rectTimer = BuildCountdown(view.card, dialog);
    view.currencyIconMapping = CurrencyIcons();

    const Kit::Box footer = dialog.Row(Kit::Space::Normal).AlignSelf(Align::Stretch).Evenly();
    // The view keeps this button because FillLicense disables it during the tutorial.
    view.dismissButton =
        footer.Button("Dismiss Drifter", {&view, &PoliceLicenseView::OnDismissDrifter}, "undo").Named("DismissDrifter");
    const auto arrest =
        footer.PrimaryButton("Arrest Drifter Button", {&view, &PoliceLicenseView::OnArrestDrifter}, "gavel")
            .Named("ArrestDrifter");
    AddTutorialHighlight(arrest.Object(), {"ArrestDrifterStep"}, false);
    // The price sits inside the Arrest button and starts hidden; FillLicense shows it when the
    // arrest has a price to display.
    const Kit::Box price = arrest.Row(Kit::Space::Tight).Named("ArrestPrice").Hidden();
    view.currencyRect = price;
    view.currencyIcon = price.Picture(Kit::Size::Tiny);
    view.currencyAmountText = price.Strong();
}

void BuildDrifterLicenseView(DrifterLicenseView& view, Kit::Screen screen) {
    const auto dialog = screen.Dialog("Drifter License Title");
    const Kit::Box facts = BuildLicenseCard(view.card, dialog);
    // The count of fakes goes into the facts column, under the record that both sides share.
    const Kit::Box fakes = facts.Row(Kit::Space::Tight);
    fakes.Caption("Fake IDs Left");
    view.availableFakeId = fakes.Strong().Named("FakeIdsLeft");
    // The returned row is not kept, since the drifter's side has no case that hides the clock.
    BuildCountdown(view.card, dialog);
    view.currencyIconMapping = CurrencyIcons();

    const Kit::Box footer = dialog.Row(Kit::Space::Normal).AlignSelf(Align::Stretch).Evenly();
    footer.PrimaryButton("Show Real ID", {&view, &DrifterLicenseView::OnShowRealID}, "badge").Named("ShowRealId");
    // This button and the buying one below are both built here, but FillLicense shows at most one
    // of them: the first while a fake is held or the drifter is not risky, the second when a risky
    // drifter has none left.
    view.fakeButton =
        footer.Button("Show Fake ID", {&view, &DrifterLicenseView::OnShowFakeID}, "theater_comedy").Named("ShowFakeId");
    const auto bought = footer.Button("Buy Fake ID", {&view, &DrifterLicenseView::OnForceShowFakeID}, "theater_comedy")
                            .Named("BuyFakeId");
    // The same button is both the reference that FillLicense switches on and the parent of the
    // price row, so the price appears and disappears with it.
    view.forceFakeButton = bought;
    const Kit::Box price = bought.Row(Kit::Space::Tight);
    view.currencyIcon = price.Picture(Kit::Size::Tiny);
    view.currencyAmount = price.Strong();
}

}  // namespace NORV::Velkor
