/*
 * Carries a car's lamps, nitro, backfires and police equipment from its owner's copy to the
 * others. On the owner's side SerializeView reads the lamps and nitro into m_NetworkData, and the
 * events hooked up by ListenAsOwner become RPCs. On the other side DeSerializeView unpacks the
 * same array onto the local car, and the RPC handlers replay the events. A police toggle is run at
 * once or parked in an optional, which OnPhysicsStep and OnViewEnabledOnNetwork drain. Nothing can
 * be shown until AssignCar has set m_CarProperties.
 */
#include "online/car/game_server_network_car_vfx_sync.h"

#include "car/audio/police_siren.h"
#include "car/driving/game_play_car_controller.h"
#include "car/garage/presentation/car_light_controller.h"
#include "gameplay/career/data/career_data.h"
#include "online/car/game_server_network_car.h"
#include "online/data/user_custom_properties.h"
#include "platform/vehicle/vehicle_controller.h"
#include "realtime/rooms/norv_rpc_mapping.h"
#include "world/effects/car_vfx_controller.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

namespace {

// The writer and the reader both ask this about their level, so the flags are read only at levels
// where they are written.
bool IsStreamedAt(NetworkPrecision level) {
    return level == NetworkPrecision::High || level == NetworkPrecision::Medium;
}

bool Flag(const CarEffectFlags& flags, CarEffectFlag flag) {
    return flags[static_cast<size_t>(flag)];
}

}  // namespace

CarEffectFlags ReadCarEffects(const CarLightController& lights, const CarVFXController* effects) {
    // The order has to match CarEffectFlag, because Flag uses the enumerator's value as the index.
    // Head lights and nitro alone give {true, false, false, false, false, false, true}. Without an
    // effects controller nitro reads as off.
    return {lights.MainLightOn(),           lights.ReverseLightOn(),   lights.BrakeLightOn(),
            lights.LeftIndicatorOn(),       lights.RightIndicatorOn(), lights.HazardIndicatorOn(),
            effects && effects->NosActive()};
}

void ApplyCarEffects(const CarEffectFlags& flags, CarLightController& lights, CarVFXController* effects) {
    using enum CarEffectFlag;
    lights.SetMainLightOn(Flag(flags, HeadLights));
    lights.SetReverseLightOn(Flag(flags, ReverseLights));
    lights.SetBrakeLightOn(Flag(flags, BrakeLights));
    // The hazard switch also puts out a single indicator, so it is only thrown when it changes.
    if (Flag(flags, HazardLights)) {
        if (!lights.HazardIndicatorOn()) lights.SetHazardIndicatorOn(true);
    } else {
        // The hazards go off before the single indicators are set. The other way round, a left
        // indicator that arrives together with the end of the hazards would be put out again.
        if (lights.HazardIndicatorOn()) lights.SetHazardIndicatorOn(false);
        lights.SetLeftIndicatorOn(Flag(flags, LeftIndicator));
        lights.SetRightIndicatorOn(Flag(flags, RightIndicator));
    }
    // Starting the flames again would restart them.
    if (effects && effects->NosActive() != Flag(flags, Nitro)) effects->SetNosActive(Flag(flags, Nitro));
}

void GameServerNetworkCarVFXSync::AddMethods(NorvRpcMapping& mapping) {
    using Sync = GameServerNetworkCarVFXSync;
    // These names are the strings that ListenAsOwner and SendPoliceToggle pass to RPC, and the
    // handlers hand them to IsFromOwner too, so a rename has to reach all of them.
    mapping.Add("NetworkCarExhaustBurble", &Sync::NetworkCarExhaustBurble);
    mapping.Add("NetworkCarExhaustBackFire", &Sync::NetworkCarExhaustBackFire);
    mapping.Add("NetworkCarExhaustXBang", &Sync::NetworkCarExhaustXBang);
    mapping.Add("OnPoliceSirenToggledRPC", &Sync::OnPoliceSirenToggledRPC);
    mapping.Add("OnPoliceFlasherToggledRPC", &Sync::OnPoliceFlasherToggledRPC);
    mapping.Add("OnPoliceHornToggledRPC", &Sync::OnPoliceHornToggledRPC);
}

void GameServerNetworkCarVFXSync::OnStart() {
    GetCarNetworkView();
}

Ref<CarNetworkView> GameServerNetworkCarVFXSync::GetCarNetworkView() {
    // A failed lookup leaves the cache empty, so the next call tries again.
    if (!m_CarNetworkView) m_CarNetworkView = GetNorvNetworkView().As<CarNetworkView>();
    return m_CarNetworkView;
}

bool GameServerNetworkCarVFXSync::IsMine() const {
    const Ref<NorvNetworkView> view = GetNorvNetworkView();
    return view && view->IsMine();
}

bool GameServerNetworkCarVFXSync::IsPolicePlayer() const {
    return m_CareerData->GetActiveCareerType() == CareerType::Police;
}

