/*
 * Builds the widget trees of the daily login, missions, career path and leaderboard screens. Each
 * builder adds the components that run a screen, makes the widgets under them and stores
 * references to those widgets in the components' fields, so that the components can fill and
 * switch them later. Parts that need each other fix the order of the calls: a handler exists
 * before the buttons that call it, and a widget before the component that is given it. The
 * calendar is built by one helper for both the daily login screen and the second tab of the
 * missions screen. RegisterProgressionViews hands the four builders to the view registry.
 */
#include "ui/framework/kit/widgets.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/screens/progression/career_path.h"
#include "ui/screens/progression/daily_login_panel.h"
#include "ui/screens/progression/daily_missions.h"
#include "ui/screens/progression/leaderboard.h"
#include "ui/screens/progression/mission_reward_cell.h"
#include "ui/screens/progression/progression_screens.h"
#include "ui/screens/tutorial/tutorial_views.h"

namespace NORV::Velkor {
namespace {

namespace Palette = Kit::Palette;
namespace Space = Kit::Space;

// Shared by the day's cell, the least width of its state cards and the length of their progress
// bars, so that these change together.
constexpr float DayWidth = 188;
// A least height, not a fixed one: a row can still grow with its content.
constexpr float MissionRowHeight = 128;
/// The arrow of a step's info, and the room kept under the path for it and the card under it.
constexpr float ArrowHeight = 40, StepInfoHeight = 290;
/// A step's reward picture, which its icon stands in for until the reward is known: every podium is as tall.
constexpr float PictureHeight = 120;

// Plays a box in by fading it to full and scaling it to 1, a little past it on the way because of
// OutBack. The out tween takes no time: it puts the box at once at opacity 0 and scale 0.9, which
// is where the next in tween sets out from.
Ref<UITweenPreset> AddPopIn(Kit::Box box) {
    const Ref<UITweenPreset> tween = box.Add<UITweenPreset>();
    tween->inTween.uiTweeners = {UITweenerPreset::Fade(1, ViewMotionSeconds),
                                 UITweenerPreset::Scale(1, ViewMotionSeconds, Ease::OutBack)};
    tween->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0), UITweenerPreset::Scale(0.9f, 0)};
    return tween;
}

/// One look of a day, stacked with the others in its card's place; only one shows at a time.
Ref<LoginStateItem> AddDayState(Kit::Box stack, std::string_view name, Color tint, Kit::IconName mark) {
    const auto card =
        stack.Card().Named(std::string(name)).Centred().Spacing(Space::Tight).AlignSelf(Align::End).MinWidth(DayWidth);
    // The state sits on the card's own object, so the object of a LoginStateItem is the whole
    // look. The day builders rely on this when they recolour the card's Image through
    // currentState.
    const Ref<LoginStateItem> state = card.Add<LoginStateItem>();
    state->stateRectTransform = &card.Rectangle();
    state->dayText = card.Strong().Tinted(tint);
    // The picture and the spinner share one place, so that swapping one for the other does not
    // move the texts below.
    const Kit::Box picture = card.Stack();
    state->rewardIcon = picture.Picture(Kit::Size::Small);
    state->engineProcessing = picture.Spinner();
    state->numberOfItem = card.Strong().Unmirrored();
    // Wrapped rather than shrunk, as "+ 20 engine tokens" is on a narrow card.
    state->moreItems = card.Caption().Lines(4);
    state->moreItems->Object().SetActive(false);
    // The bar is the day's width less one Space::Roomy at each side.
    state->progressBar = card.ProgressBar(tint).Width(DayWidth - 2 * Space::Roomy);
    if (!mark.empty()) card.At(Kit::Anchor::TopEnd, Space::Tight).Icon(mark).Tinted(tint);
    return state;
}

// One day of the week calendar. Its three looks lie on top of each other in a stack that fills the
// cell, and the item holds one reference to each.
void BuildWeekDay(Kit::Box cell) {
    cell.Width(DayWidth).AlignItems(Align::Stretch).Justify(Align::End);
    DailyLoginItem& item = *cell.Add<DailyLoginItem>();
    const Kit::Box stack = cell.Stack().Grow();
    // Made before the looks, as a child of the same stack, and moved to the end once they exist.
    // It then comes after every card and takes the tap whichever of them shows. A look added later
    // must also come before the SetAsLastSibling call.
    const auto tap = stack.TouchArea({&item, &DailyLoginItem::OnClaimReward});
    item.claimed = AddDayState(stack, "Claimed", Palette::Good, "check_circle");
    item.currentState = AddDayState(stack, "Today", Palette::Accent, "redeem");
    item.currentState->Object().GetComponent<Image>()->SetColor(Palette::Accent.WithAlpha(0.25f));
    item.lockedState = AddDayState(stack, "Locked", Palette::Muted, "lock");
    tap.Object().SetAsLastSibling();
    item.itemTween = AddPopIn(cell);
}

