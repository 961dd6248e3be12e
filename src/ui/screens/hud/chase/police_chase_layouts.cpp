// The officer's screens of a chase. The alert and the claim stand at the top of the play, so that the road stays in
// view; the panel of the chased drifter stands under the map; the summary of a catch is a dialog.

#include "platform/canvas/image.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/screens/hud/chase/chase_layouts.h"
#include "ui/screens/hud/chase/police_chase_views.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
namespace Palette = Kit::Palette;

// The length of every star row here. ShowStars ignores a larger count, so this must not fall below
// the highest number of stars a drifter can have.
constexpr int MostStars = 5;
constexpr float NoticeTop = 184;
constexpr float NoticeWidth = 760;

// The common frame of the alert and the claim, which gives both the same width and place.
// Hud::Edge is taken off NoticeTop, so NoticeTop itself is not the offset that is passed to the
// pin.
Kit::Piece<Image> TopNotice(Kit::Screen screen, std::string name) {
    return screen.Panel().Named(std::move(name)).Width(NoticeWidth).Pinned(Anchor::Top, {0, NoticeTop - Hud::Edge});
}

// Builds the template that the summary copies for each reward. The item's references are filled
// here once, and InitializeItem later writes an amount, a name and an icon through them.
void BuildRewardRow(Kit::Box cell) {
    PoliceCaughtDrifterRewardItem& item = *cell.Add<PoliceCaughtDrifterRewardItem>();
    const auto well = cell.Well().Centred().Spacing(Kit::Space::Tight).Width(180);
    item.rewardIcon = well.Picture(Kit::Size::Small);
    item.rewardAmount = well.Heading().Named("RewardAmount");
    item.rewardNameText = well.Caption().Named("RewardName").Lines(1);
    // Made in advance because experience is not a catalogue item, so InitializeItem has no item id
    // from which to find an icon for it.
    item.xpSprite = Kit::IconSprite("military_tech", Palette::Accent);
}

// Builds one player's half of the summary and hands its parts back through the reference
// parameters. The caller passes the view's own fields, so they are set when the call returns; the
// officer and the drifter differ only in the fields and the colour.
Kit::Box PlayerCard(Kit::Box parent, Ref<BaseProfileModel>& picture, Ref<CareerBadgeUiItem>& badge, Ref<Text>& name,
                    Color color) {
    const auto card = parent.Card().Centred().Spacing(Kit::Space::Tight).Width(300);
    picture = AddProfilePicture(card, Kit::Size::Medium);
    badge = AddCareerBadge(card, Kit::Size::Tiny);
    name = card.PlayerName().Tinted(color);
    return card;
}

}  // namespace

void BuildPoliceWantedAlertView(PoliceWantedAlertView& view, Kit::Screen screen) {
    const auto panel = TopNotice(screen, "WantedAlert");
    const Kit::Box row = panel.Row(Kit::Space::Roomy).AlignSelf(Align::Stretch);
    view.drifterProfile = AddProfilePicture(row, Kit::Size::Small);
    const Kit::Box who = row.Column(Kit::Space::Tight).Grow();
    who.Caption("Wanted Alert Title").Tinted(Palette::Drifter);
    view.drifterName = who.PlayerName().Named("WantedDrifterName");
    view.selectedStars = who.Stars(MostStars, Kit::Size::Tiny);
    const Kit::Box chasing = row.Column(Kit::Space::Tight).Centred();
    chasing.Caption("Wanted Alert Chasing");
    // Filled as "2 / 4": the officers now in the chase and the most it takes.
    view.chasingPlayer = chasing.Heading().Named("ChasingPolice").Tinted(Palette::Police);

    // Both answers lead to methods that stop the alert's timer first, so a tap and the time-out
    // cannot both report.
    const Kit::Box buttons = panel.Row(Kit::Space::Normal).AlignSelf(Align::Stretch).Evenly();
    buttons.Button("Reject Chase", {&view, &PoliceWantedAlertView::RejectAlert}, "close").Named("RejectChase");
    buttons.PrimaryButton("Accept Chase", {&view, &PoliceWantedAlertView::AcceptAlert}, "local_police")
        .Named("AcceptChase");
}

