/*
 * Plays one car's network view on several clients at once and checks that dents, loose parts,
 * lamps, sirens and chase messages reach the copies, and that calls from anyone but the owner do
 * not. Each test makes its players first, then the owner's view with Own, then a CopyOf it for
 * each client that watches. The view is only the networked object: Drive gives every view a plain
 * car of its own and ties the two together. From there a test changes the owner's car, waits for
 * the copy to follow, and compares the two cars. Where nothing may arrive, the players are settled
 * first, so that an unwanted message would have had its chance to show.
 */
#include "car/damage/car_body_damage.h"
#include "car/damage/velkor_detachable_part.h"
#include "car/driving/game_play_car_controller.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/presentation/car_light_controller.h"
#include "content/online/realtime_content.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/career_network_events.h"
#include "online/car/game_server_career_network_sync.h"
#include "online/car/game_server_network_car_damage_sync.h"
#include "online/car/game_server_network_car_vfx_sync.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/scene/catalogue.h"
#include "platform/vehicle/vehicle_controller.h"
#include "realtime/online_fixture.h"
#include "support/plain_played_car.h"
#include "support/proving_ground.h"
#include "world/effects/car_vfx_controller.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace Velkor;
using namespace testing;

constexpr char Template[] = "SyncedCar";

// Builds the view alone, without a car in it. The owner's view and every copy come from this one
// template, so both ends have the same observers in the same order.
void BuildSyncedCar(SceneObject& object) {
    const auto view = object.AddComponent<CarNetworkView>();
    view->hasBufferRpc = true;
    view->observers = {object.AddComponent<GameServerNetworkCarDamageSync>(),
                       object.AddComponent<GameServerNetworkCarVFXSync>(),
                       object.AddComponent<GameServerCareerNetworkSync>()};
}

/// One player's car view with the car's observers, and a plain car of its own on each client that holds the view.
struct SyncedCar {
    Ref<SceneObject> view;
    Ref<CarProperties> car;
    CarConfiguration configuration;

    CarNetworkView& View() const { return *view->GetComponent<CarNetworkView>(); }
    GameServerNetworkCarDamageSync& Damage() const { return *view->GetComponent<GameServerNetworkCarDamageSync>(); }
    CarBodyDamage& Body() const { return *car->Part<CarDamageController>()->GetCarDamage<CarBodyDamage>(); }
    VelkorDetachablePart& Bumper() const { return *car->detachableParts.front(); }
    CarLightController& Lights() const { return *car->Part<CarLightController>(); }
    /// The furthest that a vertex of the shell stands from where it was built.
    float DentDepth() const {
        const Ref<MeshRenderer> shell = car->Object().Find("Shell")->GetComponent<MeshRenderer>();
        return DentDepthOf(*shell->mesh);
    }
    // Compares vertex by vertex with the undamaged mesh, so both must have the same vertices in
    // the same order. It gives the largest distance, not a sum: two dents of 0.02 and 0.03 read
    // 0.03.
    float DentDepthOf(const Mesh& mesh) const {
        float depth = 0;
        for (size_t index = 0; index < mesh.positions.size(); ++index) {
            depth = std::max(depth, Distance(mesh.positions[index], whole->positions[index]));
        }
        return depth;
    }
    // The shell's mesh as Drive found it, before any hit. The depth is measured against it, so
    // denting has to give the shell another mesh: were this one changed in place, every depth
    // would read 0.
    MeshPtr whole;
};

class CarSyncTest : public OnlineTest {
protected:
    CarSyncTest() {
        // The fixture is made anew for each test while the catalogue keeps its templates, so the
        // template is registered only by the first.
        if (!Catalogue::HasTemplate(Template)) Catalogue::RegisterTemplate(Template, BuildSyncedCar);
        Testing::AddFlatGround();
    }

    // All players bear the same name, so the tests tell them apart by actor id alone. The prefab
    // name and the call table are set before the player starts to stream.
    OnlinePlayer& Player(std::string career = "Drifter") {
        OnlinePlayer& player = InGame("Nick", std::move(career));
        // In the place of the player's own car, whose view the server follows as his car's.
        std::ranges::replace(player->roomObjectPrefab.prefabNames, std::string("PuppetCar"), std::string(Template));
        // The game's own table of view calls: the game server reads some calls by their places in it, so a call
        // elsewhere may be read as another one.
        player->norvRpcMapping = {};
        AddViewMethods(player->norvRpcMapping);
        player.Stream();
        return player;
    }

