#include "realtime/online_fixture.h"

#include "platform/scene/catalogue.h"
#include "realtime/rooms/developer_components.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;

class ViewsTest : public OnlineTest {
protected:
    OnlinePlayer& Streaming() {
        OnlinePlayer& player = InGame();
        player.Stream();
        return player;
    }
};

TEST_F(ViewsTest, AnObjectFollowsItsOwnerAtThePrecisionOfItsDistance) {
    OnlinePlayer& owner = Streaming();
    OnlinePlayer& watcher = Streaming();
    const Vector3 camera{1000.4f, 3, -1999.7f};
    watcher.Registry().playerViewCameraPosition = camera;
    const Ref<Puppet> car = owner.Spawn(camera);
    car->GetComponent<NorvNetworkViewTestObserver>()->data = "second observer";
    const Ref<Puppet> copy = watcher.CopyOf(car);
    EXPECT_TRUE(car->View().IsMine());
    EXPECT_FALSE(copy->View().IsMine());

    for (int ring = 0; ring < 5; ++ring) {
        car->Object().SetPosition(camera + Vector3(80 * ring + 1.2345f, -0.777f, 5.5551f));
        if (ring == 4) car->Object().SetPosition(camera + Vector3(327, 0, 0));
        Await([&] { return Distance(copy->Object().Position(), car->Object().Position()) < 0.01f; });
        EXPECT_EQ(copy->View().currentCell, ring);
        EXPECT_EQ(static_cast<int>(copy->precision), std::min(ring, 3));
    }
    EXPECT_EQ(copy->GetComponent<NorvNetworkViewTestObserver>()->data, "second observer");
    EXPECT_TRUE(car->View().IsViewEnabledOnNetwork());
    EXPECT_THAT(car->xs, IsEmpty());

    const Ref<Puppet> nearer = watcher.CopyOf(owner.Spawn(camera + Vector3(300, 0, 0)));
    EXPECT_EQ(nearer->View().rankInCurrentCell, 0);
    EXPECT_EQ(copy->View().rankInCurrentCell, 1);
    EXPECT_THAT(watcher->GetNetworkViewHelper().GetNearestNetworkViews("Puppet", 4), SizeIs(2));

    car->Object().SetPosition(camera + Vector3(0, 0, 329));
    Await([&] { return !copy->View().IsViewEnabledOnNetwork(); });
    const size_t snapshots = nearer->xs.size();
    Await([&] { return nearer->xs.size() > snapshots + 3; });
    car->Object().SetPosition(camera);
    Await([&] { return copy->View().IsViewEnabledOnNetwork(); });
    EXPECT_EQ(copy->timesDisabled, 1);
    EXPECT_EQ(copy->timesEnabled, 1);
}

TEST_F(ViewsTest, AFewPlayersManyViewsCrowdNoOtherPlayersCarOutOfWhatAPlayerSees) {
    OnlinePlayer& watcher = Streaming();
    OnlinePlayer& honest = Streaming();
    const Vector3 camera{200, 0, 300};
    watcher.Registry().playerViewCameraPosition = camera;
    // Ten accounts of one attacker each make every view they may, with as many bytes as their commands hold, on the
    // watcher's camera: more than a snapshot holds.
    for (int account = 0; account < 10; ++account) {
        OnlinePlayer& crowd = Streaming();
        for (int view = 0; view < 16; ++view) crowd.Spawn(camera)->nearTail = std::string(200, 'x');
    }
    const auto crowded = [&] {
        return watcher->GetNetworkViewHelper().GetNearestNetworkViews("Puppet", 0).size() > 140;
    };
    Await(crowded);
    // The car and the character of a player 40 m off, which are his own, still come.
    const Ref<Puppet> car = honest.SpawnCar(camera + Vector3(40, 0, 0));
    const Ref<Puppet> character = honest.Spawn(camera + Vector3(0, 0, 40));
    EXPECT_NO_THROW(watcher.CopyOf(car));
    EXPECT_NO_THROW(watcher.CopyOf(character));
}

