#pragma once

// Headless clients against the real services, over UDP on loopback.

#include "online/data/wanted_functions.h"
#include "realtime/test_client.h"
#include "support/test_services.h"

namespace NORV::RealtimeMultiplayer {

/// A client with an account of its own.
class OnlinePlayer : public TestClient {
public:
    OnlinePlayer(Testing::TestServices& services, std::string nickName, std::string career);

    const std::string& Id() const { return identity.playerId; }
    void StartConnecting();
    void ConnectToLobby();
    /// Makes a game on the highway, and stays in the lobby.
    CreateOrJoinGameResponseRpc Create(CreateGameRpc request = {});
    /// Goes to the game, through the port by which it reached the lobby.
    void Enter(CreateOrJoinGameResponseRpc answer);
    void Join(const FixedString64Bytes& gameId, std::string_view password = "");
    std::string JoinFailure(const FixedString64Bytes& gameId, std::string_view password = "");
    std::vector<GameRoomBasicData> List();
    void Stream() { (*this)->StartServerStreaming(true, {}); }
    /// Waits until the game server has handled everything that this client sent, and this client its answers.
    void Settle();

    /// Its game's arrest of the drifter at the back-end, as the officer's jail sends it once the drifter is in a cell.
    Velkor::ArrestDrifterResult ArrestAtBackEnd(const OnlinePlayer& drifter, bool hasToPay = false);

    /// Its calls to the back-end.
    Testing::TestPlayer account;
    NetworkPlayer identity;
    std::string ticket;
};

class OnlineTest : public testing::Test {
protected:
    OnlineTest() : OnlineTest(LocalServices::ServiceOptions{}) {}
    explicit OnlineTest(LocalServices::ServiceOptions options);
    ~OnlineTest() override;

    /// Not connected yet.
    OnlinePlayer& NewPlayer(std::string nickName = "Nick", std::string career = "Drifter");
    OnlinePlayer& InLobby(std::string nickName = "Nick", std::string career = "Drifter");
    /// The first makes the game, and the others join it.
    OnlinePlayer& InGame(std::string nickName = "Nick", std::string career = "Drifter");
    /// A player in the lobby makes the game that later players join, and enters it.
    void Host(OnlinePlayer& player, CreateGameRpc request = {});
    void AwaitLog(std::string_view text, int count = 1, std::source_location caller = std::source_location::current());
    /// Moves the servers' clock on.
    static void Skip(double seconds) { Clock::Advance(TimeSpan::FromSeconds(seconds)); }
    /// Sets the servers' wall clock that many days ahead, or back when negative, at once, as a machine's clock is set:
    /// no time passes meanwhile, and from then on only `Skip` moves the clocks.
    static void SetTheClock(double days) { Clock::Hold(Clock::UtcNow().AddDays(days)); }

    Testing::LogCapture log;
    Testing::TestServices services;
    uint16_t port;
    FixedString64Bytes gameId;

private:
    std::deque<OnlinePlayer> m_Players;
};

}  // namespace NORV::RealtimeMultiplayer
