#include "realtime/online_fixture.h"

#include "realtime/lossy_relay.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;
using LossyNetworkTest = OnlineTest;

TEST_F(LossyNetworkTest, RecordsComeOnceAndInOrderAndSnapshotsNeverGoBack) {
    Testing::LossyRelay sendersRelay(port), receiversRelay(port);
    const auto through = [this](const Testing::LossyRelay& relay) -> OnlinePlayer& {
        port = relay.Port();
        OnlinePlayer& player = InGame();
        player.Stream();
        return player;
    };
    OnlinePlayer& sender = through(sendersRelay);
    OnlinePlayer& receiver = through(receiversRelay);
    const Ref<Puppet> own = sender.Spawn();
    const Ref<Puppet> copy = receiver.CopyOf(own);

    std::vector<std::string> sent;
    std::vector<uint32_t> times;
    Await([&] {
        own->Object().SetPosition(own->Object().Position() + Vector3(0.01f, 0, 0));
        times.push_back(receiver->ServerTimestamp());
        if (sent.size() < 300) {
            sent.push_back(std::to_string(sent.size()) + std::string(sent.size() % 10 == 0 ? 1200 : 0, 'x'));
            own->View().RPC("Note", RpcTarget::Others, sent.back());
        }
        return copy->heard.size() >= 300 && copy->xs.size() >= 40;
    });
    receiver.Settle();

    EXPECT_EQ(copy->heard, sent);
    EXPECT_TRUE(std::ranges::is_sorted(copy->xs));
    EXPECT_LT(copy->xs.front(), copy->xs.back());
    EXPECT_TRUE(std::ranges::is_sorted(times));
    EXPECT_EQ(copy->timesDisabled, 0);
    EXPECT_GT(receiver->RTT(), 50);
    EXPECT_GT(std::min(sendersRelay.Dropped(), receiversRelay.Dropped()), 5);
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
