// Other players' cars on the game server, as this game shows them: the nearest one.

#include "apps/game_host.h"
#include "car/car_properties.h"
#include "car/garage/presentation/car_lod.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "driver/driver.h"
#include "online/car/game_server_network_car.h"
#include "online/car/game_server_network_car_sync.h"
#include "online/data/game_server_rooms.h"
#include "online/data/user_custom_properties.h"
#include "platform/base/speed.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "realtime/client/match_making_calls.h"
#include "realtime/client/network_client_controller.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Counts, measures and compares the cars of other players, and can fill the player's room with
// bots to supply such cars. The list built here is the common starting point: the drawing totals,
// the nearest-car lookup and the cost measurement all take their cars from it. Each bot is a
// further network client in this process; AddBots connects it, sends it into the player's room and
// pairs a driver, which sets pose and speed, with a stream, which writes them to the network. Bots
// stay in one static list between commands until "bots leave" empties it.
std::vector<Ref<GameServerNetworkCarSync>> RemoteCars() {
    std::vector<Ref<GameServerNetworkCarSync>> cars;
    for (const Ref<GameServerNetworkCarSync>& sync :
         Scenes::FindAll<GameServerNetworkCarSync>(Search::IncludeInactive)) {
        const auto view = sync->GetNorvNetworkView();
        const Ref<CarProperties> car = sync->GetCarProperties();
        // Callers dereference the view and the car properties without testing them again, so these
        // null tests must stay.
        if (view && !view->IsMine() && car && car->Object().IsActive() && sync->networkCarSyncData) {
            cars.push_back(sync);
        }
    }
    return cars;
}

/// What the other players' cars draw now: how many show each level of their models, and the renderers and triangles
/// of those models (seen ones, and those that cast a sun shadow).
Driver::Value RemoteCarsDrawn() {
    Driver::Value levels = Driver::Value::object();
    size_t renderers = 0, triangles = 0, casters = 0, casterTriangles = 0;
    for (const Ref<GameServerNetworkCarSync>& sync : RemoteCars()) {
        SceneObject& car = sync->GetCarProperties()->Object();
        if (const Ref<CarLodController> lod = car.GetComponent<CarLodController>()) {
            const std::string level = EnumName(lod->CurrentLod());
            // A level not seen before starts from 0, so two cars at one level and one at another
            // give 2 and 1.
            levels[level] = levels.value(level, 0) + 1;
        }
        for (const Ref<MeshRenderer>& renderer : car.GetComponentsInChildren<MeshRenderer>()) {
            if (!renderer->IsActiveAndEnabled() || !renderer->mesh) continue;
            const size_t count = renderer->mesh->TriangleCount();
            // A shadows-only renderer is left out of the seen totals but can still count below. A
            // mesh of 500 triangles that is both seen and casting adds 500 to each total, so the
            // two overlap and must not be summed.
            if (!renderer->shadowsOnly) {
                ++renderers;
                triangles += count;
            }
            if (renderer->castShadows) {
                ++casters;
                casterTriangles += count;
            }
        }
    }
    return {{"levels", levels},
            {"renderers", renderers},
            {"triangles", triangles},
            {"shadow_casters", casters},
            {"shadow_triangles", casterTriangles}};
}

/// The remote car nearest to the player's; throws when there is none.
GameServerNetworkCarSync& Nearest() {
    const Ref<CarProperties> own = Asset<PlayerActorData>()->Value().gameplayCar;
    // Without a car of the player's own, distances are taken from the world's origin.
    const Vector3 from = own ? own->Object().Position() : Vector3();
    const auto cars = RemoteCars();
    // On an empty list min_element returns the end iterator, which must not be dereferenced.
    if (cars.empty()) throw std::runtime_error("no other player's car is in sight");
    // The first star opens the iterator, the second the Ref. Of cars at equal distance the
    // earliest in the list wins.
    return **std::ranges::min_element(cars, {}, [&](const Ref<GameServerNetworkCarSync>& sync) {
        return Distance(sync->GetCarProperties()->Object().Position(), from);
    });
}

// Searches the scene again on each call and throws as Nearest does.
SceneObject& NearestCar() {
    return Nearest().GetCarProperties()->Object();
}

