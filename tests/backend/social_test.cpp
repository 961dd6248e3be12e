/*
 * Drives the friend, search and leaderboard features from the phone's side through the game's own
 * events, and checks the outcome from two ends: the phone's data assets, and a second player who
 * asks the same services directly. The fixture signs in and notes its own id. A test then raises
 * an event, lets Settle carry the exchange through, and only then reads the result. Steps within a
 * test build on each other, because the friend relation, the stored drifts and the notices carry
 * over from one step to the next.
 */
#include "backend/backend_fixture.h"
#include "backend/data/leaderboard.h"
#include "car/data/drift_data.h"
#include "core/data/game_state.h"
#include "core/data/scene_flow.h"
#include "platform/localization/localization.h"
#include "services/data/notification_badge_data.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class SocialTest : public BackendTest {
protected:
    SocialTest() {
        // The sign-in has to come before the id is read from the player's data. The other player
        // exists by now, as members are initialised before this body runs.
        SignIn();
        ownId = Asset<BackendPlayerScriptableData>()->BackendId();
        other.Send(UpdateDisplayNameRequest{"Layla"});
    }

    /// Raises a friend request of any kind about the other player, and returns whether it succeeded.
    template <class Event>
    bool Ask() {
        std::optional<bool> outcome;
        // The events answer with different argument lists, so the whole list goes into a tuple and
        // its bool is taken out by type. This compiles only while exactly one argument is a bool.
        const auto keep = [&](auto first, auto... rest) { outcome = std::get<bool>(std::tuple(first, rest...)); };
        Asset<Event>()->Raise({other.Id(), {ApplicationOwner(), keep}});
        Settle();
        // Throws if no answer has come, so that silence is never mistaken for a refusal.
        return outcome.value();
    }

    /// This phone's entry and the other player's, such as "Request Pending".
    std::string Relation() {
        // The phone's half comes from the data it already holds, while the other half is asked of
        // the services afresh. A side without an entry reads "-", so "- -" means that neither
        // knows the other.
        const FriendProfile* card = Asset<FriendsData>()->GetFriendProfileByBackendId(other.Id());
        const std::vector<FriendInfo> theirs = other.Send(GetFriendsRequest()).Friends;
        return (card ? EnumName(card->friendType) : "-") + " " + (theirs.empty() ? "-" : theirs[0].Tags.at(0));
    }

    // Raises the refresh message on the phone as if the other player had sent it. Nothing changes
    // on the services, so a test can tell the message apart from the request it speaks of.
    void HearFromOther(RefreshDataType type) {
        Asset<RefreshDataReceivedEvent>()->Raise({other.Id(), type});
        Settle();
    }

    // `drifts` is a JSON list of single drifts, as text. It and the points must be in place before
    // the two events, which set off the upload.
    void DriveAndReturn(float points, const char* drifts) {
        Asset<DriftDataVariable>()->Value().driftPoints = points;
        Preferences::SetString("SuccessfulDriftPoints", drifts);
        Asset(Events::ReturnToGarage)->Raise();
        Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
        Settle();
    }

    TestPlayer other{services};
    std::string ownId;
};

TEST_F(SocialTest, RequestsChangeBothListsAndRefusedOnesNeither) {
    EXPECT_TRUE(Ask<BackendSendFriendRequestEvent>());
    // The same request again is refused while the first is pending, and the sender cannot accept
    // his own request either.
    EXPECT_FALSE(Ask<BackendSendFriendRequestEvent>());
    EXPECT_FALSE(Ask<BackendAcceptFriendRequestEvent>());
    EXPECT_EQ(Relation(), "Request Pending");
    // Rejecting also withdraws a request that the player sent himself, and clears both lists.
    EXPECT_TRUE(Ask<BackendRejectFriendRequestEvent>());
    EXPECT_EQ(Relation(), "- -");

    std::vector<std::string> badges;
    // Listening starts only here, so the earlier requests cannot add a badge to the list.
    Asset<NotificationBadgeData>()->setNotificationData.Add(
        ApplicationOwner(), [&](const std::string& key, const NotificationConfig&) { badges.push_back(key); });
    HearFromOther(RefreshDataType::PendingFriendRequest);
    EXPECT_TRUE(badges.empty()) << "the message alone proves nothing";
    // This time a request really exists on the services before the message arrives. The two
    // messages together must leave a single badge, keyed by the sender's id.
    other.Send(ExecuteScriptRequest{"sendFriendRequest",
                                    {{"requestSend", {{"BackendId", other.Id()}, {"FriendBackendId", ownId}}}}});
    HearFromOther(RefreshDataType::PendingFriendRequest);
    EXPECT_EQ(badges, std::vector{"FRND_REQ_" + other.Id()});

    EXPECT_TRUE(Ask<BackendAcceptFriendRequestEvent>());
    EXPECT_EQ(Relation(), "Friend Friend");
    EXPECT_TRUE(Ask<BackendBlockFriendEvent>());
    EXPECT_EQ(Relation(), "Blocked BlockedBy");
}