// Like BuildWeekDay, but for the first days: it has a fourth look for a missed day, and a button
// for more under the stack.
void BuildOnBoardingDay(Kit::Box cell) {
    cell.Width(DayWidth).AlignItems(Align::Stretch).Justify(Align::End);
    OnBoardingItem& item = *cell.Add<OnBoardingItem>();
    const Kit::Box stack = cell.Stack().Grow();
    const auto tap = stack.TouchArea({&item, &OnBoardingItem::OnBoardingClaim});
    item.claimed = AddDayState(stack, "Claimed", Palette::Good, "check_circle");
    item.currentState = AddDayState(stack, "Today", Palette::Accent, "redeem");
    item.currentState->Object().GetComponent<Image>()->SetColor(Palette::Accent.WithAlpha(0.25f));
    item.lockedState = AddDayState(stack, "Locked", Palette::Muted, "lock");
    item.missedState = AddDayState(stack, "Missed", Palette::Bad, "block");
    tap.Object().SetAsLastSibling();
    // Added to the cell and not to the stack, so that the tap area does not cover it and a tap
    // here does not also claim the day.
    cell.TextButton("Day Show More", {&item, &OnBoardingItem::OnShowMore}).Named("ShowMore");
    item.itemTween = AddPopIn(cell);
}

/// The calendar panel: the title and day counter, the days, the countdown and the claim button.
Ref<DailyLoginContentHandler> AddCalendar(Kit::Box parent) {
    // The handler is added to the panel before anything is put in it, because the help and claim
    // buttons are bound to it as they are made.
    const Kit::Box panel = parent.Column(Space::Roomy).Grow().AlignItems(Align::Stretch);
    const Ref<DailyLoginContentHandler> handler = panel.Add<DailyLoginContentHandler>();
    const Kit::Box header = panel.Row(Space::Roomy);
    handler->weekName = header.Heading("Weekly");
    handler->dayIndicator = header.Chip().Unmirrored().Named("DayIndicator");
    header.Spacer();
    header.IconButton("help_outline", {handler, &DailyLoginContentHandler::OnHelpButtonClicked}).Named("CalendarHelp");

    // The days stand on one line in the middle of the room that they have, on a tall screen too.
    const Kit::Box days = panel.Stack().Grow();
    // The week and the first days are two rows centred in the same stack. Both are built whatever
    // the player's calendar is, neither is hidden here, and the handler holds a reference to each.
    const Kit::Box week = days.Centre().Row(Space::Normal).Named("Week").Justify(Align::Centre).AlignItems(Align::End);
    handler->dailyRewardContent = week;
    handler->dailyLoginItemContainer = week;
    // A template for the days, built once by BuildWeekDay; the row itself is the container that
    // the handler is given for them.
    handler->loginItemPrefab = week.Template("Day", BuildWeekDay);

    const Kit::Box first =
        days.Centre().Row(Space::Normal).Named("FirstDays").Justify(Align::Centre).AlignItems(Align::End);
    handler->onBoardingContent = first;
    handler->onBoardingContentParent = first;
    handler->onBoardingItemPrefab = first.Template("Day", BuildOnBoardingDay);
    // A plain, empty child that comes after the day template in the row.
    handler->firstOnBoardingStaticItem = first.Child("Start");

    const Kit::Box footer = panel.Row(Space::Roomy);
    handler->onBoardingFooter = footer;
    const Kit::Box clock = footer.Column(Space::Tight).Grow();
    const Kit::Box ends = clock.Row(Space::Tight);
    ends.Icon("schedule").Tinted(Palette::Muted);
    ends.Caption("Calendar Ends In").Tinted(Palette::Muted);
    handler->resetTime = ends.Caption().Bold().Unmirrored().Named("CalendarCountdown");
    handler->remainingTimerSlider = clock.ProgressBar();
    // The two claim buttons lie in one stack and both start hidden, so that either can show in the
    // same place without moving the clock beside it.
    const Kit::Box claims = footer.Stack();
    handler->claimRewardButton =
        claims.PrimaryButton("Claim", {handler, &DailyLoginContentHandler::OnClaimLoginReward}, "redeem")
            .Named("ClaimDay")
            .Hidden();
    handler->claimOnBoardingRewardButton =
        claims.PrimaryButton("Claim", {handler, &DailyLoginContentHandler::OnClaimOnBoardingReward}, "redeem")
            .Named("ClaimFirstDay")
            .Hidden();
    return handler;
}

// A whole screen for the calendar that the missions screen also has as a tab. Each call of
// AddCalendar makes a handler of its own, so the two calendars share no widgets.
void BuildNewDailyLoginView(NewDailyLoginView& view, Kit::Screen screen) {
    screen.Backdrop();
    AddTopBar(view, screen.TitleBar("Daily Login", {&view, &NewDailyLoginView::OnBack}));
    view.dailyLoginHandler = AddCalendar(screen.Panel().Grow());
}

// A round mark whose check starts hidden. The item keeps only the check as `lit`, so the pill
// stays in sight whether or not the check shows.
void BuildMarker(Kit::Box cell) {
    const auto pill = cell.Pill().Sized(40, 40).Pad(0).Centred();
    const Ref<BonusRewardProgressItem> marker = cell.Add<BonusRewardProgressItem>();
    marker->lit = pill.Icon("check", Kit::Size::Tiny).Tinted(Palette::Good).Hidden();
}

