/*
 * Checks the GameServerUtil helpers that turn game server data into lists and user models: leader
 * text to list and back, players sorted by role, a network player's custom properties, and a
 * property dictionary copied in order. The cases are independent and need no setup, since each
 * call gets its whole input as arguments. Blank, duplicate, missing or unparsable input is
 * expected to give a plain result.
 */
#include <gmock/gmock.h>

#include "online/game_server/game_server_util.h"
#include "realtime/data/network_player.h"

namespace NORV::Velkor {
namespace {

using namespace testing;
using enum GameServerPlayerRole;

TEST(GameServerLeaders, AreTrimmedWithoutBlanksOrTwinsInAnotherCase) {
    EXPECT_EQ(GameServerUtil::ConvertLeaderListToString({" A1 ", "b2", "a1"}, ""), "A1,b2");
    // The existing text goes first and its spelling wins: "B2" is dropped because "b2" is already
    // there, and only "c3" is appended.
    EXPECT_EQ(GameServerUtil::ConvertLeaderListToString({"c3", " ", "B2"}, "a1, b2"), "a1,b2,c3");
    // Nothing to add leaves the text as it stands, blanks and all.
    EXPECT_EQ(GameServerUtil::ConvertLeaderListToString({}, " a1,,A1 "), " a1,,A1 ");
    EXPECT_THAT(GameServerUtil::ConvertLeaderStringToList("a1, A1 ,,b2, "), ElementsAre("a1", "b2"));
    EXPECT_THAT(GameServerUtil::ConvertLeaderStringToList("  "), IsEmpty());
}

TEST(GameServerPlayers, AreSortedByRoleAndAMissingNameIsEmpty) {
    // Names pair with user ids by position, not by sorted place: "p1" gets Sara, "lead" Omar,
    // "mixed" Laila, and "own" has none left.
    const auto players = GameServerUtil::GetSortedListOfPlayers(
        "own", {"lead", "OWN", "Mixed"}, {"p1", "lead", "mixed", "own"}, {"Sara", "Omar", "Laila"});
    ASSERT_THAT(players, SizeIs(4));
    EXPECT_THAT(players[0], FieldsAre("own", "", Owner));
    EXPECT_THAT(players[1], FieldsAre("lead", "Omar", Leader));
    // The role test is exact, as the server's is.
    EXPECT_THAT(players[2], FieldsAre("p1", "Sara", Player));
    EXPECT_THAT(players[3], FieldsAre("mixed", "Laila", Player));
}

TEST(GameServerPlayers, TheOwnerAmongTheLeadersStaysOwner) {
    const auto roles = GameServerUtil::ResolvePlayerRoles("own", {"own", "lead"},
                                                          {{.userId = "own"}, {.userId = "lead"}, {.userId = "x"}});
    EXPECT_THAT(roles, ElementsAre(Pair("own", Owner), Pair("lead", Leader), Pair("x", Player)));
    // An empty user id equals the empty owner id here, yet must not make anyone the owner.
    EXPECT_EQ(GameServerUtil::RoleOf("", "", {}), Player);
}

TEST(GameServerPlayers, AnUnreadableTagCountsAsNone) {
    RealtimeMultiplayer::NetworkPlayer player;
    player.playerId = "p1";
    player.nickName = "Sara";
    EXPECT_THAT(GameServerUtil::CreateOnlineUserModel(player),
                FieldsAre("p1", "Sara", FieldsAre("", PlayerTagData()), "", false, false));
    for (const char* broken : {"{", "[1]", "\"text\"", R"({"lvl":"many"})"}) {
        // The whole dictionary is replaced on each pass, so the avatar is still present for the
        // last check below.
        player.customProperties = {{"avatar", "face.png"}, {"playerTagData", broken}};
        EXPECT_EQ(GameServerUtil::CreateOnlineUserModel(player).extraPayload.playerTagData, PlayerTagData()) << broken;
    }
    player.customProperties["playerTagData"] = R"({"lvl":7})";
    EXPECT_EQ(GameServerUtil::CreateOnlineUserModel(player).extraPayload.playerTagData.level, 7);
    EXPECT_EQ(GameServerUtil::CreateOnlineUserModel(player).extraPayload.avatarUrl, "face.png");
}

TEST(GameServerProperties, KeepTheirOrder) {
    const auto properties = RealtimeMultiplayer::PropertyDictionary::From({{"z", "1"}, {"Leaders", "a,b"}});
    EXPECT_THAT(GameServerUtil::ConvertToDictionary(properties), ElementsAre(Pair("z", "1"), Pair("Leaders", "a,b")));
}

}  // namespace
}  // namespace NORV::Velkor