TEST_F(SocialTest, ARefusedRequestSaysWhyInThePlayersOwnWords) {
    ASSERT_TRUE(Ask<BackendSendFriendRequestEvent>());
    std::string why;
    // Raised directly because Ask keeps only the bool, and this test needs the error text.
    Asset<BackendSendFriendRequestEvent>()->Raise(
        {other.Id(), {ApplicationOwner(), [&](const std::string&, bool, const std::string& error) { why = error; }}});
    Settle();
    // The screens show the answer as a text of their own, in English and Arabic, not as the server's name for it.
    EXPECT_TRUE(Localization::Find(why)) << why;
}

TEST_F(SocialTest, ARefusedRequestOfAnyOtherKindSaysWhyInWordsToo) {
    const auto refusal = [&](const std::string& friendId) {
        // If no answer comes, this word turns up in the failed comparison.
        std::string why = "unanswered";
        const auto keep = [&](const std::string&, bool, const std::string& text) { why = text; };
        Asset<BackendSendFriendRequestEvent>()->Raise({friendId, {ApplicationOwner(), keep}});
        Settle();
        return why;
    };
    const std::pair<std::string, std::string> cases[] = {{"0123456789ABCDEF", "AccountNotFound"},
                                                         {ownId, "Friend Request Failed"}};
    for (const auto& [friendId, text] : cases) {
        EXPECT_EQ(refusal(friendId), text);
        // The comparison above would also pass for a text that has no translation, hence this
        // second check.
        EXPECT_TRUE(Localization::Find(text).has_value()) << text;
    }
}

TEST_F(SocialTest, ARequestThatAFullListDroppedIsToldOnceAndThenForgotten) {
    Arrange([&](LocalServices::Player& account) {
        account.Write(LocalServices::DataKind::ReadOnly, Constant::ReadOnlyDroppedFriendRequests,
                      DroppedFriendRequests{{{"0123456789ABCDEF", "Omar"}, {other.Id(), "Layla"}}});
    });
    // The game signs in as it starts, and shows the notices once it is up. One that the player never saw whole (the
    // game closed, or another toast cut it short) is told again at the next start; one he saw is forgotten.
    SignIn();
    EXPECT_EQ(toasts, std::vector{Localized("Friend Requests Dropped", "Layla")});
    SignIn();
    // Still told, since nobody has reported the first notice as seen. The list again holds one
    // toast, not two.
    EXPECT_EQ(toasts, std::vector{Localized("Friend Requests Dropped", "Layla")});
    ASSERT_EQ(noticesSeen.size(), 1u);
    // Plays the part of the player seeing the notice to its end. Settle then lets the services
    // hear of it before the next sign-in.
    noticesSeen[0]();
    Settle();
    SignIn();
    EXPECT_TRUE(toasts.empty());
    std::optional<std::string> kept;
    Arrange([&](LocalServices::Player& account) {
        kept = account.Data(LocalServices::DataKind::ReadOnly, Constant::ReadOnlyDroppedFriendRequests);
    });
    // The record itself must be gone from the account, not merely left unshown.
    EXPECT_EQ(kept, std::nullopt);
}

