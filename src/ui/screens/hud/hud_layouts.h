#pragma once

// The templates of the screens of play, and of the groups that the HUD is made of.

#include "ui/framework/kit/kit.h"
#include "ui/screens/hud/hud_views.h"

namespace NORV::Velkor {

class DriftPointCollectionPopup;
class GamePlayCarGroup;
class GamePlayCharacterGroup;
class GameplayXPProgressHandler;

void BuildGamePlayView(GamePlayView& view, Kit::Screen screen);
void BuildPauseMenuView(PauseMenuView& view, Kit::Screen screen);
void BuildCountDownTimerView(CountDownTimerView& view, Kit::Screen screen);
void BuildCutSceneCinematicView(CutSceneCinematicView& view, Kit::Screen screen);
void BuildGamePlayResultView(GamePlayResultView& view, Kit::Screen screen);
void BuildDroneControlView(DroneControlView& view, Kit::Screen screen);
void BuildMiniMapView(MiniMapView& view, Kit::Screen screen);

Ref<GamePlayCarGroup> AddCarGroup(Kit::Box hud, GamePlayView& view);
Ref<GamePlayCharacterGroup> AddCharacterGroup(Kit::Box hud, GamePlayView& view);
Kit::Box AddDrivingControls(Kit::Box group, GamePlayCarGroup& carGroup);
Kit::Box AddAnalogMeter(Kit::Box group);
Kit::Box AddDigitalMeter(Kit::Box group);
void AddDriftPopup(Kit::Box hud);
void AddNavigationArrow(Kit::Box hud);
/// The panel that shows career experience won or lost during play.
GameplayXPProgressHandler* AddXpProgress(Kit::Box hud);
/// Fills a square with the round, turning map.
void AddRoundMap(Kit::Box frame);
void RegisterMiniMapIcons();

}  // namespace NORV::Velkor
