/*
 * Builds the upgrade popup, the result panel and the level card, and hands each piece to the
 * component that drives it. The builders set up structure, colours and handlers; texts and fill
 * amounts that depend on a level are left to those components. Order matters throughout: a
 * component must exist before its handlers are bound, colours must be set before pieces are tinted
 * with them, and pieces added later lie over earlier ones.
 */
#include "platform/render/texture.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_animation.h"
#include "ui/screens/workshop/engine/engine_layouts.h"
#include "ui/screens/workshop/engine/engine_level_card.h"
#include "ui/screens/workshop/engine/engine_popups.h"
#include "ui/screens/workshop/workshop_assets.h"

namespace NORV::Velkor {
namespace {

using Kit::Box;
namespace Palette = Kit::Palette;
namespace Space = Kit::Space;

/// What an engine's level raises.
constexpr const char* FigureKeys[] = {"Engine Speed", "Engine Torque", "Engine Braking"};

constexpr float GlowSoftness = 160;
constexpr float PopupPictureLength = 280, FigureWidth = 200;
constexpr float CardWidth = 680, CardPictureLength = 180, ArrowLength = 32;
// EnginePopupInfo fills as many rewards as there are slots, so a level's third reward would not be
// shown.
constexpr int RewardSlots = 2;

// Reads the view's two glow colours for the arrows, so the caller must have set them already.
void AddLevelChange(EngineUpgradePopup& view, Box dialog) {
    const auto levels = dialog.Pill().AlignSelf(Align::Centre).Spacing(Space::Roomy).Pad(Space::Edge, 0);
    view.levelParentObject = levels.Tinted(Colors::White.WithAlpha(0.15f));
    view.previousLevelText = levels.Display();
    view.successArrows = levels.Icon("arrow_forward", Kit::Size::Large).Tinted(view.successGlowColor);
    view.failureArrows = levels.Icon("arrow_back", Kit::Size::Large).Tinted(view.failureGlowColor);
    view.nextLevelText = levels.Display();
}

void AddRewards(EnginePopupInfo& card, Box panel) {
    const Box rewards = panel.Column(Space::Tight);
    card.rewardsParentObject = rewards;
    rewards.Section("Engine Rewards");
    const Box row = rewards.Row();
    // Counts what the card already holds, so the slots are topped up to RewardSlots and never
    // doubled.
    while (card.engineUpgradeRewardItems.size() < RewardSlots) {
        const auto slot = row.Well().AsRow().Pad(Space::Normal, 0).Grow();
        const Ref<EngineUpgradeRewardItem> item = slot.Add<EngineUpgradeRewardItem>();
        item->rewardImage = slot.Picture().Width(CardPictureLength);
        item->rewardNameText = slot.Strong().Lines(2).Grow();
        card.engineUpgradeRewardItems.push_back(item);
    }
}

void FillLevelCard(EnginePopupInfo& card, Box panel) {
    card.headerText = panel.Heading();
    const Box row = panel.Row(Space::Roomy);
    const Box stage = row.Child("Stage").Sized(CardPictureLength, CardPictureLength);
    card.vfxEngineParent = stage;
    const auto plain = stage.ProgressRing().Sized(CardPictureLength, CardPictureLength);
    card.normalLevelObject = plain;
    card.normalLevelText = plain.Display();

    const Box figures = row.Column(Space::Tight).Grow();
    for (const char* key : FigureKeys) {
        const auto percentage = figures.Stat(key);
        const auto bar = figures.ProgressBar(Palette::Good);
        // The order follows EnginePopupInfo::Bar: blue, green, text. The bar's own fill is the
        // green one, and the blue laid over it hides the part already reached.
        card.bars.push_back({AddSecondFill(bar, Palette::Police), bar, percentage});
    }
    AddRewards(card, panel);
}

}  // namespace

Ref<Image> AddSecondFill(Box progressBar, Color color) {
    const Ref<Image> fill = progressBar.Add<Image>();
    fill->SetColor(color);
    fill->SetCornerRadius(Infinity);
    // Empty until its owner sets an amount, so a fill that is not in use covers nothing.
    fill->SetFillAmount(0);
    return fill;
}

Ref<Image> AddGlow(Box parent, Color color, float inset) {
    // A negative inset makes the glow larger than its parent, as the popup's outer glow does.
    const Ref<Image> glow = parent.Overlay(Padding::All(inset)).Named("Glow").Add<Image>();
    glow->SetColor(color);
    glow->SetCornerRadius(Infinity);
    glow->SetSoftness(GlowSoftness);
    return glow;
}

void BuildEngineUpgradePopup(EngineUpgradePopup& view, Kit::Screen screen) {
    view.destroyOnHide = true;
    view.successGlowColor = Palette::Good;
    view.failureGlowColor = Palette::Bad;
    const auto dialog = screen.Dialog({}, {&view, &EngineUpgradePopup::OnBack}).Spacing(Space::Normal);
    // The dialog is made with an empty title. That title's parent is the header, so the title is
    // switched off and two headings, one per outcome, take its place.
    const Box header = *dialog->Object().Parent();
    dialog->Object().SetActive(false);
    view.successRectObject = header.Heading("Engine Upgrade Succeeded").Grow().Centred();
    view.failureRectObject = header.Heading("Engine Upgrade Failed").Grow().Centred();

    const Box stage = dialog.Child("Stage").Sized(PopupPictureLength, PopupPictureLength).AlignSelf(Align::Centre);
    view.outerGlowImage = AddGlow(stage, Colors::White.WithAlpha(0.2f), -Space::Wide);
    view.innerGlowImage = AddGlow(stage, Colors::White.WithAlpha(0.5f), Space::Wide);
    stage.Overlay().Add<Image>()->SetSprite(Catalogue::Load<Sprite>(WorkshopAssets::Engine));
    AddLevelChange(view, dialog);
    view.messageText = dialog.Paragraph().Centred();
    // The three lists grow together, so one index means the same figure in each. White lies over
    // green, and red over both.
    for (const char* key : FigureKeys) {
        const Box row = dialog.Row();
        row.Caption(key).Bold().Width(FigureWidth);
        const auto bar = row.ProgressBar(Palette::Good);
        view.greenFillList.push_back(bar);
        view.whiteFillList.push_back(AddSecondFill(bar, Palette::Text));
        view.redFillList.push_back(AddSecondFill(bar, Palette::Bad));
    }
    // Added after the dialog, so it lies over it. It has no handler: a touch that it takes does
    // nothing.
    view.blocker = screen.TouchArea().Named("Blocker");
}

Ref<UpgradeEngineResultPopup> AddUpgradeResultPanel(Kit::Screen screen) {
    const auto panel = screen.Panel().Named("Result").Pinned(Kit::Anchor::Centre).Width(Kit::Measure::Panel).Centred();
    panel->SetColor(Palette::Panel.WithAlpha(1));
    // The panel starts hidden, and its component sits on the panel itself. The fade below is owned
    // by that component.
    const Ref<UpgradeEngineResultPopup> view = panel.Hidden().Add<UpgradeEngineResultPopup>();
    view->viewAnimationAddOn = std::make_unique<FadeAnimationAddOn>(panel, ViewMotionSeconds);
    view->engineUpgradedMessage = {"Engine upgraded to level Message", StringTable::Dynamic};
    view->engineDowngradedMessage = {"Engine Kept Level Message", StringTable::Dynamic};
    view->failStackMessage = {"Fail Stacks Earned Message", StringTable::Dynamic};

    // Both outcomes are built at once, and the component gets a reference to each column so that
    // it can show the one that applies.
    const Box success = panel.Column().Centred(), failure = panel.Column().Centred();
    success.Emblem("check", Palette::Good);
    view->upgradeSuccessText = success.Paragraph();
    view->successRect = success;
    failure.Emblem("shield", Palette::Police);
    failure.Heading("Engine Upgrade Failed");
    view->upgradeFailedText = failure.Paragraph();
    view->failStackText = failure.Chip().AlignSelf(Align::Centre);
    view->failedRect = failure;
    // Covers the panel, so a touch anywhere on the result calls OnBack.
    panel.TouchArea({view, &UpgradeEngineResultPopup::OnBack});
    return view;
}

Ref<EnginePopupInfo> AddEngineLevelCard(Kit::Screen screen, float bottom) {
    const Box root = screen.Overlay().Named("LevelCard");
    const Ref<EnginePopupInfo> card = root.Add<EnginePopupInfo>();
    // Comes before the arrow and the panel and so lies beneath them, filling the rest of the
    // screen: a touch beside the card closes it.
    root.TouchArea({card, &EnginePopupInfo::OnBack}).Named("CloseLevelCard");
    // Half the card's width plus a gap, measured from either edge. With a gap of 10 the card's
    // middle stays 350 from the edge, so its side stays 10 away.
    const Vector2 clampMargin{CardWidth / 2 + Space::Normal, 0};
    card->clampPointBottom = root.Child("Clamp").Pinned(Kit::Anchor::Start, clampMargin);
    card->clampPointTop = root.Child("Clamp").Pinned(Kit::Anchor::End, clampMargin);

    const auto arrow = root.Swatch(Palette::Accent).Sized(ArrowLength, ArrowLength);
    // The centred pivot lets the square turn about its middle, and puts that middle on the
    // marker's x when the card moves it. It stands level with the card's lower edge, so about 23
    // units, half the diagonal of a 32 square, stick out below as the tip.
    arrow.Pinned(Kit::Anchor::Bottom, {0, bottom}).Rectangle().SetPivot(Vector2(0.5f));
    arrow.Rectangle().SetRotation(45);
    arrow->SetCornerRadius(0);
    card->arrow = arrow;

    const auto panel = root.Panel().Width(CardWidth).Pinned(Kit::Anchor::Bottom, {0, bottom});
    panel->SetColor(Palette::Panel.WithAlpha(1));
    panel->SetBorderColor(Palette::Accent);
    // Only the panel is moved sideways and clamped. The arrow is its sibling, not its child, so it
    // can still point at a marker near the screen's edge.
    card->content = panel;
    FillLevelCard(*card, panel);
    card->uiTweenPreset = AddSlidingPanel(root.Object());
    // The arrow appears when the slide in has finished; InitializeItem hides it at the start of
    // each one.
    card->uiTweenPreset->inTween.onCompleteEvent.Add(card, &EnginePopupInfo::SetupArrowPosition);
    return card;
}

}  // namespace NORV::Velkor
