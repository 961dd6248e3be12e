/*
 * Plays the local player's part in police chases, as drifter or as officer, while the game server
 * keeps the totals and decides how a chase ends. Contacts of the player's car are filtered here
 * and sent as hit points or police hits; the server's answers come back through the network
 * listener methods, which update the shared WantedSystemConfig and raise events for the screens.
 * OnManagerCreate finds the layers and the network calls, AddListeners subscribes by career, and
 * RemoveListeners undoes both the subscriptions and the chase state. An officer's chase runs from
 * an accepted request through tracking, ramming and a capture offer to OnWantedCompleted, which
 * settles the answer, the reward and the clean-up in that order. Code that reads the chased
 * drifter must run before ClearChase, which wipes it.
 */
#include "online/wanted/game_server_wanted_system_manager.h"

#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "camera_character/data/remote_character.h"
#include "car/car_properties.h"
#include "car/data/car_layers.h"
#include "car/garage/managers/garage_requests.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "gameplay/career/abilities/police_wanted_bust_ability.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "gameplay/career/police_ability_controller.h"
#include "gameplay/missions/data/challenge_mode_data.h"
#include "online/car/car_network_view.h"
#include "online/car/game_server_network_car.h"
#include "online/data/game_server_events.h"
#include "online/data/game_server_rooms.h"
#include "online/data/online_player_data.h"
#include "online/data/user_custom_properties.h"
#include "online/data/wanted_functions.h"
#include "online/wanted/wanted_system_analytics.h"
#include "platform/character/character_locomotion.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/vehicle/vehicle_controller.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/service_calls.h"
#include "services/ads/game_ads_manager.h"
#include "services/data/analytics_log_event.h"
#include "ui/data/message_data.h"
#include "world/data/minimap_items.h"
#include "world/props/physical_prop.h"

