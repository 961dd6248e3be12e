/*
 * Runs several realtime clients in one process against a local server and compares each owner's
 * object with the copies other clients hold. StartHarness configures a client and a harness on one
 * object and activates it; connecting and creating the room object then happen over the following
 * frames. AwaitLive supplies those frames at real speed, and CopyOf finds an owner's object as
 * another client sees it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "debug/harness/realtime_harness.h"
#include "local_services/realtime/realtime_host.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/scene.h"
#include "realtime/client/network_client_controller.h"
#include "support/test_services.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;
namespace Rt = RealtimeMultiplayer;

/// Frames in real time, as the network needs them.
bool AwaitLive(const std::function<bool()>& condition, double seconds = 30) {
    // The condition is tested before the clock, so one that already holds returns true without
    // running a frame. The short sleep leaves the network time to work between frames.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        RunFrames();
    }
    return true;
}

class RealtimeHarnessTest : public testing::Test {
protected:
    RealtimeHarnessTest() : port(services.StartRealtime().Port()) {
        Log::SetConsoleEnabled(false);
        // The catalogue outlives a single fixture, so the template is registered only if an
        // earlier test has not done it.
        if (!Catalogue::HasTemplate(RoomObjectTemplate))
            Catalogue::RegisterTemplate(RoomObjectTemplate, BuildRoomObject);
    }
    ~RealtimeHarnessTest() override {
        for (const Ref<RealtimeNetworkManager>& harness : harnesses) {
            // The client and the harness share one object, so this removes both. A harness that
            // has already gone reads as false and is skipped.
            if (harness) harness->networkClientController->Object().DestroyNow();
        }
        // Runs while `services` still exists, because members are destroyed after this body.
        RunFrames();
        Log::SetConsoleEnabled(true);
    }

    /// A harness with a client of its own and a test account.
    Ref<RealtimeNetworkManager> StartHarness(Vector3 at) {
        const TestPlayer& account = accounts.emplace_back(services);
        // Inactive until every field is set, so the client does not start connecting with half a
        // configuration.
        const Ref<SceneObject> object = SceneObject::Create("Harness", false);
        const Ref<Rt::NetworkClientController> client = object->AddComponent<Rt::NetworkClientController>();
        client->isGameClient = false;
        client->roomObjectPrefab.prefabNames = {"GameServerView", RoomObjectTemplate};
        // Every harness is given the same methods here, so a call that one client sends by name
        // can be found by another.
        AddHarnessMethods(client->norvRpcMapping);
        client->masterServerConnectionConfig.serverPort = port;
        client->masterServerConnectionConfig.connectionRequest.secretKey = services.Secrets().client.RealtimeSecret;
        const Ref<RealtimeNetworkManager> harness = object->AddComponent<RealtimeNetworkManager>();
        harness->networkClientController = client;
        harness->networkPlayer.playerId = account.Id();
        harness->networkPlayer.nickName = "Harness";
        harness->sessionTicket = account.login.SessionTicket;
        harness->pos = at;
        object->SetActive(true);
        harnesses.push_back(harness);
        return harness;
    }

    /// The copy of `owner`'s object that another client sees.
    Ref<RoomObjectController> CopyOf(const Ref<RealtimeNetworkManager>& viewer,
                                     const Ref<RealtimeNetworkManager>& owner) {
        // A view is known by its actor and view ids together, so the owner's pair finds the copy
        // in the viewer's client. The owner must already have its room object.
        const Ref<Rt::NorvNetworkView> original = owner->roomObject->GetComponent<Rt::NorvNetworkView>();
        const Ref<Rt::NorvNetworkView> copy =
            viewer->networkClientController->GetView(original->ActorId(), original->ViewId());
        // Until the copy has arrived this is an empty Ref, which lets callers poll for it.
        return copy ? copy->GetComponent<RoomObjectController>() : Ref<RoomObjectController>{};
    }

    // Must stay before `port`: members are initialized in the order of declaration, and the port
    // comes from the server started through this one.
    TestServices services;
    uint16_t port;
    std::deque<TestPlayer> accounts;
    std::vector<Ref<RealtimeNetworkManager>> harnesses;
};

TEST_F(RealtimeHarnessTest, ClientsSeeEachOthersObjectTurnAndALateJoinerGetsTheOwnersColour) {
    const Ref<RealtimeNetworkManager> first = StartHarness({0, 2, 0});
    ASSERT_TRUE(AwaitLive([&] { return bool(first->roomObject); }));
    EXPECT_EQ(RealtimeNetworkManager::Instance(), first);
    const Ref<RealtimeNetworkManager> second = StartHarness({3, 2, 0});
    // The order matters: CopyOf reads the owner's room object, so the second client's is tested
    // before its copy is looked up.
    ASSERT_TRUE(AwaitLive([&] { return second->roomObject && CopyOf(second, first) && CopyOf(first, second); }));

    // A call sent to one actor by its method's name.
    LogCapture heard;
    const uint8_t secondActor = CopyOf(first, second)->GetNorvNetworkView()->ActorId();
    first->roomObject->GetComponent<RpcTest>()->Test(secondActor);
    // Both clients log in this process, so the capture hears what the call makes the receiver
    // write.
    EXPECT_TRUE(AwaitLive([&] { return heard.Contains(RpcTest::FillerText); }, 10));

    // The copy turns as its owner does, at 30 degrees a second.
    const Ref<RoomObjectController> seen = CopyOf(second, first);
    // Waits until the copy has visibly turned, so that the measurement does not begin on one still
    // at rest.
    ASSERT_TRUE(AwaitLive([&] { return Angle(seen->Object().Rotation(), Quaternion()) > 1; }));
    const Quaternion before = seen->Object().Rotation();
    const double start = Time::Now();
    // The condition never holds, so this simply runs frames for one real second.
    EXPECT_FALSE(AwaitLive([] { return false; }, 1));
    const double seconds = Time::Now() - start;
    const float turned = Angle(before, seen->Object().Rotation());
    // Divided by the time that really passed, not by an assumed second. The margin of 8 accepts 22
    // to 38 degrees a second, as updates arrive unevenly.
    EXPECT_NEAR(turned / seconds, 30, 8) << turned << " in " << seconds;

    // A client that comes later gets the owner's colour from the buffered call.
    const Ref<RealtimeNetworkManager> late = StartHarness({6, 2, 0});
    ASSERT_TRUE(AwaitLive([&] { return late->roomObject && CopyOf(late, first); }))
        << EnumName(late->networkClientController->GetClientState()) << " " << bool(late->roomObject);
    const auto& colour = first->roomObject->GetComponent<RoomObjectController>()->selectedColor;
    // The copy can appear before the buffered call has set its colour, so the colour gets a wait
    // of its own.
    ASSERT_TRUE(AwaitLive([&] { return CopyOf(late, first)->selectedColor == colour; }, 10))
        << CopyOf(late, first)->selectedColor[0] << " " << colour[0];
}

}  // namespace
}  // namespace NORV::Velkor
