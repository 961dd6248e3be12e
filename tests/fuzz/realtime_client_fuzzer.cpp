// A connected client that hears anything at all from its server. The first byte chooses the kind of server. Then come
// steps of one byte and a sized run: a record's id with its bytes, 0 with a snapshot, or anything else for a frame of
// play.
// links: realtime platform_net platform_backend_client platform_web platform_scene platform_base
#include "platform/scene/application.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/rooms/developer_components.h"

namespace {

using namespace NORV;
using namespace NORV::RealtimeMultiplayer;

void BuildThing(SceneObject& thing) {
    const auto view = thing.AddComponent<NorvNetworkView>();
    view->observers = {thing.AddComponent<NorvNetworkViewTestObserver>()};
    view->canReadFromStream = view->hasBufferRpc = true;
}

Ref<NetworkClientController> ConnectedClient(ServerConnection server) {
    Catalogue::RegisterTemplate("Thing", BuildThing);
    const auto client = SceneObject::Create("Client")->AddComponent<NetworkClientController>();
    client->roomObjectPrefab.prefabNames = {"Scene", "Thing"};
    NorvNetworkViewTestObserver::AddMethods(client->norvRpcMapping);
    client->SetFollowRoomScene(true);
    // The discard port of this machine: the input is the only server.
    client->masterServerConnectionConfig = client->gameServerConnectionConfig = {"127.0.0.1", 9, {.secretKey = "key"}};
    client->Connect({}, "ticket", server);
    client->World().Accept(HelloFrame(0));
    client->World().Accept(Frame{FrameKind::Approved}.ToBytes());
    client->World().SetInGame(true);
    return client;
}

std::string FrameOfStep(RecordId id, std::string_view body) {
    if (id == 0) return Frame{.kind = FrameKind::Stream, .body = body}.ToBytes();
    if (id == TypeOfRecord<StartGameResponseRpc>().id) {
        // It must not be sent to an address that the input names.
        StartGameResponseRpc answer = Decode<StartGameResponseRpc>(body).value_or(StartGameResponseRpc());
        answer.serverIp = "nowhere";
        return FrameOf(answer);
    }
    return Frame{.kind = FrameKind::Record, .recordId = id, .body = body}.ToBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    const Log::Sink findExceptions([](const LogLine& line) {
        if (line.type == LogType::Exception) std::abort();
    });
    DataStreamReader input({reinterpret_cast<const char*>(data), size});
    const auto client = ConnectedClient(static_cast<ServerConnection>(input.Read<uint8_t>() % 2));
    while (!input.Rest().empty() && !input.HasFailedReads()) {
        const auto id = input.Read<RecordId>();
        const std::string_view body = input.ReadSized();
        id <= AllRecordTypes().size() ? client->World().Accept(FrameOfStep(id, body)) : Application::RunFrame(0.02);
    }
    Application::RunFrame(0.02);
    Application::Shutdown();
    return 0;
}