    /// The car of `player`'s own view, far from everything else.
    SyncedCar& Own(OnlinePlayer& player) {
        SyncedCar& own = m_Cars.emplace_back();
        // The view is placed at the origin. Tests that need distance move the view, not the car
        // that Drive adds.
        own.view = player->InstantiateNetworkLocal(Template, {}, {});
        return Drive(own, CarControl::Mine);
    }

    /// `player`'s copy of that view, with a car of its own, spawned once the copy is `cell` rings of cells away.
    SyncedCar& CopyOf(OnlinePlayer& player, const SyncedCar& original, uint8_t cell = 0) {
        SyncedCar& copy = m_Cars.emplace_back();
        // The view is looked up afresh each time, because it is null until the owner's view has
        // reached this client.
        const auto find = [&] { return player->GetView(original.View().ActorId(), original.View().ViewId()); };
        // The cell is awaited as well as the view, so that a test starts with the copy at the
        // distance it asked for.
        Await([&] { return find() && find()->currentCell == cell; });
        copy.view = find()->ObjectRef();
        return Drive(copy, CarControl::Other);
    }

    // Gives a view its car and sets which way the state flows. The order matters: the lamps and
    // effects are registered and the whole mesh is kept before the observers are given the car,
    // and the frames run only once everything is tied together.
    SyncedCar& Drive(SyncedCar& synced, CarControl control) {
        synced.car = Testing::AddPlainPlayedCar(synced.configuration, CareerType::Drifter, control);
        // The new car is already counted, so the first stands at x = 10, the second at 20 and so
        // on, and no two touch. The view stays where it is.
        synced.car->Object().SetPosition({10.0f * m_Cars.size(), 0, 0});
        // Lamps and flames, which the models bring in the game. The car's own nitro logic is off on every networked
        // car, whose effects the stream drives.
        synced.car->RegisterPart(*synced.car->Object().AddComponent<CarLightController>());
        if (!synced.car->Part<CarVFXController>()) {
            synced.car->RegisterPart(*synced.car->Object().AddComponent<CarVFXController>());
        }
        synced.car->Part<CarVFXController>()->SetEnabled(false);
        synced.whole = synced.car->Object().Find("Shell")->GetComponent<MeshRenderer>()->mesh;
        synced.view->GetComponent<GameServerNetworkCarDamageSync>()->AssignCar(*synced.car);
        synced.view->GetComponent<GameServerNetworkCarVFXSync>()->AssignCar(*synced.car);
        // An owner's view only writes and a copy's only reads, so what changes on a copy's view
        // can't flow back to the owner.
        synced.View().canWriteToStream = control == CarControl::Mine;
        synced.View().canReadFromStream = control == CarControl::Other;
        // The car's components start.
        Testing::RunFrames();
        return synced;
    }

    // The point is given in the car's own space, so the same hit lands on the same spot of the
    // shell wherever the car stands.
    void Hit(SyncedCar& own, float impulse, Vector3 localPoint) {
        own.Body().Damage(impulse, own.car->Object().TransformPoint(localPoint));
    }

    // A deque, because the tests hold references to its cars while further ones are added at the
    // end, and a deque leaves those references valid.
    std::deque<SyncedCar> m_Cars;
};

