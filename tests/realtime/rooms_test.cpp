/*
 * Tests rooms with two clients, Ali and Badr, who start in the lobby of the running services. A
 * recorder on each client turns its room callbacks into short texts, and a test states the exact
 * list that each step must bring, so a missing, extra or misplaced event fails it. What the
 * recorders do not note is awaited in the captured log or in a client's own copy of the room.
 * Where two clients act in turn, the test waits for the first one's effect before the second acts.
 */
#include "realtime/online_fixture.h"

#include "realtime/rooms/developer_components.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;

/// Notes the room events of one client as short texts.
class RoomEvents : public Owner, public IMatchmakingCallbacks, public IInRoomCallbacks {
public:
    explicit RoomEvents(OnlinePlayer& player) { player->AddCallbacks(this); }

    // Waits until at least as many events have come as are expected, then takes them all, so that
    // the next call starts from an empty list. A surplus event that is already there fails this
    // call, and one that comes later fails the next.
    void Expect(const std::vector<std::string>& expected,
                std::source_location caller = std::source_location::current()) {
        Await([&] { return m_Events.size() >= expected.size(); }, caller);
        EXPECT_EQ(std::exchange(m_Events, {}), expected) << "line " << caller.line();
    }

private:
    void Note(std::string event) { m_Events.push_back(std::move(event)); }
    void OnCreatedRoom() override { Note("created"); }
    void OnCreateRoomFailed(RoomCreateFailedResponseCode code) override { Note(Log::Printable(code)); }
    void OnJoinedRoom() override { Note("joined"); }
    void OnRoomReJoined() override { Note("rejoined"); }
    void OnJoinRoomFailed(int16_t, const std::string& message) override { Note(message); }
    void OnJoinRandomFailed(int16_t, const std::string& message) override { Note("random " + message); }
    void OnLeftRoom() override { Note("left"); }
    void OnPlayerEnteredRoom(const NetworkPlayer& player) override { Note("+" + player.nickName); }
    void OnPlayerLeftRoom(const NetworkPlayer& player) override { Note("-" + player.nickName); }
    void OnMasterClientSwitched(const NetworkPlayer* master) override { Note("master " + master->nickName); }
    void OnRoomPropertiesUpdate(const PropertyDictionary& all) override {
        // Counts the room's whole dictionary rather than the change: setting two keys below gives
        // "5 properties".
        Note(fmt::format("{} properties", all.Count()));
    }
    void OnPlayerPropertiesUpdate(const NetworkPlayer& player, const TextMap& all) override {
        Note(player.nickName + " " + all.at("hat"));
    }

    std::vector<std::string> m_Events;
};

class RoomsTest : public OnlineTest {
protected:
    // Leaves both players in one room that Ali made, with both recorders empty, so that a test's
    // own events come first.
    void Gather() {
        ali->CreateRoom("Majlis");
        alis.Expect({"created", "joined"});
        badr->JoinRoom("Majlis");
        badrs.Expect({"joined"});
        alis.Expect({"+Badr"});
    }

    // The order matters: a recorder registers with its client, which must exist by then, and
    // `InLobby` returns only once the player has reached the lobby.
    OnlinePlayer& ali = InLobby("Ali");
    OnlinePlayer& badr = InLobby("Badr");
    RoomEvents alis{ali};
    RoomEvents badrs{badr};
};

