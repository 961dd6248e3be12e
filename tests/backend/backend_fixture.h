#pragma once

// The back-end's managers on one phone, against real services with the small title, and nothing else of the game.

#include <gtest/gtest.h>

#include "backend/data/account_events.h"
#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/delegate.h"
#include "support/test_services.h"

namespace NORV::Testing {

class BackendTest : public testing::Test {
protected:
    BackendTest();
    ~BackendTest() override;

    /// Starts the game's side, ending an earlier run first, and lets it settle.
    void Launch();
    /// The same on a phone that has never seen the game.
    void LaunchOnAnotherDevice();
    /// Launches and signs in as a guest.
    void SignIn();
    void RequestLogin(Velkor::ProfileType type, bool isLinking = false);
    /// Runs until every request under way has been answered.
    static void Settle() { RunFrames(30); }

    /// The signed-in account, from the server's side.
    void Arrange(const std::function<void(LocalServices::Player&)>& work);
    void PatchTitle(const std::string& key, const std::string& json);
    /// Every cloud function call that has reached the server under that name.
    std::vector<Json> CallsOf(const std::string& function);

    TestServices services{SmallTitle()};
    LogCapture log;
    /// What the present run has heard, such as "login" and "profile not found".
    std::vector<std::string> heard;
    /// The keys or texts of the toasts that the present run has shown.
    std::vector<std::string> toasts;
    /// What each notice among them does once the player has seen it whole, which a test calls in the view's place.
    std::vector<Action<>> noticesSeen;

private:
    TemporaryFolder m_Devices;
    int m_DeviceCount = 0;
    std::vector<ExecuteFunctionRequest> m_Calls;
};

}  // namespace NORV::Testing
