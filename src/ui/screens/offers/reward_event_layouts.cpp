/*
 * Builds the widget trees of four reward popups and registers each builder with the layer that its
 * view belongs to. A builder receives an empty screen, lays out a dialog on it and stores in the
 * view's public fields the widgets that the view changes later. Button presses go back to the view
 * as member callbacks, so no game state is read here. The reward list differs in that it leaves a
 * row template to be copied.
 */
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/scroll_view.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/offers/reward_event_views.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

/// The box, the time to the next change, and one button that claims it or goes back.
void BuildMysteryBoxView(MysteryBoxView& view, Screen screen) {
    screen.Scrim();
    const auto dialog = screen.Dialog("Mystery Box", {&view, &MysteryBoxView::OnBackBtn}, Measure::Panel);
    dialog.Emblem("redeem", Palette::Rare, Size::Huge).Named("MysteryBoxPicture");
    const Box timer = dialog.Column(Space::Tight).Centred();
    view.timerTextTitle = timer.Caption("unlocks in");
    view.timerText = timer.Heading().Unmirrored().Named("MysteryBoxTimer");
    view.messageTextTitle = dialog.Paragraph().Lines(2);
    // The view keeps the button and, separately, the label inside it, so it can change the wording
    // without building another button.
    const auto claim = dialog.PrimaryButton("Claim", {&view, &MysteryBoxView::OnClaimBtn}, "redeem").Named("Claim");
    view.claimButton = claim;
    view.claimButtonText = claim->label;
}

// Builds one row of the reward list. MultiRewardInfoItem sits on the row's own object and refers
// to widgets below it, so a copied row can be filled through that one component.
void BuildMultiRewardRow(Box box) {
    const Ref<MultiRewardInfoItem> item = box.Add<MultiRewardInfoItem>();
    const auto card = box.Card().Pad(Space::Tight).AlignSelf(Align::Stretch);
    const Box line = card.Row();
    item->rewardIcon = line.Picture(Size::Small);
    // The name takes the width left over on the line, which pushes the count to the far end.
    item->rewardName = line.Strong().Grow().Lines(1);
    item->rewardCount = line.Strong().Unmirrored().Tinted(Palette::Accent);
}

/// The rewards, one row each, in a list that scrolls when they are many.
void BuildMultiRewardInformationView(MultiRewardInformationView& view, Screen screen) {
    screen.Scrim();
    const auto dialog =
        screen.Dialog("Reward Information", {&view, &MultiRewardInformationView::OnOkay}, Measure::Panel);
    const auto scroll = dialog.Scroll(Space::Tight).Height(420).AlignSelf(Align::Stretch).Named("Rewards");
    const Box content(scroll.Content());
    // The scroll's content is both the home of the template and the parent kept for the rows, so
    // rows placed there scroll together.
    view.itemParent = content;
    view.rewardItem = content.Template("Reward", BuildMultiRewardRow);
    dialog.PrimaryButton("Okay", {&view, &MultiRewardInformationView::OnOkay}).Named("Okay");
}

/// The hours left, the points toward the target, and the countdown of the event or of the claim.
void BuildMysteriousFalconView(MysteriousFalconView& view, Screen screen) {
    screen.Scrim();
    const auto dialog = screen.Dialog("Mysterious Falcon", {&view, &MysteriousFalconView::OnBackBtn}, Measure::Panel);
    dialog.Emblem("auto_awesome", Palette::Rare, Size::Huge).Named("FalconPicture");
    view.remainingHoursText = dialog.Paragraph().Lines(2).Named("FalconHours");
    const Box timer = dialog.Row(Space::Tight).Centred();
    // Only the icon is kept here, not the whole timer row, so hiding it leaves timerText as it is.
    view.timerImage = timer.Icon("schedule").Tinted(Palette::Muted);
    view.timerText = timer.Heading().Unmirrored().Named("FalconTimer");
    view.expiresInTimerText = dialog.Heading().Unmirrored().Tinted(Palette::Good).Named("FalconClaimTimer");
    const Box progress = dialog.Column(Space::Tight).AlignSelf(Align::Stretch).Named("FalconProgress");
    // The kept object is the whole column: switching it off hides both point figures, the flag and
    // the bar at once.
    view.progressRow = progress;
    const Box figures = progress.Row();
    view.currentDriftPointsText = figures.Strong().Unmirrored().Grow().Named("FalconPoints");
    figures.Icon("flag").Tinted(Palette::Accent);
    view.targetDriftPointsText = figures.Strong().Unmirrored();
    view.progressBar = progress.ProgressBar().AlignSelf(Align::Stretch);
    dialog.PrimaryButton("Okay", {&view, &MysteriousFalconView::OnBackBtn}).Named("Okay");
}

/// The falcon, alive, over the result of the play that unlocked it.
void BuildFalconUnlockedView(FalconUnlockedView& view, Screen screen) {
    screen.Scrim();
    const auto dialog = screen.Dialog("Falcon Unlocked", {&view, &FalconUnlockedView::OnBackBtn}, Measure::Panel);
    const auto falcon = dialog.Emblem("auto_awesome", Palette::Rare, Size::Huge).Named("Falcon");
    const Ref<UiFalconVfxHandler> handler = falcon.Object().AddComponent<UiFalconVfxHandler>();
    // The handler picks the moment for each pose and the poser carries it out, so the handler
    // needs this link to reach the falcon.
    handler->falconAnimator = falcon.Object().AddComponent<FalconPoser>();
    dialog.Paragraph("Falcon Unlocked Message").Lines(3);
    dialog.PrimaryButton("Okay", {&view, &FalconUnlockedView::OnBackBtn}).Named("Okay");
}

}  // namespace

// Has to run before any of these views is shown. The layer decides which view manager shows the
// view, and the builder's first parameter tells which view type it builds.
void RegisterRewardEventViews() {
    RegisterView({ViewLayer::Main}, BuildMysteryBoxView);
    RegisterView({ViewLayer::Main}, BuildMysteriousFalconView);
    RegisterView({ViewLayer::Gameplay}, BuildFalconUnlockedView);
    RegisterView({ViewLayer::Global}, BuildMultiRewardInformationView);
}

}  // namespace NORV::Velkor