// Returns the component of the template itself. Unlike AddMissionRewardCell, this does not switch
// the template on.
Ref<BonusRewardProgressItem> AddMarker(Kit::Box row, std::string_view name) {
    return row.Template(name, BuildMarker).Object().GetComponent<BonusRewardProgressItem>();
}

/// The bonus mission: its title, a marker for each daily mission and the reward that all of them earn.
void BuildBonusCell(Kit::Box cell) {
    BonusDailyMissionItem& bonus = *cell.Add<BonusDailyMissionItem>();
    const auto card = cell.Card().AsRow(Space::Roomy).Pad(Space::Roomy, Space::Normal).MinHeight(150);
    bonus.bonusItemTransform = card;
    card.SelectionMark().Tinted(Palette::Accent);
    const Kit::Box words = card.Column(Space::Normal).Grow();
    bonus.missionTitleText = words.Strong().Lines(2);
    // Three separate templates, in the order in which they stand in the row, so that the two ends
    // can differ from the markers between them.
    const Kit::Box markers = words.Row(Space::Tight).Named("Markers");
    bonus.parent = markers;
    bonus.firstProgressItem = AddMarker(markers, "First");
    bonus.freeShopKeyItem = AddMarker(markers, "Between");
    bonus.lastProgressItem = AddMarker(markers, "Last");

    // The picture, its spinner and the column with the claim button share one place of fixed
    // width, so the title keeps its room whatever stands there. The claim column starts hidden.
    const Kit::Box reward = card.Stack().Width(220).Centred();
    bonus.claimReward = reward.Picture(Kit::Size::Large);
    bonus.gearProcessing = reward.Spinner();
    const Kit::Box ready = reward.Column(Space::Tight).Centred().Hidden();
    bonus.claimedYourReward = ready;
    bonus.claimedYourRewardImage = ready.Picture(Kit::Size::Medium);
    bonus.claimButton =
        ready.PrimaryButton("Claim", {&bonus, &BonusDailyMissionItem::ClaimMission}, "redeem").Named("ClaimBonus");
    bonus.claimRewardDone = reward.At(Kit::Anchor::TopEnd, 0).Chip("Claimed", Palette::Good);
    // The bonus starts switched off, so its empty title and picture are not seen before it has
    // been filled.
    cell.Object().SetActive(false);
}

// Builds one row of the missions list. The builder gets a bare object and not a Box, so it adds
// the layout itself before it wraps the object and puts a card in it.
void BuildMissionRow(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    DailyMissionContentItem& row = *cell.AddComponent<DailyMissionContentItem>();
    const Kit::Box root(cell);
    const auto card = root.Card().AsRow(Space::Roomy).Pad(Space::Roomy, Space::Normal).MinHeight(MissionRowHeight);
    // The row has three backgrounds, one for each state: a dark tint when claimed, a green one
    // when the reward can be claimed, and an empty child while the mission is open, which leaves
    // the card's own colour. They are made before the words and buttons so that they lie behind
    // them.
    row.claimedBg = card.Overlay().Add<Image>()->ObjectRef();
    row.claimedBg->GetComponent<Image>()->SetColor(Palette::Ink.WithAlpha(0.35f));
    row.claimedBg->GetComponent<Image>()->SetCornerRadius(Kit::CornerRadius);
    const Ref<Image> available = card.Overlay().Add<Image>();
    available->SetColor(Palette::Good.WithAlpha(0.16f));
    available->SetCornerRadius(Kit::CornerRadius);
    row.availableBg = available->ObjectRef();
    row.remainingBg = card.Overlay().Child("Open");

    const Kit::Box words = card.Column(Space::Tight).Grow();
    row.missionTitle = words.Label().Lines(2);
    const Kit::Box details = words.Row(Space::Normal);
    row.missionProcess = details.Caption().Bold().Unmirrored();
    const Kit::Box rewards = details.Row(Space::Tight);
    row.rewardsParent = rewards;
    // This cell shows the experience and is the kind that FillMissionRewards copies for the item
    // rewards; `rewardsParent` is the row that holds it.
    row.m_DailyMissionRewardItem = AddMissionRewardCell(rewards);

    // Claim, go and done share one place 220 wide, so the title's width does not depend on the
    // mission's state.
    const Kit::Box actions = card.Stack().Width(220);
    row.availableBtn =
        actions.PrimaryButton("Claim", {&row, &DailyMissionContentItem::ClaimMission}, "redeem").Named("Claim");
    row.remainingBtn =
        actions.Button("Mission Go", {&row, &DailyMissionContentItem::OnGoMission}, "near_me").Named("Go");
    // A label in the shape of a button: it has no action and cannot be pressed.
    row.claimedBtn = actions.Button("Claimed", {}, "check").Named("Done");
    row.claimedBtn->SetInteractable(false);

    // Rows only fade, without the scaling of AddPopIn. The out tween again takes no time, so it
    // serves to make the row clear before it fades in.
    row.animationTween = cell.AddComponent<UITweenPreset>();
    row.animationTween->inTween.uiTweeners = {UITweenerPreset::Fade(1, ViewMotionSeconds)};
    row.animationTween->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0)};
}

