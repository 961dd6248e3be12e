#pragma once
/// The game's tutorials. They behave as the engine's `Tutorial`; each has a class of its own so that the manager, the
/// overlay and the analytics can tell them apart.

#include "gameplay/tutorial/data/tutorial.h"

namespace NORV::Velkor {

class WelcomeTutorial : public Tutorial {};
class DrifterCareerTutorial : public Tutorial {};
class PurchaseCarTutorial : public Tutorial {};
class UpgradeCarEngineTutorial : public Tutorial {};
class WaitForEngineUpgradeTutorial : public Tutorial {};
class FinalGamePlayTutorial : public Tutorial {};
class CarPurchaseConfirmationTutorial : public Tutorial {};
class GamePlaySessionEndTutorial : public Tutorial {};
class UpdatePlayerXpTutorial : public Tutorial {};

}  // namespace NORV::Velkor
