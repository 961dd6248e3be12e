/*
 * Builds the widget trees of the challenge screens and hands each view the parts it fills in,
 * shows or hides later. The builders only lay out and wire: texts stay empty, reward tiles and
 * standing rows are templates, and button presses go to methods of the view. The win and loss
 * screens share a banner whose parts get slow passes, which are set up here and left for the view
 * to play. RegisterChallengeHudViews ties the view builders to the gameplay layer, while
 * AddChallengeStandings puts its panel straight into a layer it is given.
 */
#include "platform/base/enum_names.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/localization/localization.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/animation_widgets.h"
#include "ui/framework/widgets/postcard.h"
#include "ui/screens/hud/challenge/challenge_popup_views.h"
#include "ui/screens/hud/challenge/challenge_result_views.h"
#include "ui/screens/hud/challenge/challenge_stats.h"
#include "ui/screens/hud/challenge/challenge_world_props.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr float TileWidth = 180;

/// The icon of each type, as the buttons and cards show it.
IconName ModeIcon(ChallengeModeType type) {
    return ChallengeModeIcon(type);
}

void BuildRewardTile(Box tile) {
    ChallengeRewardItem& item = *tile.Add<ChallengeRewardItem>();
    const auto card = tile.Card().Centred().Width(TileWidth);
    // The picture and the XP icon share this one 72 by 72 place, so a tile keeps its size
    // whichever of them the item shows.
    const auto picture = card.Stack().Named("Picture").Sized(72, 72);
    item.rewardImage = picture.Picture(Size::Small).Named("RewardImage");
    item.xpIcon = &picture.Icon("military_tech", Size::Medium).Tinted(Palette::Accent).Named("XpIcon").Object();
    item.rewardItemName = card.Caption().Centred().Named("RewardName");
    item.rewardCount = card.Strong().Centred().Named("RewardCount");
}

void BuildSendChallengePopupView(SendChallengePopupView& view, Screen screen) {
    const auto dialog = screen.Dialog("Send Challenge", {&view, &SendChallengePopupView::OnCloseView}, Measure::Panel);
    dialog.Caption("Choose Challenge").Centred();
    const auto modes = dialog.Column(Space::Tight);
    // The rows come from the enum itself, so a new mode gets its row here without another edit, as
    // long as ModeIcon knows it.
    for (const ChallengeModeType type : EnumValues<ChallengeModeType>()) {
        // The enum's name serves as label, as object name and as the argument of the selection:
        // StreetRace gives "StreetRaceOption", "ChallengeStreetRace" and
        // OnChallengeModeSelect("StreetRace"). Renaming an enum value therefore changes all three.
        const std::string name = EnumName(type);
        const auto row = modes.Column(Space::Tight).Named(name + "Option");
        ChallengeButtonItem& item = *row.Add<ChallengeButtonItem>();
        // The name is captured by copy because it lives for one turn of the loop, while the press
        // comes much later.
        row.MenuRow(ModeIcon(type), name, {&view, [&view, name] { view.OnChallengeModeSelect(name); }})
            .Named("Challenge" + name);
        item.lineImage = row.Divider();
        // Lets the view find a mode's row by its type, for instance to mark the chosen one.
        view.mappingOfButtons[type] = &item;
    }
}

void BuildIncomingChallengeView(IncomingChallengeView& view, Screen screen) {
    const auto top = screen.At(Anchor::Top, 120).Named("IncomingChallenge");
    const auto card = top.Panel().Width(Measure::Dialog).Centred().Spacing(Space::Normal);
    view.tabletItems = card;
    const auto heading = card.Row(Space::Normal);
    view.baseProfileModel = AddProfilePicture(heading, Size::Small);
    const auto words = heading.Column(Space::None).Grow();
    view.playerNameText = words.PlayerName().Named("Challenger");
    view.challengeText = words.Label().Named("ChallengeInvite");
    // The row takes its place in the card now, above the hint, although Decline and Accept are
    // added to it only after the hint is made.
    const auto buttons = card.Row(Space::Normal);
    // All three buttons grow, so they share the width of the row between them.
    const auto ignore = buttons.Button("Ignore Player", {&view, &IncomingChallengeView::IgnoreRequest}, "block")
                            .Named("IgnoreChallenge")
                            .Grow();
    // Ticks the button as the player is ignored.
    view.ignoreRequestInnerObject = &ignore.Icon("done").Named("Ignored").Hidden().Object();
    view.ignoreText = card.Caption().Centred().Named("IgnoreHint");
    buttons.Button("Decline", {&view, &IncomingChallengeView::DeclineChallenge}, "close")
        .Named("DeclineChallenge")
        .Grow();
    buttons.PrimaryButton("Accept", {&view, &IncomingChallengeView::AcceptChallenge}, "check")
        .Named("AcceptChallenge")
        .Grow();
}