TEST_F(CarSyncTest, EveryHitThatDentsDentsTheCopyAsMuchAndALaterLookShowsTheLastTenOnce) {
    OnlinePlayer& owner = Player();
    OnlinePlayer& watcher = Player();
    SyncedCar& own = Own(owner);
    SyncedCar& copy = CopyOf(watcher, own);
    // The copy's first request for the history is over before the hits begin, so the hits that
    // follow reach it one by one and not as part of that history.
    Await([&] { return !copy.Damage().IsWaitingForCellIndex(); });
    watcher.Settle();

    // A graze too light to travel, then a knock as a ram in play deals it, well below the hardest.
    Hit(own, 0.01f, {0.9f, 0.8f, 1});
    Hit(own, 1.4f, {0.9f, 0.8f, 0});
    Await([&] { return copy.Damage().ReceivedDamage().size() == 1; });
    // One hit has come and it is the knock, so the graze was not sent ahead of it.
    EXPECT_FLOAT_EQ(copy.Damage().ReceivedDamage().front().Impulse, 1.4f);
    // The graze is no hit of the car's either: both keep the same last hits.
    EXPECT_EQ(own.Body().AppliedDamageMeshRequests().size(), 1);
    EXPECT_EQ(copy.Body().AppliedDamageMeshRequests().size(), 1);
    Testing::RunSeconds(1);
    EXPECT_GT(own.DentDepth(), 0.005f);
    EXPECT_NEAR(copy.DentDepth(), own.DentDepth(), 1e-4f);

    // Only the owner repairs. The copy has to drop both its list of hits and the dents themselves,
    // down to a depth of exactly 0.
    own.car->Part<CarDamageController>()->Repair();
    Await([&] { return copy.Body().AppliedDamageMeshRequests().empty(); });
    Testing::RunSeconds(1);
    EXPECT_EQ(copy.DentDepth(), 0);

    // Twelve hits go along the side at z = -2.0, -1.7, -1.4 and on to 1.3. Ten are kept, so the
    // first two drop out and the oldest left is the one at -1.4, which the last check of the test
    // finds at the front.
    for (int hit = 0; hit < 12; ++hit) Hit(own, 5, {0.9f, 0.8f, -2.0f + 0.3f * hit});
    Await([&] { return copy.Damage().ReceivedDamage().size() == 10; });
    Testing::RunSeconds(2);
    const float depth = copy.DentDepth();
    EXPECT_GT(depth, 0.01f);

    // Out of range and back: the owner's history takes the place of what the copy shows, and adds nothing to it.
    copy.View().SetIsViewEnabledOnNetwork(false);
    copy.View().SetIsViewEnabledOnNetwork(true);
    Await([&] { return !copy.Damage().IsWaitingForCellIndex(); });
    // The owner settles before the watcher, because the answer that the watcher needs comes from
    // him.
    owner.Settle();
    watcher.Settle();
    Testing::RunSeconds(2);
    EXPECT_EQ(copy.Body().AppliedDamageMeshRequests().size(), 10);
    // The count alone would not show hits applied twice, but the depth would: a history laid over
    // the old dents would push the shell in further than before.
    EXPECT_NEAR(copy.DentDepth(), depth, 1e-4f);
    EXPECT_FLOAT_EQ(copy.Body().AppliedDamageMeshRequests().front().LocalContactPoint.z, -2.0f + 0.3f * 2);
}

TEST_F(CarSyncTest, AFarCopyAsksForTheDentsOnceItIsWithinTwoCells) {
    OnlinePlayer& owner = Player();
    OnlinePlayer& watcher = Player();
    SyncedCar& own = Own(owner);
    // The view is moved before the hits, so the copy is out of range from the start and can learn
    // of them only by asking later.
    own.view->SetPosition({250, 0, 0});
    for (int hit = 0; hit < 3; ++hit) Hit(own, 6, {0.9f, 0.8f, -1.0f + hit});
    SyncedCar& copy = CopyOf(watcher, own, 3);
    // Time enough for a request that came too early to be answered, so the empty list shows that
    // the copy is still holding back.
    Testing::RunSeconds(2.5);
    EXPECT_TRUE(copy.Damage().IsWaitingForCellIndex());
    EXPECT_THAT(copy.Body().AppliedDamageMeshRequests(), IsEmpty());

    // Nothing is hit again here. Coming closer is the only change, so the three hits that appear
    // must come from the owner's history.
    own.view->SetPosition({170, 0, 0});
    Await([&] { return copy.Body().AppliedDamageMeshRequests().size() == 3; });
    EXPECT_FALSE(copy.Damage().IsWaitingForCellIndex());
    EXPECT_EQ(copy.View().currentCell, 2);
}

