#pragma once
/// The list of tutorials, as authored in assets/tuning/tutorials.json:
///
///     {"tutorials": [{"class": "WelcomeTutorial", "id": 1, "startManually": false,
///                     "steps": [{"class": "WelcomeMessageStep", "popupTitle": "...", "popupMessage": "..."}]}]}
///
/// Every tutorial and step is made from its class name, then given the rest of its entry as settings. An unknown class
/// is an error in the file, which names it.

#include "platform/base/json.h"

namespace NORV::Velkor {

class TutorialManager;

void LoadTutorialList(TutorialManager& manager, const Json& list);
/// Whether the list may name this class of step.
bool IsKnownTutorialStep(std::string_view className);

}  // namespace NORV::Velkor