TEST_F(ViewsTest, TheMiniMapShowsEverybodyWhileItIsAskedFor) {
    OnlinePlayer& far = Streaming();
    OnlinePlayer& watcher = Streaming();
    far.Registry().playerViewCameraPosition = {1500.2f, 9, -700};
    watcher->RequestForMiniMapSync(true);
    const auto& positions = watcher.Registry().networkPositions;
    Await([&] { return positions.size() == 2 && positions.at(far.ActorId()) == Vector2(1500, -700); });
    EXPECT_THAT(far.Registry().networkPositions, IsEmpty());
    watcher->RequestForMiniMapSync(false);
    Await([&] { return positions.empty(); });
}

TEST_F(ViewsTest, EachTargetReachesItsClientsOnce) {
    OnlinePlayer& master = Streaming();
    OnlinePlayer& sender = Streaming();
    OnlinePlayer& third = Streaming();
    const Ref<Puppet> own = sender.Spawn();
    const Ref<Puppet> mastersCopy = master.CopyOf(own), thirdsCopy = third.CopyOf(own);
    // The copies have now asked for the buffer, which is still empty.
    master.Settle();
    third.Settle();

    using enum RpcTarget;
    for (const RpcTarget target :
         {All, Others, MasterClient, AllBuffered, OthersBuffered, AllViaServer, AllBufferedViaServer}) {
        own->View().RPC("Say", target, std::to_string(static_cast<int>(target)));
    }
    own->View().RPC("Say", third.ActorId(), "7");
    for (OnlinePlayer* player : {&sender, &master, &third}) player->Settle();

    const auto fromSender = [&](std::string_view targets) {
        std::vector<std::string> calls;
        for (const char target : targets) calls.push_back(fmt::format("{} from {}", target, sender.ActorId()));
        return calls;
    };
    EXPECT_EQ(own->heard, fromSender("0356"));
    EXPECT_EQ(mastersCopy->heard, fromSender("0123456"));
    EXPECT_EQ(thirdsCopy->heard, fromSender("0134567"));

    OnlinePlayer& latecomer = Streaming();
    const Ref<Puppet> lateCopy = latecomer.CopyOf(own);
    latecomer.Settle();
    EXPECT_EQ(lateCopy->heard, fromSender("346"));

    own->GetComponent<NorvNetworkViewTestObserver>()->SendTest();
    AwaitLog("Hello from inside :  : a test", 4);
}

TEST_F(ViewsTest, OnlyTheOwnerLeavesBufferedCallsOnAView) {
    OnlinePlayer& owner = Streaming();
    OnlinePlayer& forger = Streaming();
    OnlinePlayer& watcher = Streaming();
    const Ref<Puppet> own = owner.Spawn();
    const Ref<Puppet> forgersCopy = forger.CopyOf(own), watchersCopy = watcher.CopyOf(own);
    watcher.Settle();

    forgersCopy->View().RPC("Say", RpcTarget::OthersBuffered, "forged");
    forgersCopy->View().RPC("Say", RpcTarget::Others, "asked");
    own->View().RPC("Say", RpcTarget::OthersBuffered, "real");
    for (OnlinePlayer* player : {&owner, &forger, &watcher}) player->Settle();
    // A plain call still reaches the others, with its true sender, for them to judge.
    EXPECT_THAT(watchersCopy->heard, UnorderedElementsAre(fmt::format("asked from {}", forger.ActorId()),
                                                          fmt::format("real from {}", owner.ActorId())));

    OnlinePlayer& latecomer = Streaming();
    const Ref<Puppet> lateCopy = latecomer.CopyOf(own);
    latecomer.Settle();
    EXPECT_THAT(lateCopy->heard, ElementsAre(fmt::format("real from {}", owner.ActorId())));
}

