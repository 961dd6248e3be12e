// The drifter's screens of a chase, and the notices that everybody sees. Warnings and notices stand at the top of the
// play; the bar of police hits stands under the wanted stars; the arrest and busted screens take the stage.

#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "ui/framework/kit/widgets.h"
#include "ui/screens/hud/chase/chase_layouts.h"
#include "ui/screens/hud/chase/drifter_chase_views.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
namespace Palette = Kit::Palette;

// The length of each star row here, whatever the level.
constexpr int MostStars = 5;
// Both users take Hud::Edge off when they pin. A notice stands at 184 and the wanted level panel
// at 184 + 170 = 354, less the same edge, so they stay 170 apart whatever the edge is.
constexpr float NoticeTop = 184;
constexpr float NoticeWidth = 760;
constexpr float RankUpWidth = 560;
/// Room for one notice above the panel of the wanted level.
constexpr float RankUpBelowNotice = 170;

// The shared frame of the warning and the two notices: a panel laid out as a row, at one place.
// Callers add the emblem first and then the words, which grow into the width that is left.
Kit::Piece<Image> Notice(Kit::Screen screen, std::string name) {
    const auto panel = screen.Panel()
                           .Named(std::move(name))
                           .Width(NoticeWidth)
                           .AsRow(Kit::Space::Roomy)
                           .Pinned(Anchor::Top, {0, NoticeTop - Hud::Edge});
    return panel;
}

// Builds one side of the busted screen and writes the parts into the view's own fields through the
// references, so the view can fill them later. The colour tints only the name.
void PlayerCard(Kit::Box parent, Ref<BaseProfileModel>& picture, Ref<CareerBadgeUiItem>& badge, Ref<Text>& name,
                Color color) {
    const auto card = parent.Card().Centred().Spacing(Kit::Space::Tight).Width(300);
    picture = AddProfilePicture(card, Kit::Size::Medium);
    badge = AddCareerBadge(card, Kit::Size::Tiny);
    name = card.PlayerName().Tinted(color);
}

}  // namespace

// The view gets no references, because both emblem and message are fixed.
void BuildRunFromPoliceView(RunFromPoliceView& view, Kit::Screen screen) {
    const auto panel = Notice(screen, "RunFromPolice");
    panel.Emblem("local_police", Palette::Police, Kit::Size::Medium);
    panel.Strong("Run From Police Message").Grow().Lines(2);
}

void BuildDrifterHitDataView(DrifterHitDataView& view, Kit::Screen screen) {
    // Under the HUD's wanted plate, which keeps its side in Arabic.
    const Kit::Box layer = Hud::Layer(screen, "UnderMap").Unmirrored();
    // The layer is unmirrored, which holds the bar on the wanted plate's side, and InLanguage then
    // turns only the contents to the player's reading direction.
    const Kit::Box panel = InLanguage(
        layer.Well()
            .Named("PoliceHitBar")
            .Width(Hud::MapLength)
            .Spacing(Kit::Space::Tight)
            .Pinned(Anchor::TopStart, {Hud::Edge, Hud::UnderMapTop + Hud::WantedPlateHeight + Kit::Space::Tight}));
    const Kit::Box row = panel.Row(Kit::Space::Tight);
    row.Icon("local_police").Tinted(Palette::Police);
    row.Caption("Police Hits").Grow();
    // Made without words; the view writes the count here and moves the bar below to match.
    view.hitPointsText = row.Strong().Named("PoliceHits");
    view.hitPointsSlider = panel.ProgressBar(Palette::Police);
}

