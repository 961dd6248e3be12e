// What the HUD shows in the middle of the picture, and only for a while: a drift's points and the navigation arrow.

#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_animation.h"
#include "ui/screens/hud/drift_point_collection_popup.h"
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/hud/navigation_arrow_view.h"
#include "ui/screens/hud/xp_progress_handler.h"
#include "ui/shell/message_views.h"
#include "world/effects/vfx_modules.h"

namespace NORV::Velkor {
namespace {

namespace Palette = Kit::Palette;

constexpr float PopupTop = 150;
constexpr float HoldBarWidth = 380;
// The session's drift points at which the glow reaches the hot end of its gradient.
constexpr float HottestPoints = 1500;

// Gives a box the shared entrance and exit: a quick fade with a slight overshoot in size, then a
// slower fade while shrinking to 0.8. The box starts in the out state, so it is invisible until
// its owner plays the in tween. The drift popup, the XP panel and the navigation arrow all use
// this, so a change shows in all three.
Ref<UITweenPreset> AddPopIn(Kit::Box box) {
    const Ref<UITweenPreset> preset = box.Add<UITweenPreset>();
    preset->inTween.uiTweeners = {UITweenerPreset::Fade(1, 0.15f), UITweenerPreset::Scale(1, 0.25f, Ease::OutBack)};
    preset->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0.35f), UITweenerPreset::Scale(0.8f, 0.35f)};
    preset->SetStateOut();
    return preset;
}

/// A shade behind the points, which catches fire as they grow.
Ref<VfxGroup> AddDriftGlow(Kit::Box popup) {
    // Starts clear because the module below sets the colour. The negative padding lets the shade
    // reach 10 past the popup at the sides.
    const auto glow = Hud::Shape(popup.Overlay(Padding::Sides(-10, 0)), Colors::Clear);
    glow->SetSoftness(150);
    const Ref<VfxElement> element = glow.Add<VfxElement>();
    auto& heat = element->Add<ImageColorPropertyModule>();
    heat.targetImage = glow;
    heat.effectiveProperty = EffectiveProperties::SessionDriftPoints;
    // Ties the two ends of the gradient to points: at 0 the shade is faint ink at 0.3 opacity, and
    // at 1500 it is a fiery red at 0.6.
    heat.minMaxSessionDriftPointRange = {0, HottestPoints};
    heat.smoothTime = 6;
    heat.colorGradient = {{0, Palette::Ink.WithAlpha(0.3f)}, {1, Color::Hex(0xC4260A, 0.6f)}};

    const Ref<VfxGroup> group = popup.Add<VfxGroup>();
    group->vfxElements = {element};
    return group;
}

void BuildTargetMarker(SceneObject& object) {
    // Built on the first call and then shared by all markers, so it must not be altered for one of
    // them. The first piece widens from a point at the origin to 0.6 at height 1.1, and a thin
    // shaft goes on up to 2, so the arrow points down and its tip marks the object's position.
    static const MeshPtr pointer = MeshBuilder()
                                       .Cylinder({0, 0, 0}, {0, 1.1f, 0}, 0, 0.6f)
                                       .Cylinder({0, 1.1f, 0}, {0, 2, 0}, 0.24f, 0.24f)
                                       .Build("NavigationTarget");
    AddMesh(object, pointer, Materials::Lit({.color = Palette::Accent, .emission = Palette::Accent}));
}

}  // namespace