/// One side of the versus card.
void AddVersusSide(Box row, Ref<Text>& name, Ref<Text>& car, Ref<LevelProfileModel>& picture, Color color) {
    // The references are the view's own fields, filled in here so that one layout serves both
    // players.
    const auto side = row.Panel().Centred().Width(Measure::Narrow).Spacing(Space::Normal);
    picture = AddLevelPicture(side, Size::Large);
    name = side.PlayerName().Centred().Tinted(color);
    car = side.Label().Centred();
}

void BuildMatchMakingView(MatchMakingView& view, Screen screen) {
    const auto backdrop = screen.Overlay().Named("Backdrop");
    view.bg = backdrop.Add<Image>();
    view.bg->SetFit(ImageFit::Cover);
    // White leaves the picture's colours as they are; the alpha lets 15% of what lies behind show
    // through.
    view.bg->SetColor(Colors::White.WithAlpha(0.85f));
    // Written out by hand, unlike the lists made from the enum's values: a new mode needs its own
    // entry here to have a postcard.
    view.mapping = {{ChallengeModeType::StreetRace, Postcards::HighwayAtDusk},
                    {ChallengeModeType::ClimbingChallenge, Postcards::HighwayAtNoon},
                    {ChallengeModeType::DriftPoint, Postcards::CityAtNight},
                    {ChallengeModeType::RandomPoint, Postcards::CityAtDawn}};
    // Added after the picture and before the cards, so it darkens the first and not the second.
    screen.Scrim();
    const auto row = screen.Centre().Row(Space::Edge).Centred().Named("Versus");
    AddVersusSide(row, view.playerOneNameText, view.playerOneCarNameText, view.playerOneBaseProfileModel,
                  OwnStandingColor);
    // Stands between the two sides because it is added between them; the row keeps the order of
    // these calls.
    row.Display("Versus").Tinted(Palette::Accent).Named("VersusSign");
    AddVersusSide(row, view.playerTwoNameText, view.playerTwoCarNameText, view.playerTwoBaseProfileModel,
                  Colors::White);
}

void BuildOtherPlayerChallengeStartedView(OtherPlayerChallengeStartedView& view, Screen screen) {
    const auto banner = screen.At(Anchor::Top, 120).Pill().AsRow(Space::Normal).Pad(Space::Roomy, Space::Normal);
    banner.Rectangle().SetFlow(Flow::Language);
    const auto icons = banner.Stack().Named("ChallengeTypeImage").Sized(48, 48);
    // One icon for each type, all in the same 48 by 48 place. None is hidden here, so the view has
    // to leave only the one that fits the running challenge.
    for (const ChallengeModeType type : EnumValues<ChallengeModeType>())
        view.mapping[type] = &icons.Icon(ModeIcon(type), Size::Medium).Tinted(Palette::Accent).Object();
    view.opponentNameOne = banner.PlayerName().Named("OpponentOne");
    banner.Label("Versus Short");
    view.opponentNameTwo = banner.PlayerName().Named("OpponentTwo");
    view.challengeTypeText = banner.Strong().Tinted(Palette::Accent).Named("ChallengeTypeText");
}

/// A banner across the screen's middle, with the type of challenge under it.
struct ResultBannerParts {
    // The column that holds the banner; the callers add the rewards or the winner's name to it,
    // below the challenge's name.
    Box middle;
    Box emblem;
    Box title;
};

ResultBannerParts ResultBanner(Screen screen, Key title, IconName icon, Color color, Ref<Text>& typeText) {
    screen.Scrim();
    const auto middle = screen.Centre().Column(Space::Roomy).Centred();
    // The emblem and the title are wrapped in boxes again so that the callers can add tweens to
    // them.
    const Box emblem(middle.Emblem(icon, color, Size::Huge).Object());
    const Box heading(middle.Display(title).Tinted(color).Centred().Named("ResultTitle").Object());
    typeText = middle.Heading().Centred().Named("ChallengeName");
    return {middle, emblem, heading};
}

/// Fades a part of the banner out as a slow pass ends.
Ref<UITweenPreset> AddFadeOut(Box part) {
    // Nothing plays yet: the preset is handed to AddSlowPass, which lists it among the tweens for
    // the end of the pass.
    const Ref<UITweenPreset> fade = part.Add<UITweenPreset>();
    fade->inTween.uiTweeners = {UITweenerPreset::Fade(1, 0.3f)};
    fade->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0.4f)};
    return fade;
}