void GameServerNetworkCarVFXSync::OnCarSpawned() {
    if (const Ref<CarProperties> hub = GetCarProperties()) AssignCar(*hub);
}

void GameServerNetworkCarVFXSync::AssignCar(CarProperties& hub) {
    m_CarProperties = &hub;
    // Only the owner's copy turns the car's events into calls. The other copies are the receiving
    // end.
    if (IsMine()) ListenAsOwner(hub);
}

void GameServerNetworkCarVFXSync::ListenAsOwner(CarProperties& hub) {
    if (const Ref<GamePlayCarController> driving = hub.Part<GamePlayCarController>()) {
        // The handler keeps the bare pointer to the method name, so pass string literals, which
        // outlive it. The view is looked up when the event fires, not when the handler is made.
        const auto send = [this](const char* method) {
            return [this, method] { GetCarNetworkView()->RPC(method, RpcTarget::Others); };
        };
        driving->onBackFireBurbleAction.Add(this, send("NetworkCarExhaustBurble"));
        driving->onLimiterBackFireAction.Add(this, send("NetworkCarExhaustBackFire"));
        driving->onBackFireXBangAction.Add(this, send("NetworkCarExhaustXBang"));
    }
    // The career decides here whether to subscribe at all, and SendPoliceToggle asks again at each
    // toggle, so a player who has since left the police career sends nothing more.
    if (!IsPolicePlayer()) return;
    hub.onPoliceFlasherToggled.Add(this, [this](bool on) { SendPoliceToggle("OnPoliceFlasherToggledRPC", on); });
    hub.onPoliceSirenToggled.Add(this, [this](bool on) { SendPoliceToggle("OnPoliceSirenToggledRPC", on); });
    hub.onPoliceHornToggled.Add(this, [this](bool on) { SendPoliceToggle("OnPoliceHornToggledRPC", on); });
}

void GameServerNetworkCarVFXSync::SendPoliceToggle(std::string_view method, bool status) {
    // A drifter in a police car keeps its equipment to itself.
    if (IsPolicePlayer()) GetCarNetworkView()->RPC(method, RpcTarget::OthersBuffered, status);
}

// The stream

void GameServerNetworkCarVFXSync::SerializeView(DataStreamWriter& writer, NetworkPrecision level) {
    if (!IsStreamedAt(level)) return;
    const Ref<CarProperties> hub = Car();
    const Ref<CarLightController> lights = hub ? hub->Part<CarLightController>() : nullptr;
    // Without a car or its lights an all-off array is still written, because the receiver reads
    // CarEffectFlagCount flags at this level whatever the sender had to show.
    m_NetworkData = lights ? ReadCarEffects(*lights, hub->Part<CarVFXController>().Get()) : CarEffectFlags{};
    DataStreamUtility::WriteBoolArray(writer, m_NetworkData, CarEffectFlagCount);
}

void GameServerNetworkCarVFXSync::DeSerializeView(DataStreamReader& reader, NetworkPrecision level) {
    if (!IsStreamedAt(level)) return;
    // Read before the car is looked up, so the flags are taken off the stream even when there is
    // nothing to show them on yet.
    DataStreamUtility::ReadBoolArray(reader, m_NetworkData, CarEffectFlagCount);
    const Ref<CarProperties> hub = Car();
    const Ref<CarLightController> lights = hub ? hub->Part<CarLightController>() : nullptr;
    // After a failed read the array may not hold what was sent, so the lamps stay as they were
    // until a later update.
    if (reader.HasFailedReads() || !lights) return;
    ApplyCarEffects(m_NetworkData, *lights, hub->Part<CarVFXController>().Get());
}

void GameServerNetworkCarVFXSync::OnPhysicsStep() {
    if (!m_CarProperties || IsMine()) return;
    if (const Ref<VehicleController> car = m_CarProperties->carController) {
        // Set again each step because the cell can change. With the limit at 1, cars in cells 0
        // and 1 throw sparks and a car in cell 2 does not.
        car->useCollisionParticles = GetNorvNetworkView()->currentCell <= FarthestSparkingCell;
    }
    // The siren arrives with the car's lamps, which may come well after the toggle did.
    if (m_PendingSirenState || m_PendingFlasherState || m_PendingHornState) RunPendingPoliceActions();
}

// Calls

void GameServerNetworkCarVFXSync::NetworkCarExhaustBurble(RpcSenderInfo sender) {
    const Ref<CarProperties> hub = Car();
    // A backfire is not kept for later: one that arrives before the car has been assigned is
    // dropped, as is one whose sender IsFromOwner turns down.
    if (!hub || IsMine() || !IsFromOwner(sender.senderActorId, "NetworkCarExhaustBurble")) return;
    if (const Ref<GamePlayCarController> driving = hub->Part<GamePlayCarController>()) {
        driving->InvokeBackFireBurbleAction();
    }
}