// Twenty players each keep as many calls of the largest size as they may, on views beside where a player joins, and
// one honest player keeps his car's description. Each joiner is sent every kept call of the views that it sees: a
// sender's share and the game's are bounded by bytes, and the honest call is among what the joiner gets.
TEST_F(ViewsTest, KeptCallsAreBoundedBySenderAndByGameAndAPlayersOwnStays) {
    // Their cameras are far from the views, so that nobody but the joiner is sent the calls as they are made.
    const auto far = [&](int index) {
        OnlinePlayer& player = InGame(fmt::format("Sender{}", index));
        player.Registry().playerViewCameraPosition = {-4000, 0, -4000.f + 500 * index};
        player.Stream();
        return &player;
    };
    OnlinePlayer& honest = *far(0);
    const Ref<Puppet> car = honest.Spawn();
    car->View().RPC("Say", RpcTarget::OthersBuffered, "my car");
    std::vector<Ref<Puppet>> flooded;
    constexpr int Attackers = 20, CallsEach = 256;
    const std::string largest(1200, 'x');
    for (int index = 1; index <= Attackers; ++index) {
        OnlinePlayer& attacker = *far(index);
        flooded.push_back(attacker.Spawn({static_cast<float>(index), 0, 0}));
        for (int call = 0; call < CallsEach; ++call)
            flooded.back()->View().RPC("Say", RpcTarget::OthersBuffered, largest);
        attacker.Settle();
    }
    honest.Settle();

    OnlinePlayer& joiner = Streaming();
    const uint64_t before = joiner->World().ReceivedBytes();
    const Ref<Puppet> carsCopy = joiner.CopyOf(car);
    std::vector<Ref<Puppet>> copies;
    for (const Ref<Puppet>& view : flooded) copies.push_back(joiner.CopyOf(view));
    joiner.Settle();
    EXPECT_THAT(carsCopy->heard, ElementsAre(fmt::format("my car from {}", honest.ActorId())));
    size_t kept = 0;
    for (const Ref<Puppet>& copy : copies) {
        // A sender's 64 KiB.
        EXPECT_LE(copy->heard.size(), 54u);
        kept += copy->heard.size();
    }
    // The game's 1 MiB, against 6.3 MB of calls sent.
    EXPECT_LE(kept * largest.size(), 1u << 20);
    EXPECT_GT(kept, 600u);
    EXPECT_LT(joiner->World().ReceivedBytes() - before, 1'300'000u);
}

// A game asks for a view's kept calls as its copy comes into sight. A player who asks for them again and again, a
// dozen bytes each time, is sent them once in a while, and another player who comes in meanwhile gets them whole.
TEST_F(ViewsTest, AFloodOfAsksForAViewsKeptCallsIsAnsweredOnlyOnceInAWhile) {
    OnlinePlayer& owner = Streaming();
    const Ref<Puppet> car = owner.Spawn();
    constexpr size_t Calls = 40;
    const std::string large(1200, 'x');
    for (size_t call = 0; call < Calls; ++call) car->View().RPC("Say", RpcTarget::OthersBuffered, large);
    owner.Settle();

    OnlinePlayer& asker = Streaming();
    const Ref<Puppet> copy = asker.CopyOf(car);
    asker.Settle();
    ASSERT_EQ(copy->heard.size(), Calls);
    const RequestForBufferRpcUpdate ask{car->View().ActorId(), car->View().ViewId()};
    const uint64_t before = asker->World().ReceivedBytes();
    for (int count = 0; count < 300; ++count) asker->World().Send(ask);
    asker.Settle();
    // 14 MB, against 3.6 KB of asks.
    EXPECT_EQ(copy->heard.size(), Calls);
    EXPECT_LT(asker->World().ReceivedBytes() - before, Calls * large.size());

    OnlinePlayer& latecomer = Streaming();
    const Ref<Puppet> lateCopy = latecomer.CopyOf(car);
    latecomer.Settle();
    EXPECT_EQ(lateCopy->heard.size(), Calls);
    Skip(5);
    asker->World().Send(ask);
    asker.Settle();
    EXPECT_EQ(copy->heard.size(), 2 * Calls);
}

TEST_F(ViewsTest, CallsOnASceneViewReachEverybody) {
    OnlinePlayer* players[] = {&Streaming(), &Streaming()};
    std::vector<Ref<Puppet>> boards;
    for (OnlinePlayer* player : players) {
        const Ref<SceneObject> board = InstantiateInactive("Puppet");
        const auto view = board->GetComponent<NorvNetworkView>();
        view->SetViewData(0, 5, 0, player->operator->());
        // One of each kind.
        view->isRoomView = boards.empty();
        if (!view->isRoomView) (*player)->GetNetworkViewHelper().AddBakedView(*view);
        board->SetActive(true);
        boards.push_back(board->GetComponent<Puppet>());
        player->Settle();
    }
    boards[0]->View().RPC("Note", RpcTarget::All, "news");
    for (const Ref<Puppet>& board : boards) Await([&] { return board->heard == std::vector<std::string>{"news"}; });

    (*players[0])->LeaveGame();
    Await([&] { return players[0]->IsIn(ClientState::ConnectedToMasterServer); });
    EXPECT_TRUE((*players[0])->GetView(0, 5));
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
