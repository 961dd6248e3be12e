// The master server lets a player in on the back-end's word alone: one built without a way to check tickets or to
// read the player's record admits nobody, rather than whoever names itself.
#include <gtest/gtest.h>

#include <set>

#include "local_services/realtime/realtime_server.h"
#include "realtime/data/connection_records.h"

namespace NORV::LocalServices {
namespace {

namespace Rt = RealtimeMultiplayer;

// Drops what is sent and keeps the peers that were closed, so a refusal can be read as membership
// in the set.
class ClosingLink : public Link {
public:
    void Send(PeerId, std::string_view, Delivery) override {}
    void Close(PeerId peer, Rt::DisconnectReason) override { closed.insert(peer); }
    std::set<PeerId> closed;
};

TEST(RealtimeGuards, AServerWithoutTicketsOrPlayerRecordsAdmitsNobody) {
    using Tickets = decltype(RealtimeSettings::checkTicket);
    using Records = decltype(RealtimeSettings::findPlayer);
    const Tickets proves = [](const std::string& ticket) { return std::optional(ticket); };
    const Records knows = [](const std::string& id) { return std::optional(PlayerRecord{.playerId = id}); };
    // Build 0 has both callbacks and is the control: without it, a server that refused everybody
    // would pass. Builds 1 and 2 each lack one.
    const std::vector<std::pair<Tickets, Records>> builds{{proves, knows}, {proves, nullptr}, {nullptr, knows}};
    for (size_t build = 0; build < builds.size(); ++build) {
        // A fresh link for each build, so that peer 1 closed in build 1 is not still counted in
        // build 2.
        ClosingLink link;
        // The settings are filled by position: the empty braces hold the third field's place, so
        // the callbacks after them must stay in the order of the fields.
        RealtimeServer server(link, {LoadTuning<RealtimeRules>("tuning/game_server.json"),
                                     "key",
                                     {},
                                     builds[build].first,
                                     builds[build].second});
        server.OnConnected(1, "here");
        Rt::ConnectionRequest request{.secretKey = "key", .serverVersion = Rt::ServerVersion, .sessionTicket = "p1"};
        request.user.playerId = "p1";
        Rt::ConnectionApprovalRpc approval;
        approval.approvalData.Append(Rt::ConnectionRequest::ShuffleBytes(request.SerializeToBytes(), "key"));
        server.OnMessage(1, Rt::FrameOf(approval));
        // Checked straight after the message, so the close must come within these calls: expected
        // false for build 0, true for 1 and 2.
        EXPECT_EQ(link.closed.contains(1), build > 0) << "build " << build;
    }
}

}  // namespace
}  // namespace NORV::LocalServices
