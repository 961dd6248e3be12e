// The career group of the HUD: the countdown of a chase's steps at the top, the police's buttons and the drifter's
// bribe at the far side, the jail time, and the marker over the player to be asked for the ID.

#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/screens/hud/career/ask_for_id_camera_ui_item.h"
#include "ui/screens/hud/career/career_layouts.h"
#include "ui/screens/hud/career/game_play_career_group.h"
#include "ui/screens/hud/career/three_d_button_animator.h"
#include "ui/screens/hud/chase/chase_layouts.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/tutorial/tutorial_views.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
using Group = GamePlayCareerGroup;
namespace Palette = Kit::Palette;

// The countdown, the frozen notice and the jail time all hang at this height, so two shown
// together would cover each other. That is why SetPlayerInJail takes the notice down before it
// puts the clock up.
constexpr float PanelTop = 184;
constexpr float PanelWidth = 560;
constexpr float ActionLength = 132;
constexpr float SideMargin = 380;

// Gives the box a quick fade with a slightly overshooting growth on the way in, and a slower fade
// with a small shrink on the way out. It is left in its out state, so that the first PlayTweenIn
// has something to grow from.
Ref<UITweenPreset> AddPopIn(Kit::Box box) {
    const Ref<UITweenPreset> preset = box.Add<UITweenPreset>();
    preset->inTween.uiTweeners = {UITweenerPreset::Fade(1, 0.15f), UITweenerPreset::Scale(1, 0.25f, Ease::OutBack)};
    preset->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0.25f), UITweenerPreset::Scale(0.9f, 0.25f)};
    preset->SetStateOut();
    return preset;
}

// Two nested boxes keep two kinds of hiding apart. OnOtherPlayerChallengeViewOpen sets the alpha
// of the holder, while the pop-in fades the panel inside it and OpenTimerPanel switches that panel
// on, so neither overwrites the other.
void AddTimerPanel(Group& group, Kit::Box layer) {
    const Kit::Box holder = InLanguage(layer.Column(0).Named("CareerTimer").Pinned(Anchor::Top, {0, PanelTop}));
    group.timerCanvasGroup = holder;
    const auto panel = holder.Panel().Named("TimerPanel").Width(PanelWidth).Spacing(Kit::Space::Tight).Hidden();
    group.timerParent = panel;
    group.timerUITweenPreset = AddPopIn(panel);
    const Kit::Box row = panel.Row(Kit::Space::Normal);
    row.Icon("timer", Kit::Size::Medium).Tinted(Palette::Accent);
    group.timerMessage = row.Strong().Named("TimerMessage").Grow().Lines(2);
    group.timerText = row.Heading().Named("TimerSeconds").Tinted(Palette::Accent);
    group.timerSlider = panel.ProgressBar(Palette::Police);
}

void AddPoliceButtons(Group& group, Kit::Box layer) {
    // Beside the column of driving buttons at the far side, clear of the handbrake and the nitro.
    const Kit::Box side = layer.Column(Kit::Space::Tight).Centred().Pinned(Anchor::End, {SideMargin, -40});

    // One button serves two steps: OnCareerInteractionBtnClick looks at the running step to tell a
    // stop from a seating.
    const auto stop =
        Hud::RoundButton(side, "CareerInteraction", {}, {&group, &Group::OnCareerInteractionBtnClick}, ActionLength);
    Hud::Highlight(stop, Palette::Police).Object().SetActive(true);
    group.careerInteractionButton = stop;
    group.careerInteractionHighlightedImage = stop.Picture(Kit::Size::Small).Sized(64, 64);
    // The hand is kept in a field because a priced stop swaps the picture for a currency icon, and
    // the next free stop has to put the hand back.
    group.stopDrifterSprite = Kit::IconSprite("front_hand");
    group.careerInteractionHighlightedImage->SetSprite(group.stopDrifterSprite);
    group.abilityCounterText = stop.Strong().Named("AbilityCounter").Shadowed().Pinned(Anchor::Bottom, {0, -40});
    // Starts switched off; ManageCareerInteractionButtonState is what brings it up.
    stop.Object().SetActive(false);

    const auto seat = Hud::RoundButton(side, "MakeDrifterSitInCar", "airline_seat_recline_normal",
                                       {&group, &Group::MakeDrifterSitInCar}, ActionLength);
    Hud::Highlight(seat, Palette::Police).Object().SetActive(true);
    AddTutorialHighlight(seat.Object(), {"MakeDrifterSitInCarStep"}, false);
    group.makeDrifterSitInCarObject = seat.Hidden();
}

// The area is what gets switched on and off, while the marker inside it is what moves. Hiding the
// area therefore leaves the marker's own alpha and position to its late frame.
void AddAskForIdMarker(Group& group, Kit::Box layer) {
    const Kit::Box area = Hud::Layer(layer, "AskForId").Hidden();
    group.askForIdObject = area;
    const Kit::Box marker = area.Column(0).Named("AskForIdMarker");
    marker.Rectangle().Pin({0.5f, 0.5f});
    const Ref<AskForIdCameraUiItem> item = marker.Add<AskForIdCameraUiItem>();
    // The item does nothing in a frame while either of these two references is empty, so both have
    // to be set here.
    item->canvasGroup = marker;
    item->rectTransform = marker;
    group.askForIdCameraUiItem = item;
    const auto ask =
        InLanguage(marker).PrimaryButton("Ask For ID", {&group, &Group::OnAskForId}, "badge").Named("AskForId");
    AddTutorialHighlight(ask.Object(), {"AskForIdStep"}, false);
}

