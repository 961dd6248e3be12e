#pragma once
/// A career ability whose player record holds a stack of charges (`Charges`) that the ability spends one at a time and
/// refills on the server's clock, storing each change through its controller's "Update Career Ability" call:
///
///     class PoliceStopAbility final
///         : public StackedAbility<PoliceAbilityController, GameStopAbilityData, PlayerStopAbilityData,
///                                 &PlayerStopAbilityData::allowedStops> { ... ChargeRule Rule() const override; };
///
/// The controller offers `UpdatePoliceAbilityData(itemId, record, onStored)`, which answers with the stored record or
/// null. At most one refill wait runs at a time; `DeActiveAbility` cancels it for good.

#include <memory>

#include "core/data/variables.h"
#include "gameplay/career/data/career_ability.h"
#include "gameplay/career/data/charge_stack.h"
#include "platform/base/log.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

template <class Controller, class GData, class PData, int PData::* Charges>
class StackedAbility : public ChargedCareerAbility<Controller, GData, PData> {
public:
    using ChargedCareerAbility<Controller, GData, PData>::ChargedCareerAbility;
    using ChargedCareerAbility<Controller, GData, PData>::GetPlayerAbilityData;
    using ChargedCareerAbility<Controller, GData, PData>::GameAbilityData;

    virtual ChargeRule Rule() const = 0;
    /// Zero without a player record.
    int Held() const { return GetPlayerAbilityData() ? GetPlayerAbilityData()->*Charges : 0; }

    void InitializeAbility(Controller& controller) override {
        m_Controller = &controller;
        StartRefill();
    }

    void CanPerformAbility(Action<bool> canExecuteResponse) override {
        PData* own = GetPlayerAbilityData();
        if (!own || own->*Charges < 1 || !m_Controller) return canExecuteResponse(false);

        auto copy = std::make_shared<PData>(*own);
        --((*copy).*Charges);
        copy->updatedTime = ChargeStack::StartAfterSpend(copy->updatedTime, m_IsWaiting, Now());
        const auto onStored = [this, canExecuteResponse](std::shared_ptr<PlayerAbilityData> stored) {
            const auto* record = dynamic_cast<const PData*>(stored.get());
            if (record && GetPlayerAbilityData()) {
                GetPlayerAbilityData()->*Charges = record->*Charges;
                GetPlayerAbilityData()->updatedTime = record->updatedTime;
                canExecuteResponse(true);
                OnAbilityUpdate();
            } else {
                canExecuteResponse(false);
            }
            StartRefill();
        };
        m_Controller->UpdatePoliceAbilityData(GameAbilityData().catalogItemId, copy, {this, onStored});
    }

    void DeActiveAbility() override {
        m_Refill.Stop();
        if (m_IsWaiting) Log::Warning("Exception in giving stop car allowance {0}", "the wait was cancelled");
    }

    /// Whenever the charges may have changed.
    Multicast<> OnAbilityUpdate;

protected:
    virtual const char* WhoseTimer() const = 0;

private:
    static DateTime Now() { return Asset<DateTimeVariable>()->Value(); }

    void StartRefill() {
        PData* own = GetPlayerAbilityData();
        if (!own) return;
        if (own->*Charges >= Rule().maxCharges) {
            Log::Info("Max Stack Reached Can not give stop allowance.");
            return OnAbilityUpdate();
        }
        if (m_IsWaiting) return;
        m_IsWaiting = true;
        m_Refill = StartTask(this, [this] { return Refill(); });
    }

    Routine Refill() {
        const ChargeRule rule = Rule();
        const int64_t start = GetPlayerAbilityData()->updatedTime;
        const TimeSpan left = ChargeStack::WaitLeft(start, rule, Now());
        if (left > TimeSpan::Zero()) {
            Log::Info("Started {0} ability timer --> remaining {1}", WhoseTimer(), left.TotalSeconds());
            // On the server's clock, which a game may move on while it waits.
            const auto ended = [start, rule] { return ChargeStack::WaitLeft(start, rule, Now()) == TimeSpan::Zero(); };
            co_await Until(ended);
            Log::Info("Completed {0} ability timer --> remaining {1}.", WhoseTimer(), 0);
        }

        PData* own = GetPlayerAbilityData();
        own->*Charges = ChargeStack::Refilled(own->*Charges, rule);
        own->updatedTime = Now().Ticks();
        Log::Info("Updating {0} ability data....", WhoseTimer());
        const auto onStored = [this](std::shared_ptr<PlayerAbilityData> stored) {
            if (stored) OnAbilityUpdate();
        };
        m_Controller->UpdatePoliceAbilityData(GameAbilityData().catalogItemId, std::make_shared<PData>(*own),
                                              {this, onStored});
        m_IsWaiting = false;
        if (own->*Charges < rule.maxCharges) {
            StartRefill();
        } else {
            Log::Info("Stack is full to give stop allowance.");
        }
    }

    Ref<Controller> m_Controller;
    /// The refill wait is pending; it stays set once cancelled, so no refill follows a deactivation.
    bool m_IsWaiting = false;
    RoutineHandle m_Refill;
};

}  // namespace NORV::Velkor