TEST_F(CarSyncTest, AnEmptyHistoryLeavesACopyClean) {
    OnlinePlayer& owner = Player();
    OnlinePlayer& watcher = Player();
    SyncedCar& own = Own(owner);
    SyncedCar& copy = CopyOf(watcher, own);
    owner.Settle();
    watcher.Settle();

    // The dent is made on the copy alone, and the owner knows nothing of it. His history is
    // therefore empty, and the copy has to take that as a car without dents, not as no answer.
    copy.Body().AddAppliedMeshDamageRequest(DamageMeshRequest{8, {0.9f, 0.8f, 0}});
    Testing::RunSeconds(1);
    // Makes sure that there is a dent to lose, without which the 0 at the end would prove nothing.
    ASSERT_GT(copy.DentDepth(), 0.01f);
    copy.View().SetIsViewEnabledOnNetwork(false);
    copy.View().SetIsViewEnabledOnNetwork(true);
    Await([&] { return !copy.Damage().IsWaitingForCellIndex(); });
    owner.Settle();
    watcher.Settle();
    Testing::RunSeconds(1);
    EXPECT_EQ(copy.DentDepth(), 0);
    EXPECT_THAT(copy.Body().AppliedDamageMeshRequests(), IsEmpty());
}

TEST_F(CarSyncTest, OnlyTheOwnerDentsRepairsOrLoosensACarAndOnlyWithinRange) {
    OnlinePlayer& owner = Player();
    OnlinePlayer& watcher = Player();
    OnlinePlayer& forger = Player();
    SyncedCar& own = Own(owner);
    SyncedCar& copy = CopyOf(watcher, own);
    SyncedCar& forged = CopyOf(forger, own);
    owner.Settle();
    watcher.Settle();

    // A third player speaks on the owner's view.
    forged.View().RPC("NetworkCarDamageRpc", RpcTarget::Others, uint8_t{10}, Vector3(0.9f, 0.8f, 0));
    forged.View().RPC("NetworkDetachablePartStateRpc", RpcTarget::OthersBuffered, uint8_t{0},
                      DetachablePartState::Broken, Vector3(), uint8_t{1});
    forged.View().RPC("CarAllDamageDataRpc", watcher.ActorId(), std::vector<uint8_t>{9}, std::vector<Vector3>{{}});
    // The owner, out of range: an index past its parts, arrays of two lengths, an impossible state.
    own.View().RPC("NetworkDetachablePartStateRpc", RpcTarget::OthersBuffered, uint8_t{7}, DetachablePartState::Broken,
                   Vector3(), uint8_t{1});
    own.View().RPC("NetworkDetachablePartStateRpc", RpcTarget::OthersBuffered, uint8_t{0},
                   static_cast<DetachablePartState>(9), Vector3(), uint8_t{1});
    own.View().RPC("CarAllDamageDataRpc", watcher.ActorId(), std::vector<uint8_t>{6, 6, 6},
                   std::vector<Vector3>{{0.9f, 0.8f, 0}});
    // The senders settle first and the watcher last, so all the calls have been dealt with before
    // anything is checked.
    forger.Settle();
    owner.Settle();
    watcher.Settle();
    Testing::RunSeconds(1);

    // The buffered one the server keeps from everybody; the other two the watcher refuses.
    EXPECT_GE(log.Count("who does not own it"), 2);
    EXPECT_TRUE(log.Contains("has no loose part 7"));
    // The one hit is the owner's: his three impulses came with a single point, and only impulses
    // that have a point count. The forger's two damage calls add nothing.
    EXPECT_EQ(copy.Damage().ReceivedDamage().size(), 1);
    EXPECT_EQ(copy.Body().AppliedDamageMeshRequests().size(), 1);
    // A bumper that has been given a state hangs from "Bumper_Anchor". Here it still hangs from
    // the car itself, so neither the forged state nor the impossible one was applied.
    EXPECT_EQ(copy.Bumper().Object().Parent(), copy.car->ObjectRef()) << "the bumper was never sent a state";
    EXPECT_TRUE(copy.Bumper().Object().IsActive());
    EXPECT_TRUE(log.Exceptions().empty());
}

