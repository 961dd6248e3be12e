/*
 * Opens the two lists of players over a running game and checks them against data that the tests
 * write straight into the shared assets. Leader changes leave the view as UpdateGameProperties
 * requests, which the test catches and answers in the server's place. The list with sections is
 * built anew when onDictionaryUpdate is invoked, so a change to its data shows after that call.
 */
#include "backend/data/remote_settings.h"
#include "core/data/player_config.h"
#include "gameplay/missions/data/challenge_mode_data.h"
#include "online/data/game_server_events.h"
#include "online/data/game_server_rooms.h"
#include "online/data/online_player_data.h"
#include "platform/canvas/scroll_view.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/players/game_server_in_game_player_view.h"
#include "ui/screens/hud/players/in_game_players_view.h"

namespace NORV::Velkor {
namespace {

class PlayersListTest : public Testing::GameTest {
protected:
    void SetUp() override { Play("include steps/play.scenario"); }

    // Shows the view and gives it half a second to build its list. What the list should hold from
    // the start has to be written before this call.
    template <class View>
    View& Open() {
        ViewManagerOf(ViewLayer::Gameplay)->ShowView<View>();
        Play("wait 0.5");
        return *ViewManagerOf(ViewLayer::Gameplay)->GetView<View>();
    }
    // Puts a new room in place of the old one, so a reference from an earlier call no longer leads
    // to the current room. Without leaders the property is left out altogether, not set to an
    // empty text.
    static JoinedGameServerRoom& JoinRoom(std::string ownerId, std::string leaders) {
        PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
        player.joinedGameServerRoom = std::make_shared<JoinedGameServerRoom>();
        player.joinedGameServerRoom->ownerId = std::move(ownerId);
        player.joinedGameServerRoom->gameId = "game";
        if (!leaders.empty()) player.joinedGameServerRoom->customProperties[LeadersPropertyKey] = leaders;
        return *player.joinedGameServerRoom;
    }
    static const std::string& Me() { return Asset<PlayerConfigScriptableData>()->Value().playerBackendId; }
};

TEST_F(PlayersListTest, AnOwnerListedAmongLeadersStaysOwnerAndLeadersAreCapped) {
    Asset<RemoteSettingsData>()->remoteSettings.gameSettings.maxRoomLeaders = 3;
    // The spaces around "b" must be trimmed for it to be found below. With the owner's own entry
    // the list holds three leaders, exactly the limit, so "d" is refused.
    JoinRoom(Me(), "a, b ," + Me());
    GameServerInGamePlayerView& view = Open<GameServerInGamePlayerView>();
    Play("wait 0.5\nexpect fits");
    EXPECT_EQ(view.gamePlayersHandler->LocalPlayerRole(), GameServerPlayerRole::Owner);

    std::vector<bool> answers;
    const Owner caller;
    const Action<bool> answer{&caller, [&](bool isDone) { answers.push_back(isDone); }};
    view.OnMakeLeader("b", answer);
    Play("wait text \"Player Already Leader\"");
    view.OnMakeLeader("d", answer);
    Play("wait text \"Leader Limit Reached\"");
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));

    std::optional<UpdateGamePropertiesEventArg> sent;
    Asset<GameServerEventCollection> events;
    // Takes away the listeners already there, so that the request reaches the test alone and
    // nothing else answers it.
    events->UpdateGameProperties.RemoveListeners();
    events->UpdateGameProperties.AddListener(&caller,
                                             [&](const UpdateGamePropertiesEventArg& request) { sent = request; });
    // A new room under the open view, with one leader and so two places free. The view must read
    // the leaders at each request and not keep those from its opening.
    JoinRoom(Me(), "a");
    view.OnMakeLeader("d", answer);
    Play("wait text \"Assign Leader Confirmation\"\ntap \"Yes\"");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->propertiesToUpdate.at(LeadersPropertyKey), "a,d");

    // Emptied so that the next check can't pass on the request for "d".
    sent.reset();
    view.OnRemoveLeader("a", answer);
    Play("wait text \"Remove Leader Confirmation\"\ntap \"Yes\"");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->keysToRemove, (std::vector<std::string>{LeadersPropertyKey}))
        << "the last leader's removal takes the property away";
    // The request carries the event to answer on. Moving it out of sent keeps that event alive
    // while it is raised.
    std::exchange(sent, {})->OnUpdateGamePropertiesResponse->Raise({.isPropertiesUpdated = true});
    Play("wait text \"Leader Removed Successfully\"");
    // The caller hears true after the server's answer, not at the tap on "Yes".
    EXPECT_EQ(answers.back(), true);
}

TEST_F(PlayersListTest, TheRoomServiceListPutsEachSectionUnderItsHeading) {
    auto& players = Asset<GamePlayNetworkPlayerData>()->Value();
    for (const char* id : {"p1", "p2", "p3"}) players[id] = {.userId = id, .playerName = std::string("Name ") + id};
    players[Me()] = {.userId = Me(), .playerName = "Me"};
    // "someone" takes part in the challenge but isn't among the players, so he must get no row.
    Asset<ChallengeModeData>()->Value()[0] = {.participantId = {"p2", "someone"}};
    InGamePlayersView& view = Open<InGamePlayersView>();
    // Sets the order of the sections; the event after it makes the list apply it.
    view.gamePlayersHandler->dataPriorities = {InChallengeSection, FreeRoamingSection};
    Asset<GamePlayNetworkPlayerData>()->onDictionaryUpdate.Invoke();
    Play("wait 0.5\nexpect fits");

    std::vector<std::string> ids;
    for (const OnlineUserModel& player : view.gamePlayersHandler->Players()) ids.push_back(player.userId);
    // "p2" comes first because of the challenge, the other two follow as free roaming, and the
    // local player is left out.
    EXPECT_EQ(ids, (std::vector<std::string>{"p2", "p1", "p3"}));
    RecyclingList& list = *view.gamePlayersHandler->GetComponent<RecyclingList>();
    const auto row = [&](int index) { return list.CellAt(index)->GetComponent<InGamePlayersItem>(); };
    // A heading belongs to the first row of its section: rows 0 and 1 each open one, and row 2
    // goes on under the heading of row 1.
    EXPECT_TRUE(row(0)->HasLabel());
    EXPECT_EQ(row(0)->Key(), InChallengeSection);
    EXPECT_TRUE(row(1)->HasLabel());
    EXPECT_EQ(row(1)->Key(), FreeRoamingSection);
    EXPECT_FALSE(row(2)->HasLabel());

    // Both are emptied: the list must say that nobody is there, and the shared assets keep nothing
    // for later tests.
    players.clear();
    Asset<ChallengeModeData>()->Value().clear();
    Asset<GamePlayNetworkPlayerData>()->onDictionaryUpdate.Invoke();
    Play("wait text \"No Player Found\"");
}

}  // namespace
}  // namespace NORV::Velkor