Ref<DailyMissionContentHandler> AddDailyMissions(Kit::Box page) {
    const Kit::Box header = page.Row(Space::Tight);
    header.Icon("schedule").Tinted(Palette::Muted);
    header.Caption("Missions Reset In").Tinted(Palette::Muted);
    // Kept in a local because the handler does not exist yet: it sits on the list, which is made
    // after the header so that it stands below it.
    const auto countdown = header.Caption().Bold().Unmirrored().Named("MissionsCountdown");
    header.Spacer();
    const auto list = page.List({}, "Hud No Missions").Named("DailyMissions").Grow();
    const Ref<DailyMissionContentHandler> handler = list.Add<DailyMissionContentHandler>();
    handler->item = BuildMissionRow;
    handler->resetTime = countdown;
    // Added to the header only now, when there is a handler to bind it to. It still lands at the
    // far end, after the spacer.
    header.IconButton("help_outline", {handler, &DailyMissionContentHandler::OnHelpButtonClicked})
        .Named("MissionsHelp");
    // The bonus is a child of the list itself but is not built by `item`. BuildBonusCell has to
    // run before the component is fetched, as it is what adds it, and SetBonusCell then tells the
    // handler which cell is the bonus.
    const Kit::Box bonus = list.Child("Bonus");
    bonus.Object().AddComponent<StackLayout>();
    BuildBonusCell(bonus);
    handler->bonusDailyMissionItem = bonus.Object().GetComponent<BonusDailyMissionItem>();
    handler->SetBonusCell(bonus);
    return handler;
}

// Puts the missions and the calendar under two tabs of one panel. The tabs are made first and the
// pages after them, and the two are matched by position alone.
void BuildMissionView(MissionView& view, Kit::Screen screen) {
    screen.Backdrop();
    const auto title = screen.TitleBar("Daily Missions", {&view, &MissionView::OnBack});
    view.viewTitle = title;
    AddTopBar(view, title);
    const auto panel = screen.Panel().Grow();
    const Kit::Box bar = panel.TabBar().Named("MissionTabs");
    view.tabGroupHandler = bar.Add<TabGroupHandler>();
    // Turned off so that enabling the group does not pick a tab by itself. The groups of the
    // leaderboard are set up in the same way.
    view.tabGroupHandler->selectDefaultOnEnable = false;
    // A copy for the tabs' actions to capture by value. They run long after this builder has
    // returned, whereas addTab is called only within it and may capture by reference.
    const Ref<TabGroupHandler> tabs = view.tabGroupHandler;
    const auto addTab = [&](Kit::Key key, Kit::IconName icon) {
        // The count before the push is the new tab's index: 0 for the missions, 1 for the login.
        // The marker and the title are pushed in the same call, so one index fits selectedButtons,
        // selectedTabTransforms and contentTitle alike.
        const int index = std::ssize(tabs->selectedButtons);
        const auto tab = bar.Tab(key, {tabs, [tabs, index] { tabs->OnSelectTab(index); }}, icon);
        tabs->selectedButtons.push_back(tab->marker);
        view.selectedTabTransforms.push_back(tab->marker);
        view.contentTitle.emplace_back(key);
        return tab;
    };
    view.dailyMissionsBtn = addTab("Daily Missions", "flag");
    addTab("Daily Login", "event_available");

    const Kit::Box pages = panel.Stack().Grow();
    const Kit::Box missions = pages.Column(Space::Normal).Named("MissionsPage").AlignItems(Align::Stretch);
    view.dailyMissionHandler = AddDailyMissions(missions);
    const Kit::Box calendar = pages.Column().Named("CalendarPage").AlignItems(Align::Stretch);
    view.dailyLoginHandler = AddCalendar(calendar);
    // In the order of the addTab calls above. A new tab needs its page at the same position here,
    // or its index would point to another page.
    view.tabPages = {missions, calendar};
}

// What differs from one step of the path to the next: the action behind it and the icon that
// stands in for its reward.
struct PathStep {
    CareerOnBoardingStep prototype;
    Kit::IconName icon;
};