TEST_F(CarSyncTest, LoosePartsFollowTheOwnerAndOneThatIsPutBackStays) {
    OnlinePlayer& owner = Player();
    OnlinePlayer& watcher = Player();
    SyncedCar& own = Own(owner);
    SyncedCar& copy = CopyOf(watcher, own);
    owner.Settle();
    watcher.Settle();

    own.Bumper().SetState(DetachablePartState::Moving);
    Await([&] { return copy.Damage().PartStates().front()->partState == DetachablePartState::Moving; });
    EXPECT_EQ(copy.Bumper().Object().Parent()->Name(), "Bumper_Anchor");
    EXPECT_FALSE(copy.Bumper().joint) << "a copy's part is moved by the stream alone";
    // It swings as far as the owner's does, about the same hinge.
    const auto swing = [](const SyncedCar& car) {
        return Inverse(car.car->Object().Rotation()) * car.Bumper().Object().Rotation();
    };
    // The owner's bumper must have swung past 2 before the two are compared. As 2 is more than the
    // 1.5 allowed between them, a copy that hangs still can't pass.
    Await([&] { return std::abs(own.Bumper().joint->Angle()) > 2 && Angle(swing(own), swing(copy)) < 1.5f; });

    own.Bumper().SetState(DetachablePartState::Broken);
    Await([&] { return copy.Damage().PartStates().front()->partState == DetachablePartState::Broken; });
    // A broken part leaves the car: it has no parent any more and falls with a rigid body of its
    // own. Putting it back has to undo both.
    EXPECT_FALSE(copy.Bumper().Object().Parent());
    EXPECT_TRUE(copy.Bumper().GetComponent<RigidBody>());

    // Put back before the broken part would have gone: it must not vanish later.
    own.Bumper().OnRepair();
    Await([&] { return copy.Damage().PartStates().front()->partState == DetachablePartState::Locked; });
    // Waits past the moment at which the broken part would have been hidden, so a countdown left
    // running would be caught.
    Testing::RunSeconds(copy.Bumper().hideAfterSeconds + 1);
    EXPECT_TRUE(copy.Bumper().Object().IsActive());
    EXPECT_EQ(copy.Bumper().Object().Parent()->Name(), "Bumper_Anchor");
    EXPECT_FALSE(copy.Bumper().GetComponent<RigidBody>());

    // A player who meets the car later gets the transitions in their order, and ends with the bumper off.
    own.Bumper().SetState(DetachablePartState::Broken);
    // By now the bumper has been moving, broken, locked and broken again. The latecomer was there
    // for none of it.
    OnlinePlayer& latecomer = Player();
    SyncedCar& late = CopyOf(latecomer, own);
    Await([&] { return late.Damage().PartStates().front()->partState == DetachablePartState::Broken; });
    latecomer.Settle();
    // Checked again after settling, since the wait above may already have ended at the first
    // break, with the later lock still to come.
    EXPECT_EQ(late.Damage().PartStates().front()->partState, DetachablePartState::Broken);
    Testing::RunSeconds(late.Bumper().hideAfterSeconds + 1);
    EXPECT_FALSE(late.Bumper().Object().IsActive());
}

TEST_F(CarSyncTest, ACarThatComesBackIntoRangeDoesNotLoseItsPartsAgain) {
    OnlinePlayer& owner = Player();
    OnlinePlayer& watcher = Player();
    SyncedCar& own = Own(owner);
    SyncedCar& copy = CopyOf(watcher, own);
    owner.Settle();
    watcher.Settle();
    using enum DetachablePartState;
    // All five states are set without a frame between them, so the history has two breaks and a
    // lock between them for the copy to go through again.
    for (const DetachablePartState state : {Moving, Broken, Locked, Moving, Broken}) own.Bumper().SetState(state);
    Await([&] { return copy.Damage().PartStates().front()->partState == Broken; });
    Testing::RunSeconds(copy.Bumper().hideAfterSeconds + 1);
    ASSERT_FALSE(copy.Bumper().Object().IsActive());

    copy.View().SetIsViewEnabledOnNetwork(false);
    copy.View().SetIsViewEnabledOnNetwork(true);
    owner.Settle();
    watcher.Settle();
    // Looks after every frame, because a bumper that showed for one frame and vanished again would
    // escape a single check at the end.
    for (int frame = 0; frame < 5; ++frame) {
        Testing::RunFrames();
        EXPECT_FALSE(copy.Bumper().Object().IsActive()) << "the bumper came back to fall off again";
    }
    EXPECT_EQ(copy.Damage().PartStates().front()->partState, Broken);
}

