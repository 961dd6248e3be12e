#pragma once

// The templates of the chase's screens.

#include "ui/framework/kit/kit.h"
#include "ui/screens/hud/chase/chase_views.h"

namespace NORV::Velkor {

class GamePlayUiActivityController;

void BuildPoliceWantedAlertView(PoliceWantedAlertView& view, Kit::Screen screen);
void BuildDrifterChaseView(DrifterChaseView& view, Kit::Screen screen);
void BuildDrifterCapturedView(DrifterCapturedView& view, Kit::Screen screen);
void BuildPoliceLicenseView(PoliceLicenseView& view, Kit::Screen screen);
void BuildPoliceCaughtDrifterView(PoliceCaughtDrifterView& view, Kit::Screen screen);

void BuildRunFromPoliceView(RunFromPoliceView& view, Kit::Screen screen);
void BuildDrifterHitDataView(DrifterHitDataView& view, Kit::Screen screen);
void BuildDrifterWantedRankUpView(DrifterWantedRankUpView& view, Kit::Screen screen);
void BuildDrifterLicenseView(DrifterLicenseView& view, Kit::Screen screen);
void BuildPoliceArrestView(PoliceArrestView& view, Kit::Screen screen);
void BuildDrifterBustedView(DrifterBustedView& view, Kit::Screen screen);
void BuildBustedNotificationView(BustedNotificationView& view, Kit::Screen screen);
void BuildDrifterEscapeNotificationView(DrifterEscapeNotificationView& view, Kit::Screen screen);

/// Texts inside read the player's way, though the layer keeps its sides.
Kit::Box InLanguage(Kit::Box box);
/// The feed of what players do to each other, for the overlay of online play.
Ref<GamePlayUiActivityController> AddActivityFeed(Kit::Box layer);

void BuildMostWantedPlayersView(MostWantedPlayersView& view, Kit::Screen screen);
void BuildMostWantedNotificationView(MostWantedNotificationView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
