#pragma once

// The overlay of online play, on the gameplay layer, and the name tags that it keeps over other players.

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class MultiplayerGamePlayView;

void RegisterMultiplayerViews();
void BuildMultiplayerGamePlayView(MultiplayerGamePlayView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