TEST_F(CarSyncTest, LampsNitroLostWheelsAndBackfiresReachTheCopy) {
    OnlinePlayer& owner = Player();
    OnlinePlayer& watcher = Player();
    SyncedCar& own = Own(owner);
    SyncedCar& copy = CopyOf(watcher, own);
    int backfires = 0;
    copy.car->Part<GamePlayCarController>()->onBackFireXBangAction.Add(ApplicationOwner(), [&] { ++backfires; });

    own.Lights().SetBrakeLightOn(true);
    own.Lights().SetMainLightOn(true);
    own.Lights().SetLeftIndicatorOn(true);
    own.car->Part<CarVFXController>()->SetNosActive(true);
    own.car->Part<GamePlayCarController>()->InvokeBackFireXBangAction();
    // Only the brake lamp and the backfire are waited for. The main light, the indicator and the
    // nitro must have arrived by then.
    Await([&] { return copy.Lights().BrakeLightOn() && backfires == 1; });
    EXPECT_TRUE(copy.Lights().MainLightOn());
    EXPECT_TRUE(copy.Lights().LeftIndicatorOn());
    EXPECT_TRUE(copy.car->Part<CarVFXController>()->NosActive());

    own.Lights().SetHazardIndicatorOn(true);
    own.Lights().SetRightIndicatorOn(true);
    own.Lights().SetBrakeLightOn(false);
    // The brake lamp was switched last, so its going out shows that the newer lamps have come.
    // Without that sign, a right indicator that is off could simply be old news.
    Await([&] { return !copy.Lights().BrakeLightOn(); });
    EXPECT_TRUE(copy.Lights().HazardIndicatorOn());
    EXPECT_FALSE(copy.Lights().RightIndicatorOn()) << "hazard lights win";

    const auto wheel = [](const SyncedCar& car, int index) -> SceneObject& {
        return car.car->carController->wheels[index]->collider->Object();
    };
    // Only one wheel is taken off, and wheel 0 is checked beside it, so a message that hid the
    // wrong wheel or all of them would fail.
    wheel(own, 1).SetActive(false);
    Await([&] { return !wheel(copy, 1).IsActiveSelf(); });
    EXPECT_TRUE(wheel(copy, 0).IsActiveSelf());
    wheel(own, 1).SetActive(true);
    Await([&] { return wheel(copy, 1).IsActiveSelf(); });
}

TEST_F(CarSyncTest, OnlyAPolicePlayerSendsItsSirenAndACopyKeepsItUntilItCanSoundIt) {
    OnlinePlayer& owner = Player("Police");
    OnlinePlayer& watcher = Player();
    CareerData& career = *Asset<CareerData>();
    // The career asset is shared by all players of the test, so this sets the career that the
    // siren is judged by, whichever player is meant.
    career.Value().playerCareerConfig.playerCareerProgression = std::make_shared<PoliceCareerProgression>();
    SyncedCar& own = Own(owner);
    SyncedCar& copy = CopyOf(watcher, own);
    const auto& effects = *copy.view->GetComponent<GameServerNetworkCarVFXSync>();

    career.Value().playerCareerConfig.playerCareerProgression = std::make_shared<DrifterCareerProgression>();
    own.car->onPoliceSirenToggled(true);
    // Both settle first, so a siren message sent by mistake would have arrived before the check
    // for none.
    owner.Settle();
    watcher.Settle();
    EXPECT_EQ(effects.PendingSirenState(), std::nullopt) << "the player has become a drifter";

    career.Value().playerCareerConfig.playerCareerProgression = std::make_shared<PoliceCareerProgression>();
    own.car->onPoliceSirenToggled(true);
    own.car->onPoliceSirenToggled(false);
    // An empty state does not equal false, so this waits until a message has come and the last one
    // says off. The "on" before it must not stay.
    Await([&] { return effects.PendingSirenState() == false; });
}