// Bots: further players in this game's process, each with a car that drives round the player's. They speak the real
// protocol with the bytes of the car's observers, in the order of the "GameServerNetworkCar" template.

using namespace RealtimeMultiplayer;

constexpr char BotCarTemplate[] = "BotCar";
constexpr char BotNothingTemplate[] = "BotNothing";
constexpr int BotWheels = 4;
/// Metres; a snapshot reaches 327.67 on each axis.
constexpr float BotLookoutHeight = 1000;

// Writes a bot car's state for the network view. The rotation comes from the object it sits on,
// while BotDriver refreshes velocity and steer each frame.
class BotCarStream : public NorvNetworkViewObserver {
public:
    // Sets how many part bytes a fine state carries, so it has to be right before the first write.
    // AddBots takes it from the player's own car, whose description the bots also send.
    int detachableParts = 0;
    Vector3 velocity;
    float steer = 0;

    void SerializeView(DataStreamWriter& writer, NetworkPrecision level) override {
        // The fields follow each other with no tags or lengths between them, so their order,
        // widths and conditions are the format itself. UltraLow carries just the rotation and the
        // three engine bytes; Low adds steer, slip and one further byte per wheel.
        const bool isFine = level == NetworkPrecision::High || level == NetworkPrecision::Medium;
        // The state stream.
        DataStreamUtility::WriteQuaternion(writer, Object().Rotation(),
                                           isFine ? NetworkPrecision::High : NetworkPrecision::Low);
        if (isFine) {
            DataStreamUtility::WriteVector(writer, velocity);
            DataStreamUtility::WriteVector(writer, {0, steer / 20, 0});
        }
        if (level != NetworkPrecision::UltraLow) {
            writer.Write<uint8_t>(BotWheels);
            for (int wheel = 0; wheel < BotWheels; ++wheel) {
                // The first two wheels steer; the other two report 0.
                writer.Write(GameServerNetworkCarSync::SteerByte(wheel < 2 ? steer : 0));
                // Speed over a wheel radius of 0.33 m gives radians a second, and 9.55 (60 / 2π)
                // turns that into revolutions a minute: 16 m/s gives about 463.
                if (isFine) writer.Write(GameServerNetworkCarSync::RpmWord(Length(velocity) / 0.33f * 9.55f));
                writer.Write(GameServerNetworkCarSync::SlipByte(0.2f, MetresPerSecondToKmh(Length(velocity))));
                writer.Write<uint8_t>(0);
            }
        }
        // The loop variable's type matters: with auto each value would be an int, and Write would
        // deduce that wider type.
        for (const uint8_t engine : {160, 200, 0}) writer.Write(engine);
        if (!isFine) return;
        // Damage: no loose part swinging, every wheel on; effects: no lamp, no nitro.
        for (int part = 0; part < detachableParts; ++part) writer.Write<uint8_t>(0);
        // Four values are given for seven places; the remaining three become false.
        const std::array<bool, 7> wheels{true, true, true, true};
        DataStreamUtility::WriteBoolArray(writer, wheels, 7);
        writer.Write<uint8_t>(0);
    }
};

/// Drives its view round a circle.
class BotDriver : public Component {
public:
    // AddBots gives the first value; later the player's car replaces it. While there is no such
    // car, the last centre stays in use.
    Vector3 centre;
    float radius = 30;
    float speed = 16;  ///< m/s
    float angle = 0;   ///< radians
    Ref<BotCarStream> stream;

private:
    void OnFrame() override {
        // Nothing moves until AddBots has assigned the stream.
        if (!stream) return;
        // Round the player's car, wherever it goes.
        if (const Ref<CarProperties> own = Asset<PlayerActorData>()->Value().gameplayCar) {
            centre = own->Object().Position();
        }
        // Dividing by the radius keeps the road speed equal on every circle: 16 m/s at 30 m is
        // about 0.53 radians a second, a lap in nearly 12 seconds.
        angle += speed / radius * Time::Delta();
        const Vector3 position = centre + Vector3(std::cos(angle), 0, std::sin(angle)) * radius;
        // The derivative of the circle's position, already of length 1, so multiplying by speed
        // gives the velocity directly. At angle 0 the car stands on the +X side and heads along
        // +Z.
        const Vector3 heading(-std::sin(angle), 0, std::cos(angle));
        stream->Object().SetPose(position, LookRotation(heading));
        stream->velocity = heading * speed;
        // A wider circle needs less steer: radius 30 gives about -5.1 degrees, radius 50 about
        // -3.1.
        stream->steer = -std::atan(2.7f / radius) * RadToDeg;
    }
};