/// Told under the path: the arrow stands under the info button that was tapped, and the card as near it as the path's
/// ends let the whole card stay over the path.
Ref<CareerPopupInfo> AddPathInfo(Kit::Box panel, Kit::Box path) {
    // Its room is kept while it is closed too, so that the path does not move as it opens.
    const Kit::Box place = panel.Child("StepInfoPlace").AlignSelf(Align::Stretch).MinHeight(StepInfoHeight);
    const Kit::Box popup = place.Overlay().Named("StepInfo");
    const Ref<CareerPopupInfo> info = popup.Add<CareerPopupInfo>();
    // Half the card's width in from each end of the path. A card centred on one of these points
    // has its edge exactly on the path's end: one 600 wide would have its centre 300 in and reach
    // back to 0. The points are children of the path, so they move with it.
    const Vector2 clampMargin{Kit::Measure::Panel / 2, 0};
    info->clampPointBottom = path.Child("ClampStart").Pinned(Kit::Anchor::BottomStart, clampMargin);
    info->clampPointTop = path.Child("ClampEnd").Pinned(Kit::Anchor::BottomEnd, clampMargin);
    const auto arrow = popup.Icon("arrow_drop_up", Kit::Size::Medium).Tinted(Palette::Accent).Named("Arrow");
    arrow.Pinned(Kit::Anchor::Top).Hidden();
    info->arrow = arrow;
    // The arrow is both the mark to show and the rectangle to place, so the two fields refer to
    // the same widget.
    info->popupRect = arrow;
    const auto card = popup.Card().Width(Kit::Measure::Panel).Named("StepCard");
    // Starts below the arrow. Of the 290 kept under the path the arrow takes 40, which leaves 250
    // for the card.
    card.Pinned(Kit::Anchor::Top, {0, ArrowHeight});
    info->content = card;
    // The button that closes it stands beside the title, so that a description of two or three lines still leaves
    // the card within the room under the path.
    const Kit::Box heading = card.Row(Space::Tight);
    info->titleText = heading.Heading().Grow();
    heading.IconButton("close", {info, &CareerPopupInfo::OnBack}).Named("CloseInfo");
    info->descriptionText = card.Paragraph().Lines(3);
    info->uiTweenPreset = popup.Add<UITweenPreset>();
    info->uiTweenPreset->inTween.uiTweeners = {UITweenerPreset::Fade(1, ViewMotionSeconds)};
    info->uiTweenPreset->outTween.uiTweeners = {UITweenerPreset::Fade(0, ViewMotionSeconds)};
    // Only the popup is switched off. The place around it stays active and so keeps its height in
    // the panel.
    popup.Object().SetActive(false);
    return info;
}

Ref<CareerProgressPath> AddPathNode(Kit::Box row, const PathStep& step, int number, const Ref<CareerPopupInfo>& info) {
    // Five steps of 236 take 1180 across, with four gaps of Space::Normal between them. A sixth
    // step or a wider one has to fit the panel too.
    const Kit::Box node = row.Column(Space::Tight).Named("Step" + std::to_string(number)).Width(236).Centred();
    const Ref<CareerProgressPath> path = node.Add<CareerProgressPath>();
    path->onBoardingAction = step.prototype;
    path->careerPopupInfo = info;
    const auto stand = node.Card().Pad(Space::Tight).Centred().MinWidth(200).MinHeight(200).Named("Podium");
    path->podiumImage = stand;
    const Ref<Image> glow = stand.Overlay().Add<Image>();
    glow->SetColor(Palette::Accent.WithAlpha(0.22f));
    glow->SetCornerRadius(Kit::CornerRadius);
    path->claimedBG = glow->ObjectRef();
    // The info button and the claimed mark have a line of their own above the picture, which they would cover.
    const Kit::Box marks = stand.Row(Space::Tight).AlignSelf(Align::Stretch).Named("Marks");
    // The step's number goes into the names of the node, this button and the claim button, so that
    // each can be told from the same part of another step.
    const auto infoButton = marks.IconButton("info_outline").Named("About" + std::to_string(number));
    infoButton->onClick.Add(path, &CareerProgressPath::SetInfoPopup);
    path->infoButton = infoButton;
    marks.Spacer();
    path->claimedReward = marks.Icon("check_circle").Tinted(Palette::Good);
    const Kit::Box middle = stand.Stack().MinHeight(PictureHeight);
    // The icon and the reward's picture share one place. The icon shows from the start and the
    // picture is hidden until there is something to put in it.
    path->stepIcon = middle.Icon(step.icon, Kit::Size::Large).Tinted(Palette::Accent);
    path->rewardImage = middle.Picture(Kit::Size::Medium).Hidden();
    // The name takes what the step's other parts leave. Every step keeps the room of its bar and of its button, shown
    // or not, so that no name gives up its room to them, names, bars and buttons stand level, and the path stays where
    // it is when the last button goes.
    path->stepTitle = node.Label().Lines(2).Grow();
    path->stepTitle->SetAlignment(Align::Centre, Align::Start);
    // A name of two lines is drawn a little below its box, so the bar keeps a step of its own above it.
    const Kit::Box barPlace = node.Row().Named("BarPlace").Justify(Align::Centre).Pad(Padding{.top = Space::Tight});
    const auto bar = barPlace.ProgressBar(Palette::Good).Width(200);
    // Read from the bar itself, so it has to come after the bar is made. The added Space::Tight is
    // the padding above the bar, without which the place would be too low for both.
    barPlace.MinHeight(bar.Rectangle().Height() + Space::Tight);
    // The bar starts full. The out tween empties it at once and the in tween fills it in 0.6
    // seconds, so playing them in that order shows the bar running from empty to full.
    bar->SetFillAmount(1);
    path->claimedProgress = bar.Add<UITweenPreset>();
    path->claimedProgress->inTween.uiTweeners = {UITweenerPreset::Fill(1, 0.6f, Ease::OutCubic)};
    path->claimedProgress->outTween.uiTweeners = {UITweenerPreset::Fill(0, 0)};
    const Kit::Box claimPlace = node.Row().Named("ClaimPlace").Justify(Align::Centre).MinHeight(Kit::TouchTarget);
    path->claimButton = claimPlace.PrimaryButton("Claim", {path, &CareerProgressPath::OnRewardButtonClicked}, "redeem")
                            .Named("ClaimStep" + std::to_string(number));
    // The action's type is asked for when the function is called and not now, so it follows the
    // step's action at that time. The function may be called when the node or its action is gone,
    // and then gives an empty string.
    AddCareerPathHighlight(path->claimButton->Object(), [path] {
        return path && path->OnBoardingAction() ? path->OnBoardingAction()->ActionType() : std::string();
    });
    return path;
}

