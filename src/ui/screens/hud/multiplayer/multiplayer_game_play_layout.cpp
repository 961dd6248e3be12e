#include "core/data/game_state.h"
#include "platform/canvas/canvas.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/screens/hud/challenge/challenge_views.h"
#include "ui/screens/hud/chase/chase_layouts.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/hud/markers/marker_layouts.h"
#include "ui/screens/hud/multiplayer/game_play_voice_controls.h"
#include "ui/screens/hud/multiplayer/multiplayer_game_play_view.h"
#include "ui/screens/hud/multiplayer/multiplayer_views.h"
#include "ui/screens/hud/multiplayer/network_player_info_ui_item.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;

/// Beneath the HUD's layer of views, which is drawn at 10.
constexpr int TagsSortingOrder = 9;
constexpr float TagBarWidth = 150;
constexpr float TagIconLength = 40;

/// A bar with its count beside it, hidden until there is something to count.
Ref<SceneObject> AddCounter(Kit::Box tag, std::string name, Color color, Ref<Image>& bar, Ref<Text>& count) {
    const Kit::Box row = tag.Row(Kit::Space::Tight).Named(std::move(name)).Hidden();
    bar = row.ProgressBar(color);
    RectTransform::Of(*bar->Object().Parent()).SetWidth(TagBarWidth);
    count = row.Caption().Shadowed();
    return &row.Object();
}

void BuildPlayerTag(Kit::Box tag) {
    NetworkPlayerInfoUiItem& item = *tag.Add<NetworkPlayerInfoUiItem>();
    tag.Rectangle().Pin({0.5f, 0.5f});
    tag.Rectangle().SetPivot({0.5f, 0});
    // It stands where the scene puts it, but reads the player's way inside.
    tag.Rectangle().SetFlow(Flow::Language);
    tag.Centred().Spacing(Kit::Space::Tight);
    item.canvasGroup = tag;
    item.canvasGroup->SetAlpha(0);
    item.nameTagParent = &tag.Child("NameTagDecoration").Object();

    const Kit::Box heading = tag.Row(Kit::Space::Tight).Named("Heading");
    item.icon = Hud::Shape(heading.Child("CareerIcon"), Colors::White, 0).Sized(TagIconLength, TagIconLength).Hidden();
    item.playerNameText = heading.PlayerName().Shadowed().Named("PlayerName");
    item.mostWantedIcon =
        &heading.Icon("local_fire_department").Tinted(Kit::Palette::Drifter).Named("MostWanted").Hidden().Object();
    item.damageRectParent = AddCounter(tag, "PoliceHits", Kit::Palette::Police, item.damageSlider, item.damageText);
    item.wantedHealthRectParent =
        AddCounter(tag, "WantedHealth", Kit::Palette::Drifter, item.wantedSlider, item.wantedHealthText);
}

}  // namespace

void BuildMultiplayerGamePlayView(MultiplayerGamePlayView& view, Kit::Screen screen) {
    const Kit::Box layer = Hud::Layer(screen, "MultiplayerOverlay");
    view.damageEffectImage = Hud::Shape(Hud::Layer(layer, "DamageEffect"), Colors::Clear, 0);
    view.damageEffectImage->SetRaycastTarget(false);

    AddActivityFeed(layer);
    // Below the minimap.
    AddChallengeStandings(layer, Hud::Edge + Hud::MapLength + Kit::Space::Roomy);

    // Markers and tags sit where the scene puts them, so their layers keep their sides in Arabic.
    const Kit::Box cameras = Hud::Layer(layer, "SpeedCameras").Unmirrored();
    view.speedCamParent = &cameras.Object();
    view.speedCameraUiItem = &AddSpeedCameraMarkerTemplate(cameras).Object();
    const Kit::Box challenge = Hud::Layer(layer, "ChallengeTarget").Unmirrored();
    view.challengeUiItemParent = &challenge.Object();
    view.challengeTargetUiItem = &AddChallengeTargetMarkerTemplate(challenge).Object();

    // The tags hang over players in the world, so the HUD's panels and buttons are drawn over them, as over the
    // world itself: a tag that passes behind the jail clock or a button leaves it readable.
    const Kit::Box tags = Hud::Layer(layer, "PlayerTags").Unmirrored();
    tags.Add<Canvas>()->SetSortingOrder(TagsSortingOrder);
    view.playerUiItemParent = &tags.Object();
    view.playerInfoUiItem = &tags.Template("PlayerInfoUIItem", BuildPlayerTag).Object();

    // The row follows the car's light buttons on the top line, which keep their side in Arabic; only its order reads
    // the player's way.
    const Kit::Box top = Hud::Layer(layer, "TopRow")
                             .Unmirrored()
                             .Row(Kit::Space::Normal)
                             .Pinned(Anchor::TopStart, {Hud::LightsEnd + Kit::Space::Wide, Hud::Edge});
    top.Rectangle().SetFlow(Flow::Language);
    const auto ping = top.Pill().Named("Ping").Pad(Kit::Space::Normal, Kit::Space::Tight);
    ping.Icon("network_check");
    view.pingText = ping.Caption().Named("PingText");
    top.IconButton("groups", {&view, &MultiplayerGamePlayView::OnInGamePlayers}).Named("InGamePlayers");
    // The wanted chase, and so its list, is only in career play.
    top.IconButton("local_fire_department",
                   {&view, [&view] { view.ContextUIManager()->ShowView<MostWantedPlayersView>(); }})
        .Named("MostWanted")
        .Object()
        .SetActive(Asset<GameStateScriptableData>()->Value().gamePlayMode == GamePlayMode::CareerMode);
    AddGamePlayVoiceControls(layer);
}

}  // namespace NORV::Velkor
