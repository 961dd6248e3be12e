/*
 * Registers the online overlay on the gameplay layer with its builder and without a motion of its
 * own.
 */
#include "ui/screens/hud/multiplayer/multiplayer_views.h"

#include "ui/framework/views/view_registry.h"
#include "ui/screens/hud/multiplayer/multiplayer_game_play_view.h"

namespace NORV::Velkor {

void RegisterMultiplayerViews() {
    RegisterView<MultiplayerGamePlayView>({ViewLayer::Gameplay}, BuildMultiplayerGamePlayView, ViewMotion::None);
}

}  // namespace NORV::Velkor