// Lays out the drift popup and hands its parts to the view. The glow is added before the figures,
// so that it lies behind them.
void AddDriftPopup(Kit::Box hud) {
    const Kit::Box popup = hud.Column().Named("DriftPopup").Pinned(Kit::Anchor::Top, {0, PopupTop});
    DriftPointCollectionPopup& view = *popup.Add<DriftPointCollectionPopup>();
    // The view's show and hide animation is the shared pop-in, wrapped in an object that the view
    // owns.
    view.viewAnimationAddOn = std::make_unique<UiTweenAnimationAddOn>(AddPopIn(popup));
    const Ref<VfxGroup> glow = AddDriftGlow(popup);

    const Kit::Box block = popup.Column(0).Centred();
    const Kit::Box figures = block.Row().AlignItems(Align::End);
    const auto points = figures.Display();
    points->SetFontSize(120);
    points->SetGradient(LinearGradient::Down(Colors::White, Color::Hex(0xFFE2A8)));
    const auto multiplier = figures.Display().Tinted(Palette::Accent);
    multiplier->SetFontSize(Kit::FontSize::Title);
    multiplier->SetMargin({0, 14});
    view.pointText = points;
    view.multiplierText = multiplier;
    view.driftSlider = block.ProgressBar().Width(HoldBarWidth);
    view.driftSlider->SetShadow({});
    view.outcomeText = block.Heading().Named("DriftOutcome").Shadowed();
    // Air under the bar, which the marks stacked above Arabic letters would otherwise touch.
    view.outcomeText->SetMargin({0, Kit::Space::Normal});
    // Switched off by itself, apart from the popup's fade, so showing the popup does not bring up
    // an outcome.
    view.outcomeText->Object().SetActive(false);

    view.vfxController = popup.Add<DriftPointsUiVfxController>();
    // Only the inner block shakes. The glow hangs on the popup outside it, so it keeps still while
    // figures and bar move.
    view.vfxController->shakeRect = block;
    view.vfxController->vfxGroup = glow;
}

// Places the XP panel at 150 + 230 = 380 from the top, below the start of the drift popup, so that
// the two can show together. The returned handler belongs to the panel; the caller only keeps a
// reference.
GameplayXPProgressHandler* AddXpProgress(Kit::Box hud) {
    const Kit::Box panel = hud.Column().Named("XpProgress").Pinned(Kit::Anchor::Top, {0, PopupTop + 230});
    GameplayXPProgressHandler& handler = *panel.Add<GameplayXPProgressHandler>();
    handler.xpProgressParent = panel;
    handler.uiTweenPreset = AddPopIn(panel);
    handler.xpProgressText = panel.Heading().Named("XpChange").Shadowed();
    // Gains and losses have separate bars, one green and one red. Both start switched off, so the
    // handler has to turn on the one it needs.
    handler.increasedXPFill = panel.ProgressBar().Width(HoldBarWidth).Tinted(Palette::Good);
    handler.decreasedXPFill = panel.ProgressBar().Width(HoldBarWidth).Tinted(Palette::Bad);
    handler.increasedXPFill->Object().SetActive(false);
    handler.decreasedXPFill->Object().SetActive(false);
    return &handler;
}

// Builds the arrow that shows the way, and gives the view what it needs to turn, colour and fade
// it. Its position on the root is left to the view.
void AddNavigationArrow(Kit::Box hud) {
    const Kit::Box root = hud.Child("NavigationArrow");
    NavigationArrowView& view = *root.Add<NavigationArrowView>();
    view.arrowRectTransform = root;
    view.arrowMainTween = AddPopIn(root);
    // This passes the function itself, not a marker: nothing is built in the world until the view
    // calls it with an object.
    view.targetArrow = BuildTargetMarker;
    // Each entry is a range of angles with its colour: 20 falls in the green one, 45 in the accent
    // one and 150 in the red one. Neighbours share their bounds, so no angle from 0 to 360 is left
    // without a colour.
    view.directionAngleColorRange = {{0, 30, Palette::Good}, {30, 100, Palette::Accent}, {100, 360, Palette::Bad}};

    const Kit::Box direction = root.Child("Direction");
    // A toast such as "Chase on! Follow the arrow." steps clear of the arrow that it sends the player after.
    direction.Add<KeptClearOfToasts>();
    view.directionParentRectTransform = direction;
    // Radar, arrow and distance all hang under this box, so fading it fades them together, apart
    // from the pop-in on the root.
    view.arrowCanvasGroup = direction;
    const auto radar = Hud::Ring(direction.Child("Radar").Sized(280, 280), Colors::White, 8);
    radar->SetFillMethod(FillMethod::Clockwise, 120, 60);
    radar.Rectangle().SetAnchoredPosition({0, -150});
    view.directionRadarImage = radar;

    const auto arrow = Hud::Symbol(direction, "navigation", 80).Shadowed();
    arrow.Rectangle().SetAnchoredPosition({0, 36});
    view.directionArrowImage = arrow;
    view.arrowImageRectTransform = arrow;
    view.distanceText = Hud::Figure(direction, Kit::FontSize::Body).Shadowed();
    view.distanceText->Rectangle().SetAnchoredPosition({0, 112});
}

}  // namespace NORV::Velkor
