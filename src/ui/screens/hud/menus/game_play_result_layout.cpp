/*
 * Builds the result screen from kit pieces and hands the changeable ones to the view's public
 * references. BuildGamePlayResultView lays out two columns and passes panels to helpers, which add
 * one block and assign the references that belong to it. Static labels are settled here, while
 * GamePlayResultView writes the real numbers when it is shown, so a reference it uses must be
 * assigned here first.
 */
#include "ui/framework/widgets/currency_icons.h"
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/menus/game_play_result_view.h"
#include "ui/screens/hud/menus/mission_rows.h"

namespace NORV::Velkor {
namespace {

namespace Palette = Kit::Palette;

void AddLevel(GamePlayResultView& view, Kit::Box panel) {
    const auto row = panel.Row(Kit::Space::Roomy);
    const auto badge = row.ProgressRing();
    // The ring stays full as a frame for the level number; progress within the level is shown by
    // xpSlider.
    badge->SetFillAmount(1);
    view.currentLevel = badge.Heading();

    const auto progress = row.Column(Kit::Space::Tight).Grow();
    const auto words = progress.Row();
    words.Strong("Hud Level").Grow();
    view.xp = words.Caption();
    view.xpSlider = progress.ProgressBar();
}

// Returns the number's text, not the card, because the view rewrites that alone. The "0" matters:
// without an XP reward mission the gained experience is never written and keeps it.
Kit::Piece<Text> AddFigure(Kit::Box row, Kit::IconName icon, Kit::Key key, Color color) {
    const auto card = row.Card().Spacing(0).Centred();
    card.Icon(icon, Kit::Size::Large).Tinted(color);
    const auto value = card.Title().Literal("0");
    card.Caption(key);
    return value;
}

Kit::Piece<Text> AddCoins(Kit::Box row) {
    const auto price = row.Price();
    price->SetPrice(CurrencyIcon(CurrencyType::Coin), 0);
    price->amount->SetFontSize(Kit::FontSize::Heading);
    // The view later sets the number directly, so the amount text is returned while the coin icon
    // stays as chosen here.
    return {price, *price->amount};
}

void AddBonus(GamePlayResultView& view, Kit::Box panel) {
    const auto well = panel.Well().AsRow(Kit::Space::Roomy).Pad(Kit::Space::Roomy);
    const auto words = well.Column(Kit::Space::Tight).Grow();
    const auto coins = words.Row();
    view.coinCredits = AddCoins(coins);
    coins.Icon("arrow_forward").Tinted(Palette::Muted);
    view.coinDoubleCredits = AddCoins(coins).Tinted(Palette::Accent);
    // Starts without words; ShowRewardDetails writes the percentage.
    view.rewardMultiplier = coins.Chip({}, Palette::Good);
    view.totalRewards = words.Caption().Lines(2);
    view.getNowButton = well.Button("Hud Get Now", {&view, &GamePlayResultView::OnGetRewardButton}, "redeem")
                            .Named("GetNow")
                            .Tinted(Palette::Good);
}

void AddFalcon(GamePlayResultView& view, Kit::Box column) {
    // Hidden until ManageFalcon finds an event to show. When that method returns early for a
    // sandbox event, this initial state keeps the panel out of sight.
    const auto panel = column.Panel().AsRow(Kit::Space::Roomy).Pad(Kit::Space::Roomy).Hidden();
    view.falconObjectParent = panel;
    view.falconImageTween = panel.Emblem("auto_awesome", Palette::Rare, Kit::Size::Medium);
    const auto progress = panel.Column(Kit::Space::Tight).Grow();
    const auto words = progress.Row();
    words.Strong("Hud Falcon").Grow();
    view.timerText = words.Caption();
    view.falconProgressSlider = progress.ProgressBar(Palette::Rare);
}

}  // namespace

void BuildGamePlayResultView(GamePlayResultView& view, Kit::Screen screen) {
    screen.Scrim();
    screen.TitleBar("Hud Results");
    // On a squarer screen the panels keep their own height rather than stretching the figures into towers.
    const auto body = screen.Body().AlignItems(Align::Centre);

    // The weights 5 here and 4 for the side column favour the summary, which holds three figures
    // side by side.
    const auto summary = body.Panel().Grow(5).Spacing(Kit::Space::Roomy);
    AddLevel(view, summary);
    const auto figures = summary.Row().Grow().Evenly().AlignItems(Align::Stretch);
    view.numberOfDriftPoints = AddFigure(figures, "local_fire_department", "Hud Drift Points", Palette::Drifter);
    view.yourGamePlayTime = AddFigure(figures, "timer", "Hud Play Time", Palette::Police);
    view.gainedGameXp = AddFigure(figures, "military_tech", "Hud Gained Xp", Palette::Accent);
    AddBonus(view, summary);

    const auto side = body.Column(Kit::Space::Roomy).Grow(4);
    const auto missions = side.Panel().Grow();
    missions.Heading("Hud Daily Missions");
    // The returned handler is left at its defaults, so this list holds daily missions without the
    // career ones.
    AddMissionList(missions);
    AddFalcon(view, side);

    screen.Footer()
        .PrimaryButton("Hud Back To Garage", {&view, &GamePlayResultView::OnBackToGarage}, "garage")
        .Named("BackToGarage");
}

}  // namespace NORV::Velkor
