/*
 * Runs network clients inside the test's own process, with puppets as their networked objects. A
 * client sets up the prefab and call tables before it connects, and registers itself and its two
 * mailboxes for callbacks. A puppet streams its position, the precision level and some extra
 * bytes, and its copies note what they read. Nothing moves unless frames run, so waiting goes
 * through `Await`, which runs them.
 */
#include "realtime/test_client.h"

#include <thread>

#include "platform/scene/catalogue.h"
#include "realtime/rooms/developer_components.h"

namespace NORV::RealtimeMultiplayer {
namespace {

void BuildPuppet(SceneObject& object) {
    const auto view = object.AddComponent<NorvNetworkView>();
    // The puppet writes last, so that its tail closes the block as a car's challenge values close the car's.
    const auto tester = object.AddComponent<NorvNetworkViewTestObserver>();
    view->observers = {tester, object.AddComponent<Puppet>()};
    view->canReadFromStream = view->canWriteToStream = view->hasBufferRpc = true;
}

}  // namespace

void Await(const std::function<bool()>& condition, std::source_location caller) {
    using namespace std::chrono;
    // The condition is tested first, so one that already holds costs no frame. Failing by
    // exception ends the test even from within helpers that return a value.
    for (const auto end = steady_clock::now() + 30s; !condition();) {
        if (steady_clock::now() > end) {
            throw std::runtime_error(fmt::format("Waited in vain at {}:{}", caller.file_name(), caller.line()));
        }
        std::this_thread::sleep_for(4ms);
        Testing::RunFrames();
    }
}

void Puppet::SerializeView(DataStreamWriter& writer, NetworkPrecision level) {
    writer.Write(Object().Position().x);
    // The level travels along so that the reader can compare it with the level it was told.
    writer.Write(level);
    writer.WriteBytes(tail);
    if (level == NetworkPrecision::High) writer.WriteBytes(nearTail);
}

void Puppet::DeSerializeView(DataStreamReader& reader, NetworkPrecision level) {
    xs.push_back(reader.Read<float>());
    precision = reader.Read<NetworkPrecision>();
    // The tails are sent without a length, so they must come last and the reader takes all that
    // remains.
    reader.ReadBytes(reader.Rest().size());
    EXPECT_EQ(precision, level);
    // The copy moves to the view's server position, not to the x just read, which is only noted.
    Object().SetPosition(View().ServerPosition());
}

TestClient::TestClient() : m_Controller(SceneObject::Create("Client")->AddComponent<NetworkClientController>()) {
    // The catalogue is shared by the clients of a process, so only the first one registers.
    if (!Catalogue::HasTemplate("Puppet")) Catalogue::RegisterTemplate("Puppet", BuildPuppet);
    if (!Catalogue::HasTemplate("PuppetCar")) Catalogue::RegisterTemplate("PuppetCar", BuildPuppet);
    // In the places of the game's own table: a puppet stands for the player's character, and a puppet car for his car.
    m_Controller->roomObjectPrefab.prefabNames = {"Scene", "Puppet", "PuppetCar"};
    m_Controller->norvRpcMapping.Add("Say", &Puppet::Say);
    m_Controller->norvRpcMapping.Add("Note", &Puppet::Note);
    // The car's description, at its place in the game's table, is what the server reads as one.
    m_Controller->norvRpcMapping.Add("GenerateGameServerPlayerCarRpc", &Puppet::Note);
    NorvNetworkViewTestObserver::AddMethods(m_Controller->norvRpcMapping);
    m_Controller->AddCallbacks(this);
    m_Controller->AddCallbacks(&lobby);
    m_Controller->AddCallbacks(&game);
    m_Controller->OnClientStateChanged.Add(
        this, [this](ClientState, ClientState now) { states.push_back(static_cast<int>(now)); });
}

void TestClient::OnDisconnected(DisconnectReason reason) {
    // Taking the cause also clears it, so a later disconnection cannot report an old one.
    disconnections.emplace_back(reason, std::exchange(m_Controller->LastReceivedDisconnectionCause, ""));
}

Ref<Puppet> TestClient::Spawn(Vector3 position) const {
    return m_Controller->InstantiateNetworkLocal("Puppet", position, {})->GetComponent<Puppet>();
}

Ref<Puppet> TestClient::SpawnCar(Vector3 position) const {
    return m_Controller->InstantiateNetworkLocal("PuppetCar", position, {})->GetComponent<Puppet>();
}

Ref<Puppet> TestClient::CopyOf(const Ref<Puppet>& original) const {
    // A copy bears the same actor and view ids as its original. It is looked up anew each time, as
    // it appears only once the frames have brought it in.
    const auto find = [&] { return m_Controller->GetView(original->View().ActorId(), original->View().ViewId()); };
    Await([&] { return static_cast<bool>(find()); });
    return find()->GetComponent<Puppet>();
}

}  // namespace NORV::RealtimeMultiplayer
