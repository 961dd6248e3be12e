/*
 * Signs in, waits for the push token and compares the token heard in the game with the one in the
 * back-end's players table. The log is captured from before the sign-in, so that it covers the
 * whole exchange.
 */
#include "backend/data/backend_player.h"
#include "local_services/backend/backend_server.h"
#include "local_services/backend/player.h"
#include "local_services/service_host.h"
#include "local_services/storage/database.h"
#include "services/notifications/notification_manager.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using PushNotificationTest = ProgressionTest;

TEST_F(PushNotificationTest, TheTokenIsRegisteredWithTheBackEndAndKeptOutOfTheLog) {
    const LogCapture log;
    // Listens before the sign-in, or the token could be raised with nobody to record it.
    Heard<std::string> tokens{*Asset(Events::PushTokenReceived)};
    SignIn();
    WaitUntil([&] { return log.Contains("Push Notification Success : "); });
    ASSERT_FALSE(tokens.empty());
    const std::string token = tokens.front();

    std::string registered;
    GetDriver().Game().Services()->Backend().Arrange([&](const LocalServices::Realm& realm) {
        LocalServices::Rows row = realm.database.Query("SELECT push_token FROM players WHERE id = ?",
                                                       Asset<BackendPlayerScriptableData>()->BackendId());
        // Without a row the text stays empty and does not match a received token.
        if (row.Next()) registered = row.Text(0);
    });
    EXPECT_EQ(registered, token);
    EXPECT_EQ(log.Count("Cloud Messaging Initialized"), 1);
    EXPECT_TRUE(log.Contains("SubscribeAsync completed"));
    EXPECT_TRUE(log.Contains("RequestPermissionAsync completed"));
    // The success line is in the log, but the token must not follow it.
    EXPECT_FALSE(log.Contains(token));
    // The game runs on a desktop here, which is no Android phone.
    EXPECT_FALSE(log.Contains("Android"));
}

}  // namespace
}  // namespace NORV::Testing