TEST_F(RoomsTest, PlayersFindChangeAndLeaveARoom) {
    SceneObject::Create("Listener")->AddComponent<CallbackTest>();
    badr->JoinRandomRoom();
    badrs.Expect({"random RoomNotFound"});
    ali->CreateOrJoinRoom("Majlis");
    alis.Expect({"created", "joined"});
    // Refused on the spot, as Ali is in a room already. No event follows, or the next `Expect` on
    // his recorder would find it.
    EXPECT_FALSE(ali->CreateRoom("Second"));
    badr->CreateRoom("Majlis");
    badrs.Expect({"SameNameRoomAlreadyExist"});

    badr->GetCustomRoomList();
    AwaitLog("OnRoomList : 1");
    // The same question with a filter: the room's C0 is not "2" yet, so the list comes back empty.
    badr->GetCustomRoomList({{"C0", "2"}});
    AwaitLog("OnRoomList : 0");
    badr->GetRoomPlayerList("Majlis");
    AwaitLog("OnRoomPlayerList :  : 1");
    badr->RefreshNetworkStates();
    Await([&] { return badr->PlayerCount() == 2; });

    ali->CurrentRoom()->SetIsOpen(false);
    // The two clients' requests travel separately. Without this wait Badr could ask to join before
    // the room is closed.
    AwaitLog("On Room Open Status Changed False");
    badr->JoinRoom("Majlis");
    badrs.Expect({"RoomNotOpen"});
    ali->CurrentRoom()->SetIsOpen(true);
    AwaitLog("On Room Open Status Changed True");
    badr->JoinRandomRoom({{"C1", "1"}}, 8);
    badrs.Expect({"joined"});
    alis.Expect({"+Badr"});

    badr->CurrentRoom()->SetCustomProps({{"C0", "2"}, {"new", "1"}});
    badr->LocalPlayer().SetCustomProperties({{"hat", "red"}});
    for (RoomEvents* events : {&alis, &badrs}) events->Expect({"5 properties", "Badr red"});

    // The next room is asked for before the server has answered the leave.
    ali->LeaveRoom();
    ali->CreateOrJoinRoom("Next");
    alis.Expect({"left", "created", "joined"});
    badrs.Expect({"-Ali", "master Badr"});
    EXPECT_TRUE(badr->IsMasterClient());
}

TEST_F(RoomsTest, ALostConnectionEndsTheRoomButKeepsThePlace) {
    // Has to precede `Gather`, in which Ali makes the room with these options.
    ali->createRoomOptions.playerTtl = 60;
    Gather();
    badr->DisConnect();
    badrs.Expect({"left"});
    alis.Expect({"-Badr"});
    badr.ConnectToLobby();
    // Badr names no room, yet he gets his old place back: the event is "rejoined", not "joined".
    EXPECT_TRUE(badr->JoinRandomRoom());
    badrs.Expect({"rejoined"});
}

TEST_F(RoomsTest, APlayerKeepsOnlyAFewEmptyRoomsHoweverLongItAsksThemToStay) {
    ali->createRoomOptions.emptyRoomTtl = 0xFFFF;
    for (const char* name : {"First", "Second", "Third"}) {
        ali->CreateRoom(name);
        alis.Expect({"created", "joined"});
        ali->LeaveRoom();
        alis.Expect({"left"});
    }
    // After three rounds the first room is gone while the second still stands, so the oldest empty
    // room is the one to give way.
    badr->JoinRoom("First");
    badrs.Expect({"RoomNotFound"});
    badr->JoinRoom("Second");
    badrs.Expect({"joined"});
}

TEST_F(RoomsTest, APlayersFloodOfChangesReachesTheRoomAtAPersonsPaceAndEndsOnTheLatest) {
    Gather();
    const std::vector<std::string> notices{"On Room Properties Update", "On Player Properties Update",
                                           "On Room Open Status Changed"};
    std::vector<int> before;
    for (const std::string& notice : notices) before.push_back(log.Count(notice));
    // Passed on one by one, each notice would be logged 600 times, 300 for each of the two
    // players. The bound at the end is 2 * 16 = 32. The "300" awaited below has to follow this
    // number.
    constexpr int Changes = 300;
    for (int i = 1; i <= Changes; ++i) {
        badr->CurrentRoom()->SetCustomProps({{"flood", std::to_string(i)}});
        badr->LocalPlayer().SetCustomProperties({{"hat", std::to_string(i)}});
        // Even numbers open the room. The last, 300, is even, so the room must end up open.
        badr->CurrentRoom()->SetRoomOpenStatus(i % 2 == 0);
    }
    // Moves the servers' clock on, so that changes held back fall due without a real wait.
    Skip(2);
    // What waited reaches the others, the latest of each change.
    const std::string badrsId = badr->LocalPlayer().playerId;
    Await([&] {
        Room& room = *ali->CurrentRoom();
        const NetworkPlayer* flooder = room.FindPlayer(badrsId);
        return flooder && flooder->customProperties.contains("hat") && flooder->customProperties.at("hat") == "300" &&
               room.property.customRoomProperty.ContainsKey("flood") &&
               room.property.customRoomProperty["flood"] == "300";
    });
    EXPECT_TRUE(ali->CurrentRoom()->IsOpen());
    // Each notice reached both players at most a burst and a few more times, not once for each change.
    for (size_t i = 0; i < notices.size(); ++i)
        EXPECT_LE(log.Count(notices[i]) - before[i], 2 * 16) << notices[i] << " of " << 2 * Changes;
}