TEST_F(SocialTest, ASearchFindsAPlayerByNameOrId) {
    // The first element names the pair type, from which the compiler deduces the list's type; the
    // bare braces after it rely on that. The lower-case "layla" shows that the search ignores case
    // here.
    for (const auto& [text, expected] : {std::pair<std::string, std::string>("layla", "Layla"),
                                         {other.Id(), "Layla"},
                                         {"nobody", "Player account not found"}}) {
        std::string outcome;
        const auto onAnswer = [&](bool, const std::string& message, const FriendProfile* card) {
            outcome = card ? card->friendName : message;
        };
        Asset<BackendSearchOtherPlayerEvent>()->Raise({text, {ApplicationOwner(), onAnswer}});
        Settle();
        EXPECT_EQ(outcome, expected);
    }
}

TEST_F(SocialTest, ABatchOfCardsStopsAtTheGroupThatFails) {
    // Eight ids: seven good ones, then a bad one. The first group of five arrives; the second
    // holds two good ids and the bad one and fails as a whole, so its good ones are not counted
    // and both totals stay at 5.
    std::vector<std::string> ids(7, other.Id());
    ids.push_back("nobody");
    size_t singles = 0, delivered = 0;
    bool succeeded = true;
    const auto onEnd = [&](bool success, const std::string&, const std::vector<FriendProfile>& cards) {
        succeeded = success;
        delivered = cards.size();
    };
    Asset<GetOtherBackendPlayersEvent>()->Raise(
        {ids, {ApplicationOwner(), [&] { ++singles; }}, {ApplicationOwner(), onEnd}});
    Settle();
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(singles, 5u);
    EXPECT_EQ(delivered, 5u);
}

TEST_F(SocialTest, DriftsReachTheOtherPlayersLeaderboardAndAddUp) {
    DriveAndReturn(10'000, "[1200.7, 3400.2]");
    DriveAndReturn(500.9f, "[500.9]");
    EXPECT_FALSE(Preferences::HasKey("SuccessfulDriftPoints"));
    // 10'000 + 500.9 gives 10'500 once the fraction is dropped. The best single drift of 1200.7,
    // 3400.2 and 500.9 is likewise read as 3400.
    EXPECT_EQ(other.Send(GetLeaderboardRequest{"Total Drift Points"}).Entries.at(0).Value, 10'500);
    const LeaderboardEntry best = other.Send(GetLeaderboardRequest{"Highest Drift Point Weekly"}).Entries.at(0);
    EXPECT_EQ(best.Value, 3400);
    EXPECT_EQ(best.Profile.PlayerId, ownId);
}

TEST_F(SocialTest, ARefusedUploadKeepsTheStoredDrifts) {
    BackendClient& client = BackendClient::Instance();
    // With another key the server cannot decipher the call, and answers with an error code.
    const_cast<std::string&>(client.Settings().SecurityKey) = Crypto::ToBase64(std::string(Crypto::AesKeySize, 'x'));
    DriveAndReturn(900, "[900]");
    EXPECT_TRUE(Preferences::HasKey("SuccessfulDriftPoints"));

    // The next launch alone, without another drive, must bring the kept 900 to the board.
    Launch();
    EXPECT_EQ(other.Send(GetLeaderboardRequest{"Highest Drift Point"}).Entries.at(0).Value, 900);
}

TEST_F(SocialTest, LeaderboardRowsShowFriendsWhicheverArrivesLast) {
    other.Send(ReportStatisticsRequest{{{"Highest Drift Point", 70}}});
    other.Arrange([](LocalServices::Player& account) { account.SetStatistic("StreetRace", 4); });
    const Asset<LeaderboardData> boards;
    boards->leaderboardDataRequestAction("Highest Drift Point");
    Settle();
    // Falls between the two board requests on purpose: the first board's row must be updated in
    // place, while the second's must pick up the relation as it loads.
    Ask<BackendSendFriendRequestEvent>();
    boards->getLeaderboardV2RequestAction({.leaderboardName = "StreetRace", .pageSize = 10});
    Settle();
    boards->getStatisticsV2Action(other.Id(), {});
    Settle();
    for (const char* name : {"Highest Drift Point", "StreetRace"}) {
        const LeaderboardPlayerConfig& row = boards->Value().at(name).at(0);
        EXPECT_EQ(std::tuple(row.rank, row.playerName, row.friendType), std::tuple(1, "Layla", FriendType::Request));
    }
    // Of the other player's statistics, 70 and 4, only the StreetRace one counts as games won.
    EXPECT_EQ(boards->GetTotalGamesWon(other.Id()), 4);
}

}  // namespace
}  // namespace NORV::Testing