/// The part rushes in from `entrance` units along x, drifts slowly across its place and rushes out the other way,
/// while `fading` leaves: the result lingers as if time stood nearly still.
Ref<UITweenSlowMoSequence> AddSlowPass(Box part, float entrance, const Ref<UITweenPreset>& fading) {
    // Rushing in, drifting and rushing out add up to 0.45 + 3 + 0.45 = 3.9 seconds.
    constexpr float Rush = 0.45f, Drift = 3;
    const Ref<UITweenPreset> motion = part.Add<UITweenPreset>();
    // OutCubic brakes as the part arrives and InCubic gathers speed as it leaves, so both rushes
    // meet the slow drift gently.
    motion->inTween.uiTweeners = {UITweenerPreset::Position({.x = 0}, Rush, Ease::OutCubic)};
    motion->outTween.uiTweeners = {UITweenerPreset::Position({.x = entrance}, Rush, Ease::InCubic)};
    // Puts the part at `entrance` at once, so it is not seen in its place before the pass begins.
    // It has to follow the line that sets the out tween, which says where that is.
    motion->SetStateOut();
    const Ref<UITweenSlowMoSequence> pass = part.Add<UITweenSlowMoSequence>();
    pass->tweenerList = {UITweenerPreset::Position({}, Drift, Ease::Linear),
                         UITweenerPreset::Position({}, Rush, Ease::InCubic)};
    // These repeat the lengths given to the tweeners above; taking both from the same constants
    // keeps them in step.
    pass->middleTweenDuration = Drift;
    pass->transitionDuration = Rush;
    pass->endTweensList = {fading};
    return pass;
}

// The sign picks the side: the title comes in from +1500 and the challenge's name from -1500, so
// the two lines cross the screen in opposite directions.
constexpr float PassEntrance = 1500;

void BuildResultWinnerView(ResultWinnerView& view, Screen screen) {
    // Each pass runs once: a fresh screen for each win.
    view.destroyOnHide = true;
    const ResultBannerParts banner =
        ResultBanner(screen, "Challenge Won", "emoji_events", Palette::Accent, view.challengeNameText);
    const auto tiles = banner.middle.Row(Space::Normal).Named("Rewards").Centred();
    view.challengeRewardItemParent = tiles;
    // The view makes its tiles from this template, and they belong under the same row as the
    // pending text, which can stand there while no reward is known.
    view.challengeRewardItem = &tiles.Template("RewardTile", BuildRewardTile).Object();
    view.rewardPendingText = tiles.Label("Challenge Reward Pending").Centred().Named("RewardPending");
    // The emblem leaves with the title's pass and the rewards with the name's. The fade sits on
    // the whole row, so tiles added to it later fade too.
    view.allSlowMoSequences = {AddSlowPass(banner.title, PassEntrance, AddFadeOut(banner.emblem)),
                               AddSlowPass(Box(view.challengeNameText->Object()), -PassEntrance, AddFadeOut(tiles))};
}

void BuildResultLoseView(ResultLoseView& view, Screen screen) {
    // As on the win screen, the passes are set up once, in this builder, so another loss needs a
    // newly built screen.
    view.destroyOnHide = true;
    const ResultBannerParts banner =
        ResultBanner(screen, "Challenge Lost", "sentiment_dissatisfied", Palette::Bad, view.challengeNameText);
    const auto winner = banner.middle.Pill().AsRow(Space::Normal).Pad(Space::Roomy, Space::Normal);
    winner.Label("Challenge Winner");
    view.opponentNameText = winner.PlayerName().Named("OpponentName");
    // The title takes the emblem out with it, and the challenge's name takes the pill with the
    // winner.
    view.allSlowMoSequences = {
        AddSlowPass(banner.title, PassEntrance, AddFadeOut(banner.emblem)),
        AddSlowPass(Box(view.challengeNameText->Object()), -PassEntrance, AddFadeOut(Box(winner.Object())))};

    // Where the banner was once its passes have gone, as the winner's details stand.
    const auto resting = screen.At(Anchor::Centre)
                             .Panel()
                             .Width(Measure::Dialog)
                             .Centred()
                             .Spacing(Space::Roomy)
                             .Named("LostResult")
                             .Hidden();
    // The view gets the panel itself, since it starts hidden and has to be shown once the passes
    // are over.
    view.resting = resting;
    const Ref<UITweenPreset> fade = resting.Add<UITweenPreset>();
    fade->inTween.uiTweeners = {UITweenerPreset::Fade(1, 0.3f)};
    fade->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0.2f)};
    // Starts it transparent as well as hidden, so that showing it fades it in from nothing instead
    // of popping up at full strength.
    fade->SetStateOut();
    resting.Title("Challenge Lost").Centred().Tinted(Palette::Bad);
    // The banner's texts leave with their passes, so the panel has its own. The view must fill
    // both pairs: the challenge's name and the winner's.
    view.restingChallengeNameText = resting.Heading().Centred().Named("LostChallengeName");
    const auto named = resting.Row(Space::Normal).Centred();
    named.Label("Challenge Winner");
    view.restingOpponentNameText = named.PlayerName().Named("LostWinnerName");
    // The only button of this screen, and it is inside the hidden panel: there is nothing to press
    // until the panel is shown.
    resting.PrimaryButton("Tap To Continue", {&view, &ResultLoseView::OnTapToContinue}).Named("LostTapToContinue");
}