void BuildDrifterChaseView(DrifterChaseView& view, Kit::Screen screen) {
    // The HUD keeps its sides in Arabic, so the panel keeps its place under the map and reads the player's way.
    const Kit::Box layer = Hud::Layer(screen, "UnderMap").Unmirrored();
    const Kit::Box panel = InLanguage(layer.Well()
                                          .Named("ChasedDrifter")
                                          .Width(Hud::MapLength)
                                          .Spacing(Kit::Space::Tight)
                                          .Pinned(Anchor::TopStart, {Hud::Edge, Hud::UnderMapTop}));
    const Kit::Box who = panel.Row(Kit::Space::Tight);
    // Set only with the first data of a showing, while the stars, the count and the bar below are
    // redrawn on every health update.
    view.drifterProfile = AddProfilePicture(who, Kit::Size::Tiny);
    view.wantedPlayerNameText = who.PlayerName().Named("ChasedDrifterName").Grow();
    view.selectedStars = panel.Stars(MostStars, Kit::Size::Tiny).Centred();
    const Kit::Box hits = panel.Row(Kit::Space::Tight);
    hits.Caption("Police Hits").Grow();
    view.starsCountText = hits.Strong().Named("PoliceHitCount");
    // Fills from empty to full as the hits approach the number required, so it shows the officers'
    // progress and not the drifter's remaining strength.
    view.wantedSlider = panel.ProgressBar(Palette::Police);
}

void BuildDrifterCapturedView(DrifterCapturedView& view, Kit::Screen screen) {
    const auto panel = TopNotice(screen, "DrifterCaptured");
    const Kit::Box row = panel.Row(Kit::Space::Roomy).AlignSelf(Align::Stretch);
    view.drifterProfile = AddProfilePicture(row, Kit::Size::Small);
    const Kit::Box who = row.Column(Kit::Space::Tight).Grow();
    who.Strong("Drifter Captured Title").Tinted(Palette::Police);
    view.drifterName = who.PlayerName().Named("CapturedDrifterName");
    // Shows the seconds left, rounded up, while the bar below grows with the time already spent.
    view.timerText = who.Caption().Named("CaptureTime");
    const Kit::Box cost = row.Column(Kit::Space::Tight).Centred();
    // The count and the price both start hidden, and OnDataShown turns on at most one of them: the
    // count when a bust is left, the price when the arrest must be paid for. With no bust ability
    // neither appears.
    view.abilityCount = cost.Heading().Named("BustsLeft").Hidden();
    const Kit::Box price = cost.Row(Kit::Space::Tight).Named("BustPrice").Hidden();
    // The view holds the whole row, so the icon and the amount appear and vanish together.
    view.priceToPay = price;
    view.priceIcon = price.Picture(Kit::Size::Tiny);
    view.priceText = price.Strong();
    // Holds both currencies that OnDataShown can choose between; the key is the type of currency,
    // not the item id.
    view.currencyIcons = {{CurrencyType::Key, CurrencyIcon(CurrencyType::Key)},
                          {CurrencyType::Coin, CurrencyIcon(CurrencyType::Coin)}};
    view.timerSlider = panel.ProgressBar(Palette::Police);

    const Kit::Box buttons = panel.Row(Kit::Space::Normal).AlignSelf(Align::Stretch).Evenly();
    buttons.Button("Reject Bust", {&view, &DrifterCapturedView::OnRejectBusted}, "close").Named("RejectBust");
    buttons.PrimaryButton("Accept Bust", {&view, &DrifterCapturedView::OnAcceptBusted}, "gavel").Named("AcceptBust");
}

void BuildPoliceCaughtDrifterView(PoliceCaughtDrifterView& view, Kit::Screen screen) {
    // The title given here is only a start: OnDataShown replaces it, and the icon between the
    // players, according to how the chase ended. The dialog gets no back action, so the button at
    // its foot is what calls OnBack.
    const auto dialog = screen.Dialog("Drifter Caught Title");
    view.title = dialog;
    const Kit::Box pair = dialog.Row(Kit::Space::Roomy).Centred();
    PlayerCard(pair, view.policeBaseProfileModel, view.policeCareerBadge, view.policeName, Palette::Police);
    view.outcomeIcon = pair.Icon("gavel", Kit::Size::Large).Tinted(Palette::Accent);
    PlayerCard(pair, view.drifterBaseProfileModel, view.drifterCareerBadge, view.drifterName, Palette::Drifter);
    view.selectedStars = dialog.Stars(MostStars, Kit::Size::Small).Centred();
    const Kit::Box rewards = dialog.Row(Kit::Space::Normal).Named("Rewards").Centred();
    // The view copies this template under the same parent, once for each row it needs, and keeps
    // the copies for later catches.
    view.rewardItem = rewards.Template("RewardItem", BuildRewardRow);
    dialog.PrimaryButton("Caught Continue", {&view, &PoliceCaughtDrifterView::OnBack}, "check").Named("CaughtContinue");
}

}  // namespace NORV::Velkor
