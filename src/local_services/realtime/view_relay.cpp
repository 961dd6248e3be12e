#include "local_services/realtime/view_relay.h"

#include "gameplay/career/data/career_config.h"
#include "online/data/user_custom_properties.h"
#include "online/data/view_call_ids.h"
#include "platform/base/enum_names.h"

namespace NORV::LocalServices {
namespace {

using Rt::RpcTarget;

/// The farthest views are left out of a snapshot that would be longer.
constexpr size_t MaxViewBytes = 32 << 10;
constexpr Vector3 ShortLimit{INT16_MAX};

Rt::ShortVector ToShort(Vector3 vector) {
    const Vector3Int whole = glm::round(glm::clamp(vector, -ShortLimit, ShortLimit));
    return {static_cast<int16_t>(whole.x), static_cast<int16_t>(whole.y), static_cast<int16_t>(whole.z)};
}

void MoveCamera(Vector3& camera, Vector3 reported) {
    if (IsFinite(reported)) camera = glm::clamp(reported, -ShortLimit, ShortLimit);
}

bool IsBuffered(RpcTarget target) {
    return target == RpcTarget::AllBuffered || target == RpcTarget::OthersBuffered ||
           target == RpcTarget::AllBufferedViaServer;
}

bool IsEchoed(RpcTarget target) {
    return target == RpcTarget::AllViaServer || target == RpcTarget::AllBufferedViaServer;
}

/// Where a game makes a player's car and character, before it sets them down on one of the map's starts.
constexpr Vector3 MadeAt{-1, 0, 0};

/// A player's trails that reach this far reach anywhere on a map, corner to corner, and are not worth keeping.
constexpr double AnywhereMetres = 10'000;
/// The most players whose trails a game keeps after they left; the oldest go first.
constexpr size_t MostLeftPlayers = 1024;
/// A player's game asks for a view's kept calls as its copy of the view comes into sight, and hears each later one as
/// it is made: asked for again within this time, they are not sent again.
constexpr double ReplaySeconds = 5;

/// The templates of a player's own car and character, by their places in the game's table of templates.
struct OwnTemplates {
    int car = -1;
    int character = -1;
};

const OwnTemplates& Own() {
    static const OwnTemplates own = [] {
        const Json names = LoadTuning<Json>("tuning/realtime_client.json").at("prefabNames");
        OwnTemplates found;
        for (int index = 0; index < std::ssize(names); ++index) {
            if (names[index] == "GameServerNetworkCar") found.car = index;
            if (names[index] == "GameServerNetworkCharacter") found.character = index;
        }
        return found;
    }();
    return own;
}

/// The description of a car that its driver's game sends the others, as the strict reader of what clients send takes
/// it and with the career and rank of the driver's record, undercover only from `undercoverRank` of the police: the
/// others are sent what was read, never the bytes that came. False for one that cannot be read or no longer fits,
/// which goes to nobody.
bool DescribeCar(const Connection& driver, int undercoverRank, Rt::FixedList1280Bytes& data) {
    Rt::DataStreamReader reader(data.Bytes());
    const std::string_view sent = reader.ReadSized();
    if (reader.HasFailedReads()) return false;
    const PlayerRecord& record = driver.Record();
    const auto career = ParseEnum<Velkor::CareerType>(record.careerType).value_or(Velkor::CareerType::None);
    const bool mayGoUndercover = driver.IsPolice() && record.careerRank >= undercoverRank;
    const std::optional<std::string> car =
        Velkor::UserCustomProperties::Vouched(sent, career, record.careerRank, mayGoUndercover);
    if (!car) return false;
    Rt::DataStreamWriter writer(Rt::FixedList1280Bytes::Capacity);
    writer.WriteSized(*car);
    writer.WriteBytes(reader.Rest());
    if (writer.HasFailedWrites()) return false;
    data = {};
    data.Append(writer.Bytes());
    return true;
}

/// What a kept call costs each joiner that it is sent to: its data and the record's other fields.
size_t KeptBytes(const Rt::CustomNetworkObjectRpc& call) {
    constexpr size_t HeadingBytes = 8;
    return call.rpcData.Count() + HeadingBytes;
}

/// The least of the distances that `distanceTo` gives for those positions; none where it gives none.
std::optional<float> Least(const std::vector<Vector3>& positions, const auto& distanceTo) {
    std::optional<float> least;
    for (const Vector3& position : positions) {
        const std::optional<float> distance = distanceTo(position);
        if (distance && (!least || *distance < *least)) least = distance;
    }
    return least;
}

}  // namespace

void ViewRelay::DropBufferedCall(std::list<Rt::CustomNetworkObjectRpc>::iterator call) {
    Actor& sender = m_Actors[call->targetPlayerId];
    --sender.bufferedCalls;
    sender.bufferedBytes -= KeptBytes(*call);
    m_BufferedBytes -= KeptBytes(*call);
    m_BufferedCalls.erase(call);
}

void ViewRelay::DropBufferedCalls(const auto& isDropped) {
    for (auto call = m_BufferedCalls.begin(); call != m_BufferedCalls.end();) {
        const auto next = std::next(call);
        if (isDropped(*call)) DropBufferedCall(call);
        call = next;
    }
}

bool ViewRelay::Actor::IsOwn(uint16_t viewId, const View& view) const {
    return (viewId == carViewId && view.templateId == Own().car) ||
           (viewId == characterViewId && view.templateId == Own().character);
}

void ViewRelay::OnJoined(const Connection& player) {
    Actor& actor = m_Actors[player.actorId] = {.isStreaming = m_Place == Place::Room,
                                               .metresPerSecond = player.CarMetresPerSecond()};
    const auto left = m_Left.find(player.PlayerId());
    if (left == m_Left.end()) return;
    // The time away grows his reach as fast as the faster of the cars that he held then and holds now.
    actor.earlier = std::move(left->second);
    for (Trail& trail : actor.earlier) trail.metresPerSecond = std::max(trail.metresPerSecond, actor.metresPerSecond);
    m_Left.erase(left);
}

void ViewRelay::Remember(const Connection& player, const Actor& actor) {
    std::vector<Trail> trails = actor.earlier;
    for (const auto& [viewId, view] : actor.views) {
        if (actor.IsOwn(viewId, view) && view.trail) trails.push_back(*view.trail);
    }
    std::erase_if(m_Left, [&](const auto& entry) {
        return std::ranges::all_of(entry.second,
                                   [&](const Trail& trail) { return trail.Reach(m_Context.now) > AnywhereMetres; });
    });
    if (trails.empty()) return;
    if (m_Left.size() >= MostLeftPlayers) {
        const auto lastSeen = [](const auto& entry) { return std::ranges::max(entry.second, {}, &Trail::at).at; };
        m_Left.erase(std::ranges::min_element(m_Left, {}, lastSeen));
    }
    m_Left[std::string(player.PlayerId())] = std::move(trails);
}

void ViewRelay::OnLeft(const Connection& player) {
    const uint8_t leaver = player.actorId;
    DropBufferedCalls([&](const auto& call) { return call.actorId == leaver || call.targetPlayerId == leaver; });
    if (const auto actor = m_Actors.find(leaver); actor != m_Actors.end()) Remember(player, actor->second);
    m_Actors.erase(leaver);
    for (auto& [actorId, actor] : m_Actors) {
        for (auto& [viewId, view] : actor.views) view.holders.reset(leaver);
    }
}

bool ViewRelay::Receive(Connection& from, const Rt::Frame& frame) {
    if (frame.kind == Rt::FrameKind::Stream) {
        OnCommand(from, frame.body);
        return true;
    }
    return Route(*this, from, frame, &ViewRelay::OnCall, &ViewRelay::OnBufferRequest, &ViewRelay::OnReady,
                 &ViewRelay::OnMiniMap, &ViewRelay::OnInstantiate, &ViewRelay::OnRoomInstantiate);
}

// Views

void ViewRelay::OnReady(Connection& from, const Rt::MakeClientReadyForStreamingRpc& request) {
    Actor& actor = m_Actors[from.actorId];
    actor.isStreaming = request.isReady;
    MoveCamera(actor.position, request.worldPosition);
}

void ViewRelay::OnMiniMap(Connection& from, const Rt::MiniMapRequestRpc& request) {
    m_Actors[from.actorId].wantsMiniMap = request.startMiniMapSync;
}

void ViewRelay::OnInstantiate(Connection& from, const Rt::GameObjectInstantiateRpc& notice) {
    AddView(from.actorId, notice.localAssignedViewId, notice.networkObjectId);
}

void ViewRelay::OnRoomInstantiate(Connection& from, const Rt::RoomObjectInstantiateRpc& request) {
    if (m_Place != Place::Room) return;
    if (request.actorId != 0) return AddView(from.actorId, request.localAssignedViewId, request.roomObjectId);
    // From the top, since a scene numbers its own views from 0.
    AddView(0, UINT8_MAX - m_Actors[0].views.size(), request.roomObjectId);
}

void ViewRelay::AddView(uint8_t actorId, uint16_t viewId, uint8_t templateId) {
    Actor& actor = m_Actors[actorId];
    auto& views = actor.views;
    if (templateId == 0 || (!views.contains(viewId) && std::ssize(views) >= m_Rules.maxViewsPerPlayer)) return;
    // Whoever held an earlier view of this id takes the new one for it.
    View& view = views[viewId];
    // A view made again under its id is where the server last saw it, and goes on from there.
    view = {.templateId = templateId, .trail = view.trail, .holders = view.holders};
    DropBufferedCalls([&](const auto& call) { return call.actorId == actorId && call.viewId == viewId; });
    if (actorId == 0) return;
    // The latest car or character is the player's own, and goes on from where the one before it was.
    std::optional<uint16_t>* own = templateId == Own().car         ? &actor.carViewId
                                   : templateId == Own().character ? &actor.characterViewId
                                                                   : nullptr;
    if (!own) return;
    if (*own && **own != viewId) {
        const auto before = views.find(**own);
        if (!view.trail && before != views.end() && before->second.trail) view.trail = before->second.trail;
    }
    *own = viewId;
}

ViewRelay::View* ViewRelay::FindView(uint8_t actorId, uint16_t viewId) {
    const auto actor = m_Actors.find(actorId);
    if (actor == m_Actors.end()) return nullptr;
    const auto view = actor->second.views.find(viewId);
    return view == actor->second.views.end() ? nullptr : &view->second;
}

std::vector<ViewRelay::Placed> ViewRelay::PlacedViews(uint8_t actorId) const {
    std::vector<Placed> placed;
    const auto actor = m_Actors.find(actorId);
    if (actor == m_Actors.end()) return placed;
    for (const auto& [viewId, view] : actor->second.views) {
        if (view.isReported && actor->second.IsOwn(viewId, view))
            placed.push_back({view.position, view.blocks[static_cast<int>(Rt::NetworkPrecision::High)]});
    }
    return placed;
}

std::optional<DateTime> ViewRelay::LastCommandAt(uint8_t actorId) const {
    const auto actor = m_Actors.find(actorId);
    return actor == m_Actors.end() ? std::nullopt : actor->second.heardAt;
}

std::vector<Vector3> ViewRelay::TrustedPositions(uint8_t actorId) const {
    std::vector<Vector3> positions;
    if (const auto actor = m_Actors.find(actorId); actor != m_Actors.end()) {
        for (const auto& [viewId, view] : actor->second.views) {
            if (view.isReported && view.isTrusted && actor->second.IsOwn(viewId, view))
                positions.push_back(view.position);
        }
    }
    return positions;
}

std::optional<float> ViewRelay::NearestViewDistance(uint8_t actorId, Vector3 point) const {
    std::optional<float> nearest;
    for (const Vector3& position : TrustedPositions(actorId)) {
        const float distance = Distance(position, point);
        if (!nearest || distance < *nearest) nearest = distance;
    }
    return nearest;
}

std::optional<float> ViewRelay::NearestViewDistance(uint8_t actorId, uint8_t otherActorId) const {
    return Least(TrustedPositions(otherActorId),
                 [&](Vector3 position) { return NearestViewDistance(actorId, position); });
}

std::optional<float> ViewRelay::NearestRecentDistance(uint8_t actorId, uint8_t otherActorId) const {
    return NearestRecent(actorId, otherActorId, false);
}

std::optional<float> ViewRelay::NearestRecentCarDistance(uint8_t actorId, uint8_t otherActorId) const {
    return NearestRecent(actorId, otherActorId, true);
}

std::optional<float> ViewRelay::NearestRecent(uint8_t actorId, uint8_t otherActorId, bool isCarToCar) const {
    const auto actor = m_Actors.find(actorId);
    const auto other = m_Actors.find(otherActorId);
    if (actor == m_Actors.end() || other == m_Actors.end()) return std::nullopt;
    std::optional<float> nearest;
    for (const Recent& seen : actor->second.recent) {
        for (const Recent& otherSeen : other->second.recent) {
            if (isCarToCar && !(seen.isCar && otherSeen.isCar)) continue;
            const float distance = Distance(seen.position, otherSeen.position);
            if (!nearest || distance < *nearest) nearest = distance;
        }
    }
    return nearest;
}

std::optional<float> ViewRelay::NearestRecentCarDistance(uint8_t actorId, Vector2 point) const {
    const auto actor = m_Actors.find(actorId);
    if (actor == m_Actors.end()) return std::nullopt;
    std::optional<float> nearest;
    for (const Recent& seen : actor->second.recent) {
        const float distance = Distance(Trail::Ground(seen.position), point);
        if (seen.isCar && (!nearest || distance < *nearest)) nearest = distance;
    }
    return nearest;
}

std::optional<Vector3> ViewRelay::TrustedCarPosition(uint8_t actorId) const {
    const auto actor = m_Actors.find(actorId);
    if (actor == m_Actors.end() || !actor->second.carViewId) return std::nullopt;
    const auto car = actor->second.views.find(*actor->second.carViewId);
    if (car == actor->second.views.end() || !car->second.isReported || !car->second.isTrusted ||
        !actor->second.IsOwn(car->first, car->second))
        return std::nullopt;
    return car->second.position;
}

std::optional<Trail> ViewRelay::CarTrail(uint8_t actorId) const {
    const auto actor = m_Actors.find(actorId);
    if (actor == m_Actors.end() || !actor->second.carViewId) return std::nullopt;
    const auto car = actor->second.views.find(*actor->second.carViewId);
    if (car == actor->second.views.end() || !actor->second.IsOwn(car->first, car->second)) return std::nullopt;
    return car->second.trail;
}

std::optional<float> ViewRelay::CarDistance(uint8_t actorId, Vector3 point) const {
    const std::optional<Vector3> car = TrustedCarPosition(actorId);
    return car ? std::optional(Distance(*car, point)) : std::nullopt;
}

std::optional<float> ViewRelay::CarDistance(uint8_t actorId, uint8_t otherActorId) const {
    return Least(TrustedPositions(otherActorId), [&](Vector3 position) { return CarDistance(actorId, position); });
}

bool ViewRelay::JoinOthers(const Actor& actor, View& view) const {
    const Vector2 seen = Trail::Ground(view.position);
    const DateTime now = m_Context.now;
    // A player's car and character go on from each other's trails, where the server sees them now: a driver who
    // gets out beside his car, a car brought to its driver, a view made where the player already is; and one who
    // comes back from where the server last saw him before he left.
    const Trail* latest = nullptr;
    const auto joins = [&](const Trail& trail, bool isSeenThere) {
        if (Trail taken = trail; isSeenThere && taken.Follow(seen, now)) {
            view.trail = taken;
            return true;
        }
        if (!latest || trail.at > latest->at) latest = &trail;
        return false;
    };
    for (const auto& [viewId, other] : actor.views) {
        if (&other == &view || !other.trail || !actor.IsOwn(viewId, other)) continue;
        if (joins(*other.trail, other.isReported && other.isTrusted)) return true;
    }
    for (const Trail& earlier : actor.earlier) {
        if (joins(earlier, true)) return true;
    }
    // As he comes into play, and again when he comes back, his game puts his car on one of the map's starts.
    const bool isAtStart =
        std::ranges::any_of(m_CarStarts, [&](Vector2 start) { return Distance(seen, start) <= Trail::UnevenMetres; });
    if (!actor.isCarPlaced && isAtStart && view.templateId == Own().car) {
        view.trail = Trail::Start(seen, now, actor.metresPerSecond);
        return true;
    }
    if (view.trail) return false;
    // A view that he makes later, farther off, counts once it could have driven there from where he was last seen.
    if (latest) {
        view.trail = *latest;
        return false;
    }
    // A room decides nothing by where its players are: its first view starts the trail wherever it is.
    if (m_Place == Place::Room) {
        view.trail = Trail::Start(seen, now, actor.metresPerSecond);
        return true;
    }
    // One whom the server has never seen counts only where his game puts him as he comes into play, and elsewhere
    // once he could have driven there from the nearest of those places.
    Vector2 entry = Trail::Ground(MadeAt);
    for (const Vector2& start : m_CarStarts) {
        if (Distance(seen, start) < Distance(seen, entry)) entry = start;
    }
    view.trail = Trail::Start(entry, now, actor.metresPerSecond);
    return view.trail->Follow(seen, now);
}

void ViewRelay::OnCommand(const Connection& from, std::string_view command) {
    const std::optional<Rt::ClientUpdate> update = Rt::ClientUpdate::Parse(command);
    if (!update) throw ProtocolViolation();
    Actor& actor = m_Actors[from.actorId];
    actor.heardAt = m_Context.now;
    MoveCamera(actor.position, update->cameraPosition);
    for (auto& [viewId, view] : actor.views) view.isReported = false;
    for (const Rt::ReportedView& reported : update->views) {
        View* view = FindView(from.actorId, reported.viewId);
        if (!view || !IsFinite(reported.position)) continue;
        view->isReported = true;
        // Any other view is the player's to relay, but puts him nowhere.
        view->isTrusted = actor.IsOwn(reported.viewId, *view) && view->trail &&
                          view->trail->Follow(Trail::Ground(reported.position), m_Context.now);
        view->position = reported.position;
        std::ranges::copy(reported.blocks, view->blocks.begin());
    }
    bool isSeen = false;
    for (auto& [viewId, view] : actor.views) {
        if (!view.isReported || !actor.IsOwn(viewId, view)) continue;
        if (!view.isTrusted) view.isTrusted = JoinOthers(actor, view);
        isSeen |= view.isTrusted;
        actor.isCarPlaced |= view.isTrusted && viewId == actor.carViewId;
    }
    // Seen again, he is where he is now, and no longer where he was before he left.
    if (isSeen) actor.earlier.clear();
    // His last second, by his own commands: a player whose link is dark keeps where he was last seen.
    const DateTime since = m_Context.now.AddSeconds(-RecentSeconds);
    while (!actor.recent.empty() && actor.recent.front().at < since) actor.recent.pop_front();
    for (auto& [viewId, view] : actor.views) {
        if (view.isReported && view.isTrusted && actor.IsOwn(viewId, view))
            actor.recent.push_back({m_Context.now, view.position, viewId == actor.carViewId});
    }
}

// Calls

void ViewRelay::OnCall(Connection& from, const Rt::CustomNetworkObjectRpc& sent) {
    if (sent.rpcTarget > RpcTarget::Player) throw ProtocolViolation();
    const View* view = FindView(sent.actorId, sent.viewId);
    if (!view && sent.actorId != 0) return;
    // A buffered call tells whoever comes later what a player's view is, so only its owner may leave one.
    if (IsBuffered(sent.rpcTarget) && sent.actorId != 0 && sent.actorId != from.actorId) return;
    Rt::CustomNetworkObjectRpc call = sent;
    call.targetPlayerId = from.actorId;
    // A player describes his own car to the others only as the back-end knows him.
    if (sent.methodId == Velkor::CarDescriptionCallId && sent.actorId == from.actorId &&
        !DescribeCar(from, m_Context.rules.undercoverRank, call.rpcData))
        return;

    if (sent.rpcTarget == RpcTarget::Player || sent.rpcTarget == RpcTarget::MasterClient) {
        const bool isNamed = sent.rpcTarget == RpcTarget::Player;
        if (const Connection* to = isNamed ? m_Players.Find(sent.targetPlayerId) : m_Players.Master())
            Deliver(*to, call);
        return;
    }
    for (const Connection* to : m_Players) {
        const bool holdsView = sent.actorId == 0 || sent.actorId == to->actorId || view->holders[to->actorId];
        if (to == &from ? IsEchoed(sent.rpcTarget) : holdsView) Deliver(*to, call);
    }
    if (IsBuffered(sent.rpcTarget)) Buffer(call);
}

void ViewRelay::Deliver(const Connection& to, Rt::CustomNetworkObjectRpc call) const {
    call.rpcTarget = RpcTarget::Player;
    if (m_Place == Place::Game) return to.Send(call);
    if (call.viewId > UINT8_MAX) return;
    to.Send(Rt::CustomRoomRpc{call.rpcTarget, call.targetPlayerId, call.actorId, static_cast<uint8_t>(call.viewId),
                              call.methodId, call.rpcData});
}

void ViewRelay::Buffer(const Rt::CustomNetworkObjectRpc& call) {
    m_BufferedCalls.push_back(call);
    Actor& sender = m_Actors[call.targetPlayerId];
    ++sender.bufferedCalls;
    sender.bufferedBytes += KeptBytes(call);
    m_BufferedBytes += KeptBytes(call);
    // The oldest call of this method is most likely outdated, while the sender's very first may say what the view is.
    // This call itself is the last to go.
    while (sender.bufferedCalls > m_Rules.maxBufferedCalls || sender.bufferedBytes > m_Rules.maxBufferedCallBytes) {
        if (!DropOldestBufferedCall(call.targetPlayerId, call.methodId)) break;
    }
    while (m_BufferedBytes > m_Rules.maxGameBufferedCallBytes && !m_BufferedCalls.empty())
        DropBiggestSendersOldestCall();
}

bool ViewRelay::DropOldestBufferedCall(uint8_t senderId, uint8_t methodId) {
    const auto oldest = std::ranges::find_if(m_BufferedCalls, [&](const auto& kept) {
        return kept.targetPlayerId == senderId && kept.methodId == methodId;
    });
    if (oldest == m_BufferedCalls.end()) return false;
    DropBufferedCall(oldest);
    return true;
}

void ViewRelay::DropBiggestSendersOldestCall() {
    const auto biggest = std::ranges::max_element(m_Actors, [](const auto& one, const auto& other) {
        return one.second.bufferedBytes < other.second.bufferedBytes;
    });
    const uint8_t senderId = biggest->first;
    std::map<uint8_t, int> callsOfMethod;
    for (const Rt::CustomNetworkObjectRpc& kept : m_BufferedCalls) {
        if (kept.targetPlayerId == senderId) ++callsOfMethod[kept.methodId];
    }
    const auto oldest = std::ranges::find_if(m_BufferedCalls, [&](const auto& kept) {
        return kept.targetPlayerId == senderId && callsOfMethod[kept.methodId] > 1;
    });
    if (oldest != m_BufferedCalls.end()) return DropBufferedCall(oldest);
    DropBufferedCall(std::ranges::find(m_BufferedCalls, senderId, &Rt::CustomNetworkObjectRpc::targetPlayerId));
}

void ViewRelay::OnBufferRequest(Connection& from, const Rt::RequestForBufferRpcUpdate& request) {
    // Each ask of a dozen bytes would have the server send a view's kept calls, up to what a joiner is sent of the
    // whole game: asked for as fast as a game can send, they would take the server's time and link from every game.
    std::map<std::pair<uint8_t, uint16_t>, DateTime>& replayedAt = m_Actors[from.actorId].replayedAt;
    std::erase_if(replayedAt,
                  [&](const auto& entry) { return m_Context.now >= entry.second.AddSeconds(ReplaySeconds); });
    const std::pair view{request.actorId, request.viewId};
    if (replayedAt.contains(view)) return;
    for (const Rt::CustomNetworkObjectRpc& call : m_BufferedCalls) {
        if (call.actorId != request.actorId || call.viewId != request.viewId) continue;
        if (call.rpcTarget == RpcTarget::OthersBuffered && call.targetPlayerId == from.actorId) continue;
        Deliver(from, call);
        replayedAt.try_emplace(view, m_Context.now);
    }
}

// Snapshots

void ViewRelay::SendSnapshots() {
    ++m_SnapshotNumber;
    for (const Connection* player : m_Players) {
        const Actor& receiver = m_Actors[player->actorId];
        if (!receiver.isStreaming) {
            player->SendFrame(Rt::FrameKind::Clock);
            continue;
        }
        m_Snapshot.Clear();
        m_Snapshot.Write(m_SnapshotNumber);
        WriteMiniMap(receiver);
        WriteViews(player->actorId, receiver);
        player->SendFrame(Rt::FrameKind::Stream, m_Snapshot.Bytes());
    }
}

void ViewRelay::WriteMiniMap(const Actor& receiver) {
    if (!receiver.wantsMiniMap) return m_Snapshot.Write<uint8_t>(0);
    m_Snapshot.Write<uint8_t>(
        std::ranges::count_if(m_Actors, [](const auto& entry) { return entry.second.isStreaming; }));
    for (const auto& [actorId, actor] : m_Actors) {
        if (!actor.isStreaming) continue;
        const auto [x, y, z] = ToShort(actor.position);
        m_Snapshot.Write(actorId);
        m_Snapshot.Write(x);
        m_Snapshot.Write(z);
    }
}

void ViewRelay::WriteViews(uint8_t receiverId, const Actor& receiver) {
    const Rt::ShortVector origin = ToShort(receiver.position);
    CollectSightings(receiverId, receiver.position, Rt::ToVector(origin));
    const auto nearest = [](const Sighting& seen) { return std::pair(seen.entry.cell, seen.squaredDistance); };
    // What fits takes the receiver's own views and the room's first, then every player's own car and character, and
    // only then the other views, so that however many views a few players make nearby, nobody's car is crowded out.
    std::ranges::sort(m_Sightings, {}, [](const Sighting& seen) {
        const int kind = seen.squaredDistance < 0 ? 0 : seen.isPlayers ? 1 : 2;
        return std::tuple(kind, seen.entry.cell, seen.squaredDistance);
    });
    size_t count = 0;
    for (size_t bytes = 0; count < m_Sightings.size() && bytes < MaxViewBytes; ++count) {
        bytes += Rt::SnapshotEntry::HeadBytes + m_Sightings[count].entry.data.size();
    }
    std::ranges::sort(m_Sightings.begin(), m_Sightings.begin() + count, {}, nearest);
    Rt::WriteShortVector(m_Snapshot, origin);
    m_Snapshot.Write<uint16_t>(count);

    int ring = 0;
    int rank = 0;
    for (Sighting& seen : std::span(m_Sightings).first(count)) {
        if (std::exchange(ring, seen.entry.cell) != seen.entry.cell) rank = 0;
        if (seen.squaredDistance >= 0) seen.entry.rank = std::min<int>(rank++, UINT8_MAX);
        seen.entry.Write(m_Snapshot);
        seen.view->holders.set(receiverId);
    }
}

void ViewRelay::CollectSightings(uint8_t receiverId, Vector3 centre, Vector3 origin) {
    m_Sightings.clear();
    for (auto& [actorId, actor] : m_Actors) {
        for (auto& [viewId, view] : actor.views) {
            Rt::SnapshotEntry entry{actorId, view.templateId, viewId};
            // The receiver's own views and the room's are always in range, without data and without a rank.
            if (actorId == receiverId || actorId == 0) {
                m_Sightings.push_back({entry, -1, &view});
                continue;
            }
            const Vector3 delta = (view.position - origin) * Rt::DeltaPosScale;
            const bool isInReach = glm::all(glm::lessThanEqual(glm::abs(delta), ShortLimit));
            if (!actor.isStreaming || !view.isReported || !isInReach) continue;

            entry.cell = RingOf(view.position, centre);
            entry.delta = ToShort(delta);
            const int level = std::min<int>(entry.cell, Rt::NetworkPrecisionCount - 1);
            entry.precision = static_cast<Rt::NetworkPrecision>(level);
            entry.data = view.blocks[level];
            m_Sightings.push_back({entry, SquaredLength(view.position - centre), &view, actor.IsOwn(viewId, view)});
        }
    }
}

int ViewRelay::RingOf(Vector3 position, Vector3 centre) const {
    const Vector3 cells = glm::abs(glm::floor(position / m_Rules.cellSize) - glm::floor(centre / m_Rules.cellSize));
    return std::max(cells.x, cells.z);
}

}  // namespace NORV::LocalServices