void BuildProgressPathView(ProgressPathView& view, Kit::Screen screen) {
    screen.Backdrop();
    AddTopBar(view, screen.TitleBar("Career Path", {&view, &ProgressPathView::OnBack}));
    const auto panel = screen.Panel().Grow().Centred();
    panel.Paragraph("Career Path Hint").Tinted(Palette::Muted);
    const Kit::Box row = panel.Row(Space::Normal).Named("Path").Justify(Align::Centre).AlignItems(Align::Stretch);
    // Comes between the row and its nodes: it puts its clamp points in the row, and every node
    // needs the popup that it returns. One popup serves all the steps.
    const Ref<CareerPopupInfo> info = AddPathInfo(panel, row);
    const PathStep steps[] = {{std::make_shared<FirstCareerOnBoardingAction>(), "waving_hand"},
                              {std::make_shared<SecondCareerOnBoardingAction>(), "alt_route"},
                              {std::make_shared<ThirdCareerOnBoardingAction>(), "directions_car"},
                              {std::make_shared<FourthCareerOnBoardingAction>(), "military_tech"},
                              {std::make_shared<FifthCareerOnBoardingAction>(), "workspace_premium"}};
    int number = 0;
    // Numbers run from 1 to 5 while `view.nodes` counts from 0, so the node called Step3 is
    // nodes[2]. The order of the array is the order on the path.
    for (const PathStep& step : steps) view.nodes.push_back(AddPathNode(row, step, ++number, info));
}

/// A player's row: place, picture, name and score, and a friend request.
void FillLeaderboardRow(LeaderboardContentItem& item, Kit::Box card, LeaderboardView& view) {
    item.leaderboardView = &view;
    const Kit::Box details = card.Row(Space::Roomy).Grow();
    // The details are a row of their own inside the card, so that they can be switched off as a
    // whole for the loader while the card stays.
    item.playerDetails = details;
    item.rank = details.Heading().Tinted(Palette::Accent).MinWidth(64).Unmirrored();
    item.baseProfileModel = AddProfilePicture(details, Kit::Size::Small);
    item.playerName = details.PlayerName().Grow();
    item.playerScore = details.Strong().Unmirrored();
    item.addFriendButton =
        details.IconButton("person_add", {&item, &LeaderboardContentItem::SendFriendRequest}).Named("AddFriend");
    // The loader takes the row's room only while it stands in for the details, so that the name has all that the
    // place, the picture and the score leave.
    const Kit::Box loader = card.Centre().Hidden();
    loader.Spinner();
    item.miniLoader = loader;
    // The tween is on the card and not on the details, so it moves the loader as well when that is
    // what shows.
    item.animationTween = AddPopIn(card);
}

// Builds one row below the podium. The item sits on the cell and the card inside it, so the item
// exists before the button that opens the player's profile is bound to it.
void BuildLeaderboardRow(SceneObject& cell, LeaderboardView& view) {
    cell.AddComponent<StackLayout>();
    LeaderboardContentItem& item = *cell.AddComponent<LeaderboardContentItem>();
    const auto card = Kit::Box(cell)
                          .CardButton({&item, &LeaderboardContentItem::OnPlayerProfile})
                          .AsRow(Space::Roomy)
                          .Pad(Space::Roomy, Space::Tight)
                          .MinHeight(Kit::TouchTarget);
    FillLeaderboardRow(item, card, view);
}

/// The first three places, side by side, the first in the middle.
void AddPodium(LeaderboardView& view, LeaderboardContentHandler& list, Kit::Box column) {
    const Kit::Box podium = column.Row(Space::Normal).Named("Podium").AlignItems(Align::End);
    const Color colours[] = {Palette::Accent, Palette::Muted, Palette::Drifter};
    std::array<Ref<LeaderboardContentItem>, 3> places;
    // Made in the order second, first, third, which is how they stand from left to right. They are
    // stored by place, so topLeaderboardPlayer still begins with the first.
    for (const int place : {1, 0, 2}) {
        // The item sits on the button's own object here, so the button is made without an action
        // and gets it once the item has been added.
        const auto card = podium.CardButton({}).Centred().Named("Place" + std::to_string(place + 1)).Grow();
        // The first place is 40 taller than the others. The row aligns its cards at the end, so
        // they stand level at the foot and the first rises above them.
        card.MinHeight(place == 0 ? 240 : 200);
        LeaderboardContentItem& item = *card.Add<LeaderboardContentItem>();
        card->onClick.Add(&item, &LeaderboardContentItem::OnPlayerProfile);
        // A podium place has no loader and no friend button: miniLoader and addFriendButton stay
        // empty. Whatever is done to those two in LeaderboardContentItem has to allow for that.
        item.leaderboardView = &view;
        const Kit::Box details = card.Column(Space::Tight).Centred();
        item.playerDetails = details;
        details.Icon("emoji_events", Kit::Size::Medium).Tinted(colours[place]);
        // Filled like the rank of a row but hidden, as the cup's colour and the card's position
        // already tell the place.
        item.rank = details.Strong().Tinted(colours[place]).Hidden();
        item.baseProfileModel = AddProfilePicture(details, Kit::Size::Small);
        item.playerName = details.Label().Lines(1);
        item.playerScore = details.Heading().Unmirrored();
        item.animationTween = AddPopIn(card);
        places[place] = &item;
    }
    list.topLeaderboardPlayer = {places.begin(), places.end()};
}