// The details stand still: this screen has no passes, and it does not ask to be destroyed when
// hidden as the win and loss screens do.
void BuildResultDetailsView(ResultDetailsView& view, Screen screen) {
    screen.Scrim();
    const auto panel = screen.Centre().Panel().Width(Measure::Dialog).Centred().Spacing(Space::Roomy);
    panel.Title("Challenge Results").Centred();
    view.challengeTypeText = panel.Heading().Centred().Named("ChallengeType");
    const auto time = panel.Row(Space::Normal).Centred();
    time.Icon("timer", Size::Medium).Tinted(Palette::Police);
    time.Label("Completed In");
    view.completedTimeText = time.Heading().Named("CompletedTime");
    panel.Section("Challenge Rewards");
    const auto tiles = panel.Row(Space::Normal).Named("Rewards").Centred();
    view.challengeRewardItemParent = tiles;
    view.challengeRewardItem = &tiles.Template("RewardTile", BuildRewardTile).Object();
    view.rewardPendingText = tiles.Label("Challenge Reward Pending").Centred().Named("RewardPending");
    // The view keeps the button's object so that it can decide when the player may go on; the
    // button is built visible.
    view.tapToContinue = &panel.PrimaryButton("Tap To Continue", {&view, &ResultDetailsView::OnTapToContinue})
                              .Named("TapToContinue")
                              .Object();
}

void BuildStandingRow(Box row) {
    ChallengeStatItem& item = *row.Add<ChallengeStatItem>();
    const auto line = row.Row(Space::Normal).Named("Standing");
    item.rankText = line.Strong().Tinted(Palette::Accent).Named("Rank");
    const auto words = line.Column(Space::None).Grow();
    item.playerNameText = words.PlayerName().Shadowed().Named("StandingName");
    // Each row carries both measures, this bar and the drift points below. Their containers go to
    // the item, so it can show the one that suits the challenge without building the row anew.
    const auto progress = words.Row(Space::None).Named("Progress").AlignSelf(Align::Stretch);
    item.progressChallengeItem = progress;
    item.progress = progress.ProgressBar(Palette::Accent);
    const auto drift = words.Row(Space::Tight).Named("DriftPoints");
    item.driftChallengeItem = drift;
    drift.Icon("local_fire_department").Tinted(Palette::Drifter);
    item.driftPoints = drift.Strong().Named("StandingPoints");
}

}  // namespace

void AddChallengeStandings(Box layer, float top) {
    const auto panel = layer.Pill()
                           .Named("ChallengeStandings")
                           .Pinned(Anchor::TopStart, {Space::Edge, top})
                           .Width(Measure::Narrow)
                           .Pad(Space::Normal, Space::Normal)
                           .Spacing(Space::Tight)
                           .Hidden();
    // It stands where the HUD's map is, but reads the player's way.
    panel.Rectangle().SetFlow(Flow::Language);
    // Sits on the layer and not on the panel: the panel starts hidden, and a component on it would
    // be switched off along with it and could not bring it back.
    ChallengeStats& stats = *layer.Add<ChallengeStats>();
    stats.panel = panel;
    const auto head = panel.Row(Space::Normal);
    head.Icon("timer").Tinted(Palette::Accent);
    stats.timerText = head.Strong().Named("ChallengeTimer");
    const auto rows = panel.Column(Space::Tight).Named("Standings");
    stats.playerItemParent = rows;
    // The rows are copies of this template, to be placed under `playerItemParent`, below the
    // timer.
    stats.playerItem = &rows.Template("StandingRow", BuildStandingRow).Object();
}

std::string ChallengeModeTitle(ChallengeModeType type) {
    // The enum's name is the localization key, so each mode needs a text under its exact name,
    // such as "DriftPoint".
    return Localized(EnumName(type));
}

void RegisterChallengeHudViews() {
    // The view's type comes from the builder's first parameter, so only the layer is spelled out.
    // A new challenge view needs its own line here.
    RegisterView({ViewLayer::Gameplay}, BuildSendChallengePopupView);
    RegisterView({ViewLayer::Gameplay}, BuildIncomingChallengeView);
    RegisterView({ViewLayer::Gameplay}, BuildResultWinnerView);
    RegisterView({ViewLayer::Gameplay}, BuildResultLoseView);
    RegisterView({ViewLayer::Gameplay}, BuildResultDetailsView);
    RegisterView({ViewLayer::Gameplay}, BuildMatchMakingView);
    RegisterView({ViewLayer::Gameplay}, BuildOtherPlayerChallengeStartedView);
}

}  // namespace NORV::Velkor
