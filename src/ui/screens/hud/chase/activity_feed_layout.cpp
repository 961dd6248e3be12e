// The activity feed: small cards down the start side of the screen, under the map and its panels.

#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "ui/screens/hud/chase/activity_feed.h"
#include "ui/screens/hud/chase/chase_layouts.h"
#include "ui/screens/hud/hud_parts.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
namespace Palette = Kit::Palette;

constexpr float FeedTop = 560;
/// Wide enough for two names such as "Guest driver" whole beside the three icons, at every screen size.
constexpr float CardWidth = 640;
constexpr float IconLength = 32;

// Copied whole into both cards by Card. A career left out of the map has no colour here, so its
// icon keeps its own.
const std::map<CareerType, Color> CareerColors{{CareerType::Police, Palette::Police},
                                               {CareerType::Drifter, Palette::Drifter}};

// A square of IconLength a side, used for the action icons as well as the players'. It starts
// without a picture; the card that holds the returned reference sets one for each record.
Ref<Image> PlayerIcon(Kit::Box row, std::string name) {
    const auto icon = row.Picture(Kit::Size::Tiny).Named(std::move(name)).Sized(IconLength, IconLength);
    return icon;
}

/// A card's frame: a row of words over a bar that fills while it stands.
Kit::Box Card(Kit::Box slot, std::string name, GamePlayActivityUiItem& item) {
    // Returns the row rather than the card, so whatever the caller adds stands side by side above
    // the bar. The bar is made after the row for that reason, and is handed to the item as its
    // `backgroundImage`.
    const auto card = slot.Pill().Named(std::move(name)).Width(CardWidth).Spacing(4).Pad(Kit::Space::Normal, 6);
    item.careerTypeColors = CareerColors;
    const Kit::Box row = card.Row(Kit::Space::Tight);
    item.backgroundImage = card.ProgressBar(Palette::Accent).Height(4);
    return row;
}

// Builds both cards into one slot, so that a slot can take either kind of record without being
// rebuilt.
void BuildSlot(Kit::Box slot) {
    GamePlayUiActivityBinder& binder = *slot.Add<GamePlayUiActivityBinder>();
    InLanguage(slot);

    const Kit::Box duoCard = slot.Child("DuoCard");
    DuoIconActivityUiItem& duo = *duoCard.Add<DuoIconActivityUiItem>();
    const Kit::Box duoRow = Card(duoCard, "DuoActivity", duo);
    duo.sourceIcon = PlayerIcon(duoRow, "SourceIcon");
    duo.sourcePlayerText = duoRow.PlayerName().Named("SourceName").Grow();
    duo.actionIcon = PlayerIcon(duoRow, "ActionIcon");
    duo.targetIcon = PlayerIcon(duoRow, "TargetIcon");
    duo.targetPlayerText = duoRow.PlayerName().Named("TargetName").Grow();
    // The key must be the type of record that this card can fill, since the binder finds its card
    // by it.
    binder.activityUiItems[GamePlayActivityType::GamePlayDuoIconActivity] = &duo;

    const Kit::Box textCard = slot.Child("TextCard");
    PlayerTextActivityUiItem& single = *textCard.Add<PlayerTextActivityUiItem>();
    const Kit::Box textRow = Card(textCard, "TextActivity", single);
    single.playerIcon = PlayerIcon(textRow, "PlayerIcon");
    single.playerText = textRow.Label().Named("ActivityText").Grow();
    single.activityIcon = PlayerIcon(textRow, "ActivityIcon");
    binder.activityUiItems[GamePlayActivityType::GamePlaySinglePlayerActivity] = &single;

    // Both cards start hidden, as a fresh slot has no record yet.
    for (const Kit::Box card : {duoCard, textCard}) card.Object().SetActive(false);
}

}  // namespace

// Hands the same box back, so that it can wrap a chain of layout calls, as AddActivityFeed does.
Kit::Box InLanguage(Kit::Box box) {
    box.Rectangle().SetFlow(Flow::Language);
    return box;
}

Ref<GamePlayUiActivityController> AddActivityFeed(Kit::Box layer) {
    const Kit::Box feed = InLanguage(layer.Column(Kit::Space::Tight)
                                         .Named("ActivityFeed")
                                         .Width(CardWidth)
                                         .Pinned(Anchor::TopStart, {Hud::Edge, FeedTop}));
    const Ref<GamePlayUiActivityController> controller = feed.Add<GamePlayUiActivityController>();
    // The controller needs this template before its first record, as every slot is a copy of it.
    controller->activityBinder = feed.Template("ActivityBinder", BuildSlot);
    return controller;
}

}  // namespace NORV::Velkor
