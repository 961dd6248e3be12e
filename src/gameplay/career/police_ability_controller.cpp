/*
 * Leads a police player through an investigation: ramming a drifter, stopping it, asking for its
 * ID, deciding, seating it in the car and escorting it. The officer's actions mostly ask the game
 * server to start or stop a timer, and the phase moves on only when the server reports that timer
 * started or stopped. The handlers share the police progression, which holds the current drifter,
 * timer and licence, and they check messages from other players against it. InitializeController
 * must find that progression first; without it most handlers return at once.
 * ResetInvestigationStateForPolice closes a case and clears what the next one would otherwise
 * inherit.
 */
#include "gameplay/career/police_ability_controller.h"

#include "backend/data/cloud_function.h"
#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/data/character_events.h"
#include "car/car_properties.h"
#include "car/garage/managers/garage_requests.h"
#include "core/data/player_actor_data.h"
#include "core/data/variables.h"
#include "gameplay/activity/data/game_play_activity.h"
#include "gameplay/career/abilities/career_ability_loader.h"
#include "gameplay/career/abilities/police_stop_ability.h"
#include "gameplay/career/abilities/police_wanted_bust_ability.h"
#include "gameplay/career/career_manager.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "online/data/network_view_details.h"
#include "online/data/user_custom_properties.h"
#include "platform/base/preferences.h"
#include "platform/character/character_locomotion.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/service_calls.h"

