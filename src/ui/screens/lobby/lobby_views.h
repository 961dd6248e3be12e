#pragma once

// The screens that lead into play, for those who only show or hide them.

#include "ui/data/view_data.h"

namespace NORV::Velkor {

class GameServerMapSelectionView;
class GameServerModeSelectionView;

/// Without this record the map is chosen for online play.
struct GameServerMapSelectionViewData : ViewDataContext {
    bool isSoloModeSelected = false;
};

void RegisterLobbyViews();

}  // namespace NORV::Velkor
