#pragma once

// Looks at the interface as a player would: what shows, what can be touched, what does not fit.

#include <optional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/scene/component.h"

namespace NORV {
class Selectable;
}

namespace NORV::Testing::Interface {

/// Back to front, without icons.
std::vector<std::string> VisibleTexts();
/// True for a text that shows, whole or as part of one, and for the key of a text that shows.
bool Shows(const std::string& text);
bool ShowsSpinner();

/// The active objects that a word means, topmost first. A quoted word is a whole text or its key; any other word is an
/// object's name, or "Ancestor/Name". Failing that, a quoted word is taken as a name too, for names with spaces.
std::vector<Ref<SceneObject>> Find(const Word& word);
/// A point of the screen at which a touch reaches the object.
std::optional<Vector2> PointToTouch(SceneObject& object);
/// Scrolls the views around the object until it shows.
void Reveal(SceneObject& object);
std::vector<Ref<Selectable>> TouchableControls();

/// One line for each text that overflows, each layout that is too full and each control that is off the screen.
std::vector<std::string> Misfits();
/// One line for each control of a view that lies over a usable control of a view beneath it which still shows through,
/// as a popup's "Tap to continue" over a button of the screen under its scrim.
std::vector<std::string> CoveredControls();

}  // namespace NORV::Testing::Interface