namespace NORV::Velkor {
namespace {

using RealtimeMultiplayer::NetworkClientController;
using RealtimeMultiplayer::NetworkPlayer;
using RealtimeMultiplayer::OnTimerStartedResponseRpc;
using RealtimeMultiplayer::OnTimerStoppedResponseRpc;

constexpr const char* Location = "PoliceAbilityController";
// The stop reason that marks a timer as run out. OnServerTimerStopped treats any other reason as a
// stop that somebody asked for.
constexpr uint8_t TimerRanOut = 2;

// Cooldown ends are both set and checked against this one clock, so that they can be compared.
DateTime ServerNow() {
    return Asset<DateTimeVariable>()->Value();
}

}  // namespace

const PoliceCareer& PoliceAbilityController::Config() const {
    return m_CareerData->Value().gameCareerConfig.policeCareer;
}

void PoliceAbilityController::OnDestroy() {
    UnsubscribeAll();
}

// The career manager decides when the controller listens; being enabled alone changes nothing.
void PoliceAbilityController::AddListeners() {}
void PoliceAbilityController::RemoveListeners() {}

// For a career other than police there is no progression to hold, and nothing is subscribed. The
// stored cooldowns are read before the listeners are added, so that the first hit or detection
// already respects them.
void PoliceAbilityController::InitializeController(CareerManager& careerManager) {
    m_PoliceCareerProgress = HoldProgression<PoliceCareerProgression>(
        careerManager, "Police ability controller can only be initialized for Police career.");
    if (!m_PoliceCareerProgress) return;

    m_CooldownDrifterActorIds.clear();
    if (Preferences::HasKey(CooldownPreference)) {
        try {
            // The map is assigned only if the whole text parses. After an error it stays empty,
            // and the next change of a cooldown overwrites the stored text.
            m_CooldownDrifterActorIds =
                FromJson<OrderedMap<std::string, DateTime>>(Preferences::GetString(CooldownPreference));
        } catch (const JsonError& error) {
            Log::Error("The stored cooldowns cannot be read: {}", error.what());
        }
    }
    SubscribeAll();
    CareerAbilityLoader::FetchCollection(this, Config().collectionId, Location,
                                         {this, &PoliceAbilityController::LoadAbilities});
    Object().SetActive(true);
}

void PoliceAbilityController::SubscribeAll() {
    // A second call does nothing, so no handler is added twice and none runs twice for one event.
    // A channel added here needs its counterpart in UnsubscribeAll.
    if (m_IsSubscribed) return;
    m_IsSubscribed = true;
    if (const auto client = NetworkClientController::Instance()) client->AddCallbacks(this);
    m_CareerData->cacheCareerMessageSender.Add(this, &PoliceAbilityController::CacheGameServerCareerNetworkSync);
    m_CareerData->cacheCarProperties.Add(this, &PoliceAbilityController::CacheCarProperties);
    Asset<GameStateScriptableEvent>()->AddListener(this, &PoliceAbilityController::OnGameStateChangeEvent);
    Asset(Events::CharacterSpawnComplete)->AddListener(this, &PoliceAbilityController::OnCharacterSpawned);
    Progress().onStopDrifter.Add(this, &PoliceAbilityController::OnStopDrifter);
    Progress().onAskForId.Add(this, &PoliceAbilityController::OnAskForId);
    Progress().onMakeDrifterSitInCar.Add(this, &PoliceAbilityController::OnMakeDrifterSitInCar);
    Progress().OnSetPoliceJailPoint.Add(this, &PoliceAbilityController::OnSetPoliceJailPoint);
    m_Messages->notifyPoliceAboutCanStopDrifter.AddListener(this,
                                                            &PoliceAbilityController::NotifyPoliceAboutCanStopDrifter);
    m_Messages->onBribeSuccess.AddListener(this, &PoliceAbilityController::OnBribeSuccess);
    m_Messages->showIdToPolice.AddListener(this, &PoliceAbilityController::ShowIDToPolice);
    if (auto* registry = Registry()) registry->onPlayerLeft.Add(this, &PoliceAbilityController::OnPlayerLeft);
}

void PoliceAbilityController::UnsubscribeAll() {
    // The exchange makes a repeated call harmless, as when the career is deactivated and the
    // object is destroyed afterwards.
    if (!std::exchange(m_IsSubscribed, false)) return;
    if (const auto client = NetworkClientController::Instance()) client->RemoveCallbacks(this);
    m_CareerData->cacheCareerMessageSender.RemoveAll(this);
    m_CareerData->cacheCarProperties.RemoveAll(this);
    Asset<GameStateScriptableEvent>()->RemoveListeners(this);
    Asset(Events::CharacterSpawnComplete)->RemoveListeners(this);
    if (m_PoliceCareerProgress) {
        Progress().onStopDrifter.RemoveAll(this);
        Progress().onAskForId.RemoveAll(this);
        Progress().onMakeDrifterSitInCar.RemoveAll(this);
        Progress().OnSetPoliceJailPoint.RemoveAll(this);
    }
    m_Messages->notifyPoliceAboutCanStopDrifter.RemoveListeners(this);
    m_Messages->onBribeSuccess.RemoveListeners(this);
    m_Messages->showIdToPolice.RemoveListeners(this);
    if (auto* registry = Registry()) registry->onPlayerLeft.RemoveAll(this);
    // These three are bound by CacheCarProperties when a car is announced, not by SubscribeAll,
    // but they must end with the rest.
    if (m_CarProperties) {
        m_CarProperties->onContactBegin.RemoveAll(this);
        m_CarProperties->onContactStay.RemoveAll(this);
        m_CarProperties->onContactEnd.RemoveAll(this);
    }
}

void PoliceAbilityController::LoadAbilities() {
    // The fetch of the collection can answer after DeactivateCareer has cleared the progression.
    if (!m_PoliceCareerProgress) return;
    // Builds an ability from its type name. An unknown name, or game data of another kind, gives
    // null. The player's own data may be missing or of another kind; the cast then passes a null
    // pointer on and the ability is built all the same.
    const auto make = [](const std::string& abilityType, std::shared_ptr<GameCareerAbilityData> game,
                         std::shared_ptr<PlayerAbilityData> player) -> std::shared_ptr<CareerAbility> {
        if (abilityType == "PoliceWantedBustAbility") {
            auto bustGame = std::dynamic_pointer_cast<PoliceWantedBustAbilityData>(game);
            if (!bustGame) return nullptr;
            return std::make_shared<PoliceWantedBustAbility>(
                bustGame, std::dynamic_pointer_cast<PlayerPoliceWantedBustAbilityData>(player));
        }
        if (abilityType != "PoliceStopAbility") return nullptr;
        auto stopGame = std::dynamic_pointer_cast<GameStopAbilityData>(game);
        if (!stopGame) return nullptr;
        return std::make_shared<PoliceStopAbility>(stopGame, std::dynamic_pointer_cast<PlayerStopAbilityData>(player));
    };
    CareerAbilityLoader::CreateRankAbilities(*m_CareerData, Config(), Progress().currentRank, "police", make);
    CareerAbilityLoader::InitializeRoleAbilities(*m_CareerData, *this);
}

void PoliceAbilityController::DeactivateCareer() {
    // Must come before the progression is cleared, because UnsubscribeAll skips the progression's
    // channels when there is none. Once it is cleared, handlers that still get called return
    // early.
    UnsubscribeAll();
    CareerAbilityLoader::RemoveRoleAbilities<PoliceAbilityController>(*m_CareerData);
    m_PoliceCareerProgress = nullptr;
    m_ProgressionHold.reset();
    Object().SetActive(false);
}

void PoliceAbilityController::UpdatePoliceAbilityData(const std::string& itemId,
                                                      std::shared_ptr<PlayerAbilityData> data,
                                                      Action<std::shared_ptr<PlayerAbilityData>> onStored) {
    CareerAbilityLoader::StoreAbilityData(
        this, CareerType::Police, itemId, std::move(data),
        {"Got Error On Backend For Update Police Ability Data {}", "Got Error On Update Police Ability Data : {}"},
        std::move(onStored));
}

// Announcements

void PoliceAbilityController::CacheGameServerCareerNetworkSync(Ref<ICareerMessageSender> sync) {
    m_CareerNetworkSync = sync;
}

// Moves the contact listeners from the old car to the new one, so hits are counted for one car at
// a time. An empty car only detaches the old one.
void PoliceAbilityController::CacheCarProperties(Ref<CarProperties> car) {
    if (m_CarProperties) {
        m_CarProperties->onContactBegin.RemoveAll(this);
        m_CarProperties->onContactStay.RemoveAll(this);
        m_CarProperties->onContactEnd.RemoveAll(this);
    }
    m_CarProperties = car;
    if (!car) return;
    car->onContactBegin.Add(this, &PoliceAbilityController::OnContactBegin);
    car->onContactStay.Add(this, &PoliceAbilityController::OnContactStay);
    car->onContactEnd.Add(this, &PoliceAbilityController::OnContactEnd);
}

void PoliceAbilityController::OnCharacterSpawned(Ref<SceneObject> character) {
    if (m_CareerData->GetActiveCareerType() != CareerType::Police) return;
    const Ref<CharacterLocomotion> locomotion = character ? character->GetComponent<CharacterLocomotion>() : nullptr;
    // A character that already has the ability is left as it is, so being told twice of the same
    // spawn does not add a second detector.
    if (!locomotion || locomotion->GetAbility<DetectPlayerAbility>()) return;
    // The puppets of the other players are the only remote characters in the scene. A drifter whom this officer may
    // not approach yet is not offered for the check.
    const auto nearCharacters = [this] {
        // The filter is applied afresh each time the list is asked for, so a drifter appears in it
        // once its cooldown has ended. The check also drops lapsed cooldowns, which writes the
        // preferences.
        std::vector<Ref<IRemoteCharacter>> near = Scenes::FindAll<IRemoteCharacter>();
        std::erase_if(near, [this](const Ref<IRemoteCharacter>& character) {
            return IsDrifterInCooldown(character->GetStatus().backendId);
        });
        return near;
    };
    locomotion->AddAbility<DetectPlayerAbility>(DetectPlayerAbility::NearCharacters(this, nearCharacters),
                                                detectPlayerAbilityRange, detectPlayerAbilityInterval);
}

void PoliceAbilityController::OnGameStateChangeEvent(GameState state) {
    if (state != GameState::Garage) return;
    // With a car cached, going to the garage resets even when no investigation is under way, which
    // also clears a drifter who was only chosen for a stop. Without a car, as on foot, only an
    // ongoing investigation is closed.
    if (m_CarProperties) {
        m_CarProperties->onContactBegin.RemoveAll(this);
        m_CarProperties->onContactStay.RemoveAll(this);
        m_CarProperties->onContactEnd.RemoveAll(this);
        m_CarProperties = {};
        ResetInvestigationStateForPolice();
    } else if (m_CareerData->IsInvestigationOngoing()) {
        ResetInvestigationStateForPolice();
    }
}

// Shared steps

bool PoliceAbilityController::IsInvestigatedDrifter(uint8_t actorId) const {
    // The progression keeps 0 while nobody is investigated. Without the first test an actor id of
    // 0 would match that and pass as the current drifter.
    return actorId != 0 && actorId == Progress().currentlyInvestigatingDrifterActorId;
}

bool PoliceAbilityController::IsBesideDrifter(uint8_t drifterActorId) const {
    Ref<CarProperties> theirs;
    for (const Ref<CarProperties>& car : Scenes::FindAll<CarProperties>()) {
        const Ref<INetworkViewDetails> view = car->Settings().networkViewDetails;
        if (car->Settings().carControl == CarControl::Other && view && view->OwnerId() == drifterActorId) theirs = car;
    }
    // A car that this game does not show yet is left to the server to judge.
    if (!theirs) return true;
    const Vector3 at = theirs->Object().Position();
    const ActorData& own = m_PlayerActors->Value();
    // The officer may be driving or on foot, so being within reach with either the car or the
    // character is enough.
    const auto isNear = [&](Vector3 position) { return Distance(position, at) <= StopReachMetres; };
    return (m_CarProperties && isNear(m_CarProperties->Object().Position())) ||
           (own.gameplayCharacter && isNear(own.gameplayCharacter->Object().Position()));
}

void PoliceAbilityController::StartPhaseTimer(InteractionTimerType type, int seconds) {
    // The timer is bound to the current drifter, so ChooseDrifter must have run. Nothing in the
    // progression changes here: the phase and the timer id are stored when the server reports the
    // start.
    if (!StartServerTimer(type, seconds, Progress().currentlyInvestigatingDrifterActorId))
        Log::Error("There is no game server to run the {0} on.", type);
}

void PoliceAbilityController::StopPhaseTimer() {
    if (m_GameServerTimerCalls) m_GameServerTimerCalls->StopServerTimer(Progress().currentInteractionTimerId);
}

// Keeps a copy of the network player, so that its properties can still be read in OnPlayerLeft.
// For an actor whom the registry does not know, the actor id is set but the copy and the back-end
// id stay empty, and no cooldown can be recorded for it.
void PoliceAbilityController::ChooseDrifter(uint8_t actorId) {
    Progress().currentlyInvestigatingDrifterActorId = actorId;
    Progress().currentlyInvestigatingDrifterNetworkPlayer.reset();
    Progress().currentlyInvestigatingDrifterBackendId.clear();
    if (const auto* registry = Registry()) {
        if (const NetworkPlayer* player = registry->FindPlayer(actorId)) {
            Progress().currentlyInvestigatingDrifterNetworkPlayer = std::make_shared<NetworkPlayer>(*player);
            Progress().currentlyInvestigatingDrifterBackendId = player->playerId;
        }
    }
}

// Cooldowns

bool PoliceAbilityController::IsDrifterInCooldown(const std::string& drifterBackendId) {
    // Lapsed entries are removed when somebody asks about them, not by a timer. The end itself no
    // longer counts: a cooldown until second 100 holds at 99 and is over at 100. The pointer leads
    // into the map and must not be used after the erase.
    const DateTime* until = m_CooldownDrifterActorIds.Find(drifterBackendId);
    if (!until) return false;
    if (ServerNow() < *until) return true;
    m_CooldownDrifterActorIds.erase(drifterBackendId);
    StoreCooldowns();
    return false;
}

void PoliceAbilityController::AddDrifterInCooldown(const std::string& drifterBackendId, DateTime until) {
    // An entry that is already there keeps its end time. An empty id, which ChooseDrifter leaves
    // for an unknown player, is not stored, as it would stand for every such player at once.
    if (drifterBackendId.empty() || m_CooldownDrifterActorIds.contains(drifterBackendId)) return;
    m_CooldownDrifterActorIds.try_emplace(drifterBackendId, until);
    StoreCooldowns();
}

void PoliceAbilityController::RemoveDrifterFromCooldown(const std::string& drifterBackendId) {
    // The preferences are written only if there was something to remove.
    if (m_CooldownDrifterActorIds.erase(drifterBackendId) == 0) return;
    StoreCooldowns();
}

void PoliceAbilityController::StoreCooldowns() const {
    // Writes the whole map under the key that InitializeController reads back. Its keys are
    // back-end ids, although the member's name speaks of actor ids.
    Preferences::SetString(CooldownPreference, ToJson(m_CooldownDrifterActorIds));
}

// Reset

void PoliceAbilityController::ResetInvestigationStateForPolice() {
    if (!m_PoliceCareerProgress) return;
    PoliceCareerProgression& progress = Progress();
    // The cooldown is entered first, because it needs the back-end id that is cleared just below.
    // For the same reason the hits are erased before the actor id is set to 0.
    if (progress.shouldAddCooldownOnDrifter && !progress.currentlyInvestigatingDrifterBackendId.empty()) {
        AddDrifterInCooldown(progress.currentlyInvestigatingDrifterBackendId,
                             ServerNow().AddSeconds(Config().interactionCooldownDuration));
    }
    progress.hitData.erase(progress.currentlyInvestigatingDrifterActorId);
    progress.currentlyInvestigatingDrifterBackendId.clear();
    progress.currentlyInvestigatingDrifterActorId = 0;
    progress.currentlyInvestigatingDrifterNetworkPlayer.reset();
    progress.currentLicenseIdData.reset();
    m_LicenseRecord.reset();
    progress.disableAskForId = false;
    progress.shouldAddCooldownOnDrifter = false;
    progress.isPaymentRequiredForEscort = false;
    progress.currentInteractionTimerId = 0;
    // A phase of None is what lets OnAskForId send a question directly, so a phase left over from
    // this case would send the next one down the wrong path.
    progress.currentInteractionTimerType = InteractionTimerType::None;
    // Both halves of the bribe check are forgotten, so that a claim from this case cannot be
    // joined with an escort stop in a later one.
    m_EscortStoppedBy = m_BribeClaimedBy = 0;
    m_CareerData->stopNavigationArrow();
    // Raised after the fields are cleared, so listeners that read the progression find no current
    // drifter, licence or timer.
    progress.investigationOverForPolice();
    if (const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter) {
        if (const Ref<PoliceArrest> arrest = character->GetAbility<PoliceArrest>(); arrest && arrest->IsActive())
            arrest->Release();
    }
    m_CareerData->SetInvestigationState(false);
}

void PoliceAbilityController::ResetWithCooldown() {
    // The reset reads this flag and then clears it, so it has to be set first and holds for this
    // one reset only.
    Progress().shouldAddCooldownOnDrifter = true;
    ResetInvestigationStateForPolice();
}

void PoliceAbilityController::OnPlayerLeft(const NetworkPlayer& player) {
    if (!m_PoliceCareerProgress) return;
    // Hits on anybody who leaves are forgotten; the rest concerns only the drifter under
    // investigation.
    Progress().hitData.erase(player.actorId);
    if (!m_CareerData->IsInvestigationOngoing() || !IsInvestigatedDrifter(player.actorId)) return;

    // Has to come before the reset, which sets the timer id to 0 and would leave StopPhaseTimer
    // without the right timer to name.
    if (Progress().currentInteractionTimerType != InteractionTimerType::None) StopPhaseTimer();
    Progress().onStopTimer();
    const auto& copy = Progress().currentlyInvestigatingDrifterNetworkPlayer;
    const std::string* titleId = copy ? copy->customProperties.Find("titleId") : nullptr;
    if (!titleId || titleId->empty()) {
        Log::Warning("Drifter title id is null or empty, can't decrease xp for drifter.");
    }
    // A drifter who left the room gets no cooldown, even if an earlier step had asked for one.
    Progress().shouldAddCooldownOnDrifter = false;
    ResetInvestigationStateForPolice();
}

// Hits

void PoliceAbilityController::OnContactStay(const Contact& contact) {
    // A remote car that the stream sets down against this one touches it softly, and the ram that follows at once
    // begins no new touch; on a busy phone that is how a ram went uncounted.
    if (!m_HasCollided) ConsiderHit(contact, true);
}

void PoliceAbilityController::ConsiderHit(const Contact& contact, bool isLaterInTouch) {
    // Decides whether a contact counts as a ram. The checks run from the officer's own state,
    // through who was touched, to how hard. The flag for a later report within one touch silences
    // logs that would otherwise repeat for as long as the cars stay together.
    if (!m_PoliceCareerProgress || !m_CarProperties) return;
    const WantedSystemConfig& wanted = m_WantedSystem->Value();
    if (wanted.policeConfig.isPoliceAlreadyChasing) return;

    // The contact may report a part of a car, so the car is looked for among its parents. Scenery
    // and cars not driven by another player are dropped here.
    const Ref<CarProperties> other = contact.object ? contact.object->GetComponentInParent<CarProperties>() : nullptr;
    if (!other || other->Settings().carControl != CarControl::Other) return;
    const auto& own = m_CarProperties->Settings().userCustomProperties;
    const auto& theirs = other->Settings().userCustomProperties;
    // The career announced on the car comes first, and the local career stands in when the car has
    // no properties. Two police cars do not damage each other, while a car whose properties are
    // unknown is still considered.
    const CareerType ownCareer = own ? own->careerType : m_CareerData->GetActiveCareerType();
    if (ownCareer == CareerType::Drifter) return;
    if (ownCareer == CareerType::Police && theirs && theirs->careerType == CareerType::Police) return;

    const Ref<INetworkViewDetails> view = other->Settings().networkViewDetails;
    if (!view) return;
    const auto ownerActorId = static_cast<uint8_t>(view->OwnerId());
    const auto* registry = Registry();
    const std::string backendId = registry ? registry->GetBackendIdFromActorId(ownerActorId) : std::string();
    // A wanted drifter collects no hits. Its counter is reset once, when the touch begins, and not
    // again by the later reports of the same touch.
    if (wanted.wantedPlayers.contains(backendId)) {
        if (isLaterInTouch) return;
        Log::Info("Drifter is wanted, ignoring collision damage and resetting damage counter if any.");
        return m_CareerData->ResetDamageCounter(ownerActorId, true);
    }

    // Turns the closing speed into a share of a full impact, from 0 to 1, the scale of the
    // configured threshold. Half of FullImpactSpeed gives 0.5, and twice that speed is still 1.
    // The speed is relative, so both cars contribute to it.
    const float impact = std::clamp(Length(contact.relativeVelocity) / FullImpactSpeed, 0.0f, 1.0f);
    if (impact < Config().impactAmountForCarDamage) {
        if (!isLaterInTouch) Log::Info("Not enough impact to cause damage.");
        return;
    }
    if (m_HasCollided)
        return Log::Info("Already collided once, ignoring further collision damage until collision exit.");
    // Set only after the impact test, so a soft start leaves the touch open for a harder blow. It
    // is set before the cooldown test, so the cooldown message is shown once for a touch and not
    // repeatedly.
    m_HasCollided = true;
    if (IsDrifterInCooldown(backendId)) return Progress().showCooldownMessageForPolice();
    Log::Info("Rammed drifter {0} with an impact of {1:.2f}{2}.", ownerActorId, impact,
              isLaterInTouch ? ", in a touch that began softly" : "");
    IncreaseDamageCounter(ownerActorId, theirs ? theirs->engineLevel : 0);
}

void PoliceAbilityController::OnContactEnd(const Contact&) {
    // Lets the next touch count. Until then one ram adds one hit, however long the cars grind
    // together.
    m_HasCollided = false;
}

void PoliceAbilityController::IncreaseDamageCounter(uint8_t drifterActorId, int engineLevel) {
    if (m_CareerData->IsInvestigationOngoing())
        return Log::Info("You can't increase damage counter because investigation is already ongoing.");
    // Between the choice of a drifter and the start of its investigation the ongoing flag is not
    // yet set, so this second test is what keeps more hits from counting in that time.
    if (IsInvestigatedDrifter(drifterActorId))
        return Log::Info("You can't increase damage counter because drifter is already under investigation.");
    if (!IsInRoom(drifterActorId)) return Log::Info("Target drifter not found to increase damage counter.");

    m_CareerData->AddPlayerInHitData(drifterActorId, Registry()->GetPlayerName(drifterActorId),
                                     m_CareerData->GetHitCounter(engineLevel));
    // One reset routine serves all hits. It clears its own handle when it ends, and the next hit
    // then starts a new one.
    if (!m_DamageResetRoutine) {
        m_DamageResetRoutine =
            StartTask(this, m_CareerData->ResetDamageCounterRoutine({this, [this] { m_DamageResetRoutine = {}; }}));
    }
    Progress().updateInHitDataAction();
    // The drifter's game is told of each hit as well, since it is the side that reports a full
    // counter back through NotifyPoliceAboutCanStopDrifter.
    if (m_CareerNetworkSync) m_CareerNetworkSync->SendIncreaseDamageCounterForDrifter(drifterActorId);
}

// Stopping

void PoliceAbilityController::NotifyPoliceAboutCanStopDrifter(const CanStopDrifterMessage& message) {
    if (!m_PoliceCareerProgress) return;
    if (m_CareerData->IsInvestigationOngoing() ||
        Progress().currentInteractionTimerType == InteractionTimerType::StopDrifterTimer) {
        return Log::Info(
            "Can't notify police about stop drifter because investigation is already ongoing or drifter is already "
            "being stopped.");
    }
    // Only a drifter whom this car has been hitting may say that its counter is full.
    if (!Progress().hitData.contains(message.senderActorId))
        return Log::Warning("{0} says it can be stopped, but this car has not hit it.", message.senderActorId);

    // The choice comes first because the timer is started for the current drifter. The officer
    // sees the offer to stop only when the server reports this timer started.
    ChooseDrifter(message.senderActorId);
    m_CareerData->ResetDamageCounter(message.senderActorId, true);
    StartPhaseTimer(InteractionTimerType::StopDrifterTimer, Config().stopDrifterTimer);
}

// Stops the chosen drifter, either by the ability's own check or, when forced, by paying. The
// response is kept until the outcome is known: the failures here answer false, while true comes
// from OnServerTimerStarted together with the seconds left to ask for the ID. Each side takes the
// response out before calling it, so it is answered once.
void PoliceAbilityController::OnStopDrifter(bool isForceStopping, const Action<bool, uint16_t>& response) {
    m_ResponseActionOfStopDrifter = response;
    const auto fail = [this] {
        if (auto respond = std::exchange(m_ResponseActionOfStopDrifter, {})) respond(false, 0);
    };
    if (!IsInRoom(Progress().currentlyInvestigatingDrifterActorId)) {
        Log::Info("Target drifter not found to ask for ID");
        return fail();
    }
    // The game server stops a drifter only for an officer beside it; asking from farther would wait for nothing.
    if (!IsBesideDrifter(Progress().currentlyInvestigatingDrifterActorId)) {
        Log::Info("The drifter is too far away to be stopped.");
        return fail();
    }
    // Ends the offer's timer before the check or the payment, so that it does not run out while
    // the back-end is answering. As disableAskForId is not set at this point, the report of this
    // stop sends no question.
    StopPhaseTimer();

    auto* stop = m_CareerData->GetCareerAbility<PoliceStopAbility>();
    if (!isForceStopping) {
        if (!stop) {
            Log::Error("The police has no stop ability.");
            return fail();
        }
        stop->CanPerformAbility({this, [this, fail](bool canStop) { canStop ? OnStopSucceeded() : fail(); }});
        return;
    }

    // The price is read from the ability just below, so there is nothing to charge without one.
    if (!stop) {
        Log::Error("The police has no stop ability to pay for.");
        return fail();
    }
    const SubtractCurrentRequest request{.itemId = stop->GameAbilityData().currencyId,
                                         .amount = stop->GameAbilityData().currencyAmount,
                                         .placement = Constant::PlacementStopDrifter};
    const auto onAnswer = [this, fail](const FunctionAnswer<UpdatedCurrencyResult>& answer) {
        if (!answer.Succeeded()) {
            Log::Error("Error in Subtract Currency for Stop Drifter : {}", answer.Message());
            return fail();
        }
        if (!answer.result.updatedCurrency.empty()) ApplyBalances(answer.result.updatedCurrency, Location);
        OnStopSucceeded();
    };
    CallWrapped<UpdatedCurrencyResult>(Constant::FunctionSubtractCurrency, request, {this, onAnswer});
}

void PoliceAbilityController::OnStopSucceeded() {
    const uint8_t drifter = Progress().currentlyInvestigatingDrifterActorId;
    m_CareerData->ResetDamageCounter(drifter, false);
    Progress().disableDamageCounterUI();
    Progress().onInteractionTimerExpire(InteractionTimerType::StopDrifterTimer);
    // The waiting response is not answered here. It is held until the server reports this timer
    // started, so a stop that the server does not take up is not shown as a success.
    StartPhaseTimer(InteractionTimerType::AskForIdTimer, Config().askForIdTimer);
    ReportMissionActions<FreezeDrifterCarMissionAction>();
    Asset<GamePlayActivityEventCollection>()->OnSendActivityRpc.Raise(MakeDuoIconActivity(
        OwnActorId(), CareerType::Police, drifter, CareerType::Drifter, IconCollectionType::ActivityIconStopped));
}

void PoliceAbilityController::OnAskForId(const std::vector<std::string>& nearbyPlayers, const Action<bool>& response) {
    if (m_CareerData->GetActiveCareerType() == CareerType::Drifter)
        return Log::Info("You can't ask for ID because you are Drifter");
    if (Progress().isTutorialRunning) return;

    const auto* registry = Registry();
    const std::string& chosen = Progress().currentlyInvestigatingDrifterBackendId;
    // The chosen drifter is kept while it is near; otherwise the first one near is taken. With B
    // chosen and A and B near, B is asked; with C chosen, A is. When nobody is near, the choice
    // stays as it was, and the call ends below if there is none.
    const bool keepsChosen = Progress().currentlyInvestigatingDrifterActorId != 0 &&
                             std::ranges::find(nearbyPlayers, chosen) != nearbyPlayers.end();
    if (!keepsChosen) {
        if (nearbyPlayers.empty()) {
            Log::Info("Near by players list is empty.");
        } else {
            if (IsDrifterInCooldown(nearbyPlayers.front())) return response(false);
            ChooseDrifter(registry ? registry->GetActorIdFromBackendId(nearbyPlayers.front()) : 0);
        }
    }
    const uint8_t drifter = Progress().currentlyInvestigatingDrifterActorId;
    if (drifter == 0) return Log::Info("No valid nearby players found to ask for ID.");
    if (!IsInRoom(drifter)) return Log::Info("Target drifter not found to ask for ID");

    const InteractionTimerType phase = Progress().currentInteractionTimerType;
    // With no phase running there is no timer whose stop could send the question, so it goes out
    // at once and AwaitLicence limits the wait. In the stop phase it is sent later, when the
    // server confirms that the timer has stopped.
    if (phase == InteractionTimerType::None) {
        m_CareerData->ResetDamageCounter(drifter, false);
        Progress().disableDamageCounterUI();
        if (m_CareerNetworkSync) m_CareerNetworkSync->SendAskForId(drifter);
        // Waits for the drifter's own time to show the ID and a little longer, so that a licence
        // shown at the last moment can still arrive.
        StartRoutine(AwaitLicence(
            drifter, m_CareerData->Value().gameCareerConfig.drifterCareer.showIdTimer + LicenceGraceSeconds));
    }
    // Must be set before the timer is stopped: OnServerTimerStopped uses it to tell a question
    // from any other stop. ShowIDToPolice also refuses a licence while it is not set.
    Progress().disableAskForId = true;
    m_CareerData->SetInvestigationState(true);
    response(true);
    ReportMissionActions<AskDrifterForIdMissionAction>();
    if (phase == InteractionTimerType::StopDrifterTimer || phase == InteractionTimerType::AskForIdTimer)
        StopPhaseTimer();
}

void PoliceAbilityController::OnBribeSuccess(const CareerMessageSender& message) {
    if (!m_PoliceCareerProgress || !m_CareerData->IsInvestigationOngoing() ||
        !IsInvestigatedDrifter(message.senderActorId)) {
        return Log::Warning("A bribe from {0}, who is not under this officer's investigation, is ignored.",
                            message.senderActorId);
    }
    m_BribeClaimedBy = message.senderActorId;
    OnBribeConfirmed();
}

void PoliceAbilityController::OnBribeConfirmed() {
    // The drifter's word alone sets nobody free. The game server lets it stop the escort only for a bribe that the
    // back-end took, or as it leaves; the two come in either order, and only both together are a bribe.
    const uint8_t drifter = Progress().currentlyInvestigatingDrifterActorId;
    // For drifter 7, a claim from 7 arriving while the escort stop is still 0 ends here; when the
    // stop by 7 follows, all three match and the bribe goes through. The reset below clears all
    // three, so a repeated message cannot pay out twice.
    if (drifter == 0 || m_BribeClaimedBy != drifter || m_EscortStoppedBy != drifter) return;
    BookActivity(PoliceXpActivityType::LoseDrifterRunFromPoliceCar);
    Log::Info("Drifter bribed successfully, resetting investigation state for police.");
    Progress().shouldAddCooldownOnDrifter = true;
    ResetInvestigationStateForPolice();
    // Raised after the reset, so its listeners find the investigation already closed.
    Progress().onBribeSuccess();
    if (m_CareerManager) {
        m_CareerManager->LogAnalyticsCareerActivityEvent(
            EnumName(PoliceXpActivityType::LoseDrifterRunFromPoliceCar),
            Config().xpMapping.ValueOr(PoliceXpActivityType::LoseDrifterRunFromPoliceCar, 0));
    }
}

void PoliceAbilityController::BookActivity(PoliceXpActivityType activity) {
    if (m_CareerManager) m_CareerManager->ExecuteCareerActivity(EnumName(activity));
}

void PoliceAbilityController::ShowIDToPolice(const ShowIdMessage& message) {
    // A licence counts only if this officer has an ongoing investigation of that very drifter and
    // has asked for the ID. Otherwise any player's message could open the decision.
    if (!m_PoliceCareerProgress || !m_CareerData->IsInvestigationOngoing() ||
        !IsInvestigatedDrifter(message.senderActorId) || !Progress().disableAskForId) {
        return Log::Warning("An ID from {0}, whom this officer has not asked, is ignored.", message.senderActorId);
    }
    Progress().currentLicenseIdData = message.licenseId;
    // The decision is not offered yet. It opens when the server reports this timer started, and by
    // then the shown licence is replaced with the server's values. Storing the licence also makes
    // AwaitLicence stand down.
    StartPhaseTimer(InteractionTimerType::ArrestOrReleaseDrifterTimer, Config().arrestOrReleaseTimer);
}

void PoliceAbilityController::OnLicenseRecord(const RealtimeMultiplayer::LicenseRecordRpc& record) {
    // Kept until the decision timer starts. Records of other drifters are dropped, and the reset
    // clears this one, so it cannot be applied to the next drifter.
    if (m_PoliceCareerProgress && IsInvestigatedDrifter(record.drifterActorId)) m_LicenseRecord = record;
}

LicenseIdData PoliceAbilityController::AsTheServerKeepsIt(
    LicenseIdData shown, const std::optional<RealtimeMultiplayer::LicenseRecordRpc>& record,
    const DrifterCareer& drifters) {
    // Without a record the values of a freshly made one are used, never the drifter's own claims.
    const RealtimeMultiplayer::LicenseRecordRpc kept = record.value_or(RealtimeMultiplayer::LicenseRecordRpc{});
    shown.isRealIdShown = kept.isRealIdShown;
    // Risk is judged by the points on record even if the licence is fake. With 40 points kept and
    // a fake shown, the licence displays 0 points while the risk is still worked out from 40.
    shown.isPlayerRisky = drifters.IsDrifterRisky(kept.riskPoints);
    // A fake licence shows no drift points.
    shown.driftPoints = kept.isRealIdShown ? kept.riskPoints : 0;
    return shown;
}

Routine PoliceAbilityController::AwaitLicence(uint8_t drifterActorId, int seconds) {
    co_await Seconds(seconds);
    // Much can happen during the wait, so everything is checked again: the career may have ended,
    // the case may be closed or about someone else, the licence may have come, or a timer may
    // already be running the next phase.
    if (!m_PoliceCareerProgress || !IsInvestigatedDrifter(drifterActorId) || Progress().currentLicenseIdData ||
        Progress().currentInteractionTimerType != InteractionTimerType::None)
        co_return;
    Log::Warning("{0} showed no ID in time; the ask is over.", drifterActorId);
    ResetInvestigationStateForPolice();
}

// Server timers

void PoliceAbilityController::OnServerTimerStarted(const OnTimerStartedResponseRpc& timer) {
    if (!m_PoliceCareerProgress) return;
    const auto type = static_cast<InteractionTimerType>(timer.timerType);
    // Only the phases of an investigation are stored. The cooldown after jail and unknown timers
    // must not replace the current phase or its id, since StopPhaseTimer would then stop the wrong
    // timer.
    const auto store = [&] {
        Progress().currentInteractionTimerType = type;
        Progress().currentInteractionTimerId = timer.timerId;
    };
    switch (type) {
        case InteractionTimerType::StopDrifterTimer:
            store();
            Progress().onNotifyPoliceAboutCanStopDrifter(
                Registry() ? Registry()->GetPlayerName(Progress().currentlyInvestigatingDrifterActorId) : "NA",
                timer.durationInSeconds);
            break;
        case InteractionTimerType::AskForIdTimer:
            store();
            // From here on the investigation is ongoing, which shuts out new hits and further
            // offers to stop somebody.
            m_CareerData->SetInvestigationState(true);
            if (auto respond = std::exchange(m_ResponseActionOfStopDrifter, {})) {
                // Booked once the game server has the freeze, which is what the back-end pays from.
                BookActivity(PoliceXpActivityType::GainFreezeVehicle);
                respond(true, timer.durationInSeconds);
            }
            break;
        case InteractionTimerType::ArrestOrReleaseDrifterTimer:
            store();
            // If no licence is held when this timer starts, the phase is stored but no decision is
            // shown and nothing is booked.
            if (Progress().currentLicenseIdData) {
                // The officer decides, and is charged, by the licence that the server holds, not by the drifter's
                // own message; the check of the ID is booked as the server saw it.
                Progress().currentLicenseIdData =
                    AsTheServerKeepsIt(*Progress().currentLicenseIdData, m_LicenseRecord,
                                       m_CareerData->Value().gameCareerConfig.drifterCareer);
                BookActivity(Progress().currentLicenseIdData->isPlayerRisky
                                 ? PoliceXpActivityType::GainAskIdOnRiskDrifter
                                 : PoliceXpActivityType::LoseAskIdOnNonRiskDrifter);
                Progress().checkIdPopupAction(
                    *Progress().currentLicenseIdData,
                    Action<bool, bool>(this, &PoliceAbilityController::HandleInvestigationOutcome), Action<>());
            }
            break;
        case InteractionTimerType::MakeDrifterSitInCarTimer:
            store();
            // The arrow leads the officer's character back to the police car. If either is missing
            // only the arrow is left out, and the arrest goes on.
            if (m_CarProperties && m_PlayerActors->Value().gameplayCharacter) {
                m_CareerData->updateNavigationArrow.Invoke(m_PlayerActors->Value().gameplayCharacter->ObjectRef(),
                                                           {m_CarProperties->ObjectRef()}, false);
            }
            Progress().onDrifterArrested();
            break;
        case InteractionTimerType::EscortToJailTimer:
            store();
            OnEscortStarted(timer.durationInSeconds);
            break;
        case InteractionTimerType::PostJailCooldown:
            // The first observer is the drifter. Its actor id is turned into a back-end id, under
            // which the cooldown is stored, and the end is the present time plus the timer's
            // length: 300 seconds from second 1000 gives 1300.
            if (!timer.observerActorIds.IsEmpty() && Registry()) {
                AddDrifterInCooldown(Registry()->GetBackendIdFromActorId(timer.observerActorIds[0]),
                                     ServerNow().AddSeconds(timer.durationInSeconds));
            }
            break;
        default:
            Log::Info("Unknown timer type started on server: {0}", timer.timerType);
    }
}

void PoliceAbilityController::OnServerTimerStopped(const OnTimerStoppedResponseRpc& timer) {
    if (!m_PoliceCareerProgress) return;
    const auto type = static_cast<InteractionTimerType>(timer.timerType);
    // A phase that ran out closes the case or undoes its step, while one that was stopped on
    // purpose leads on to the next step or needs nothing here.
    const bool ranOut = timer.timerStoppedReason == TimerRanOut;
    switch (type) {
        case InteractionTimerType::StopDrifterTimer:
            if (ranOut) {
                // The reset sets the stored phase to None, so the expiry below has to be raised
                // with the local type, which still names the phase that ended.
                ResetWithCooldown();
                Progress().onInteractionTimerExpire(type);
            } else if (Progress().disableAskForId) {
                Progress().onInteractionTimerExpire(type);
                if (m_CareerNetworkSync)
                    m_CareerNetworkSync->SendAskForId(Progress().currentlyInvestigatingDrifterActorId);
            }
            break;
        case InteractionTimerType::AskForIdTimer:
            if (ranOut) {
                ResetWithCooldown();
                Progress().onInteractionTimerExpire(type);
            }
            // The arrow goes whether the time ran out or the officer asked for the ID.
            m_CareerData->stopNavigationArrow();
            break;
        case InteractionTimerType::ArrestOrReleaseDrifterTimer:
            if (ranOut) {
                ResetWithCooldown();
                Progress().onInteractionTimerExpire(type);
            }
            break;
        case InteractionTimerType::MakeDrifterSitInCarTimer:
            if (ranOut) {
                // Cleared before the drifter is dismissed, so that a later stop of such a timer
                // cannot start an escort for somebody already let go. When the timer is stopped in
                // time, the exchange starts the escort once, and only if the flag was set.
                m_IsSeatingDrifter = false;
                DismissDrifter();
                Progress().onInteractionTimerExpire(type);
            } else if (std::exchange(m_IsSeatingDrifter, false)) {
                StartEscortTimer();
            }
            break;
        case InteractionTimerType::EscortToJailTimer:
            if (ranOut) {
                TakeFinalAction(false);
                FreeTakenCell();
                Progress().onInteractionTimerExpire(type);
            } else if (IsInvestigatedDrifter(timer.timerStoppedByActorId) &&
                       timer.timerId == Progress().currentInteractionTimerId) {
                // Counts only if the current drifter stopped the current timer. With timer 12
                // running, a late report about timer 11 is ignored, as is a stop by any other
                // player. This is one half of the bribe, so OnBribeConfirmed is tried at once in
                // case the claim came first.
                m_EscortStoppedBy = timer.timerStoppedByActorId;
                OnBribeConfirmed();
            }
            break;
        case InteractionTimerType::PostJailCooldown:
            // The server can end the cooldown early. The entry is then removed, and the drifter
            // may be rammed or approached again without waiting for the stored end time.
            if (!timer.observerActorIds.IsEmpty() && Registry())
                RemoveDrifterFromCooldown(Registry()->GetBackendIdFromActorId(timer.observerActorIds[0]));
            break;
        default:
            Log::Info("Unknown timer type stopped on server: {0}", timer.timerType);
    }
}

}  // namespace NORV::Velkor
