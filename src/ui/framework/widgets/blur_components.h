#pragma once

// The blurred picture behind panels is costly, so it is renewed only on request (Events::BlurUI).

#include "platform/canvas/canvas.h"

namespace NORV::Velkor {

/// Blurs for a tenth of a second after each request.
class Velkor_BlurImageSource final : public BlurImageSource {
private:
    void OnCreate() override;
    void OnBlurUiBackgroundEvent();

    RoutineHandle m_Pass;
};

/// Asks for the blur while a panel opens, or for as long as it is shown over something that moves.
class BlurImageHelper final : public Component {
public:
    bool blurOnEnable = true;
    bool keepUpdating = false;

private:
    void OnEnable() override;
    void OnDisable() override { StopAllRoutines(); }
    Routine BlurWhileOpening();
    Routine BlurForEver();
};

}  // namespace NORV::Velkor
