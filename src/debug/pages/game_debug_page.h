#pragma once

#include <cstdint>

#include "debug/overlay/debug_page.h"

namespace NORV::Velkor {

class GameSettingScriptableData;

/// Test actions across the game: tutorials, stored tokens and preferences, scene flow, servers, logs, the login
/// calendar, wanted points, on-foot camera sensitivities and a test notification.
class GameDebugPage : public DebugPage {
public:
    std::string Title() const override { return "Game Debug Tool"; }

    int m_TotalDaysToSkip = 1;
    uint8_t m_TotalIncreaseDrifterPoint = 1;
    int m_NotificationMin = 1;

    /// The stored key of the sign-in provider's identity token.
    static constexpr char AppleTokenKey[] = "AppleSignInToken";

    void ResetAppleToken();
    void EmptyToken();
    void SubmitSkipDays();
    void IncreaseDrifterHitPoints();
    void SubmitNotification();

protected:
    Routine Initialize() override;

private:
    GameSettingScriptableData* m_Settings = nullptr;
};

/// Whole days from a slider: the nearest whole number, halves to the even one.
int RoundToEven(float value);

}  // namespace NORV::Velkor