// Builds the three drifter parts hidden. The notice and the clock share one place at the top, and
// the bribe stands where the police's buttons stand for the other career.
void AddDrifterParts(Group& group, Kit::Box layer) {
    const auto frozen = InLanguage(layer.Pill().Named("FrozenNotice").Pinned(Anchor::Top, {0, PanelTop}))
                            .AsRow(Kit::Space::Normal)
                            .Pad(Kit::Space::Roomy, Kit::Space::Normal)
                            .Hidden();
    group.frozenNotice = frozen;
    frozen.Icon("front_hand", Kit::Size::Medium).Tinted(Palette::Police);
    frozen.Strong("Frozen By Police Notice");

    const auto jail = InLanguage(layer.Pill().Named("JailTimer").Pinned(Anchor::Top, {0, PanelTop}))
                          .AsRow(Kit::Space::Normal)
                          .Pad(Kit::Space::Roomy, Kit::Space::Normal)
                          .Hidden();
    group.jailTimerParent = jail;
    jail.Icon("lock_clock", Kit::Size::Medium).Tinted(Palette::Drifter);
    jail.Strong("Jail Time Left");
    group.jailTimerText = jail.Heading().Named("JailTime");
    // The clock opens the sentence in full, with the way out.
    jail.TouchArea({&group, &Group::OnJailTimerClick}).Named("OpenJailView");

    const auto bribe = InLanguage(layer.Column(0).Pinned(Anchor::End, {SideMargin, -40}))
                           .PrimaryButton("Bribe Police", {&group, &Group::OnBribe}, "payments")
                           .Named("Bribe");
    const auto price = bribe.Row(Kit::Space::Tight);
    // Picture and amount stay blank here: DrifterSitInCar fills both from the career's
    // configuration just before it shows the button.
    group.bribeCurrencyImage = price.Picture(Kit::Size::Tiny).Sized(36, 36);
    group.bribeAmount = price.Strong().Named("BribeAmount");
    group.bribeButton = &bribe.Object();
    bribe.Object().SetActive(false);
}

// Turns the button's parent into the thing that is named, moved, faded and switched. The button
// must therefore be alone in its parent, as both callers ensure with a fresh column; in a shared
// one, hiding the first button would hide the second as well.
Ref<ThreeDButtonAnimator> AddPinnedButton(Group& group, std::string name, Kit::Piece<Button> button) {
    const Kit::Box holder = InLanguage(Kit::Box(*button.Object().Parent()));
    holder.Rectangle().Pin({0.5f, 0.5f});
    const Ref<ThreeDButtonAnimator> pinned = holder.Add<ThreeDButtonAnimator>();
    // Holds the button back while the busted panel is up, including the time that panel takes to
    // go.
    pinned->waitsWhile = {&group, &Group::IsBustedPanelUp};
    pinned->canvasGroup = holder;
    pinned->rectTransform = holder;
    pinned->selectedPlayButton = button;
    holder.Object().SetName(std::move(name));
    // PrepareMiniGameButton and OnDoorInteraction switch the holder on, through the animator's
    // object and not the button's.
    holder.Object().SetActive(false);
    return pinned;
}

// The lock game's button carries a price row that ShowMiniGamePrice fills once the price is known.
// The door's button has none, since it is paid for by watching an ad.
void AddJailButtons(Group& group, Kit::Box layer) {
    const Kit::Box area = Hud::Layer(layer, "JailButtons");
    const auto play = area.Column(0)
                          .PrimaryButton("Play Lock Game", {&group, &Group::PlayMiniGame}, "lock_open")
                          .Named("PlayMiniGame");
    const Kit::Box price = play.Row(Kit::Space::Tight);
    group.currencyIconImage = price.Picture(Kit::Size::Tiny).Sized(36, 36);
    group.playMiniGameText = price.Strong().Named("MiniGamePrice");
    group.playMiniGameAnimator = AddPinnedButton(group, "MiniGameButton", play);

    const auto door =
        area.Column(0).Button("Open Cell Door", {&group, &Group::OpenCellDoor}, "ondemand_video").Named("OpenCellDoor");
    group.prisonCellWatchAdAnimator = AddPinnedButton(group, "CellDoorButton", door);
}

}  // namespace

Ref<GamePlayCareerGroup> AddCareerGroup(Kit::Box hud, GamePlayView& view) {
    const Kit::Box layer = Hud::Layer(hud, "CareerGroup");
    // The component comes before its parts, because the builders below bind callbacks to its
    // address and store what they build in its fields.
    Group& group = *layer.Add<Group>();
    group.gamePlayView = &view;
    // These two are enough: OfferStop prices a stop in no other currency, PaidIn returns no other,
    // and ShowMiniGamePrice searches the map before it uses an icon.
    for (const CurrencyType currency : {CurrencyType::Key, CurrencyType::Coin})
        group.currencyIcons[currency] = CurrencyIcon(currency);
    AddAskForIdMarker(group, layer);
    AddTimerPanel(group, layer);
    AddPoliceButtons(group, layer);
    AddDrifterParts(group, layer);
    AddJailButtons(group, layer);
    return &group;
}

}  // namespace NORV::Velkor