namespace NORV::Velkor {

namespace Rt = RealtimeMultiplayer;

namespace {

constexpr const char* PropsLayerName = "Props";
constexpr const char* HideOutTag = DrifterHideoutTag;
constexpr const char* HideOutMiniMapItemId = "HideOutDrifter";
constexpr const char* WantedMiniMapPrefix = "Wanted_";
constexpr const char* PropertyWantedSystem = "IsWantedSystem";
constexpr const char* DriftersOnlyGameMode = "Drifters";
constexpr const char* HitPoliceCar = "PoliceCar";
constexpr const char* HitDrifterCar = "DrifterCar";
/// Seconds during which one counted collision blocks the next.
constexpr double CollisionCoolDownSeconds = 0.8;
/// Seconds between the back-end's sentence and the move to jail, so that the busted screen comes first.
constexpr double RelocationDelaySeconds = 0.3;
// The wait between two looks at how near the chased car is, in PlayDecaySound.
constexpr double DecaySoundSeconds = 5;

// Indexed by the integer value of a prop's propsType, so the order must match that enumeration.
// The name found is then the key looked up in gainHitPoints: an entry moved or missing here makes
// a prop earn the points of another, or none.
constexpr std::string_view PropsTypeNames[] = {"None",        "Barrier",        "FoodTruck",     "IceCreamTruck",
                                               "Tent",        "ParkingMachine", "PropCars",      "JunkCars",
                                               "ElectricBox", "OtherProps",     "PropPoliceCars"};

// The words go to the log alone; code that acts on the end of a chase compares the reason itself.
const char* ReasonName(uint8_t reason) {
    switch (reason) {
        case Rt::ChaseEnd::Escaped:
            return "Escaped";
        case Rt::ChaseEnd::Disconnected:
            return "Disconnected";
        case Rt::ChaseEnd::Freeze:
            return "Freeze";
        case Rt::ChaseEnd::Arrested:
            return "Arrested";
        default:
            return "Unknown";
    }
}

// May be null, so callers test it before use and fall back on zero, an empty string or no calls.
Ref<Rt::NetworkClientController> Client() {
    return Rt::NetworkClientController::Instance();
}

// A reference into the shared asset, not a copy: what is written through it stays there for other
// readers and does not go away with this manager.
WantedSystemConfig& Config() {
    return Asset<WantedSystemData>()->Value();
}

WantedSystemEventCollection& Wanted() {
    return *Asset<WantedSystemEventCollection>();
}

std::shared_ptr<JoinedGameServerRoom> JoinedRoom() {
    return Asset<PlayerConfigScriptableData>()->Value().joinedGameServerRoom;
}

// Ignores case, so "True" and "TRUE" both give true, while "1" or an empty text gives no value and
// leaves the decision to the caller. The lambda takes an unsigned char because std::tolower is
// undefined for negative values, which a plain char can hold.
std::optional<bool> ParseBool(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

/// Keeps the player at the wheel while the manager says so.
class WantedCarExitGuard : public Component, public ICarExitGuard {
public:
    // Without a manager nobody holds the player, so the exit is allowed.
    bool CanWantedDrifterExitCar() override { return !manager || manager->CanWantedDrifterExitCar(); }

    Ref<GameServerWantedSystemManager> manager;
};

}  // namespace

// The points needed for the next star, which is the upper end of the bar shown at this level. With
// entries for stars 1, 2 and 3 holding 100, 250 and 500, one star gives 250, the entry of star 2.
// Three stars find no entry for 4, but the list is three long, so the last entry's 500 stands.
// Five stars give 0.
int GameServerWantedSystemManager::MaxHitPointsFor(const std::vector<WantedSystemPoint>& points, int stars) {
    const auto next = std::ranges::find(points, stars + 1, &WantedSystemPoint::starCount);
    if (next != points.end()) return next->maxHitPoints;
    if (!points.empty() && std::ssize(points) == stars) return points.back().maxHitPoints;
    return 0;
}

// Switching on and off

bool GameServerWantedSystemManager::IsSystemAvailable(bool shouldLog) const {
    // Asks only whether this room can have a wanted system at all. Whether it is switched on at
    // the moment is m_IsWantedSystemOn, which can change while the room lives; the listeners must
    // stay subscribed then, or the change back would not be heard.
    const auto room = JoinedRoom();
    if (!room) {
        if (shouldLog) Log::Error("Joined game server room data is null,So wanted system is turned off.");
        return false;
    }
    if (room->gameMode == DriftersOnlyGameMode) {
        if (shouldLog) Log::Info("Wanted system is turned off for drifters only game mode.");
        return false;
    }
    return true;
}

GameServerWantedSystemManager::GameServerWantedSystemManager()
    : m_WantedSystemAnalyticsState(std::make_unique<WantedSystemAnalyticsState>(*Asset<AnalyticsLogEvent>())) {}

// Defined in this file because destroying a unique_ptr needs the complete
// WantedSystemAnalyticsState, which the include above provides.
GameServerWantedSystemManager::~GameServerWantedSystemManager() = default;

// Runs before AddListeners and prepares what the handlers rely on: the layers that contacts are
// compared with, the bust distance and the on or off state of the room. In a room without a wanted
// system it returns before any of these are set.
void GameServerWantedSystemManager::OnManagerCreate() {
    const auto room = JoinedRoom();
    if (!room) return Log::Error("Joined game server room data is null in awake,So wanted system is turned off.");
    if (room->gameMode == DriftersOnlyGameMode) {
        m_IsWantedSystemOn = false;
        return Log::Info("Wanted system is turned off for drifters only game mode in awake.");
    }
    if (const Ref<Rt::NetworkClientController> client = Client())
        m_WantedSystemCalls = client->GetNetworkCalls<Rt::WantedSystemCalls>();
    // Layers are looked up by name once, since every counted contact compares against them.
    m_VehicleLayer = Layers::Named(CarLayers::Vehicle);
    m_PropsLayer = Layers::Named(PropsLayerName);
    if (IsPolice()) {
        const float range = Config().policeConfig.policeBustRange;
        // Kept squared so that IsWithinBustRange can compare it with a dot product and needs no
        // square root: a range of 6 is stored as 36.
        m_PoliceBustDistanceSqr = range * range;
    }
    ReadSystemState();
}

// Called at creation and again whenever the room's properties change. A room without the property
// counts as switched on, while a value that is neither true nor false keeps the state from before.
void GameServerWantedSystemManager::ReadSystemState() {
    const auto room = JoinedRoom();
    if (!room) return;
    const std::string* value = room->customProperties.Find(PropertyWantedSystem);
    if (!value) {
        m_IsWantedSystemOn = true;
        return Log::Info("Wanted System property not found in room properties, default to on.");
    }
    if (const std::optional<bool> isOn = ParseBool(*value)) m_IsWantedSystemOn = *isOn;
}

// Subscribes by the career active at this moment: officers hear the answers of the chase and
// capture screens, drifters hear hit points, level changes and ads. The final step passes on a car
// that already exists, because its cacheCarProperties event is not repeated for a late listener.
void GameServerWantedSystemManager::AddListeners() {
    if (!IsSystemAvailable(true)) return;
    if (const Ref<Rt::NetworkClientController> client = Client()) {
        client->AddCallbacks(Ref<Rt::INetworkListener>(this));
        client->GetNetworkDataHelper().onPlayerLeft.Add(this, &GameServerWantedSystemManager::OnPlayerLeft);
        // A second try, for when the client was not there yet in OnManagerCreate.
        if (!m_WantedSystemCalls) m_WantedSystemCalls = client->GetNetworkCalls<Rt::WantedSystemCalls>();
    }
    Asset<CareerData>()->cacheCarProperties.Add(this, &GameServerWantedSystemManager::CacheCarProperties);
    Wanted().OnGetWantedPlayerDataRequest.AddListener(this,
                                                      &GameServerWantedSystemManager::OnGetWantedPlayerDataRequest);
    // Reads the whole state again, so the lambda needs nothing from the event itself.
    Asset<GameServerEventCollection>()->OnGamePropertiesUpdated.AddListener(this, [this] { ReadSystemState(); });
    if (IsPolice()) {
        Wanted().OnPoliceAcceptToChaseDrifter.AddListener(this,
                                                          &GameServerWantedSystemManager::OnPoliceAcceptToChaseDrifter);
        Wanted().OnAcceptBustDrifterByPolice.AddListener(this,
                                                         &GameServerWantedSystemManager::OnAcceptBustDrifterByPolice);
        Wanted().OnRejectBustDrifterByPolice.AddListener(this,
                                                         &GameServerWantedSystemManager::OnRejectBustDrifterByPolice);
        Wanted().OnUpdatePursuitAnalytics.AddListener(this, &GameServerWantedSystemManager::OnUpdatePursuitAnalytics);
    }
    if (IsDrifter()) {
        // The lambda drops the returned bool. Points that come by this event do not start the
        // collision pause, which only HandleDrifterCollisionEnter does.
        Wanted().GainDrifterHitPoints.AddListener(this,
                                                  [this](const std::string& type) { OnGainDrifterHitPoints(type); });
        // This class raises the same event itself, so its own handler runs in the middle of
        // OnDrifterWantedLevelChanged and ResetWantedLevelDisplay.
        Wanted().OnDrifterWantedLevelChanged.AddListener(this,
                                                         &GameServerWantedSystemManager::OnShownWantedLevelChanged);
        if (const Ref<GameAdsManager> ads = GetManager<GameAdsManager>())
            ads->onShowingRewardedAd.Add(this, &GameServerWantedSystemManager::OnShowingRewardedAd);
    }
    // A car made before this manager was listening.
    if (const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar; car && car->IsMine())
        CacheCarProperties(car);
}

// The counterpart of AddListeners. It removes the subscriptions of both careers without asking
// which one is active, because the career may have changed since they were added.
void GameServerWantedSystemManager::RemoveListeners() {
    if (!IsSystemAvailable(false)) return;
    if (const Ref<Rt::NetworkClientController> client = Client()) {
        client->RemoveCallbacks(Ref<Rt::INetworkListener>(this));
        client->GetNetworkDataHelper().onPlayerLeft.RemoveAll(this);
    }
    Asset<CareerData>()->cacheCarProperties.RemoveAll(this);
    Wanted().OnGetWantedPlayerDataRequest.RemoveListeners(this);
    Wanted().OnPoliceAcceptToChaseDrifter.RemoveListeners(this);
    Wanted().OnAcceptBustDrifterByPolice.RemoveListeners(this);
    Wanted().OnRejectBustDrifterByPolice.RemoveListeners(this);
    Wanted().OnUpdatePursuitAnalytics.RemoveListeners(this);
    Wanted().GainDrifterHitPoints.RemoveListeners(this);
    Wanted().OnDrifterWantedLevelChanged.RemoveListeners(this);
    Asset<GameServerEventCollection>()->OnGamePropertiesUpdated.RemoveListeners(this);
    if (const Ref<GameAdsManager> ads = GetManager<GameAdsManager>()) ads->onShowingRewardedAd.RemoveAll(this);
    // The car can outlive this manager, so its contact handlers and the exit guard, which points
    // back here, must go too.
    ForgetCar();
    if (Config().policeConfig.isPoliceAlreadyChasing) ClearChase();
    m_LetGoChases.clear();
    m_DrifterIsWanted = false;
    m_DrifterIsFrozen = false;
    // The list lives in the shared asset and would otherwise show this room's wanted players in
    // the next one.
    Config().wantedPlayers.clear();
}

// Who is who

bool GameServerWantedSystemManager::IsDrifter() const {
    return Asset<CareerData>()->GetActiveCareerType() == CareerType::Drifter;
}

bool GameServerWantedSystemManager::IsPolice() const {
    return Asset<CareerData>()->GetActiveCareerType() == CareerType::Police;
}

// Zero means that there is no client. Zero is also what ClearChase leaves as the chased actor, so
// the value must not be taken for a real player.
uint8_t GameServerWantedSystemManager::LocalActorId() const {
    const Ref<Rt::NetworkClientController> client = Client();
    return client ? client->GetNetworkDataHelper().GetActorIdFromBackendId(
                        Asset<BackendPlayerScriptableData>()->BackendId())
                  : 0;
}

// Leads from the room's short actor id to the lasting id that the player registry and the wanted
// list are keyed by. It is empty without a client.
std::string GameServerWantedSystemManager::BackendIdOf(uint8_t actorId) const {
    const Ref<Rt::NetworkClientController> client = Client();
    return client ? client->GetNetworkDataHelper().GetBackendIdFromActorId(actorId) : std::string();
}

// Returns a copy, so the profile stays usable after the player has left the registry;
// m_ChasedDrifter depends on that.
std::optional<OnlineUserModel> GameServerWantedSystemManager::PlayerOf(const std::string& backendId) const {
    const OnlineUserModel* player = Asset<GamePlayNetworkPlayerData>()->Value().Find(backendId);
    return player ? std::optional(*player) : std::nullopt;
}

// Asked before points are gained. A drifter who is already wanted stays in the system even when
// the room switches it off, so a started chase can run to its end; only a player who is not wanted
// is stopped by the switch. A running challenge blocks both.
bool GameServerWantedSystemManager::IsWantedSystemRunning() const {
    if (!m_DrifterIsWanted && !m_IsWantedSystemOn) {
        Log::Info("Wanted system is not running, cannot perform wanted system related things.");
        return false;
    }
    if (!Asset<ChallengeModeData>()->CanChallengeOtherPlayer(Asset<BackendPlayerScriptableData>()->BackendId())) {
        Log::Info("Player is in challenge, cannot gain wanted hit point.");
        return false;
    }
    return true;
}

// The car

void GameServerWantedSystemManager::CacheCarProperties(Ref<CarProperties> car) {
    // The same car can come twice, once from the event and once from the end of AddListeners.
    // Taking it again would add a second guard and count each contact twice.
    if (!car || car == m_MyCarProperties) return;
    // Must come before the new car is stored, since ForgetCar unsubscribes from and then clears
    // whatever m_MyCarProperties holds.
    ForgetCar();
    m_MyCarProperties = car;
    car->onContactBegin.Add(this, &GameServerWantedSystemManager::OnCarCollisionEnter);
    // Triggers matter only for hideouts, and only drifters hide.
    if (IsDrifter()) {
        car->onTriggerEnter.Add(this, &GameServerWantedSystemManager::OnCarTriggerEnter);
        car->onTriggerExit.Add(this, &GameServerWantedSystemManager::OnCarTriggerExit);
    }
    // The guard sits on the car's own object and asks back through its manager reference, so the
    // car needs to know nothing about wanted levels.
    const Ref<WantedCarExitGuard> guard = car->Object().AddComponent<WantedCarExitGuard>();
    guard->manager = this;
    m_ExitGuard = guard;
}

// Does nothing harmful when there is no car or guard, so both a change of car and the shutdown can
// call it unconditionally.
void GameServerWantedSystemManager::ForgetCar() {
    if (m_MyCarProperties) {
        m_MyCarProperties->onContactBegin.RemoveAll(this);
        m_MyCarProperties->onTriggerEnter.RemoveAll(this);
        m_MyCarProperties->onTriggerExit.RemoveAll(this);
    }
    if (m_ExitGuard) m_ExitGuard->Destroy();
    m_ExitGuard = nullptr;
    m_MyCarProperties = nullptr;
}

// Answering no also raises the notice on screen, so this is for a real attempt to leave the car.
// Code that only wants to know the state should use IsHeldAtTheWheel, which is silent.
bool GameServerWantedSystemManager::CanWantedDrifterExitCar() {
    if (!IsDrifter()) {
        Log::Info("Only drifter can check wanted status.");
        return true;
    }
    if (!IsHeldAtTheWheel()) return true;
    Wanted().OnShowCannotExitCarNotification.Raise();
    return false;
}

bool GameServerWantedSystemManager::IsHeldAtTheWheel() const {
    return IsDrifter() && m_DrifterIsWanted;
}

// Follows the level as it is shown: once the display reaches zero stars the player may leave the
// car and the hideouts disappear from the map. A second call finds m_DrifterIsWanted already false
// and returns.
void GameServerWantedSystemManager::OnShownWantedLevelChanged(const DrifterWantedLevelChangedEventArgs& level) {
    if (level.currentWantedStars != 0 || !m_DrifterIsWanted) return;
    m_DrifterIsWanted = false;
    ShowHideOutMiniMapItem(false);
}

// Collisions and hit points

void GameServerWantedSystemManager::OnCarCollisionEnter(const Contact& contact) {
    // One flag serves both careers. It is tested first because one crash can bring several
    // contacts in quick succession.
    if (m_IsCollisionCoolDown) return Log::Info("Wanted System Collision is in cooldown.");
    if (IsDrifter()) return HandleDrifterCollisionEnter(contact);
    if (IsPolice()) HandlePoliceCollisionEnter(contact);
}

// Turns a contact into the name of a gain type: a car is named by its driver's career, a prop by
// its type. Anything else, and any contact that is too soft, earns nothing. The name then goes
// through the limits in OnGainDrifterHitPoints.
void GameServerWantedSystemManager::HandleDrifterCollisionEnter(const Contact& contact) {
    if (!IsWantedSystemRunning()) return;
    // A prisoner can still bump into things, but must not earn stars for it.
    if (const auto* drifter = Asset<CareerData>()->GetPlayerProgression<DrifterCareerProgression>();
        drifter && drifter->isInJail)
        return;
    if (!contact.collider) return;
    const WantedSystemDrifterConfig& config = Config().drifterConfig;
    const float impact = glm::length(contact.relativeVelocity);
    // The layer of the object as a whole comes first; a contact without an object is judged by the
    // layer of the collider that was touched.
    const int layer = contact.object ? contact.object->Layer() : contact.collider->Layer();

    std::string type;
    if (layer == m_VehicleLayer) {
        if (impact < config.drifterImpact)
            return Log::Info("Low impact collision with player car, ignoring. Impact force: {}", impact);
        // Applies only when accurateCollision is set; otherwise being hit counts the same as
        // hitting.
        if (config.accurateCollision && !DidICauseCollision(contact))
            return Log::Info("Collision detected but it seems I did not cause it, ignoring.");
        // Only a car driven by another player and carrying that player's properties can be named,
        // because the career is read from them.
        const Ref<CarProperties> other = contact.object ? contact.object->GetComponent<CarProperties>() : nullptr;
        if (!other || other->Settings().carControl != CarControl::Other || !other->Settings().userCustomProperties)
            return;
        const CareerType career = other->Settings().userCustomProperties->careerType;
        if (career == CareerType::Drifter) {
            type = HitDrifterCar;
        } else if (career == CareerType::Police) {
            type = HitPoliceCar;
        } else {
            return;
        }
    } else if (layer == m_PropsLayer) {
        if (impact < config.drifterImpact)
            return Log::Info("Low impact collision with prop, ignoring. Impact force: {}", impact);
        // The component may sit on the touched collider's object or on the object that the contact
        // names, so both are searched, the nearer one first.
        Ref<PhysicalProp> prop = contact.collider->Object().GetComponent<PhysicalProp>();
        if (!prop && contact.object) prop = contact.object->GetComponent<PhysicalProp>();
        if (!prop) return;
        type = PropsTypeNames[static_cast<int>(prop->propsType)];
    } else {
        return;
    }
    // The pause starts only when points were really sent. A hit refused by a limit therefore does
    // not block a valid hit on something else right after it.
    if (OnGainDrifterHitPoints(type)) StartRoutine(CollisionCoolDown());
}

// Decides whether the local car was the one that drove into the other. It must have been struck on
// its front, have been moving at 3 or more, and not have been clearly slower than the other car. A
// missing body or an empty point list counts as not caused.
bool GameServerWantedSystemManager::DidICauseCollision(const Contact& contact) const {
    if (contact.points.empty() || !contact.body || !m_MyCarProperties || !m_MyCarProperties->Body()) return false;
    const RigidBody& mine = *m_MyCarProperties->Body();
    Vector3 direction = contact.points.front().position - mine.WorldCenterOfMass();
    // Normalising a vector of almost no length would divide by zero. The zero vector used instead
    // gives a front impact of 0, which the next test rejects.
    direction = glm::length(direction) > 0.00001f ? glm::normalize(direction) : Vector3(0);
    const float frontImpact = glm::dot(direction, m_MyCarProperties->Object().Forward());
    // With a forward vector of length one, 0.5 is the cosine of 60 degrees: the point of contact
    // must lie within 60 degrees of straight ahead.
    if (frontImpact < 0.5f) return false;
    // The speeds as they met: by the time this is heard the blow has already pushed the other car on.
    const Vector3 myVelocity = mine.Mass() > 0 ? mine.Velocity() - contact.impulse / mine.Mass() : mine.Velocity();
    // The impulse divided by the mass is the change that the blow made, and it is taken off again.
    // A car of mass 1000 now moving at 15, pushed back by an impulse of 5000, was moving at 20.
    const float mySpeed = glm::length(myVelocity);
    if (mySpeed < 3) return false;
    // The relative velocity is used here as the other car's minus this one's, so adding this car's
    // own velocity gives the other's.
    const float otherSpeed = glm::length(myVelocity + contact.relativeVelocity);
    // Above 10 the other car may be a tenth faster, up to 3, and the local player still counts as
    // the cause. At 20 the margin is 2, so another car at 21 passes and one at 22 does not. At 40
    // it is capped at 3. At 8 there is no margin, and an equal speed already fails.
    const float speedOffset = mySpeed > 10 ? std::clamp(mySpeed * 0.1f, 0.2f, 3.0f) : 0.0f;
    if (otherSpeed >= mySpeed + speedOffset) return false;
    Log::Info("All Data for Collision :: mySpeed: {} :: otherSpeed: {} :: speedOffset: {} :: frontImpact: {}", mySpeed,
              otherSpeed, speedOffset, frontImpact);
    return true;
}

// Started by drifters and officers alike after a hit that was sent. The flag is set by the routine
// itself, so callers have nothing to reset.
Routine GameServerWantedSystemManager::CollisionCoolDown() {
    m_IsCollisionCoolDown = true;
    co_await Seconds(CollisionCoolDownSeconds);
    m_IsCollisionCoolDown = false;
}

// Returns true only when points went to the server. Three limits come first: the system must be
// running, the drifter's stars must not be past the type's ceiling, and the type's own pause must
// be over.
bool GameServerWantedSystemManager::OnGainDrifterHitPoints(const std::string& gainPointType) {
    if (!IsWantedSystemRunning() || !m_WantedSystemCalls) return false;
    WantedSystemDrifterConfig& config = Config().drifterConfig;
    const GainHitPointConfig* gain = config.gainHitPoints.Find(gainPointType);
    if (!gain) {
        Log::Error("[WantedSystemManager] No hit point config found for hit point type: {}", gainPointType);
        return false;
    }
    // The ceiling itself still earns: with maxHitForStar at 3, a drifter with three stars gains
    // points and one with four does not.
    if (config.currentHitPoint.stars > gain->maxHitForStar) {
        Log::Info("[WantedSystemManager] can not gain hit point because current point is high : {} :: {}",
                  config.currentHitPoint.stars, gain->maxHitForStar);
        return false;
    }
    const DateTime now = Clock::UtcNow();
    // Each type has its own pause, so ramming a barrier does not hold back the points for a police
    // car. A pause of zero turns this test off.
    if (const auto last = m_ExecutedHitPointCoolDown.find(gainPointType);
        gain->hitCoolDownInSec > 0 && last != m_ExecutedHitPointCoolDown.end() &&
        (now - last->second).TotalSeconds() < gain->hitCoolDownInSec) {
        Log::Info("[WantedSystemManager] Hit point gain is in cooldown for hit point type: {}", gainPointType);
        return false;
    }
    // Noted only after every test has passed, so a refused hit does not lengthen the pause.
    m_ExecutedHitPointCoolDown[gainPointType] = now;
    // The local total is left alone here. It changes when the server answers in
    // OnDrifterHitPointResponse or OnDrifterWantedLevelChanged.
    m_WantedSystemCalls->SendDrifterHitPoints(gain->gainHitPoint);
    Wanted().OnShowWrecking.Raise(gain->gainHitPoint);
    // The total and the stars passed on are those from before this hit, since the server has not
    // answered yet.
    m_WantedSystemAnalyticsState->OnHitPointsClaimed(
        gainPointType, gain->gainHitPoint, config.currentHitPoint.totalHitPoints, config.currentHitPoint.stars);
    return true;
}

// Sends points straight to the server, past the limits, pauses and running check of
// OnGainDrifterHitPoints.
void GameServerWantedSystemManager::TestGainWantedHitPoint(uint8_t gainPoints) {
    if (IsPolice()) return Log::Error("Police cannot gain wanted hit points.");
    if (m_WantedSystemCalls) m_WantedSystemCalls->SendDrifterHitPoints(gainPoints);
}

// Totals and levels

void GameServerWantedSystemManager::OnDrifterHitPointResponse(const Rt::DrifterHitPointResponse& response) {
    WantedSystemConfig& config = Config();
    const HitPointData& next = response.hitPointData;
    // A copy, because currentHitPoint is overwritten below while the old total is still needed for
    // the analytics.
    const HitPointData old = config.drifterConfig.currentHitPoint;
    // Only progress within the same star is shown from here. A change of star is announced by
    // OnDrifterWantedLevelChanged, which can name the old and the new level.
    if (next.stars == old.stars && next.totalHitPoints != old.totalHitPoints) {
        Wanted().OnDrifterWantedLevelChanged.Raise(
            {next.stars, next.stars, next.totalHitPoints, MaxHitPointsFor(config.wantedSystemPoints, next.stars)});
    }
    config.drifterConfig.currentHitPoint = next;
    ShowHideOutMiniMapItem(next.stars != 0);
    m_WantedSystemAnalyticsState->OnLocalTotalsChanged(old.totalHitPoints, next.totalHitPoints);
}

// Comes for every wanted player in the room, the local one included. The local level drives the
// own display and the hold on the car; another's level feeds the chase panel and the notice to the
// room. Both end up in the wanted list.
void GameServerWantedSystemManager::OnDrifterWantedLevelChanged(const Rt::OnDrifterWantedLevelChanged& change) {
    WantedSystemConfig& config = Config();
    const HitPointData& level = change.hitPointData;
    const std::string backendId = BackendIdOf(change.wantedPlayerActorId);
    if (change.wantedPlayerActorId == LocalActorId()) {
        const HitPointData old = config.drifterConfig.currentHitPoint;
        if (level.stars != old.stars) {
            Wanted().OnDrifterWantedLevelChanged.Raise({old.stars, level.stars, level.totalHitPoints,
                                                        MaxHitPointsFor(config.wantedSystemPoints, level.stars)});
        }
        // Set after the event above, whose listener may have cleared the flag already. This line
        // has the last word, taken from the level the server sent.
        m_DrifterIsWanted = level.stars != 0;
        config.drifterConfig.currentHitPoint = level;
        ShowHideOutMiniMapItem(m_DrifterIsWanted);
        m_WantedSystemAnalyticsState->OnLocalWantedLevel(old.stars, level.stars);
    } else {
        // Keeps the highest level ever seen for this player, because an escape is announced by the
        // peak and not by the last level. Stars of 2, 4 and 3 in turn leave 4. The first sighting
        // creates the entry at zero.
        uint8_t& highest = m_CatchPlayerForBustedView[backendId];
        highest = std::max(highest, level.stars);
        const bool isChasingIt =
            config.policeConfig.isPoliceAlreadyChasing && change.wantedPlayerActorId == m_PoliceChasingDrifterActorId;
        // The panel is refreshed only for the drifter it shows, and only when the stars differ, so
        // repeated messages do not redraw it.
        if (config.policeConfig.isPoliceAlreadyChasing && m_WantedHealthStatusUpdateArgs &&
            m_WantedHealthStatusUpdateArgs->drifterActorId == change.wantedPlayerActorId &&
            m_WantedHealthStatusUpdateArgs->drifterWantedStars != level.stars) {
            m_WantedHealthStatusUpdateArgs->drifterWantedStars = level.stars;
            Wanted().OnWantedHealthStatusUpdate.Raise(*m_WantedHealthStatusUpdateArgs);
        }
        // The officer on this chase already has the drifter on his panel, so the notice goes to
        // everyone else.
        if (!isChasingIt && level.stars >= config.drifterConfig.wantedAlertStar) {
            if (const auto player = PlayerOf(backendId)) {
                Wanted().OnMostGlobalWantedNotification.Raise({player->playerName, level.stars});
            } else {
                Log::Error("[WantedSystemManager] Didn't find player for ActorId for global wanted notification -- {}",
                           change.wantedPlayerActorId);
            }
        }
    }
    config.wantedPlayers.insert_or_assign(backendId, level);
    Wanted().OnWantedPlayersUpdated.Raise();
}

// Puts the display back to no stars and no points, with the first entry's maximum as the end of
// the bar. Since the new level is zero, the event also reaches OnShownWantedLevelChanged, which
// frees the drifter from the wheel.
void GameServerWantedSystemManager::ResetWantedLevelDisplay() {
    const auto& points = Config().wantedSystemPoints;
    Wanted().OnDrifterWantedLevelChanged.Raise({0, 0, 0, points.empty() ? 0 : points.front().maxHitPoints});
}

// Hideouts, decay, freezing

void GameServerWantedSystemManager::ShowHideOutMiniMapItem(bool isShown) {
    // Repeated calls with the same state raise nothing, so callers may ask after every message.
    // The event carries whether to hide the item, hence the negation.
    if (m_IsDrifterHideOutMiniMapShown == isShown) return;
    m_IsDrifterHideOutMiniMapShown = isShown;
    Asset<MiniMapEventCollection>()->OnHideMiniMapItem.Raise({HideOutMiniMapItemId, !isShown});
}

// The flag keeps a hideout with several trigger colliders from being reported more than once on
// the way in.
void GameServerWantedSystemManager::OnCarTriggerEnter(Collider& other) {
    if (other.Tag() != HideOutTag || !m_DrifterIsWanted || m_IsDrifterInHideOut || !m_WantedSystemCalls) return;
    m_IsDrifterInHideOut = true;
    m_WantedSystemCalls->UpdatePlayerHiddenState(LocalActorId(), true);
    Wanted().ShowHideOutMessage.Raise();
}

void GameServerWantedSystemManager::OnCarTriggerExit(Collider& other) {
    // Asks whether the drifter was reported as hidden, not whether he is still wanted. His stars
    // may have decayed to zero inside, and the server must still hear that he came out.
    if (other.Tag() != HideOutTag || !m_IsDrifterInHideOut) return;
    m_IsDrifterInHideOut = false;
    if (m_WantedSystemCalls) m_WantedSystemCalls->UpdatePlayerHiddenState(LocalActorId(), false);
}

void GameServerWantedSystemManager::OnUpdateDecayStateResponse(const Rt::UpdateDecayStateRequest& decay) {
    m_WantedSystemAnalyticsState->OnDecayNotice(decay.isDecaying, Config().drifterConfig.currentHitPoint.stars);
    // The second value says whether the hideout speeds up the decay: a multiplier of 1 gives
    // false, 1.5 gives true.
    Wanted().OnDrifterDecayStateChange.Raise({decay.isDecaying, decay.hideoutDecayMultiplier > 1.0f,
                                              decay.decayDuration, decay.decayAmount, decay.currentStar});
}

// Only touches a panel about this actor. The last update goes out with the hide flag set, and the
// data is dropped after it, because the event needs them.
void GameServerWantedSystemManager::HideChaseStatusAbout(uint8_t actorId) {
    if (!m_WantedHealthStatusUpdateArgs || m_WantedHealthStatusUpdateArgs->drifterActorId != actorId) return;
    m_WantedHealthStatusUpdateArgs->isHideView = true;
    Wanted().OnWantedHealthStatusUpdate.Raise(*m_WantedHealthStatusUpdateArgs);
    m_WantedHealthStatusUpdateArgs.reset();
}

// The server holds the drifter so that an officer can make the arrest. Control of the car is taken
// here and is given back by ReleaseLocalDrifter when nobody does. The frozen flag tells
// OnWantedCompleted that there is something to release.
void GameServerWantedSystemManager::OnFreezeWantedPlayerRequest(const Rt::FreezeWantedPlayerRequest&) {
    m_DrifterIsFrozen = true;
    if (m_MyCarProperties && m_MyCarProperties->carController) m_MyCarProperties->carController->canControl = false;
    HideChaseStatusAbout(LocalActorId());
    Wanted().OnWantedDrifterBusted.Raise();
    ShowHideOutMiniMapItem(false);
}

// Officers and drifters read the same message differently. An officer updates the panel that was
// made when his chase was accepted and ignores other chases. A drifter's panel is made here with
// the first update about himself; updates about others are only passed on.
void GameServerWantedSystemManager::OnWantedChaseStatusUpdate(const Rt::WantedChaseStatusUpdate& status) {
    const OnWantedPlayerChasingArgs chasing{status.wantedPlayerActorId, status.chasingAgentCount,
                                            status.chasingRealPoliceCount};
    if (IsPolice()) {
        // The capture hides the panel of the chased drifter; the count of the hit that froze it may be read after.
        if (!m_WantedHealthStatusUpdateArgs && status.wantedPlayerActorId == m_PoliceChasingDrifterActorId) return;
        if (!m_WantedHealthStatusUpdateArgs)
            return Log::Error(
                "[WantedSystemManager] Received WantedChaseStatusUpdate but m_ShowPoliceChasingDrifterViewArgs is "
                "null.");
        if (status.wantedPlayerActorId != m_WantedHealthStatusUpdateArgs->drifterActorId) return;
        Wanted().OnWantedPlayerChasing.Raise(chasing);
        if (const auto player = PlayerOf(status.wantedPlayerActorId)) {
            m_WantedHealthStatusUpdateArgs->drifterProfile = *player;
            // Refreshed with each update, so the latest known profile is at hand if the drifter
            // leaves and drops out of the registry.
            m_ChasedDrifter = player;
        } else {
            Log::Error("[WantedSystemManager] Didn't find player for ActorId: {}", status.wantedPlayerActorId);
        }
        m_WantedHealthStatusUpdateArgs->requiredTotalPoliceHits = status.requiredTotalPoliceHits;
        m_WantedHealthStatusUpdateArgs->currentTotalPoliceHits = status.currentTotalPoliceHits;
        return Wanted().OnWantedHealthStatusUpdate.Raise(*m_WantedHealthStatusUpdateArgs);
    }
    // A chase that ended tells a drifter no more that the police are on his tail, nor does one that froze him: the
    // count of the hit that froze him is read after the freeze, and a chaser who leaves is counted out after it.
    if (status.wantedPlayerActorId == LocalActorId() && (!m_DrifterIsWanted || m_DrifterIsFrozen)) return;
    Wanted().OnWantedPlayerChasing.Raise(chasing);
    if (status.wantedPlayerActorId == LocalActorId())
        m_WantedSystemAnalyticsState->OnLocalChaseStatus(status.chasingRealPoliceCount, status.chasingAgentCount);
    if (status.wantedPlayerActorId != LocalActorId() || !m_DrifterIsWanted) return;
    if (!m_WantedHealthStatusUpdateArgs) {
        // Made on the first update about the local drifter. Later updates reuse it until
        // HideChaseStatusAbout resets it.
        m_WantedHealthStatusUpdateArgs.emplace().drifterActorId = status.wantedPlayerActorId;
        if (const auto player = PlayerOf(status.wantedPlayerActorId)) {
            m_WantedHealthStatusUpdateArgs->drifterProfile = *player;
        } else {
            Log::Error("[WantedSystemManager] Didn't find player for drifter ActorId: {}", status.wantedPlayerActorId);
        }
    }
    // The message carries no stars, so they come from the drifter's own level as last told by the
    // server.
    m_WantedHealthStatusUpdateArgs->drifterWantedStars = Config().drifterConfig.currentHitPoint.stars;
    m_WantedHealthStatusUpdateArgs->requiredTotalPoliceHits = status.requiredTotalPoliceHits;
    m_WantedHealthStatusUpdateArgs->currentTotalPoliceHits = status.currentTotalPoliceHits;
    Wanted().OnWantedHealthStatusUpdate.Raise(*m_WantedHealthStatusUpdateArgs);
}

void GameServerWantedSystemManager::OnShowingRewardedAd(bool isShowing) {
    // Only a wanted drifter's ads concern the server; without a chase nothing is sent.
    if (m_DrifterIsWanted && m_WantedSystemCalls) m_WantedSystemCalls->SendWatchAdStatus(isShowing);
}

// The wanted players' list

void GameServerWantedSystemManager::OnGetWantedPlayerDataRequest(const GetWantedPlayerDataEventArgs& request) {
    // The server's answer does not say which request it belongs to, so just the latest one is kept
    // and a newer request replaces it.
    m_GetWantedPlayerEventArgs = request;
    if (m_WantedSystemCalls) m_WantedSystemCalls->SendAllWantedPlayerDataRequest();
}

void GameServerWantedSystemManager::OnAllWantedPlayerDataResponse(const Rt::AllWantedPlayerDataResponse& response) {
    if (!m_GetWantedPlayerEventArgs)
        return Log::Error("[WantedSystemManager] No GetWantedPlayerDataRequest found for the response.");
    const auto& actorIds = response.allWantedPlayerActorIds;
    const auto& levels = response.allWantedPlayerData;
    const auto answer = m_GetWantedPlayerEventArgs->responseCallback;
    // The two lists belong together by index. With different lengths a level could be shown under
    // the wrong player, so the whole answer is dropped and the caller gets null.
    if (actorIds.Count() != levels.Count()) {
        Log::Error("[WantedSystemManager] Mismatch in lengths of allWantedPlayerActorIds and allWantedPlayerData.");
        return answer(nullptr);
    }
    if (actorIds.Count() == 0) {
        Log::Error("[WantedSystemManager] No wanted player data received.");
        return answer(nullptr);
    }
    std::vector<WantedPlayer> players;
    for (int index = 0; index < actorIds.Count(); ++index) {
        const uint8_t actorId = actorIds[index];
        // A player whom the registry does not know is left out and the rest are still listed. The
        // result can therefore be an empty list, which is not the null that the failures give.
        if (const auto player = PlayerOf(actorId)) {
            players.push_back({actorId, *player, levels[index]});
        } else {
            Log::Error("[WantedSystemManager] Didn't find player to show wanted list ActorId: {}", actorId);
        }
    }
    // The pointer leads to a local vector and is valid only during the call: the callback must
    // copy what it wants to keep.
    answer(&players);
}

// The police's side

void GameServerWantedSystemManager::OnRequestForChaseWantedPlayer(const Rt::RequestForChaseWantedPlayer& alert) {
    // An officer takes one chase at a time, so alerts are dropped while he is on one.
    if (!IsPolice() || Config().policeConfig.isPoliceAlreadyChasing) return;
    const std::string backendId = BackendIdOf(alert.wantedPlayerActorId);
    const DateTime now = Clock::UtcNow();
    // The pause counts per drifter, from the last alert that passed. With
    // nextPoliceAlertRequestMin at 2, an alert at 12:00 passes, one at 12:01 is dropped without
    // moving the time, and one at 12:02 passes again.
    if (const auto last = m_LastPoliceAlertRequestTime.find(backendId);
        last != m_LastPoliceAlertRequestTime.end() &&
        (now - last->second).TotalMinutes() < Config().policeConfig.nextPoliceAlertRequestMin)
        return;
    m_LastPoliceAlertRequestTime[backendId] = now;
    const auto player = PlayerOf(backendId);
    if (!player)
        return Log::Error("[WantedSystemManager] Didn't find player to show police alert view ActorId: {}",
                          alert.wantedPlayerActorId);
    Wanted().OnPoliceAlertTriggered.Raise({*player, alert.wantedPlayerActorId, alert.hitPointData,
                                           alert.chasingRealPoliceCount, alert.maxPoliceChaseCount});
}

void GameServerWantedSystemManager::OnPoliceAcceptToChaseDrifter(const PoliceAcceptToChaseDrifterEventArgs& request) {
    // Held until the server replies, since its message carries neither the callback nor the stars
    // that the chase starts with.
    m_PoliceAcceptToChaseDrifterArgs = request;
    if (m_WantedSystemCalls) m_WantedSystemCalls->SendPoliceAcceptToChasePlayer(request.drifterActorId);
}

// Handles two different messages in one form: the answer to this officer's own request, and a
// refusal he did not ask for, which takes his running chase away. The second is recognised first,
// because without a pending request it would otherwise end as an error.
void GameServerWantedSystemManager::OnPoliceAcceptedToChasePlayerResponse(
    const Rt::PoliceAcceptedToChasePlayerResponse& response) {
    Log::Info("Accepted Request : {}", response.isAccepted);
    // The server gives the seat of a chaser who stayed off the drifter's tail to an officer on it, and tells him with
    // a refusal that he did not ask for.
    const bool isUnseated = !response.isAccepted && Config().policeConfig.isPoliceAlreadyChasing &&
                            response.wantedPlayerActorId == m_PoliceChasingDrifterActorId &&
                            (!m_PoliceAcceptToChaseDrifterArgs ||
                             m_PoliceAcceptToChaseDrifterArgs->drifterActorId != response.wantedPlayerActorId);
    if (isUnseated) {
        Log::Info("[WantedSystemManager] Another officer on the drifter's tail took this chase.");
        StopChasing();
        return ResumePatrol();
    }
    if (!m_PoliceAcceptToChaseDrifterArgs)
        return Log::Error("[WantedSystemManager] Didn't have accept to chase request.");
    // Taken out of the member at once, so one request is answered only once, and a later message
    // about the same drifter can be told from an answer.
    const PoliceAcceptToChaseDrifterEventArgs request = *std::exchange(m_PoliceAcceptToChaseDrifterArgs, std::nullopt);
    if (response.wantedPlayerActorId != request.drifterActorId) {
        return Log::Error(
            "[WantedSystemManager] Received PoliceAcceptedToChasePlayerResponse for ActorId: {}, but expected ActorId: "
            "{}",
            response.wantedPlayerActorId, request.drifterActorId);
    }
    m_WantedSystemAnalyticsState->OnChaseAnswer(response.isAccepted);
    if (request.responseCallback) request.responseCallback(response.isAccepted);
    // Leaves no half-started chase behind and raises no events, since no sound, marker or panel
    // was started for it.
    if (!response.isAccepted) return ClearChase();
    // Set before the tracking routine starts, which copies the id on its first line. The panel
    // data below must exist too, or the server's next status update would be logged as an error.
    m_PoliceChasingDrifterActorId = request.drifterActorId;
    m_ChasedDrifter = PlayerOf(request.drifterActorId);
    m_WantedHealthStatusUpdateArgs = WantedHealthStatusUpdateArgs{.drifterActorId = request.drifterActorId,
                                                                  .drifterWantedStars = request.drifterWantedStars};
    Config().policeConfig.isPoliceAlreadyChasing = true;
    Wanted().OnStartPoliceChaseSound.Raise();
    // Only one routine may follow a drifter, otherwise two would add the same marker to the map.
    m_Tracking.Stop();
    m_Tracking = StartRoutine(TrackChasedDrifter());
}

// Null until the view has its network car and that car has its properties, which can be some
// frames after the view itself appears. Callers must check on each use.
Ref<CarProperties> GameServerWantedSystemManager::ChasedCar() const {
    if (!m_PoliceChasingDrifterCarNetworkView) return nullptr;
    const Ref<GameServerNetworkCar> car = m_PoliceChasingDrifterCarNetworkView->GetGameServerNetworkCar();
    return car ? car->GetCarProperties() : nullptr;
}

// Waits in two steps, because the pieces come at different times: first for the drifter's car
// view, which is enough for the arrow and the sound, then for the car itself, which the map marker
// follows. ClearChase stops the routine at either wait.
Routine GameServerWantedSystemManager::TrackChasedDrifter() {
    const uint8_t chased = m_PoliceChasingDrifterActorId;
    while (!m_PoliceChasingDrifterCarNetworkView) {
        if (const Ref<Rt::NetworkClientController> client = Client()) {
            // An actor can own views of other kinds, so the cast picks the first one that is a
            // car.
            for (const Ref<Rt::NorvNetworkView>& view : client->GetViewsByActorId(chased)) {
                if (const auto car = Ref<CarNetworkView>(dynamic_cast<CarNetworkView*>(view.Get()))) {
                    m_PoliceChasingDrifterCarNetworkView = car;
                    break;
                }
            }
        }
        if (m_PoliceChasingDrifterCarNetworkView) break;
        co_await NextFrame();
    }
    CareerData& career = *Asset<CareerData>();
    const ActorData& actors = Asset<PlayerActorData>()->Value();
    if (career.updateNavigationArrow && actors.gameplayCharacter) {
        career.updateNavigationArrow.Invoke(Ref<SceneObject>(&actors.gameplayCharacter->Object()),
                                            {Ref<SceneObject>(&m_PoliceChasingDrifterCarNetworkView->Object())}, false);
    }
    m_DecaySound.Stop();
    // Started only now because its loop runs while the view exists and would end at once without
    // it.
    m_DecaySound = StartRoutine(PlayDecaySound());
    while (m_PoliceChasingDrifterCarNetworkView && !ChasedCar()) co_await NextFrame();
    // The view may have gone while the car was awaited, and then there is nothing to mark.
    if (!m_PoliceChasingDrifterCarNetworkView) co_return;
    auto marker = std::make_shared<MiniMapTransformItem>();
    marker->itemType = MiniMapItemType::WantedPlayer;
    marker->canClamp = true;
    // StopChasing builds the same id to remove the marker, so the two must stay alike: for actor 7
    // both give "Wanted_7".
    marker->itemId = WantedMiniMapPrefix + std::to_string(chased);
    marker->layerType = MiniMapLayerType::Medium;
    marker->autoSetNavigationPath = true;
    marker->InitializeData(Ref<SceneObject>(&ChasedCar()->Object()));
    Asset<MiniMapEventCollection>()->addMiniMapItem.Raise(marker);
}

// Lives as long as the chased car's view. Each round waits first, so the first sound can come five
// seconds after the start at the earliest.
Routine GameServerWantedSystemManager::PlayDecaySound() {
    while (m_PoliceChasingDrifterCarNetworkView) {
        co_await Seconds(DecaySoundSeconds);
        // Both cars are checked again because either can disappear during the wait. If the view is
        // gone, continue leads to the loop's condition, which ends the routine.
        if (!m_MyCarProperties || !m_PoliceChasingDrifterCarNetworkView) continue;
        const Vector3 offset =
            m_MyCarProperties->Object().Position() - m_PoliceChasingDrifterCarNetworkView->Object().Position();
        if (glm::dot(offset, offset) < m_DecayDistanceForPolice) Wanted().OnStartSoundDecayingSoundForPolice.Raise();
    }
}

// Counts a ram only against the main collider of the car being chased. Other cars, and other
// colliders of the same car, do not count.
void GameServerWantedSystemManager::HandlePoliceCollisionEnter(const Contact& contact) {
    if (!Config().policeConfig.isPoliceAlreadyChasing) return;
    if (m_PoliceChasingDrifterActorId == 0)
        return Log::Error("[WantedSystemManager] Police is chasing but m_PoliceChasingDrifterActorId is 0.");
    // With neither an object nor a collider the layer becomes -1, meant to match no real layer.
    const int layer = contact.object ? contact.object->Layer() : contact.collider ? contact.collider->Layer() : -1;
    if (layer != m_VehicleLayer || !m_PoliceChasingDrifterCarNetworkView) return;
    const Ref<CarProperties> chased = ChasedCar();
    if (!chased || !chased->mainCollider || contact.collider != chased->mainCollider) return;
    const float impact = glm::length(contact.relativeVelocity);
    // The impact must be above the limit; one exactly equal to it is ignored.
    if (impact <= Config().policeConfig.policeImpact || !m_WantedSystemCalls) return;
    Log::Info("HIT WANTED DRIFTER WITH IMPACT: {}", impact);
    // Sends one hit, however hard the impact. The server adds it up and reports the sum in its
    // chase status.
    m_WantedSystemCalls->SendPoliceHitPointRequest(m_PoliceChasingDrifterActorId, 1);
    Wanted().OnShowPoliceHitToDrifterEffect.Raise();
    StartRoutine(CollisionCoolDown());
}

// The drifter is frozen and waits for an arrest. Only the officer's current chase counts, so a
// notice about a drifter he has let go is refused by the id check.
void GameServerWantedSystemManager::OnRequestArrestFrozenWantedPlayer(
    const Rt::RequestArrestFrozenWantedPlayer& window) {
    if (window.wantedPlayerActorId != m_PoliceChasingDrifterActorId) {
        return Log::Error(
            "[WantedSystemManager] Received arrest frozen wanted player request for ActorId: {}, but current chasing "
            "ActorId is: {}",
            window.wantedPlayerActorId, m_PoliceChasingDrifterActorId);
    }
    // A repeated notice restarts the offer, so that no two routines can raise the capture screen.
    m_CaptureOffer.Stop();
    m_CaptureOffer = StartRoutine(OfferCapture(window));
    HideChaseStatusAbout(window.wantedPlayerActorId);
}

// Measures from the car in PlayerActorData to the chased view. The limit itself is within reach:
// an offset of 3 and 4 gives 25, which passes against a stored 36. Without either car the answer
// is no.
bool GameServerWantedSystemManager::IsWithinBustRange() const {
    const Ref<CarProperties> mine = Asset<PlayerActorData>()->Value().gameplayCar;
    if (!mine || !m_PoliceChasingDrifterCarNetworkView) return false;
    const Vector3 offset = mine->Object().Position() - m_PoliceChasingDrifterCarNetworkView->Object().Position();
    return glm::dot(offset, offset) <= m_PoliceBustDistanceSqr;
}

// The window is taken by value because the routine outlives the network message, and a reference
// would dangle after the first wait.
Routine GameServerWantedSystemManager::OfferCapture(Rt::RequestArrestFrozenWantedPlayer window) {
    // The ram that froze the drifter pushes the two cars apart, and the notice comes a little after it: an officer
    // who is not within reach as it comes is offered the arrest once he drives up, while the server still holds the
    // drifter. The seconds that he takes are spent of the window as the link's are.
    const double noticedAt = Time::UnscaledNow();
    while (!IsWithinBustRange()) {
        // The time is up before the officer got near, so no capture screen appears and the
        // server's end of the chase is what follows.
        if (Time::UnscaledNow() - noticedAt >= window.arrestWindowSeconds) co_return;
        co_await NextFrame();
    }
    const auto player = PlayerOf(window.wantedPlayerActorId);
    if (!player) {
        Log::Error("[WantedSystemManager] Didn't find online user mode for ActorId: {}", window.wantedPlayerActorId);
        co_return;
    }
    const Ref<Rt::NetworkClientController> client = Client();
    // RTT is turned from milliseconds into seconds here. With 120 ms and 1.5 seconds of driving,
    // 1.62 seconds are reported as spent, which leaves 3.38 of a window of 5.
    const double roundTrip = client ? double(client->RTT()) / 1000 : 0;
    const double spent = roundTrip + (Time::UnscaledNow() - noticedAt);
    Wanted().OnDrifterCapturedByPolice.Raise(
        {*player, window.wantedPlayerActorId, window.arrestWindowSeconds, float(spent)});
}

void GameServerWantedSystemManager::OnAcceptBustDrifterByPolice(const AcceptBustDrifterByPoliceArgs& request) {
    // The server alone makes the arrest, and may refuse it: another officer came first, its window closed before the
    // request came, or the drifter left. The screen hears which when the server ends the chase, and a refusal must
    // reach it then. A tap on a drifter whose chase is over came too late, and is told how that chase ended.
    if (!m_WantedSystemCalls || request.drifterActorId != m_PoliceChasingDrifterActorId) {
        // m_EndedChase remembers only the latest ended chase. A tap on any other drifter is
        // answered with TimeUp.
        const bool isEnded = m_EndedChase && m_EndedChase->first == request.drifterActorId;
        if (request.responseCallback) request.responseCallback(isEnded ? m_EndedChase->second : BustAnswer::TimeUp);
        return;
    }
    // A second tap is the same arrest: the server's one answer is told once, to the latest.
    m_AcceptBustDrifterByPoliceArgs = request;
    // Sent after the request is stored, so that the server's answer finds the callback waiting in
    // OnWantedCompleted.
    m_WantedSystemCalls->ArrestFrozenWantedPlayerRequest(request.drifterActorId);
}

void GameServerWantedSystemManager::OnRejectBustDrifterByPolice(uint8_t drifterActorId) {
    // The server ends the chase without an arrest once no chaser who could still make one is left; until then the
    // other officers may. His own part ends with his tap, there as here: he patrols and takes alerts again at once,
    // and is paid what the chase owes him as the server ends it.
    if (!m_WantedSystemCalls || drifterActorId != m_PoliceChasingDrifterActorId) return;
    m_WantedSystemCalls->ReleaseFrozenWantedPlayerRequest(drifterActorId);
    // The profile must be copied before StopChasing clears it. The entry lets OnWantedCompleted
    // find this officer's share later, though he is no longer chasing by then.
    m_LetGoChases.insert_or_assign(drifterActorId, m_ChasedDrifter);
    StopChasing();
    ResumePatrol();
}

// Tells the capture screen how its request ended, once. The callback is moved out first, so a
// second call has nobody left to tell.
void GameServerWantedSystemManager::AnswerArrest(BustAnswer answer) {
    if (!m_AcceptBustDrifterByPoliceArgs) return;
    const Action<BustAnswer> respond = std::exchange(m_AcceptBustDrifterByPoliceArgs->responseCallback, {});
    // After a successful arrest the request stays, without its callback, because OnWantedCompleted
    // still reads from it how the arrest is paid. UseAbilityOrDeductCurrency then drops it.
    if (answer != BustAnswer::Made) m_AcceptBustDrifterByPoliceArgs.reset();
    // Called last, on a local copy, so the callback finds the request already settled.
    if (respond) respond(answer);
}

// The same ending means different things to different officers: an arrest is Made for the one
// whose actor id the server names, and TakenByAnother for the rest.
BustAnswer GameServerWantedSystemManager::BustAnswerOf(const Rt::OnWantedCompleted& result) const {
    switch (result.reason) {
        case Rt::ChaseEnd::Arrested:
            return result.arrestingPoliceId == LocalActorId() ? BustAnswer::Made : BustAnswer::TakenByAnother;
        case Rt::ChaseEnd::Disconnected:
            return BustAnswer::DrifterLeft;
        default:
            // Nobody arrested the frozen drifter within the server's window.
            return BustAnswer::TimeUp;
    }
}

void GameServerWantedSystemManager::OnUpdatePursuitAnalytics(const UpdatePursuitAnalyticsArgs& args) {
    m_WantedSystemAnalyticsState->OnUpdatePursuitAnalytics(args);
}

// Tells the analytics whether a player or an agent made the arrest, judged by the first car view
// of that actor. Without a client, a car view or a loaded car it counts as an agent.
std::string GameServerWantedSystemManager::CaptureTypeOf(uint8_t actorId) const {
    const Ref<Rt::NetworkClientController> client = Client();
    if (!client) return "Agent";
    for (const Ref<Rt::NorvNetworkView>& view : client->GetViewsByActorId(actorId)) {
        const auto* car = dynamic_cast<CarNetworkView*>(view.Get());
        if (!car) continue;
        const Ref<GameServerNetworkCar> networkCar = car->GetGameServerNetworkCar();
        return networkCar && !networkCar->IsAgentCar() ? "Player" : "Agent";
    }
    return "Agent";
}

// Ends the chase on screen as well as in the state: marker, panel and sound go. It does not bring
// back the patrol; callers follow with ResumePatrol when they are done with the drifter.
void GameServerWantedSystemManager::StopChasing() {
    // The marker's id is built from the chased actor, so this has to happen before ClearChase sets
    // that to zero.
    RemoveMiniMapItemArgs marker{WantedMiniMapPrefix + std::to_string(m_PoliceChasingDrifterActorId), true, true};
    Asset<MiniMapEventCollection>()->removeMiniMapItem.Raise(marker);
    // ClearChase drops the panel data, but HideChaseStatusAbout needs them to send the last
    // update. They are therefore copied, put back and then cleared by that call. The listeners
    // thus hear of the hiding when the chase is already marked as over.
    const auto status = m_WantedHealthStatusUpdateArgs;
    ClearChase();
    if (status) {
        m_WantedHealthStatusUpdateArgs = status;
        HideChaseStatusAbout(status->drifterActorId);
    }
    Wanted().OnStopPoliceChaseSound.Raise();
}

// Kept apart from StopChasing because OnWantedCompleted claims the reward between the two.
void GameServerWantedSystemManager::ResumePatrol() {
    Wanted().InvolvedDrifterArrestedOrEscapedByPolice.Raise();
    if (CareerData& career = *Asset<CareerData>(); career.stopNavigationArrow) career.stopNavigationArrow.Invoke();
}

// Resets the state without raising any events, so it also suits a refused request and the
// shutdown. Stopping the routines matters: a capture offer still waiting would otherwise open a
// screen for a chase that is over.
void GameServerWantedSystemManager::ClearChase() {
    Config().policeConfig.isPoliceAlreadyChasing = false;
    m_PoliceChasingDrifterActorId = 0;
    m_ChasedDrifter.reset();
    m_PoliceChasingDrifterCarNetworkView = nullptr;
    m_WantedHealthStatusUpdateArgs.reset();
    m_Tracking.Stop();
    m_DecaySound.Stop();
    m_CaptureOffer.Stop();
}

// The end of a chase

void GameServerWantedSystemManager::OnPlayerLeft(const Rt::NetworkPlayer& player) {
    // The server ends a leaver's chase as it goes, but its notice may be read after the departure, when the actor id
    // that it names no longer leads to the leaver's own id.
    if (Config().wantedPlayers.erase(player.playerId) > 0) Wanted().OnWantedPlayersUpdated.Raise();
}

// Handles the end of every chase in the room, and the order matters. Escapes are announced first,
// then a waiting arrest request gets its answer, then the capture screen closes. After that comes
// the local part, as the caught drifter or as an officer, where the chase state is cleared. The
// wanted list is updated last.
void GameServerWantedSystemManager::OnWantedCompleted(const Rt::OnWantedCompleted& result) {
    const uint8_t drifterId = result.wantedPlayerActorId;
    const uint8_t localId = LocalActorId();
    // Read once at the start and used throughout, since the registry, the peak levels, the alert
    // times and the wanted list are all keyed by it.
    const std::string drifterBackendId = BackendIdOf(drifterId);
    WantedSystemConfig& config = Config();
    Log::Info(
        "[WantedSystemManager] Wanted session completed for ActorId: {} with reason: {}Police arrest id {} Last hit id "
        ": {}",
        drifterId, ReasonName(result.reason), result.arrestingPoliceId, result.lastHitActorId);

    if (result.reason == Rt::ChaseEnd::Escaped) {
        if (drifterId == localId) {
            if (const auto player = PlayerOf(drifterBackendId)) {
                Wanted().OnDrifterEscapeFromPolice.Raise({player->playerName});
            } else {
                Log::Error("[WantedSystemManager] Didn't find player to show escape view ActorId: {}", drifterId);
            }
            // Reported before the level is wiped two lines below, so the analytics get the stars
            // he escaped with.
            m_WantedSystemAnalyticsState->OnLocalEscaped(config.drifterConfig.currentHitPoint.stars);
            ResetWantedLevelDisplay();
            config.drifterConfig.currentHitPoint = {};
        } else if (const auto seen = m_CatchPlayerForBustedView.find(drifterBackendId);
                   seen != m_CatchPlayerForBustedView.end() && seen->second >= config.drifterConfig.wantedAlertStar) {
            if (const auto player = PlayerOf(drifterBackendId)) {
                Wanted().OnDrifterEscapeFromPolice.Raise({player->playerName});
            } else {
                Log::Error("[WantedSystemManager] Didn't find player to show escape view ActorId: {}", drifterId);
            }
            // The peak belongs to this chase; a later one must earn its own announcement.
            m_CatchPlayerForBustedView.erase(seen);
        }
    }

    // Has to run while the request is still there and before the chase is cleared, so the screen
    // learns the result of its own tap first.
    if (m_AcceptBustDrifterByPoliceArgs && m_AcceptBustDrifterByPoliceArgs->drifterActorId == drifterId)
        AnswerArrest(BustAnswerOf(result));
    if (drifterId == m_PoliceChasingDrifterActorId) {
        // Kept for a tap that arrives after this message, which OnAcceptBustDrifterByPolice
        // answers from here.
        m_EndedChase.emplace(drifterId, BustAnswerOf(result));
        // A capture screen still open offers an arrest that the server no longer takes: it closes, saying why.
        Wanted().OnPoliceChaseEnded.Raise({drifterId, BustAnswerOf(result)});
    }

    if (drifterId == localId) {
        Log::Info("Busted reason: {}", ReasonName(result.reason));
        m_DrifterIsWanted = false;
        // Read and cleared in one step: the release below needs to know whether he was frozen,
        // while the next chase must start unfrozen.
        const bool wasFrozen = std::exchange(m_DrifterIsFrozen, false);
        // An arrest leads to the back-end and the jail. In the other endings only a drifter who
        // was frozen needs his controls back, since one who escaped while driving never lost them.
        if (result.reason == Rt::ChaseEnd::Arrested) {
            ArrestLocalDrifter(result);
        } else if (wasFrozen) {
            ReleaseLocalDrifter();
        }
        ShowHideOutMiniMapItem(false);
        HideChaseStatusAbout(localId);
    } else {
        Log::Info("Arrested reason: {}", ReasonName(result.reason));
        bool isInvolved = false;
        const auto letGo = m_LetGoChases.find(drifterId);
        // Worked out before StopChasing, which clears both values that it compares.
        const bool isChasing = config.policeConfig.isPoliceAlreadyChasing && m_PoliceChasingDrifterActorId == drifterId;
        if (isChasing || letGo != m_LetGoChases.end()) {
            // A drifter who left is gone from the registry by now, but the chase knew it.
            std::optional<OnlineUserModel> chased = m_ChasedDrifter;
            if (isChasing) {
                StopChasing();
            } else {
                // Moved out before the entry is erased, as the iterator is invalid afterwards.
                chased = std::move(letGo->second);
                m_LetGoChases.erase(letGo);
            }
            // An escaped drifter earns nobody a reward, so for the officers the chase ends with
            // the clean-up alone.
            if (result.reason != Rt::ChaseEnd::Escaped) {
                const auto& officers = result.realPoliceActorIds;
                const auto mine = std::ranges::find(officers.begin(), officers.end(), localId);
                isInvolved = localId == result.arrestingPoliceId || mine != officers.end();
                // The server owes the reward of a drifter who left only to the officers who rammed it.
                const size_t index = mine - officers.begin();
                // The hits stand at the same index as the officers. With officers 4 and 9 and hits
                // 0 and 2, officer 9 has index 1 and has rammed, while officer 4 has not. The
                // bounds check covers a shorter list of hits and an officer who was not found.
                const bool hasRammed = index < result.realPoliceHits.Count() && result.realPoliceHits[index] > 0;
                const bool isOwed = result.reason != Rt::ChaseEnd::Disconnected || hasRammed;
                if (isInvolved && !isOwed) {
                    Log::Info("[WantedSystemManager] The drifter left before this officer rammed it: no reward.");
                } else if (isInvolved) {
                    const std::string policeId = Asset<BackendPlayerScriptableData>()->BackendId();
                    auto police = PlayerOf(policeId);
                    auto drifter = PlayerOf(drifterBackendId);
                    // The registry's profile comes first, as the fresher one; the copy kept from
                    // the chase fills in when the drifter has gone.
                    if (!drifter) drifter = chased;
                    if (!police)
                        Log::Error("[WantedSystemManager] Didn't find police player for BackendId: {}", policeId);
                    if (!drifter)
                        Log::Error("[WantedSystemManager] Didn't find drifter player for BackendId: {}",
                                   drifterBackendId);
                    ExecuteClaimBustedDrifterReward(police, drifter, result.starsAtTimeOfCompletion,
                                                    BustAnswerOf(result));
                }
                // Only the officer who made the arrest pays for it. The request is still here
                // because AnswerArrest keeps it for this case.
                if (localId == result.arrestingPoliceId && m_AcceptBustDrifterByPoliceArgs)
                    UseAbilityOrDeductCurrency(m_AcceptBustDrifterByPoliceArgs->deductCurrency);
            }
            // An officer who let the drifter go went back to patrol at his tap and may be in
            // another chase by now, which this call would disturb.
            if (isChasing) ResumePatrol();
        }
        if (IsPolice()) Wanted().OnRemoveDrifterAlertFromPolice.Raise(drifterId);
        // The pause between alerts keeps the server's repeats of one chase off the screen; a star that the drifter
        // earns after this chase is a chase of its own, and its first alert is shown whenever it comes.
        m_LastPoliceAlertRequestTime.erase(drifterBackendId);
        // Officers with a share in the chase get the result view with their reward, so the short
        // notice is for the others, and only for drifters with enough stars.
        if (result.reason == Rt::ChaseEnd::Arrested && !isInvolved &&
            result.starsAtTimeOfCompletion >= config.drifterConfig.wantedAlertStar) {
            if (const auto player = PlayerOf(drifterBackendId)) {
                Wanted().OnShowDrifterBustedNotification.Raise({player->playerName, result.starsAtTimeOfCompletion});
            } else {
                Log::Error("[WantedSystemManager] Didn't find player to show drifter busted view ActorId: {}",
                           drifterId);
            }
        }
    }

    if (config.wantedPlayers.erase(drifterBackendId) > 0) Wanted().OnWantedPlayersUpdated.Raise();
}

// Sends the arrest to the back-end and, without waiting, shows the busted view and clears the
// level. The jail comes later, from the answer.
void GameServerWantedSystemManager::ArrestLocalDrifter(const Rt::OnWantedCompleted& result) {
    m_WantedSystemAnalyticsState->OnLocalArrested(CaptureTypeOf(result.arrestingPoliceId));
    BackendPlayerScriptableData& me = *Asset<BackendPlayerScriptableData>();
    const std::string policeBackendId = BackendIdOf(result.arrestingPoliceId);
    const ArrestDrifterRequest request{.hasToPay = false,
                                       .drifterTitleId = me.EntityId(),
                                       .drifterBackendId = me.BackendId(),
                                       .policeBackendId = policeBackendId,
                                       .wantedArrestRequest = {.skipXpProcessing = true, .removePenalty = false}};
    // The game server gives the drifter a cell only while the back-end holds its sentence: the move to jail waits for
    // the back-end's answer, and without a sentence the drifter goes free.
    CallWrapped<ArrestDrifterResult>(
        Constant::FunctionArrestDrifter, request,
        {this, [this](const FunctionAnswer<ArrestDrifterResult>& answer) {
             if (answer.error) {
                 Log::Error("[WantedSystemManager] Failed to call arrest drifter function. Backend error: {}",
                            answer.Message());
                 // A failed call goes the same way with an empty record, so that whoever listens
                 // for the catch still hears of it and the drifter is not left waiting. The same
                 // holds for an answer that reports an error.
                 StartRoutine(WaitAndRelocatePlayerToJail({}));
                 return;
             }
             if (!answer.Succeeded()) {
                 Log::Error("[WantedSystemManager] Failed to arrest drifter. Error code: {}, message: {}",
                            EnumName(answer.result.errorCode), answer.result.errorMessage);
                 StartRoutine(WaitAndRelocatePlayerToJail({}));
                 return;
             }
             if (auto* drifter = Asset<CareerData>()->GetPlayerProgression<DrifterCareerProgression>())
                 drifter->arrestRecord = answer.result.arrestRecord;
             // Removes the penalty from the locally held data as well, so it matches the sentence
             // just given.
             Asset<BackendPlayerScriptableData>()->ReadOnlyData().erase(Constant::DrifterPenaltyKey);
             Log::Info(
                 "[WantedSystemManager] Successfully sent arrest drifter request and got success response from "
                 "function.");
             StartRoutine(WaitAndRelocatePlayerToJail(answer.result.arrestRecord));
         }});

    WantedSystemConfig& config = Config();
    // Copied before the level is cleared, because the busted view shows the stars and points at
    // the moment of the arrest.
    const HitPointData atArrest = config.drifterConfig.currentHitPoint;
    config.drifterConfig.currentHitPoint = {};
    const auto police = PlayerOf(policeBackendId);
    const auto drifter = PlayerOf(me.BackendId());
    if (police && drifter) {
        Wanted().OnShowDrifterBustedView.Raise({*police, *drifter, atArrest});
    } else {
        if (!police) Log::Error("[WantedSystemManager] Didn't find police player for BackendId: {}", policeBackendId);
        if (!drifter) Log::Error("[WantedSystemManager] Didn't find drifter player for BackendId: {}", me.BackendId());
        Log::Error(
            "[WantedSystemManager] Cannot show Police Caught Drifter view due to missing player data. Police "
            "BackendId: "
            "{}, Drifter BackendId: {}",
            policeBackendId, me.BackendId());
    }
    ResetWantedLevelDisplay();
}

void GameServerWantedSystemManager::ReleaseLocalDrifter() {
    Log::Info("[WantedSystemManager] Nobody arrested the frozen drifter: it drives on.");
    // The reverse of what OnFreezeWantedPlayerRequest did to the car. The car can be missing if it
    // was taken away meanwhile, but the event is raised all the same so the screen closes.
    if (m_MyCarProperties && m_MyCarProperties->carController) m_MyCarProperties->carController->canControl = true;
    Wanted().OnWantedDrifterReleased.Raise();
}

// The sentence is passed by value, since the back-end's answer it came from is gone when the wait
// is over.
Routine GameServerWantedSystemManager::WaitAndRelocatePlayerToJail(DrifterArrestRecord sentence) {
    co_await Seconds(RelocationDelaySeconds);
    // The jail takes its cell through the game server, which knows every prisoner's.
    if (auto* drifter = Asset<CareerData>()->GetPlayerProgression<DrifterCareerProgression>())
        drifter->onWantedPlayerCaught.Invoke(sentence);
}

// The arrest is paid in one of two ways: with the bust ability or with currency, as the officer
// chose on the capture screen. The request that carried the choice is dropped first, so the same
// arrest cannot be charged twice.
void GameServerWantedSystemManager::UseAbilityOrDeductCurrency(bool deductCurrency) {
    m_AcceptBustDrifterByPoliceArgs.reset();
    auto* bust = Asset<CareerData>()->GetCareerAbility<PoliceWantedBustAbility>();
    if (!bust) return Log::Error("[WantedSystemManager] The officer has no bust ability to pay the arrest with.");
    if (!deductCurrency) {
        bust->CanPerformAbility({this, [](bool canUse) { Log::Info("Can use bust ability to arrest: {}", canUse); }});
        return;
    }
    // Item and price come from the ability's own data, so the charge follows its configuration.
    const SubtractCurrentRequest request{.itemId = bust->GameAbilityData().currencyId,
                                         .amount = bust->GameAbilityData().currencyAmount,
                                         .placement = Constant::PlacementStopDrifter};
    CallWrapped<UpdatedCurrencyResult>(
        Constant::FunctionSubtractCurrency, request,
        {this, [](const FunctionAnswer<UpdatedCurrencyResult>& answer) {
             if (!answer.Succeeded())
                 return Log::Error("Error in Subtract Currency for Stop Drifter : {}", answer.Message());
             // An empty list means that no new balances came back, and the shown ones are left as
             // they are.
             if (!answer.result.updatedCurrency.empty())
                 ApplyBalances(answer.result.updatedCurrency, "GameServerWantedSystemManager");
         }});
}

void GameServerWantedSystemManager::ExecuteClaimBustedDrifterReward(std::optional<OnlineUserModel> police,
                                                                    std::optional<OnlineUserModel> drifter,
                                                                    uint8_t stars, BustAnswer end) {
    // Everything is captured by value because the answer comes long after the parameters are gone,
    // and possibly after the drifter has left the registry.
    const auto onAnswer = [police, drifter, stars, end](const FunctionAnswer<ClaimBustedRewardsResult>& answer) {
        if (answer.error) return Log::Error("[WantedSystemManager] {}", answer.Message());
        if (!answer.Succeeded()) {
            return Log::Error("Failed to claim busted reward. Error code: {}, message: {}",
                              EnumName(answer.result.errorCode), answer.result.errorMessage);
        }
        const ClaimBustedRewardsResult& result = answer.result;
        Log::Info("Successfully claimed busted reward. Reward items count: {}", result.claimedItems.size());
        Asset<ExecuteGameInventoryOperationEvent>()->Add(result.claimedItems, "GameServerWantedSystemManager");
        int gained = 0;
        // A total below 1 is taken as no XP in this answer; storing it would reset the officer's
        // rank.
        if (result.updatedXp >= 1) {
            CareerData& career = *Asset<CareerData>();
            // The answer holds the new total, not the gain, so the difference is taken before the
            // old total is overwritten. From 1200 to 1350 the view shows 150.
            gained = result.updatedXp - career.Progression().rankXp;
            // As the career manager sets it: the new total, told to whoever shows it, without the progress bar.
            career.Progression().rankXp = result.updatedXp;
            career.onCareerXpChange(result.updatedXp, false);
        }
        // Checked only after items and XP are in place: a missing profile costs the officer the
        // view, not the reward.
        if (!police || !drifter) {
            return Log::Error(
                "[WantedSystemManager] Cannot show Police Caught Drifter view due to missing player data. Police: {}, "
                "Drifter: {}",
                police ? police->playerName : "", drifter ? drifter->playerName : "");
        }
        // Past what the back-end pays for chases in an hour or a day, the reward waits: the view shows what came now.
        const bool isHeld = !result.heldItems.empty();
        if (isHeld) Asset<ShowToastMessageEvent>()->Raise({"Chase Reward Held", MessageType::Warning});
        // Normally the view lists the configured rewards. When part of them is held back it lists
        // the items that were really claimed.
        Wanted().OnShowPoliceCaughtDrifterView.Raise(
            {*police, *drifter, stars, isHeld ? result.claimedItems : Config().policeConfig.bustedRewards, gained,
             end});
    };
    // The request goes out with its default values. Stars, profiles and the ending are used for
    // the view alone and are not sent.
    CallPlain<ClaimBustedRewardsResult>(Constant::FunctionClaimDrifterBustedReward, ClaimBustedRewardsRequest{},
                                        {this, onAnswer});
}

}  // namespace NORV::Velkor
