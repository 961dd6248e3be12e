/*
 * Builds the engine upgrade screen and hands its widgets to EngineUpgradeView. Each region has a
 * helper that adds it to the box it is given and stores the references that the view or the
 * animator needs. BuildEngineUpgradeView calls the helpers in an order that matters: the animator
 * exists before the stage and the charge bar are attached to it, and the level markers get their
 * card once both have been built. Widgets that concern a further upgrade are also gathered in
 * upgradeEngineObjects.
 */
#include "platform/render/texture.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/tutorial/tutorial_views.h"
#include "ui/screens/workshop/engine/engine_layouts.h"
#include "ui/screens/workshop/engine/engine_level_card.h"
#include "ui/screens/workshop/engine/engine_lines.h"
#include "ui/screens/workshop/engine/engine_popups.h"
#include "ui/screens/workshop/engine/engine_upgrade_animators.h"
#include "ui/screens/workshop/engine/engine_upgrade_view.h"

namespace NORV::Velkor {
namespace {

using Kit::Box;
namespace Palette = Kit::Palette;
namespace Space = Kit::Space;

constexpr float SidePanelWidth = 540, TallestBody = 640;
constexpr float StatWidth = 132;
constexpr float EngineLength = 480;
constexpr float ActionWidth = SidePanelWidth;
// Leaves room below the card for two rows a touch target high, as the level discs and the buttons
// are, with the screen's edge and two gaps.
constexpr float LevelCardBottom = Space::Edge + 2 * Kit::TouchTarget + 2 * Space::Roomy;

constexpr int WiresPerSide = 3;
constexpr float WireSpacing = 70, WireThickness = 4;
constexpr Vector2 PulseSize{36, 8};
constexpr float PulseSeconds = 1.4f;

void AddComparison(Box panel, Kit::Key key, Ref<Text>& current, Ref<Text>& next) {
    const Box row = panel.Row(Space::Tight).Grow();
    row.Caption(key).Bold().Grow();
    current = row.Caption().Bold().Tinted(Palette::Text).Width(StatWidth).Centred();
    row.Icon("chevron_right", Kit::Size::Tiny).Tinted(Palette::Muted);
    next = row.Caption().Bold().Tinted(Palette::Good).Width(StatWidth).Centred();
}

void AddStatsPanel(EngineUpgradeView& view, Box panel) {
    const Box tabs = panel.TabBar();
    for (const Ref<CarSegment>& segment : Asset<CarSegmentContainer>()->carSegments) {
        // Taken before the marker is pushed, so the tab, its place in selectCarEngine and the
        // number given to SetEngineType agree; the lambda copies it because the loop goes on.
        const int index = static_cast<int>(view.selectCarEngine.size());
        const Action<> select{&view, [&view, index] { view.SetEngineType(index); }};
        view.selectCarEngine.push_back(tabs.Tab("Engine " + segment->segmentName, select)->marker);
    }
    auto &now = view.currentStats, &next = view.nextStats;
    AddComparison(panel, "Engine Level", now.level, next.level);
    AddComparison(panel, "Engine Speed", now.speed, next.speed);
    AddComparison(panel, "Engine Torque", now.torque, next.torque);
    AddComparison(panel, "Engine Braking", now.breaking, next.breaking);
    AddComparison(panel, "Engine Power", now.power, next.power);
    const auto bar = panel.ProgressBar(Palette::Good);
    // Both powers share one bar: the next one has the bar's own fill, the current one a second
    // fill in another colour, so the gain can be seen as the difference.
    next.powerFill = bar;
    now.powerFill = AddSecondFill(bar, Palette::Text);
    panel.Caption("Engine Shared Hint").Lines(2).Centred();
}

Ref<RectTransform> AddPoint(Box parent, Vector2 anchor, Vector2 offset) {
    const Box point = parent.Child("Point");
    point.Rectangle().Pin(anchor, offset);
    return point;
}

/// A wire from one side of the stage to its middle, with a pulse that runs along its outer stretch.
void BuildWire(Box wire, float side, float offset) {
    wire.Rectangle().Stretch();
    const Ref<PolyLine> line = wire.Add<PolyLine>();
    line->SetThickness(WireThickness);
    line->SetColor(Palette::Accent.WithAlpha(0.25f));
    const Ref<RectTransform> start = AddPoint(wire, {side, 0.5f}, {0, 2 * offset});
    // The bend lies two fifths of the way to the middle: at 0.2 for the left side and 0.8 for the
    // right.
    const Ref<RectTransform> bend = AddPoint(wire, {Lerp(side, 0.5f, 0.4f), 0.5f}, {0, 2 * offset});
    // The wires draw together towards the middle: with an offset of 70 a wire starts and bends at
    // 140 and ends at 35.
    wire.Add<AnchorLine>()->points = {start, bend, AddPoint(wire, Vector2(0.5f), {0, offset / 2})};

    const auto dash = wire.Swatch(Palette::Accent).Sized(PulseSize.x, PulseSize.y);
    dash->SetShadow({Palette::Accent, {}, PulseSize.x / 2});
    UILineAnimator& pulse = *dash.Add<UILineAnimator>();
    pulse.startPointRect = start;
    pulse.endPointRect = bend;
    pulse.canvasGroup = dash;
    pulse.moveTime = PulseSeconds;
    // Staggers the pulses within a bundle: offsets of -70, 0 and 70 give delays of 0, about 0.47
    // and about 0.93 seconds, each a third of a run apart.
    pulse.delay = PulseSeconds * (1 + offset / WireSpacing) / WiresPerSide;
}

void AddWires(Box stage) {
    // The negative padding lets the wires reach past the stage on both sides by the width of the
    // gap to the panels.
    const Box wires = stage.Overlay(Padding::Sides(-Space::Roomy, 0)).Named("Wires");
    for (const float side : {0.0f, 1.0f}) {
        UILineController& bundle = *wires.Child("Bundle").Add<UILineController>();
        bundle.totalConnectors = WiresPerSide;
        bundle.relativeDistance = WireSpacing;
        bundle.buildConnector = [side](SceneObject& wire, float offset) { BuildWire(wire, side, offset); };
    }
}

Ref<CanvasParticles> AddSparks(Box engine, float inset, CanvasParticles::Settings settings) {
    const Ref<CanvasParticles> sparks = engine.Overlay(Padding::All(inset)).Named("Sparks").Add<CanvasParticles>();
    settings.colors = {Palette::Accent, Palette::Drifter, Palette::Text};
    sparks->settings = std::move(settings);
    return sparks;
}

void AddEngineStage(EngineUpgradeView& view, Box stage) {
    AddWires(stage);
    NewEngineUpgradeAnimator& animator = *view.engineUpgradeAnimator;
    const Box engine = stage.Child("Engine").Sized(EngineLength, EngineLength);
    animator.engineRect = engine;
    AddGlow(engine, Palette::Accent.WithAlpha(0.2f), 0);
    const auto addPicture = [](Box parent, const char* key) {
        parent.Overlay().Add<Image>()->SetSprite(Catalogue::Load<Sprite>(key));
    };
    addPicture(engine, WorkshopAssets::Engine);
    // The mask and both pictures fill the same box, so the glowing engine lies exactly over the
    // plain one as the mask uncovers it.
    const Box mask = engine.Overlay().Named("GlowMask");
    animator.glowImageRectMask = mask.Add<RectMask>();
    addPicture(mask, WorkshopAssets::GlowingEngine);

    const CanvasParticles::Settings embers{
        .lifetime{1, 2}, .speed{30, 90}, .size{5, 9}, .direction{70, 110}, .drag = 0, .rate = 7, .playOnEnable = true};
    // These embers play whenever their object is switched on, so the view gets the object; the two
    // below are started by the animator's Play. The inset of 80 leaves them a square of 320 in the
    // 480 engine.
    view.engineParticleEffect = AddSparks(engine, EngineLength / 6, embers)->ObjectRef();
    animator.anticipatingParticles = AddSparks(engine, EngineLength / 4, {.speed{300, 800}, .rate = 140});
    animator.blastParticles = AddSparks(
        engine, EngineLength / 3, {.lifetime{0.5f, 1}, .speed{500, 1700}, .size{10, 24}, .burst = 220, .duration = 0});

    const auto levels = stage.Pill().Spacing(Space::Normal);
    AddEngineDetailHighlight(levels.Object(), "DetailOfUpgradeEngineStep");
    levels.Label("Engine Level").Tinted(Palette::Muted);
    view.currentEngineLevel = levels.Heading();
    const Box next = levels.Row();
    next.Icon("double_arrow").Tinted(Palette::Accent);
    view.nextEngineLevel = next.Heading().Tinted(Palette::Good);
    view.upgradeEngineObjects.push_back(next);
}

/// The piece is a row for the option's figure. The tutorial's lesson of that class explains the option.
Box AddOption(Box column, Kit::Key key, Kit::Key hintKey, Ref<Toggle>& toggle, Action<bool> onChange,
              std::string lesson) {
    const auto card = column.Well().AsRow().Pad(Space::Normal, Space::Tight);
    const Box words = card.Column(Space::None).Grow();
    const Box heading = words.Row();
    heading.Strong(key);
    words.Caption(hintKey);
    toggle = card.Switch(std::move(onChange)).Named(std::string(key));
    // Comes after the switch has been stored, since the highlight is given the toggle itself.
    AddEngineDetailHighlight(card.Object(), std::move(lesson), toggle);
    return heading;
}

void AddChancePanel(EngineUpgradeView& view, Box panel) {
    const Box gauge = panel.Centre().Spacing(Space::Tight);
    const auto ring = gauge.ProgressRing(Kit::Size::Large, Palette::Good);
    view.successRatioImage = ring;
    view.successRatio = ring.Title().Named("Chance");
    AddEngineDetailHighlight(gauge.Object(), "DetailsOfUpgradePercentageStep");
    view.upgradeEngineObjects.push_back(gauge.Caption("Chance Of Success").Bold());
    view.maxEngineText = gauge.Strong("Engine Fully Built").Hidden();

    const Box options = panel.Column(Space::Tight);
    view.upgradeEngineObjects.push_back(options);
    view.insurancePrice = AddOption(options, "Engine Insurance", "Engine Insurance Hint", view.insuranceToggle,
                                    {&view, &EngineUpgradeView::OnToggleInsurance}, "DetailsOfInsuranceStep")
                              .Price();
    view.failStackCount = AddOption(options, "Fail Stacks", "Fail Stacks Hint", view.failStackToggle,
                                    {&view, &EngineUpgradeView::OnToggleFailStack}, "DetailsOfFailStackStep")
                              .Chip();
    const Box cost = options.Row().Pad(Space::Normal, Space::Tight);
    cost.Label("Upgrade Cost").Tinted(Palette::Muted).Grow();
    AddEngineDetailHighlight(cost.Object(), "DetailOfUpgradePriceStep");
    view.upgradePrice = cost.Price();
}

void AddLevelBar(EngineUpgradeView& view, Box bar) {
    // Half a disc is left out at each end, so the track runs from the centre of the first disc to
    // that of the last. A fill of level / MaxEngineLevel then ends at the centre of that level's
    // disc: with 10 levels and a track of 1000, level 3 fills 300, where the fourth disc is
    // centred.
    const Box track = bar.Overlay(Padding::Sides(Kit::TouchTarget / 2, 0));
    track.Add<LinearLayout>(LinearLayout::Direction::Row)->SetAlign(Align::Centre);
    view.engineLevelProgressSlider = track.ProgressBar();
    for (int level = 0; level <= MaxEngineLevel; ++level) {
        // Spacers stand only between discs, which keeps the first and the last flush with the
        // ends.
        if (level > 0) bar.Spacer();
        const auto disc = bar.CardButton().Named("Level" + std::to_string(level)).Tinted(Palette::Raised);
        disc.Sized(Kit::TouchTarget, Kit::TouchTarget)
            .Pad(0)
            .Centred()
            .Object()
            .GetComponent<Image>()
            ->SetCornerRadius(Infinity);
        const Ref<SliderEngineLevelItem> marker = disc.Add<SliderEngineLevelItem>();
        // The handler can be bound now, but the marker's enginePopupInfo is set only at the end of
        // BuildEngineUpgradeView.
        disc->onClick.Add(marker, &SliderEngineLevelItem::SetLevelPopupInfo);
        marker->level = level;
        marker->itemRect = disc;
        marker->reachedMark = disc.SelectionMark().Tinted(Palette::Accent.WithAlpha(0.3f));
        disc.Strong().Literal(std::to_string(level));
        view.sliderEngineLevelItems.push_back(marker);
        if (level == 1) AddTutorialHighlight(disc.Object(), {"PressEngineSliderLevelStep"});
    }
}

void AddActions(EngineUpgradeView& view, Box footer) {
    const auto charge = footer.Spacing(Space::Roomy).ProgressBar(Palette::Drifter);
    view.engineUpgradeAnimator->progressFillImage = charge;
    view.upgradeEngineObjects.push_back(charge);

    // The three buttons share a box the height of one. Cancel and the checkbox start hidden, so
    // only the upgrade button shows at first.
    const Box buttons = footer.Stack().Sized(ActionWidth, Kit::TouchTarget);
    const auto upgrade =
        buttons.PrimaryButton("Upgrade To Level", {&view, &EngineUpgradeView::OnEngineLevelUpgrade}, "bolt");
    view.nextEngineLevelButtonText = upgrade.Strong().Tinted(upgrade->label->GetColor());
    upgrade.Spacer();
    view.upgradeButtonPrice = upgrade.Price();
    view.upgradeButton = upgrade.Named("Upgrade");
    // The highlight is given one handler for each outcome and a third that puts the view back and
    // takes the result panel away.
    AddEngineUpgradeHighlight(upgrade.Object(), {&view, &EngineUpgradeView::SetEngineSuccess},
                              {&view, &EngineUpgradeView::SetEngineFailure}, {&view, [&view] {
                                                                                  view.ResetToDefault();
                                                                                  view.HideUpgradeResultPopup();
                                                                              }});
    view.cancelUpgradeButton =
        buttons.DangerButton("Cancel", {&view, &EngineUpgradeView::OnCancelUpgrade}, "close").Hidden();
    view.hideVxEngineButton =
        buttons.Checkbox("Hide Visual Engine", {&view, &EngineUpgradeView::OnHideVxEngine}).Centred().Hidden();
}

}  // namespace

void BuildEngineUpgradeView(EngineUpgradeView& view, Kit::Screen screen) {
    // Must come first: AddEngineStage and AddActions dereference it to attach their parts.
    view.engineUpgradeAnimator = screen.Add<NewEngineUpgradeAnimator>();
    screen.Backdrop();
    AddTopBar(view, screen.TitleBar("Engine Upgrade", {&view, &EngineUpgradeView::OnBack}));

    const Box body = screen.Centre().Row(Space::Roomy).Grow().MaxHeight(TallestBody);
    body.AlignSelf(Align::Stretch).AlignItems(Align::Stretch);
    AddStatsPanel(view, body.Panel().Width(SidePanelWidth).Pad(Space::Roomy));
    AddEngineStage(view, body.Centre());
    AddChancePanel(view, body.Panel().Width(SidePanelWidth).Pad(Space::Roomy));
    AddLevelBar(view, screen.Row(Space::None).Named("LevelBar"));

    // Built after the body and the level bar but before the footer, so in the order of siblings it
    // comes between what it can cover and the buttons, which include Cancel.
    view.rayBlockerObject = screen.TouchArea().Named("RayBlocker").Hidden();
    AddActions(view, screen.Footer());
    view.upgradeResultPopup = AddUpgradeResultPanel(screen);
    const Ref<EnginePopupInfo> card = AddEngineLevelCard(screen, LevelCardBottom);
    // The card is built after the level bar, so the markers are linked to it in a second pass;
    // they all share this one card.
    for (const Ref<SliderEngineLevelItem>& marker : view.sliderEngineLevelItems) marker->enginePopupInfo = card;
}

}  // namespace NORV::Velkor
