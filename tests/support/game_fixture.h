#pragma once

// The whole game inside a test: a new player's data folder, the real local services, no picture.
//
//     TEST_F(GameTest, BuysACar) {
//         Play("include steps/sign_in.scenario");
//         Asset<CarPurchaseEvent>()->Raise(...);
//         Play("wait probe coins < 2000");
//     }

#include <gtest/gtest.h>

#include "apps/game_host.h"
#include "driver/driver.h"
#include "support/frames.h"

namespace NORV::RealtimeMultiplayer {
class NetworkPlayer;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Testing {

/// A screen's size and the language it shows, for a test that runs at several.
struct Look {
    int width, height;
    const char* language;
};

class GameTest : public testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    /// Runs scenario lines, starting the game first if need be. A line that fails throws. Includes are found in
    /// tests/scenarios/.
    void Play(const std::string& lines);
    /// Starts the game, or ends it and starts it again on the same data.
    void Restart();
    /// Ends the game, as a player closes it; the next line starts it again on the same data.
    void Stop();
    /// Fails after 30 game seconds.
    void WaitUntil(const std::function<bool()>& condition) { GetDriver().WaitUntil(condition, "a condition"); }
    Driver& GetDriver();
    /// Sends the game's own realtime client to the master server that the title data names, as the signed-in player
    /// with `player`'s other fields. Returns at once; wait for the client to report the connection.
    static void ConnectToTheMasterServer(RealtimeMultiplayer::NetworkPlayer player);
    /// The services inside the game, for another player's account.
    LocalServices::ServiceHost& Services();

    /// Read at each start.
    Velkor::GameOptions options;
    /// Sets the size and language of the next start.
    void TakeLook(const Look& look) {
        options.width = look.width;
        options.height = look.height;
        options.language = look.language;
    }
    /// New players meet the tutorial; without it they count as having finished it, as most tests expect.
    bool meetsTutorial = false;
    /// Players meet the daily-login calendar that opens by itself on arrival; without it only its button opens it.
    bool meetsCalendar = false;

private:
    TemporaryFolder m_Folder;
    std::unique_ptr<Driver> m_Driver;
    std::unique_ptr<Velkor::GameHost> m_Game;
};

}  // namespace NORV::Testing