class BotLobby : public Owner, public IMatchingCallbacks {
public:
    // Must be set before the lobby is registered for callbacks, as the handler uses it unchecked.
    Ref<NetworkClientController> client;

    void OnCreateOrJoinGameResponse(const CreateOrJoinGameResponseRpc& answer) override {
        // The answer arrives const, so the port is changed in a copy.
        CreateOrJoinGameResponseRpc local = answer;
        // The bot goes on with the port from its own connection settings, whatever port the answer
        // names.
        local.serverPort = client->masterServerConnectionConfig.serverPort;
        client->OnCreateOrJoinGameResponse(local);
    }
};

struct Bot {
    Ref<NetworkClientController> client;
    // The client is given this object's raw address. Holding it by pointer keeps that address
    // fixed when the vector grows and moves its Bots.
    std::unique_ptr<BotLobby> lobby;
    std::string ticket;
    NetworkPlayer identity;
};

std::vector<Bot>& Bots() {
    static std::vector<Bot> bots;
    return bots;
}

void RegisterBotTemplates() {
    // Both templates are registered together, so finding the first is enough to make a repeated
    // call harmless.
    if (Catalogue::HasTemplate(BotCarTemplate)) return;
    Catalogue::RegisterTemplate(BotCarTemplate, [](SceneObject& object) {
        const auto view = object.AddComponent<NorvNetworkView>();
        view->observers = {object.AddComponent<BotCarStream>()};
        view->canWriteToStream = true;
    });
    Catalogue::RegisterTemplate(BotNothingTemplate,
                                [](SceneObject& object) { object.AddComponent<NorvNetworkView>(); });
}

