#pragma once

/// One request for the shared spinner of `Events::Processing`, released exactly once: by the answer it waits for,
/// after a time-out when no answer comes (a lost connection, an answer for another request), or when its holder goes.
///
///     m_Spinner.Hold();
///     Ask({this, [this](bool ok) { m_Spinner.Release(); ... }});

#include "platform/scene/routine.h"

namespace NORV::Velkor {

class ProcessingHold final : public Owner {
public:
    /// Longer than any answer of the game server or the back end takes, shorter than a player waits.
    static constexpr double DefaultTimeoutSeconds = 12;

    ProcessingHold() = default;
    ProcessingHold(const ProcessingHold&) = delete;
    ~ProcessingHold();

    /// A second hold only restarts the time-out.
    void Hold(double timeoutSeconds = DefaultTimeoutSeconds);
    /// Says whether it was held.
    bool Release();
    bool IsHeld() const { return m_IsHeld; }

private:
    bool m_IsHeld = false;
    RoutineHandle m_Timeout;
};

}  // namespace NORV::Velkor