void AddProfileDetails(LeaderboardView& view, Kit::Screen screen) {
    const auto scrim = screen.Overlay().Named("PlayerDetails");
    LeaderboardProfileDetails& details = *scrim.Add<LeaderboardProfileDetails>();
    view.leaderboardProfileDetails = &details;
    const Ref<Image> shade = scrim.Add<Image>();
    shade->SetColor(Palette::Ink.WithAlpha(0.6f));
    // Made before the card, so that the card lies over it and a tap beside the card closes the
    // details.
    scrim.TouchArea({&details, &LeaderboardProfileDetails::OnClose});
    const auto card = scrim.Centre().Card().Width(Kit::Measure::Dialog).Spacing(Space::Normal);
    const Kit::Box marks = card.Overlay();
    const Color places[] = {Palette::Accent, Palette::Muted, Palette::Drifter, Palette::Line};
    // The loop runs over the backgrounds, so `places` needs a colour for each of the four. Index 0
    // to 2 are the first three places, in the podium's colours, and index 3 is for any other rank.
    // They fill the card behind its content.
    for (size_t place = 0; place < details.profileDetailBackgrounds.size(); ++place) {
        const Kit::Box mark = marks.Overlay().Named("Place" + std::to_string(place + 1));
        const Ref<Image> tint = mark.Add<Image>();
        tint->SetColor(places[place].WithAlpha(0.18f));
        tint->SetCornerRadius(Kit::CornerRadius);
        details.profileDetailBackgrounds[place] = mark;
    }
    const Kit::Box head = card.Row(Space::Roomy);
    details.playerRankText = head.Display().Tinted(Palette::Accent).Unmirrored().Named("Place");
    details.baseProfileModel = AddProfilePicture(head, Kit::Size::Medium);
    const Kit::Box who = head.Column(Space::Tight).Grow();
    details.playerNameText = who.PlayerName();
    details.playerBackendId = who.Caption().Tinted(Palette::Muted);
    const Kit::Box badge = who.Row(Space::Tight);
    details.careerBadgeUiItem = AddCareerBadge(badge);
    details.rankNameText = badge.Caption();
    head.IconButton("close", {&details, &LeaderboardProfileDetails::OnClose}).Named("CloseDetails");
    const Kit::Box figures = card.Row(Space::Wide);
    const Kit::Box score = figures.Column(Space::Tight).Grow();
    details.leaderBoardTagName = score.Caption().Tinted(Palette::Muted);
    details.playerScoreText = score.Heading();
    const Kit::Box wins = figures.Column(Space::Tight).Grow();
    wins.Caption("Leaderboard Wins").Tinted(Palette::Muted);
    // The count of wins has a spinner in the same place, while the score beside it has none.
    const Kit::Box winsValue = wins.Stack();
    details.challengesWonText = winsValue.Heading();
    details.miniLoader = winsValue.Spinner();
    const Kit::Box actions = card.Row(Space::Normal).Justify(Align::End);
    actions.Button("Leaderboard Share", {&details, &LeaderboardProfileDetails::OnShareButton}, "share");
    details.addFriendbutton =
        actions.PrimaryButton("Add Friend", {&details, &LeaderboardProfileDetails::SendFriendRequest}, "person_add")
            .Named("AddFriendDetails");
    // The details start closed. OnClose switches off this same object, so the scrim, the tap area
    // and the card go together.
    scrim.Object().SetActive(false);
}