/// N [RADIUS]: that many bots join the player's game, and drive round the player's car.
void AddBots(Driver& driver, int count, float radius) {
    LocalServices::ServiceHost* services = driver.Game().Services();
    if (!services) throw ScenarioFailure("bots need the game's own services");
    const Ref<NetworkClientController> game = NetworkClientController::Instance();
    const auto room = Asset<PlayerConfigScriptableData>()->Value().joinedGameServerRoom;
    if (!game || !room) throw ScenarioFailure("the player is in no game");
    RegisterBotTemplates();
    // Names are replaced in place in a copy, so the bots' list keeps the order and length of the
    // game's own, and the game's list is untouched.
    std::vector<std::string> templates = game->roomObjectPrefab.prefabNames;
    for (std::string& name : templates) {
        if (name == "GameServerNetworkCar") name = BotCarTemplate;
        if (name == "GameServerNetworkCharacter") name = BotNothingTemplate;
    }

    // Marks where this call's bots begin; earlier ones stay in front. With three present, two more
    // become "Bot 3" and "Bot 4".
    const size_t first = Bots().size();
    for (int index = 0; index < count; ++index) {
        const Testing::TestPlayer account(*services);
        // This reference lasts until the next emplace_back, which may move the elements, so it
        // must not leave the loop body.
        Bot& bot = Bots().emplace_back();
        // Created inactive, so the client has its settings in place when the object is activated
        // below.
        const Ref<SceneObject> object = SceneObject::Create("Bot", false);
        bot.client = object->AddComponent<NetworkClientController>();
        bot.client->isGameClient = false;
        bot.client->roomObjectPrefab.prefabNames = templates;
        bot.client->norvRpcMapping = game->norvRpcMapping;
        bot.client->masterServerConnectionConfig = game->masterServerConnectionConfig;
        bot.client->masterServerConnectionConfig.connectionRequest.secretKey =
            services->Secrets().client.RealtimeSecret;
        object->SetActive(true);
        bot.lobby = std::make_unique<BotLobby>();
        bot.lobby->client = bot.client;
        // Registered before Connect, so the lobby is listening before any answer can come.
        bot.client->AddCallbacks(bot.lobby.get());
        bot.identity.playerId = account.Id();
        bot.identity.nickName = fmt::format("Bot {}", first + index);
        bot.identity.customProperties = {{"careerType", "Drifter"}, {"careerRank", "0"}};
        bot.ticket = account.login.SessionTicket;
        bot.client->Connect(bot.identity, bot.ticket, ServerConnection::MasterServer);
    }
    // Covers the new bots alone: earlier ones are already past the lobby and would keep the first
    // wait from being met. The span stays valid because nothing is added to the vector after this
    // point.
    const auto bots = std::span(Bots()).subspan(first);
    const auto all = [&](ClientState state) {
        return std::ranges::all_of(bots, [state](const Bot& bot) { return bot.client->GetClientState() == state; });
    };
    driver.WaitUntil([&] { return all(ClientState::ConnectedToMasterServer); }, "the bots in the lobby");
    // Sent once every new bot has reached the lobby.
    for (const Bot& bot : bots) bot.client->JoinGame(room->gameId, "");
    driver.WaitUntil([&] { return all(ClientState::ConnectedToGameServer); }, "the bots in the game");

    const std::string car = Asset<UserCustomPropertyData>()->GetUserCustomPropertiesData(PlayerStatus::Online);
    const Ref<CarProperties> own = Asset<PlayerActorData>()->Value().gameplayCar;
    const Vector3 centre = own->Object().Position();
    // A bot's camera looks down from high above, out of the reach of every snapshot, so that the server sends it no
    // other player's car: the bots stand for other players' machines, whose work is not this game's.
    const Vector3 lookout = centre + Axis::Up * BotLookoutHeight;
    for (size_t index = 0; index < bots.size(); ++index) {
        const Bot& bot = bots[index];
        bot.client->GetNetworkDataHelper().playerViewCameraPosition = lookout;
        bot.client->StartServerStreaming(true, lookout);
        const Ref<SceneObject> view = bot.client->InstantiateNetworkLocal(BotCarTemplate, centre, {});
        const Ref<BotCarStream> stream = view->GetComponent<BotCarStream>();
        stream->detachableParts = static_cast<int>(own->detachableParts.size());
        // The mover sits on the client's object, not on the car, and reaches the car through its
        // stream.
        const Ref<BotDriver> mover = bot.client->Object().AddComponent<BotDriver>();
        mover->centre = centre;
        // Spreads the bots over six rings: with radius 30 they run at 30, 34, up to 50 metres, and
        // the seventh starts again at 30.
        mover->radius = radius + 4.0f * static_cast<float>(index % 6);
        // Equal shares of a full turn: four bots start at 0, 90, 180 and 270 degrees.
        mover->angle = static_cast<float>(index) * 2 * Pi / static_cast<float>(bots.size());
        mover->stream = stream;
        view->GetComponent<NorvNetworkView>()->RPC("GenerateGameServerPlayerCarRpc", RpcTarget::AllBuffered, car);
    }
}

}  // namespace

