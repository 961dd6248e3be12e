#pragma once

// What the layouts of the engine screen and of its popups share.

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class EnginePopupInfo;
class UpgradeEngineResultPopup;

/// Lays another fill over those that a progress bar has.
Ref<Image> AddSecondFill(Kit::Box progressBar, Color color);
/// A soft disc of light, that far inside a piece.
Ref<Image> AddGlow(Kit::Box parent, Color color, float inset);

Ref<UpgradeEngineResultPopup> AddUpgradeResultPanel(Kit::Screen screen);
/// `bottom` is how far above the screen's lower edge the card ends.
Ref<EnginePopupInfo> AddEngineLevelCard(Kit::Screen screen, float bottom);

}  // namespace NORV::Velkor
