/*
 * Builds the controls of the daily rental screen and of the small rental card, and hands
 * references to them to the components that fill them later. BuildCarRentView works on a view that
 * exists already, while AddRentalCard creates its handler together with the card. The stages are
 * not built one by one: BuildStage describes a single template, which the stage handler copies for
 * each configured stage. Nothing here reads rental data, so car names, pictures and progress come
 * from those components at run time.
 */
#include "ui/framework/widgets/remote_picture.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/garage/car_rent_stages.h"
#include "ui/screens/garage/car_rent_view.h"
#include "ui/shell/message_views.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr float PosterWidth = 1160;
/// Any taller, and the car's nose would be cut off.
constexpr float PosterMaxHeight = 720;
// Also sets the width of the reward picture, which is this less three wide spaces.
constexpr float StageWidth = 304;
constexpr float TrackHeight = 316;
// Shared by the line between stages and the progress bar on the rental card.
constexpr float TrackLineHeight = 8;
constexpr Vector2 CardPictureSize{150, 96};

// The item comes first because the card's tap is bound to it, and the controls made after it are
// stored in its fields.
void BuildStage(Box stage) {
    CarRentStageItem& item = *stage.Width(StageWidth).Spacing(12).Add<CarRentStageItem>();
    item.watchAdSprite = IconSprite("smart_display", Palette::Accent);

    const Box track = stage.Row(Space::Tight).Pad({.right = Space::Tight});
    track.Add<KeptClearOfToasts>();
    item.progressCountText = track.Chip({}, Palette::Raised);
    const auto line = track.ProgressBar(Palette::Good).Height(TrackLineHeight);
    // One bar serves two fields: the item sets the fill through the image, and hides the whole bar
    // on the last stage through the canvas group's alpha.
    item.fillProgressImage = line;
    item.fillProgressBackground = line;

    const Box slot = stage.Column().Grow().Pad({.right = Space::Normal});
    const auto card = slot.CardButton({&item, &CarRentStageItem::OnClaimReward}).Grow().Pad(Space::Normal).Centred();
    item.button = card.Spacing(Space::Tight);
    // The item shows its state itself, with the veil, lock, tick and mark that ReInitializeItem
    // switches.
    item.button->showsState = false;
    const auto picture = card.Picture().Width(StageWidth - 3 * Space::Wide);
    item.rewardImage = picture;
    item.loadingEngineAnimation = picture.Spinner();
    item.rewardText = card.Strong();
    item.indicatorObject = card.Chip("Garage Claim");
    item.currentStageObject = card.SelectionMark();

    const Ref<Image> veil = card.Overlay().Add<Image>();
    veil->SetColor(Palette::Ink.WithAlpha(0.6f));
    veil->SetCornerRadius(CornerRadius);
    item.disableObject = veil->ObjectRef();
    const Vector2 inset(Space::Normal);
    // Lock and tick can share this corner, since a stage that is done shows the tick and never the
    // lock.
    item.lockObject = card.Icon("lock").Tinted(Palette::Muted).Pinned(Anchor::TopEnd, inset);
    item.tickObject =
        card.Icon("check_circle", Size::Medium).Named("Done").Tinted(Palette::Good).Pinned(Anchor::TopEnd, inset);
}

}  // namespace

void BuildCarRentView(CarRentView& view, Screen screen) {
    view.destroyOnHide = true;
    screen.Backdrop();
    AddTopBar(view, screen.TitleBar("Garage Daily Rental", {&view, &CarRentView::OnBack}));

    const Box body = screen.Centre().Row(Space::Roomy).Grow().MaxHeight(PosterMaxHeight);
    body.AlignSelf(Align::Stretch).AlignItems(Align::Stretch);
    const auto picture = body.Child("Poster").Width(PosterWidth).MinWidth(PosterWidth).Banner();
    picture.Rectangle().Stretch();
    view.backgroundImage = picture.Add<RemotePicture>();
    view.loader = picture.Spinner();

    const auto offer = body.Panel().Grow();
    offer.Section("Garage Todays Car");
    view.carText = offer.Title();
    view.rentMessageText = offer.Paragraph();
    offer.Spacer();
    const auto clock = offer.Well();
    clock.Add<KeptClearOfToasts>();
    view.timerText = clock.Stat("Garage Offer Ends", "schedule");

    const auto track = screen.ScrollAcross(Space::None).Named("Stages").Height(TrackHeight);
    // The handler sits on the scrolling track itself and needs both fields below before its
    // InitData runs, as it copies the template and then moves the scroll position.
    view.carRentStageHandler = track.Add<CarRentStageHandler>();
    view.carRentStageHandler->scrollRect = track;
    view.carRentStageHandler->stageItemTemplate = track.Template("Stage", BuildStage);
}

Box AddRentalCard(Box column, Action<> onClick) {
    const auto card = column.CardButton(std::move(onClick)).Named("Rent").AsRow().Pad(Space::Normal, 12);
    CarRentInformationRectHandler& rental = *card.Add<CarRentInformationRectHandler>();
    const auto picture = card.Picture().Sized(CardPictureSize.x, CardPictureSize.y);
    rental.carImage = picture;
    rental.loadingEngineAnimation = picture.Spinner(Size::Tiny);

    const Box words = card.Column(Space::None).Grow();
    words.Caption("Garage Daily Rental").Bold().Tinted(Palette::Accent);
    rental.timerText = words.Caption().Tinted(Palette::Text);
    const Box progress = words.Row(Space::Tight);
    rental.progressSlider = progress.ProgressBar().Height(TrackLineHeight);
    rental.progressText = progress.Caption();
    return card;
}

}  // namespace NORV::Velkor