void BuildLeaderboardView(LeaderboardView& view, Kit::Screen screen) {
    screen.Backdrop();
    AddTopBar(view, screen.TitleBar("Leaderboard", {&view, &LeaderboardView::OnBack}));
    const LeaderboardTuning& tuning = LeaderboardSettings();
    // The view gets its own list of the paged leaderboards, from the same settings that name the
    // tabs below.
    view.leaderBoardV2List = tuning.leaderBoardV2List;
    const Kit::Box body = screen.Body();

    const auto side = body.Panel().Width(400);
    const Kit::Box mainTabs = side.TabColumn().Named("Kinds");
    view.mainTabGroupHandler = mainTabs.Add<TabGroupHandler>();
    view.mainTabGroupHandler->selectDefaultOnEnable = false;
    view.mainTabGroupHandler->onTabSelect.Add(&view, &LeaderboardView::OnMainTabSelected);
    for (const LeaderboardTuning::MainTab& tab : tuning.mainTabs) {
        const Ref<TabGroupHandler> tabs = view.mainTabGroupHandler;
        // A tab's index is its position in the tuning file, and its kind is stored under that
        // index. Moving a tab in the file therefore moves its kind too, while
        // LeaderboardView::ChallengeTab stays 5.
        const int index = std::ssize(tabs->selectedButtons);
        const auto button = mainTabs.Tab(tab.key, {tabs, [tabs, index] { tabs->OnSelectTab(index); }}, tab.icon);
        tabs->selectedButtons.push_back(button->marker);
        view.selectedTabTransforms.push_back(button->marker);
        view.leaderBoardNameMapping[index] = tab.kind;
    }

    const auto main = body.Panel().Grow().AlignItems(Align::Stretch);
    const Kit::Box challenges = main.TabBar().Named("Challenges");
    // The second row of tabs fades both ways, and its out tween takes time, so the row can be seen
    // to leave.
    view.challengesTween = challenges.Add<UITweenPreset>();
    view.challengesTween->inTween.uiTweeners = {UITweenerPreset::Fade(1, ViewMotionSeconds)};
    view.challengesTween->outTween.uiTweeners = {UITweenerPreset::Fade(0, ViewMotionSeconds)};
    view.challengesTabGroupHandler = challenges.Add<TabGroupHandler>();
    view.challengesTabGroupHandler->selectDefaultOnEnable = false;
    view.challengesTabGroupHandler->onTabSelect.Add(&view, &LeaderboardView::OnChallengeTabSelected);
    // The index of a challenge kind is its position in this list, from 0 for the street race to 3
    // for the random point. A change of order here changes what OnChallengeTabSelected is given.
    for (const Kit::Key key : {"Street Race", "Climbing Race", "Drift Point", "Random Point"}) {
        const Ref<TabGroupHandler> tabs = view.challengesTabGroupHandler;
        const int index = std::ssize(tabs->selectedButtons);
        const auto button = challenges.Tab(key, {tabs, [tabs, index] { tabs->OnSelectTab(index); }});
        tabs->selectedButtons.push_back(button->marker);
        view.challengeTabSelectedTransforms.push_back(button->marker);
    }
    // The challenge kinds stay out of sight until their main tab opens them.
    challenges.Object().SetActive(false);

    const Kit::Box durations = main.TabBar().Named("Periods");
    view.durationTab = durations;
    view.durationTabGroupHandler = durations.Add<TabGroupHandler>();
    view.durationTabGroupHandler->selectDefaultOnEnable = false;
    view.durationTabGroupHandler->onTabSelect.Add(&view, &LeaderboardView::OnDurationTabSelected);
    // The periods get the indices 0 to 3 in this order. The tuning has one statistic name for each
    // period under every kind, so its names have to stand in the same order as these tabs.
    for (const Kit::Key key :
         {"Leaderboard Daily", "Leaderboard Weekly", "Leaderboard Monthly", "Leaderboard All Time"}) {
        const Ref<TabGroupHandler> tabs = view.durationTabGroupHandler;
        const int index = std::ssize(tabs->selectedButtons);
        tabs->selectedButtons.push_back(
            durations.Tab(key, {tabs, [tabs, index] { tabs->OnSelectTab(index); }})->marker);
    }
    // An empty place under the period tabs, kept apart from them so that each can be switched by
    // itself.
    view.engineTab = main.Child("EngineTabs");

    const Kit::Box content = main.Stack().Grow();
    view.noDataFound = content.EmptyState("leaderboard", "Leaderboard No Data").Named("NoData");
    // The podium and the rows lie in one box over the same place as the notice for no data. The
    // handler is given both, so that one can stand in for the other.
    const Kit::Box ranking = content.Row(Space::Roomy).Named("Ranking").AlignItems(Align::Stretch);
    view.driftPoint = ranking;
    // Made before the list so that it stands to its left, though it stays empty until AddPodium is
    // called with the handler further down.
    const Kit::Box podiumColumn = ranking.Column().Width(560).Justify(Align::Centre);
    const auto list = ranking.Column(Space::Tight).Grow().AlignItems(Align::Stretch);
    const auto rows = list.List({}, "Leaderboard No More").Named("Ranks").Grow();
    const Ref<LeaderboardContentHandler> handler = rows.Add<LeaderboardContentHandler>();
    // The list calls this for its cells after the builder has returned. It captures the view by
    // reference, which holds because the list is part of that view's own screen.
    handler->item = [&view](SceneObject& cell) { BuildLeaderboardRow(cell, view); };
    handler->noDataFound = view.noDataFound;
    handler->driftPoint = view.driftPoint;
    // The list's own empty notice also serves as the handler's notice that there are no more
    // entries.
    handler->noMoreData = rows->emptyState;
    view.leaderboardContentHandler = handler;
    // Needs the handler, since it fills topLeaderboardPlayer, and so comes after the list.
    AddPodium(view, *handler, podiumColumn);
    AddProfileDetails(view, screen);
}

}  // namespace

// The builders are local to this source file, so this call is the one way in to them. It has to
// run before any of the four screens is opened.
void RegisterProgressionViews() {
    RegisterView({ViewLayer::Main}, BuildNewDailyLoginView);
    RegisterView({ViewLayer::Main}, BuildMissionView);
    RegisterView({ViewLayer::Main}, BuildProgressPathView);
    RegisterView({ViewLayer::Main}, BuildLeaderboardView);
}

}  // namespace NORV::Velkor
