// Whether a drifter serves a sentence is the back-end's word, read in a transaction of its own: a game that asks for a
// cell as fast as it can send reads it no more often than an honest game asks, and a drifter is still let into his
// cell, and out of it, as his sentence comes and goes.
#include <gtest/gtest.h>

#include <ranges>

#include "local_services/realtime/realtime_server.h"
#include "local_services/realtime/recording_link.h"
#include "realtime/data/connection_records.h"
#include "realtime/data/lobby_records.h"
#include "realtime/data/service_records.h"
#include "support/frames.h"

namespace NORV::LocalServices {
namespace {

namespace Rt = RealtimeMultiplayer;

class PrisonReadsTest : public testing::Test {
protected:
    PrisonReadsTest() { Clock::Hold(Clock::UtcNow()); }
    ~PrisonReadsTest() override { Clock::Reset(); }

    template <class Record>
    std::optional<Record> Answer(PeerId peer) {
        for (const std::string& bytes : link.sent[peer] | std::views::reverse) {
            const std::optional<Rt::Frame> frame = Rt::Frame::Parse(bytes);
            if (frame && frame->recordId == Rt::TypeOfRecord<Record>().id) return Rt::Decode<Record>(frame->body);
        }
        return std::nullopt;
    }
    void Approve(PeerId peer, const std::string& key, const std::string& ticket) {
        server.OnConnected(peer, "192.0.2.7");
        Rt::ConnectionRequest request{.secretKey = key, .serverVersion = Rt::ServerVersion, .sessionTicket = ticket};
        request.user.playerId = "drifter";
        Rt::ConnectionApprovalRpc approval;
        approval.approvalData.Append(Rt::ConnectionRequest::ShuffleBytes(request.SerializeToBytes(), key));
        server.OnMessage(peer, Rt::FrameOf(approval));
    }
    /// The drifter makes a game in the lobby and goes into it on peer 2; his actor there.
    uint8_t InGame() {
        Approve(1, "key", "drifter");
        server.OnMessage(1, Rt::FrameOf(Rt::CreateGameRpc{.gameMode = "Free", .environment = "HighwayDefault"}));
        const auto made = Answer<Rt::CreateOrJoinGameResponseRpc>(1).value();
        Approve(2, made.gameId.ToString(), made.handOffSecret.ToString());
        return Answer<Rt::InitialConnectionDataRpc>(2).value().actorId;
    }
    uint8_t Occupy(uint8_t actor, uint8_t cell) {
        server.OnMessage(2, Rt::FrameOf(Rt::OccupyPrisonCellRequest{0, cell, actor}));
        return Answer<Rt::OccupyPrisonCellResponse>(2).value().occupiedCellId;
    }

    RecordingLink link;
    bool isServing = true;
    int reads = 0;
    RealtimeServer server{
        link,
        {.rules = LoadTuning<RealtimeRules>("tuning/game_server.json"),
         .secretKey = "key",
         .checkTicket = [](const std::string& ticket) { return std::optional(ticket); },
         .findPlayer = [](const std::string& id) { return std::optional(PlayerRecord{.playerId = id}); },
         .isServingSentence = [this](const std::string&) { return ++reads, isServing; },
         .heldUntil = [](const std::string&) { return std::optional<DateTime>(); }}};
};

TEST_F(PrisonReadsTest, AFloodOfAsksForACellReadsTheSentenceNoMoreOftenThanAnHonestGameAsks) {
    const uint8_t actor = InGame();
    ASSERT_NE(actor, 0);
    ASSERT_EQ(Occupy(actor, 3), 3);
    const int afterTheCell = reads;
    for (int ask = 0; ask < 500; ++ask) Occupy(actor, ask % 14);
    EXPECT_LE(reads - afterTheCell, 10);

    // Free again, he takes no cell once the back-end holds him no more; and one who is sentenced later is let in.
    const uint8_t held = Answer<Rt::OccupyPrisonCellResponse>(2).value().occupiedCellId;
    server.OnMessage(2, Rt::FrameOf(Rt::FreePrisonCellRequest{0, held}));
    isServing = false;
    EXPECT_EQ(Occupy(actor, 5), Rt::NoPrisonCell);
    Clock::Advance(TimeSpan::FromSeconds(10));
    isServing = true;
    EXPECT_EQ(Occupy(actor, 5), 5);
}

}  // namespace
}  // namespace NORV::LocalServices
