#pragma once

// The career group of the HUD, which the HUD's root places.

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class GamePlayCareerGroup;
class GamePlayView;

Ref<GamePlayCareerGroup> AddCareerGroup(Kit::Box hud, GamePlayView& view);

}  // namespace NORV::Velkor
