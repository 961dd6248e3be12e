#pragma once

#include "camera_character/abilities/vehicle_ability.h"
#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"

namespace NORV::Velkor {

/// The character rides in someone else's car: sitting, on the window, or hanging out of it.
class VehicleHangout : public VehicleAbility {
public:
    VehicleHangout();

    /// Seats the character whatever it is doing, if the car has a seat for it.
    void StartVehicleHangout(Ref<IVehicleSource> source, bool isDrifterArrested);
    void StopVehicleHangout();
    /// On to the next pose that the seat offers.
    void ToggleHangoutPoseState();

    HangoutState CurrentHangoutState() const { return m_HangoutState; }
    int SeatIndex() const { return m_Seat.index; }

    std::optional<int> AbilityIntData() const override;
    bool CanStartAbility() override;
    bool CanStopAbility(bool force) override;
    bool ShouldStopActiveAbility(const Ability& active) const override;

protected:
    void AbilityStarted() override;
    void Update() override;
    void WillTryStopAbility(bool force) override;
    void AbilityStopped(bool force) override;
    void OnEnteredVehicle() override;
    void OnExitedVehicle() override;
    void OnDestroy() override;

private:
    bool IsSeated() const {
        return m_HangoutState >= HangoutState::Hangout && m_HangoutState <= HangoutState::OutOfWindow;
    }
    bool MayRideInThisCar() const;
    bool ChooseSeat(bool isDrifterArrested);
    void SetSeatOccupied(bool isOccupied);
    void TakePose(CharacterRigType rigType);
    void DisableAllRigs() const;
    void SetCameraFade(bool fades) const;
    void Announce(HangoutState state) const;
    Routine SitDown();

    Asset<CharacterHangoutStatusChangedEvent> m_CharacterHangoutStatusChangedEvent;
    Asset<ChangeHangoutCarEvent> m_ChangeHangoutCarEvent;
    Asset<StringScriptableEvent> m_OnHangoutNotAllowedEvent{Events::HangoutNotAllowed};
    HangoutState m_HangoutState = HangoutState::ExitComplete;
    HangoutSeat m_Seat;
    RoutineHandle m_SittingDown;
};

}  // namespace NORV::Velkor