// The commands that capture the driver hold it by reference, so it must outlive them.
void AddOnlineCarProbes(Driver& driver) {
    driver.AddCommand("online bots", [&driver](const Words& words) {
        AddBots(driver, static_cast<int>(words.Number(0)),
                words.Count() > 1 ? static_cast<float>(words.Number(1)) : 30);
    });
    // What it costs this game to apply the other cars' states in a frame: their share of a snapshot (20 a second), the
    // sync level's physics steps (50 a second) and its frame; and what their models draw. One JSON line.
    driver.AddCommand("online cost", [](const Words&) {
        const auto cars = RemoteCars();
        if (cars.empty()) throw ScenarioFailure("no other player's car is in sight");
        // One state is written once and read back for every car, so each reading handles the same
        // bytes.
        DataStreamWriter block(MaxViewBlockBytes);
        const Ref<SceneObject> sample = InstantiateInactive(BotCarTemplate);
        sample->GetComponent<BotCarStream>()->detachableParts =
            static_cast<int>(Asset<PlayerActorData>()->Value().gameplayCar->detachableParts.size());
        sample->GetComponent<BotCarStream>()->SerializeView(block, NetworkPrecision::High);
        sample->DestroyNow();
        constexpr int Rounds = 200;
        using Clock = std::chrono::steady_clock;
        const auto milliseconds = [](Clock::duration span) {
            return std::chrono::duration<double, std::milli>(span).count();
        };
        // The braces matter: a duration left without an initialiser holds no defined value.
        Clock::duration reading{}, stepping{}, framing{};
        for (int round = 0; round < Rounds; ++round) {
            for (const Ref<GameServerNetworkCarSync>& sync : cars) {
                NorvNetworkView& view = *sync->GetNorvNetworkView();
                CarSyncLevel& level = *sync->carSyncLevels.at(sync->CurrentCarSyncLevelIndex());
                const auto start = Clock::now();
                // A fresh reader each time, so that every reading starts at the block's first
                // byte.
                DataStreamReader reader(block.Bytes());
                view.OnDeSerializeView(sync->GetNetworkPosition(), reader, NetworkPrecision::High);
                const auto read = Clock::now();
                level.OnPhysicsStep();
                const auto stepped = Clock::now();
                level.OnFrame();
                reading += read - start;
                stepping += stepped - read;
                framing += Clock::now() - stepped;
            }
        }
        // Weighs each part by how often it falls in a frame at 60 frames a second. Totals of 60 ms
        // reading, 120 ms stepping and 100 ms framing give (20 + 100 + 100) / 200 = 1.1 ms, for
        // all the cars together.
        const double frame =
            (milliseconds(reading) * 20 / 60 + milliseconds(stepping) * 50 / 60 + milliseconds(framing)) / Rounds;
        fmt::print("{}\n", Driver::Value{{"remote_cars", cars.size()},
                                         {"apply_ms_per_frame", frame},
                                         {"read_ms_per_state", milliseconds(reading) / Rounds / cars.size()},
                                         {"drawn", RemoteCarsDrawn()}}
                               .dump());
    });
    // Bytes a second that this game's client receives, over the next seconds. They are the game's seconds, which the
    // services' snapshots keep to: stepped without drawing, the game runs several times faster than the wall clock.
    driver.AddCommand("online bytes", [&driver](const Words& words) {
        const double seconds = words.Count() > 0 ? words.Number(0) : 5;
        ClientWorld& world = NetworkClientController::Instance()->World();
        const uint64_t before = world.ReceivedBytes();
        const DateTime start = Clock::UtcNow();
        while ((Clock::UtcNow() - start).TotalSeconds() < seconds) driver.Step();
        // The last step can overrun the requested time, so the rate uses the time that really
        // passed.
        const double elapsed = (Clock::UtcNow() - start).TotalSeconds();
        fmt::print("{}\n",
                   Driver::Value{{"received_bytes_per_second", (world.ReceivedBytes() - before) / elapsed}}.dump());
    });
    driver.AddCommand("bots leave", [](const Words&) {
        for (Bot& bot : Bots()) {
            if (bot.client) bot.client->Object().Destroy();
        }
        // Frees the lobbies too, and lets the next bots be numbered from 0 again.
        Bots().clear();
    });
    driver.AddProbe("remote.cars", [] { return RemoteCars().size(); });
    // With no remote car this throws, as do the other probes built on Nearest, whereas
    // "remote.cars" gives 0.
    driver.AddProbe("remote.level", [] { return Nearest().CurrentCarSyncLevelIndex(); });
    driver.AddProbe("remote.car_distance", [] {
        return Distance(NearestCar().Position(), Asset<PlayerActorData>()->Value().gameplayCar->Object().Position());
    });
    // How far the puppet stands from what its owner last reported, in metres and degrees.
    driver.AddProbe("remote.gap", [] { return Distance(NearestCar().Position(), Nearest().GetNetworkPosition()); });
    driver.AddProbe("remote.turn", [] { return Angle(NearestCar().Rotation(), Nearest().GetNetworkRotation()); });
    driver.AddProbe("remote.steer", [] {
        // The largest angle to either side, without its sign; 0 when there are no wheels.
        float most = 0;
        for (const NetworkCarWheelValue& wheel : Nearest().GetNetworkWheelColliders()) {
            most = std::max(most, std::abs(wheel.currentSteerAngle));
        }
        return most;
    });
    driver.AddProbe("remote.spin", [] {
        float most = 0;
        for (const NetworkCarWheelValue& wheel : Nearest().GetNetworkWheelColliders()) {
            most = std::max<float>(most, std::abs(wheel.networkWheelRpm));
        }
        return most;
    });
}

}  // namespace NORV::Testing