void GameServerNetworkCarVFXSync::NetworkCarExhaustBackFire(RpcSenderInfo sender) {
    const Ref<CarProperties> hub = Car();
    if (!hub || IsMine() || !IsFromOwner(sender.senderActorId, "NetworkCarExhaustBackFire")) return;
    if (const Ref<GamePlayCarController> driving = hub->Part<GamePlayCarController>()) {
        driving->InvokeLimiterBackFireAction();
    }
}

void GameServerNetworkCarVFXSync::NetworkCarExhaustXBang(RpcSenderInfo sender) {
    const Ref<CarProperties> hub = Car();
    if (!hub || IsMine() || !IsFromOwner(sender.senderActorId, "NetworkCarExhaustXBang")) return;
    if (const Ref<GamePlayCarController> driving = hub->Part<GamePlayCarController>()) {
        driving->InvokeBackFireXBangAction();
    }
}

void GameServerNetworkCarVFXSync::OnPoliceSirenToggledRPC(bool status, RpcSenderInfo sender) {
    // Unlike the backfires this does not ask for a car, since ReceivePoliceToggle stores the
    // status when there is none.
    if (!IsMine() && IsFromOwner(sender.senderActorId, "OnPoliceSirenToggledRPC")) {
        ReceivePoliceToggle(PoliceAction::Siren, status);
    }
}

void GameServerNetworkCarVFXSync::OnPoliceFlasherToggledRPC(bool status, RpcSenderInfo sender) {
    if (!IsMine() && IsFromOwner(sender.senderActorId, "OnPoliceFlasherToggledRPC")) {
        ReceivePoliceToggle(PoliceAction::Flasher, status);
    }
}

void GameServerNetworkCarVFXSync::OnPoliceHornToggledRPC(bool status, RpcSenderInfo sender) {
    if (!IsMine() && IsFromOwner(sender.senderActorId, "OnPoliceHornToggledRPC")) {
        ReceivePoliceToggle(PoliceAction::Horn, status);
    }
}

// Gives the slot by reference, so that ReceivePoliceToggle can fill it and RunPendingPoliceActions
// can empty it. Horn leaves the switch for the last return, which gives every path a value.
std::optional<bool>& GameServerNetworkCarVFXSync::Pending(PoliceAction action) {
    switch (action) {
        case PoliceAction::Siren:
            return m_PendingSirenState;
        case PoliceAction::Flasher:
            return m_PendingFlasherState;
        case PoliceAction::Horn:
            break;
    }
    return m_PendingHornState;
}

// RunPoliceAction dereferences the car and its siren without a test of its own, so both of its
// callers ask this first. Keep that order in any new caller.
bool GameServerNetworkCarVFXSync::CanRunPoliceActions() const {
    const Ref<CarProperties> hub = Car();
    return IsActiveAndEnabled() && hub && hub->GetPoliceSiren();
}

void GameServerNetworkCarVFXSync::ReceivePoliceToggle(PoliceAction action, bool status) {
    if (CanRunPoliceActions()) return RunPoliceAction(action, status);
    // A later toggle overwrites an earlier one: on followed by off leaves false, and only the stop
    // is run once the car is ready.
    Pending(action) = status;
}

void GameServerNetworkCarVFXSync::RunPoliceAction(PoliceAction action, bool status) {
    const Ref<CarProperties> hub = Car();
    PoliceSiren& siren = *hub->GetPoliceSiren();
    switch (action) {
        case PoliceAction::Siren:
            status ? siren.StartPoliceSiren() : siren.StopPoliceSiren();
            break;
        case PoliceAction::Flasher:
            status ? siren.StartPoliceFlasher() : siren.StopPoliceFlasher();
            break;
        case PoliceAction::Horn:
            status ? siren.StartPoliceHorn() : siren.StopPoliceHorn();
            break;
    }
    // An undercover officer gives himself away by his siren, and the players list shows it.
    if (hub->Settings().userCustomProperties && hub->Settings().userCustomProperties->secretPoliceEnabled) {
        m_CareerData->onIdentityRevealed(status);
    }
}

void GameServerNetworkCarVFXSync::OnViewEnabledOnNetwork() {
    // Tries as soon as the view is enabled instead of waiting for the next physics step. If the
    // car is still not ready, the slots stay filled.
    RunPendingPoliceActions();
}

void GameServerNetworkCarVFXSync::RunPendingPoliceActions() {
    // Tested before any slot is emptied, otherwise a toggle would be lost on a car that cannot run
    // it yet.
    if (!CanRunPoliceActions()) return;
    for (const PoliceAction action : {PoliceAction::Siren, PoliceAction::Flasher, PoliceAction::Horn}) {
        // The slot is emptied before the action runs, so each stored toggle runs once. The
        // condition tests whether the optional holds a value, not the bool inside, so a stored
        // false still goes through as a stop.
        if (const std::optional<bool> status = std::exchange(Pending(action), std::nullopt)) {
            RunPoliceAction(action, *status);
        }
    }
}

}  // namespace NORV::Velkor
