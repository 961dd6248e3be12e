/*
 * Lays out the home screen and ties its buttons to the methods of HomeView. BuildHomeView splits
 * the screen into a top row, a body of two columns and a footer, and gives each part to helpers
 * that fill it. The helpers also leave references to widgets in the view and its panels; the view
 * writes names, figures and states through these later, so they have to be set here. Cards that go
 * through AddPanel also join view.panels, the list by which the view refreshes them and clears
 * them for the party stage.
 */
#include "platform/localization/localization.h"
#include "services/notifications/notification_badge_handler.h"
#include "ui/framework/themes/career_theme_handler.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/button_emitters.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/garage/car_details.h"
#include "ui/screens/home/home_event_panels.h"
#include "ui/screens/home/home_view.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/home/mini_chat_view.h"
#include "ui/screens/offers/offer_views.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/screens/tutorial/tutorial_views.h"

namespace NORV::Velkor {
namespace {

namespace Palette = Kit::Palette;
namespace Space = Kit::Space;

// The name, the bar and the level share this width, however long the name is.
constexpr float PlayerColumnWidth = 300;
constexpr Vector2 StartButtonSize{380, 124};

// The panel component goes on the view's own object, and the card is only what it slides, so the
// component can stay active while its card is away. The card becomes a row here, before the caller
// adds to it, and what the caller adds next lines up side by side. The returned reference is for
// filling in the widgets of that kind of panel.
template <class Panel>
Panel& AddPanel(HomeView& view, Kit::Box card) {
    const Ref<Panel> panel = view.Object().AddComponent<Panel>();
    panel->panel = AddSlidingPanel(card.AsRow().Pad(Space::Roomy, Space::Normal).MinHeight(Kit::TouchTarget).Object());
    view.panels.push_back(panel);
    return *panel;
}

void AddPlayer(HomeView& view, Kit::Box row) {
    view.playerProfileModel = AddProfilePicture(row, Kit::Size::Small);
    const Kit::Box words = row.Column(Space::Tight).Width(PlayerColumnWidth);
    view.playerName = words.PlayerName().Shadowed();
    view.xpSlider = words.ProgressBar();
    const Kit::Box figures = words.Row(Space::Tight);
    figures.Caption("Level").Shadowed();
    // Grows to fill the line, which leaves the experience figures at its far end.
    view.currentLevel = figures.Caption().Bold().Tinted(Palette::Accent).Grow().Shadowed();
    view.xp = figures.Caption().Unmirrored().Shadowed();
    row.Icon("chevron_right").Tinted(Palette::Muted);
    // Added to the whole row and not just the arrow, so that the picture and the name open the
    // profile too.
    row.TouchArea({&view, &HomeView::OnProfile}).Named("Profile");
}

void AddCareer(HomeView& view, Kit::Box column) {
    const auto card = column.CardButton({&view, &HomeView::OnCareerClick}).Named("Career");
    AddTutorialHighlight(card.Object(), {"WaitForSelectCareerStep"}, false);
    // Made before the widgets below, since each of them is stored in the panel as it is created.
    auto& panel = AddPanel<HomeCareerPanel>(view, card);
    panel.careerBadge = AddCareerBadge(card, Kit::Size::Medium);
    const Kit::Box words = card.Column(Space::Tight).Grow();
    panel.careerText = words.Strong();
    const Kit::Box progress = words.Row();
    // The bar and its figures hang under one object, so that one switch covers both. The
    // invitation is a sibling of that object and can show without it.
    panel.careerProgressParent = progress;
    panel.careerProgressSlider = progress.ProgressBar().Grow();
    panel.currentProgressText = progress.Caption().Unmirrored();
    panel.invitation = words.Caption("Choose Your Career").Bold().Tinted(Palette::Accent);
    card.Icon("chevron_right").Tinted(Palette::Muted);

    // Comes last, as it needs the bar made above. HomeView::OnViewShown calls Init on the handler
    // with the active career at each showing.
    view.careerThemeHandlers.push_back(card.Add<CareerThemeHandler>());
    view.careerThemeHandlers.back()->imageToChangeColor = panel.careerProgressSlider;
}

void AddSeasonPass(HomeView& view, Kit::Box column) {
    const auto card = column.CardButton({&view, &HomeView::OnSeasonPass}).Named("SeasonPass");
    auto& panel = AddPanel<HomeSeasonPassPanel>(view, card);
    panel.seasonPassTier = card.Heading().Tinted(Palette::Accent);
    const Kit::Box words = card.Column(Space::Tight).Grow();
    words.Strong("Season Pass");
    const Kit::Box progress = words.Row();
    // The row with the bar and the completed line are separate children of the column, so that
    // either can show without the other.
    panel.seasonPassProgress = progress;
    panel.seasonPassSlider = progress.ProgressBar().Grow();
    panel.seasonPassProgressText = progress.Caption().Unmirrored();
    panel.seasonPassCompleted = words.Caption("Season Completed").Tinted(Palette::Good);
    panel.seasonPassClaimIndicator = card.Badge().Named("SeasonPassClaim");
}

/// The day's missions and login rewards.
void AddProgression(HomeView& view, Kit::Box column) {
    // Two columns, so the four tiles make two rows.
    const Kit::Box tiles = column.Grid(2, Space::Tight / 2).Named("Progression");
    tiles.NavButton("flag", "Home Missions", {&view, &HomeView::OnMissionsClick}).Named("Missions");
    tiles.NavButton("event_available", "Home Daily Login", {&view, &HomeView::OnDailyLoginClick}).Named("DailyLogin");
    tiles.NavButton("route", "Home Career Path", {&view, &HomeView::OnCareerPathClick}).Named("CareerPath");
    tiles.NavButton("leaderboard", "Home Leaderboard", {&view, &HomeView::OnLeaderboardClick}).Named("Leaderboard");
}

// Each event has a card and a panel of its own, so that one can show while the other is away.
void AddRewardEvents(HomeView& view, Kit::Box column) {
    const auto box = column.CardButton({&view, &HomeView::OnMysteryBoxClick}).Named("MysteryBox");
    auto& boxPanel = AddPanel<HomeMysteryBoxPanel>(view, box);
    box.Icon("redeem", Kit::Size::Medium).Tinted(Palette::Rare);
    const Kit::Box words = box.Column(Space::None).Grow();
    boxPanel.mysteryBoxTimerTitle = words.Strong("Box unlocks");
    boxPanel.mysteryBoxTimerText = words.Caption();

    const auto falcon = column.CardButton({&view, &HomeView::OnFalconClick}).Named("Falcon");
    auto& falconPanel = AddPanel<HomeFalconPanel>(view, falcon);
    falconPanel.falconColouredImage = falcon.ProgressRing(Kit::Size::Small);
    falcon.Strong("Mysterious Falcon").Grow();
}

void AddRental(HomeView& view, Kit::Box column) {
    const auto card = column.CardButton({&view, &HomeView::OnRentClick}).Named("Rent");
    // The returned panel is not needed: HomeRentalPanel has no widgets to fill in beyond the card
    // that AddPanel has given it.
    AddPanel<HomeRentalPanel>(view, card);
    card.Icon("vpn_key", Kit::Size::Medium).Tinted(Palette::Accent);
    const Kit::Box words = card.Column(Space::None).Grow();
    words.Strong("Home Rent");
    words.Caption("Home Rent Hint");
}

/// The newest chat line; pressing it opens the chat.
void AddChatTicker(HomeView& view, Kit::Box column) {
    // Added without AddPanel and so not in view.panels: opening the party stage sends SetMadeWay
    // to the panels and leaves the ticker alone.
    const Ref<MiniChatView> ticker = view.Object().AddComponent<MiniChatView>();
    const auto card = column.CardButton({&*ticker, &MiniChatView::OnMessages}).Named("ChatTicker").AsRow(Space::Normal);
    card.Icon("chat", Kit::Size::Medium).Tinted(Palette::Accent);
    // Two lines at most, as the hint takes: a long line is cut rather than pushing the tiles above out of their room.
    ticker->lastGlobalChat = card.PlayerMessage().Lines(2).Grow();
    // The hint stands until a line is shown; a line brings its own colour, which replaces the
    // muted one.
    ticker->lastGlobalChat->SetText(Localized("Chat Ticker Hint"));
    ticker->lastGlobalChat->SetColor(Palette::Muted);
}

void AddNavigation(HomeView& view, Kit::Box row) {
    const Kit::Box tiles = row.Row();
    // Holds the tiles but not the start button, which is added to the outer row.
    // SetStartButtonState can then hide all the tiles at once and leave the start button in place.
    view.garageButtons = tiles;
    const auto cars = tiles.NavButton("directions_car", "Home Cars", {&view, &HomeView::OnSelectCar}).Named("Cars");
    AddTutorialHighlight(cars.Object(), {"PressCarGalleryStep"});
    tiles.NavButton("format_paint", "Home Customise", {&view, &HomeView::OnUpgradeCar}).Named("Customise");
    const auto engine = tiles.NavButton("flash_on", "Home Engine", {&view, &HomeView::OnEngineUpgrade}).Named("Engine");
    AddTutorialHighlight(engine.Object(), {"PressUpgradeEngineButtonStep"});
    tiles.NavButton("checkroom", "Home Wardrobe", {&view, &HomeView::OnWardrobe}).Named("Wardrobe");
    tiles.NavButton("shopping_cart", "Home Store", {&view, &HomeView::OnStore}).Named("Store");
    const auto friends = tiles.NavButton("group", "Home Friends", {&view, &HomeView::OnFriends}).Named("Friends");
    NotificationBadgeHandler::AddTo(friends.Object(), friends.Badge(), Constant::FriendNotification);
    const auto gifts = tiles.NavButton("redeem", "Home Gifts", {&view, &HomeView::OnReceivedGifts}).Named("Gifts");
    NotificationBadgeHandler::AddTo(gifts.Object(), gifts.Badge(), Constant::DonationGiftNotification);
    tiles.NavButton("autorenew", "Home Spin Wheel", {&view, &HomeView::OnSpinWheel}).Named("SpinWheel");
    row.Spacer();
    // This label is only the first one: SetStartButtonState switches it between Start and Play as
    // the party stage opens and closes.
    view.playButton = row.PrimaryButton("Start", {&view, &HomeView::OnStartButton}, "play_arrow")
                          .Sized(StartButtonSize.x, StartButtonSize.y);
    view.playButton->label->SetFontSize(Kit::FontSize::Heading);
    // One button serves two tutorial steps; OnStartButton treats the first of them apart.
    AddTutorialHighlight(view.playButton->Object(), {"CareerPressPlayGameStep", "PressPlayGameStep"});
}

void BuildHomeView(HomeView& view, Kit::Screen screen) {
    AddCameraTouchArea(screen);
    // The helper comes with the touch area, so this look-up has to follow the line above. Inactive
    // objects count too, so that it is found whether or not its object is active yet.
    view.GetComponentInChildren<CameraTouchToggleHelper>(Search::IncludeInactive)->shouldCheckForTap = true;
    screen.EdgeShade();
    const Kit::Box top = screen.Row(Space::Roomy).AlignItems(Align::Start);
    // On a card of its own, as the panels below it are: the garage's strip lights pass behind the name and the level.
    AddPlayer(view, top.Card().AsRow(Space::Roomy).Pad(Space::Normal, Space::Tight));
    // Takes up the free width, so that what follows sits at the far end of the row.
    top.Spacer();
    // Moderators only: beside the balances, so that the garage's own buttons keep their room.
    view.banListButton = top.IconButton("gavel", {&view, &HomeView::OnBanList}).Named("BanList").Hidden();
    AddTopBar(view, top);

    const Kit::Box body = screen.Body().AlignItems(Align::End);
    const Kit::Box progress = body.Column().Width(Kit::Measure::Narrow + 2 * Space::Wide);
    // The order of these calls is also the order of view.panels, and so of refreshing: career,
    // season pass, rental, mystery box, falcon.
    AddCareer(view, progress);
    AddSeasonPass(view, progress);
    AddProgression(view, progress);
    AddChatTicker(view, progress);
    body.Spacer();
    const Kit::Box events = body.Column().Width(Kit::Measure::Narrow);
    AddOfferCarousel(events);
    AddRental(view, events);
    AddRewardEvents(view, events);

    AddNavigation(view, screen.Footer());
}

}  // namespace

// Builds nothing itself: it hands the builder to the registry for the main layer, and the kind of
// view follows from the builder's first parameter.
void RegisterHomeView() {
    RegisterView({ViewLayer::Main}, BuildHomeView);
}

}  // namespace NORV::Velkor