void BuildDrifterWantedRankUpView(DrifterWantedRankUpView& view, Kit::Screen screen) {
    // Below the notices, so that the warning of a chase and a new star can be read at once.
    const auto panel = screen.Panel()
                           .Named("WantedRankUp")
                           .Width(RankUpWidth)
                           .Spacing(Kit::Space::Normal)
                           .Pinned(Anchor::Top, {0, NoticeTop + RankUpBelowNotice - Hud::Edge});
    const Kit::Box head = panel.Row(Kit::Space::Normal);
    head.Emblem("local_police", Palette::Drifter, Kit::Size::Small);
    head.Strong("Wanted Level Up").Grow();
    // The gain, the stars, the bar and the two point counts are left blank for the view, which
    // fills them from the level it is handed.
    view.increasedWantedStarsText = head.Heading().Named("WantedStarsGained").Tinted(Palette::Accent);
    view.selectedStars = panel.Stars(MostStars, Kit::Size::Small).Centred();
    view.progressBarFillImage = panel.ProgressBar(Palette::Drifter).Named("WantedPointsBar");
    const Kit::Box points = panel.Row(Kit::Space::Normal);
    view.currentHitPoints = points.Caption().Named("WantedCurrentPoints").Grow();
    view.maxHitPoints = points.Caption().Named("WantedMaxPoints");
}

// Two ways lead out: the button closes the view, and ChaseScreenRequests hides it once the drifter
// is in his cell.
void BuildPoliceArrestView(PoliceArrestView& view, Kit::Screen screen) {
    const auto dialog = screen.Dialog("Police Arrest Title");
    dialog.Emblem("local_police", Palette::Police);
    dialog.Paragraph("Police Arrest Message").Centred();
    dialog.PrimaryButton("Caught Continue", {&view, &PoliceArrestView::CloseView}, "check").Named("CloseArrest");
}

void BuildDrifterBustedView(DrifterBustedView& view, Kit::Screen screen) {
    // Made before the stage, so that it lies behind the cards and dims the play.
    screen.Scrim();
    const Kit::Box stage = screen.Centre().Column(Kit::Space::Roomy).Centred();
    stage.Display("Busted Title").Tinted(Palette::Bad).Shadowed();
    // The officer stands first, the gavel between, the drifter last. Swapping the two PlayerCard
    // calls would swap the sides, but each still fills its own fields.
    const Kit::Box pair = stage.Row(Kit::Space::Roomy).Centred();
    PlayerCard(pair, view.policeBaseProfileModel, view.policeCareerBadge, view.policeName, Palette::Police);
    pair.Icon("gavel", Kit::Size::Large).Tinted(Palette::Accent);
    PlayerCard(pair, view.drifterBaseProfileModel, view.drifterCareerBadge, view.drifterName, Palette::Drifter);
    view.selectedStars = stage.Stars(MostStars, Kit::Size::Small).Centred();
    const auto next = stage.PrimaryButton("Tap To Continue", {&view, &DrifterBustedView::CloseView}, "touch_app")
                          .Named("TapToContinue");
    // The view keeps the one button twice, as a control to enable and as an object to show.
    view.tabToContinueBtn = next;
    view.tabToContinueTxt = &next.Object();
    // It starts both disabled and hidden, so the player cannot tap the screen away before the view
    // lets him. The view must undo both: showing it alone would leave a button that does not
    // react.
    view.tabToContinueBtn->SetInteractable(false);
    view.tabToContinueTxt->SetActive(false);
}

void BuildBustedNotificationView(BustedNotificationView& view, Kit::Screen screen) {
    const auto panel = Notice(screen, "BustedNotice");
    panel.Emblem("gavel", Palette::Police, Kit::Size::Medium);
    // The column sets the stars under the text, while the emblem stays beside both.
    const Kit::Box words = panel.Column(Kit::Space::Tight).Grow();
    view.wantedPlayerNameText = words.Strong().Named("BustedNoticeText").Lines(2);
    view.selectedStars = words.Stars(MostStars, Kit::Size::Tiny);
}

// Like the busted notice but without stars, as the record of an escape carries only the name.
void BuildDrifterEscapeNotificationView(DrifterEscapeNotificationView& view, Kit::Screen screen) {
    const auto panel = Notice(screen, "EscapeNotice");
    panel.Emblem("directions_run", Palette::Drifter, Kit::Size::Medium);
    view.wantedPlayerNameText = panel.Strong().Named("EscapeNoticeText").Grow().Lines(2);
}

}  // namespace NORV::Velkor
