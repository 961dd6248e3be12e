// Voice through a relay on loopback that a phone's lost network cuts for a while.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backend/data/backend_player.h"
#include "local_services/voice/voice_host.h"
#include "social/data/voice_wire.h"
#include "social/voice/hosted_voice_chat.h"
#include "support/frames.h"
#include "support/lossy_relay.h"

namespace NORV::Velkor {
namespace {

using namespace std::chrono;

TEST(VoiceLossyNetwork, AGameSignsInAgainAndComesBackToItsChannelOnceTheNetworkDoes) {
    // The relay bears a silence as long as the game server does; the game gives up its side of it sooner.
    LocalServices::VoiceHost host(
        "127.0.0.1", 0,
        {.checkTicket = [](const std::string& ticket) -> std::optional<std::string> {
             if (!ticket.starts_with("ticket-")) return std::nullopt;
             return ticket.substr(7);
         },
         .findPlayer = [](const std::string&) { return std::optional<LocalServices::VoicePlayer>(); },
         .isInPlaceOf = [](const std::string&, const std::string&) { return true; },
         .silenceSeconds = 40});
    Testing::LossyRelay relay(host.Port());
    LoginResult& login = Asset<BackendPlayerScriptableData>()->Login();
    login.PlayerId = "p1";
    login.SessionTicket = "ticket-p1";
    login.TitleData[VoiceWire::TitleKey] = Json{{"address", "127.0.0.1"}, {"port", relay.Port()}}.dump();
    HostedVoiceChat voice;
    voice.voiceChatSettings.enable3DVoiceChat = false;
    voice.StartUp();
    int joins = 0, leaves = 0;
    const Owner listener;
    voice.onConnectedToVoice.Add(&listener, [&](const std::string&) { ++joins; });
    voice.onDisConnectedToVoice.Add(&listener, [&](const std::string&) { ++leaves; });
    const auto until = [&](const std::function<bool()>& condition, seconds limit) {
        for (const auto end = steady_clock::now() + limit; steady_clock::now() < end;) {
            Testing::RunFrames(1);
            voice.Step();
            if (condition()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    };
    voice.JoinVoiceRoom("p1", "p1", "room");
    ASSERT_TRUE(until([&] { return voice.IsChannelJoined(); }, 20s));
    ASSERT_EQ(joins, 1);

    // Nothing gets through for 13 s: the game gives the connection up, and the channel with it.
    relay.SetCut(true);
    ASSERT_TRUE(until([&] { return !voice.IsSignedIn(); }, 15s));
    EXPECT_EQ(leaves, 1);
    std::ignore = until([] { return false; }, 3s);
    relay.SetCut(false);

    EXPECT_TRUE(until([&] { return voice.IsChannelJoined() && joins == 2; }, 20s))
        << "voice signed in again and joined its channel";
    EXPECT_EQ(voice.connectedVoiceRooms, std::vector<std::string>{"room"});
    voice.ShutDown();
}

}  // namespace
}  // namespace NORV::Velkor