TEST_F(CarSyncTest, ChaseMessagesReachTheirAddresseeFromTheCarsDriverOnly) {
    OnlinePlayer& police = Player("Police");
    OnlinePlayer& drifter = Player();
    OnlinePlayer& third = Player();
    std::vector<Ref<GameServerCareerNetworkSync>> announced;
    // The listener is there before the first car is made, so it also catches what an owner's view
    // announces on being set up.
    Asset<CareerData>()->cacheGameServerCareerNetworkSync.Add(ApplicationOwner(),
                                                              [&](auto sync) { announced.push_back(sync); });
    SyncedCar& patrol = Own(police);
    SyncedCar& escape = Own(drifter);
    // A message is called on the sender's view, so the addressee needs a copy of that view to
    // receive it: the drifter holds the patrol car's and the police player the drifter's.
    CopyOf(drifter, patrol);
    CopyOf(police, escape);
    SyncedCar& forged = CopyOf(third, patrol);
    ASSERT_THAT(announced, SizeIs(2)) << "copies do not announce themselves";

    CareerNetworkEventCollection& messages = *Asset<CareerNetworkEventCollection>();
    std::vector<uint8_t> askers;
    // The message asset is shared as well, so these lists take in what any of the players
    // receives. A message that reached the wrong player would show as an extra entry.
    messages.askForId.AddListener(ApplicationOwner(), [&](const auto& ask) { askers.push_back(ask.senderActorId); });
    std::vector<ShowIdMessage> licences;
    messages.showIdToPolice.AddListener(ApplicationOwner(), [&](const auto& shown) { licences.push_back(shown); });
    std::vector<EscortDrifterToJailMessage> escorts;
    messages.onEscortDrifterToJail.AddListener(ApplicationOwner(),
                                               [&](const auto& escort) { escorts.push_back(escort); });

    const auto patrolSync = patrol.view->GetComponent<GameServerCareerNetworkSync>();
    const auto escapeSync = escape.view->GetComponent<GameServerCareerNetworkSync>();
    patrolSync->SendAskForId(drifter.ActorId());
    // The same question on the same view, but from the third player. The list of askers has to end
    // with the police player alone.
    forged.View().RPC(GameServerCareerNetworkSync::AskForIdConst, drifter.ActorId());
    // Text that breaks off in the middle. It must be logged and dropped, so that only the readable
    // licence after it is counted.
    escape.View().RPC(GameServerCareerNetworkSync::ShowIDToPoliceConst, police.ActorId(),
                      std::string("{\"playerName\":"));
    escapeSync->SendShowIdToPolice(police.ActorId(), {.playerName = "Saeed", .isPlayerRisky = true});
    patrolSync->SendEscortDrifterToJail(drifter.ActorId(), true, DrifterArrestRecord{"police-1", 42}, 120, 3, 7);
    // Unlike a broken licence, a broken record doesn't stop the message: the escort goes ahead
    // with its cell and without a record.
    patrol.View().RPC(GameServerCareerNetworkSync::OnEscortDrifterToJailConst, drifter.ActorId(), true,
                      std::string("not a record"), int32_t{5}, int32_t{2}, uint8_t{1});
    // The police player settles a second time after the drifter, since the licences go from the
    // drifter to him.
    for (OnlinePlayer* player : {&third, &police, &drifter, &police}) player->Settle();

    EXPECT_THAT(askers, ElementsAre(police.ActorId()));
    ASSERT_THAT(licences, SizeIs(1));
    EXPECT_EQ(licences[0].licenseId.playerName, "Saeed");
    EXPECT_TRUE(licences[0].licenseId.isPlayerRisky);
    EXPECT_EQ(licences[0].senderActorId, drifter.ActorId());
    ASSERT_THAT(escorts, SizeIs(2));
    EXPECT_EQ(escorts[0].arrestRecord->releaseAtTicks, 42);
    EXPECT_EQ(escorts[0].drifterXp, 120);
    EXPECT_EQ(escorts[0].drifterRank, 3);
    EXPECT_EQ(escorts[0].cellSlot, 7);
    EXPECT_EQ(escorts[1].arrestRecord, std::nullopt) << "an unreadable record counts as none";
    EXPECT_EQ(escorts[1].cellSlot, 1);
    EXPECT_TRUE(log.Contains("showed a licence that cannot be read"));
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