TEST_F(RoomsTest, ViewsAndCallsWorkInsideARoom) {
    Gather();
    const Ref<Puppet> own = ali.Spawn({5, 0, 0});
    const Ref<Puppet> copy = badr.CopyOf(own);
    EXPECT_EQ(copy->View().GetOwner().nickName, "Ali");

    // An answer about another room stops nothing.
    badr->World().Send(LeaveRoomRequestRpc{"Elsewhere"});
    AwaitLog("on Room left : RoomNotFound");
    badr->SetMessageQueue(false);
    // Sent by way of the server even to Ali himself, so his hearing it shows that the server has
    // passed it on.
    own->View().RPC("Note", RpcTarget::AllViaServer, "hello");
    own->View().RPC("Say", RpcTarget::Others, "needs a sender");
    badr->CurrentRoom()->SetIsVisible(false);
    // Both signs have come through the server, so the copy's empty list below is the work of
    // Badr's stopped queue. Stopping it does not keep him from sending, as the room's new
    // visibility shows.
    Await([&] { return !own->heard.empty() && !ali->CurrentRoom()->IsVisible(); });
    EXPECT_THAT(copy->heard, IsEmpty());
    badr->SetMessageQueue(true);
    // "Say" was sent after "Note", so once its failure is logged the copy has had its turn at
    // both.
    AwaitLog("Exception : NORV.RealtimeMultiplayer.Puppet : Puppet : Say");
    EXPECT_THAT(copy->heard, ElementsAre("hello"));

    ali->InstantiateNetworkPrefab("Puppet");
    Await([&] { return badr->GetViewsByActorId(0).size() == 1; });
    badr->LeaveRoom();
    // The reference turns empty when its object is destroyed, which leaving the room does to the
    // copies of others' objects.
    Await([&] { return !copy; });
    EXPECT_THAT(badr->GetViewsByActorId(0), IsEmpty());
}

TEST_F(RoomsTest, PlayersFollowTheRoomIntoKnownScenesOnly) {
    Catalogue::RegisterScene("Yard", [](Scene& scene) {
        const auto spawner = scene.Add<ObjectSpawner>();
        spawner->referenceObject = "Cone";
        spawner->numberOfCopies = 2;
    });
    Catalogue::RegisterTemplate("Cone", [](SceneObject&) {});
    Gather();
    badr->SetFollowRoomScene(true);

    ali->CurrentRoom()->SetCustomProps({{"roomScene", "../Nowhere"}});
    AwaitLog("There is no scene named ../Nowhere");
    // A scene name that is not in the catalogue is only logged: the queue was not stopped for a
    // load.
    EXPECT_TRUE(badr->isMessageQueueRunning);

    ali->CurrentRoom()->SetCustomProps({{"roomScene", "Yard"}});
    // The queue stands still while the scene loads, so the test looks for the stop first and then
    // for the restart with the scene's objects in place.
    Await([&] { return !badr->isMessageQueueRunning; });
    Await([&] { return badr->isMessageQueueRunning && Scenes::FindObject("Cone"); });
    EXPECT_EQ(Scenes::Active()->Name(), "Yard");

    Catalogue::RegisterScene("Track", [](Scene&) {});
    ali->SetFollowRoomScene(true);
    ali->LoadLevel("Track");
    // The test sets no property this time: `LoadLevel` itself puts the scene's name into the room,
    // from where Badr gets it.
    Await([&] { return badr->CurrentRoom()->property.customRoomProperty["roomScene"] == "Track"; });
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
