/*
 * Carries each reported event to the missions that count it, and saves and restores their
 * progress. `ExecuteMission` goes over a shared list of subscribed missions; each finds its own
 * action of the raised class, binds itself to that action's callbacks and lets it add the amount.
 * When the action reports completion or a step, the mission works out whether it is complete,
 * tells its listeners and leaves the list once that action is finished. `MapFields` serves
 * reading, writing and cloning alike, while `MissionState` carries progress only. Events reach a
 * mission only after `InitializeMission`.
 */
#include "gameplay/missions/data/mission.h"

#include <algorithm>
#include <cmath>

#include "gameplay/data/stored_type.h"
#include "platform/base/json_record.h"
#include "platform/scene/data_asset.h"

namespace NORV::Velkor {
namespace {

// Missions are served in this order, and one may stand here more than once. An entry does not keep
// its mission alive; `ExecuteMission` drops those that have gone empty.
struct MissionActionBus : DataAsset {
    std::vector<Ref<Mission>> subscriptions;
};

std::vector<Ref<Mission>>& Subscriptions() {
    return DataAssets::Get<MissionActionBus>().subscriptions;
}

}  // namespace

DEFINE_JSON(MissionActionState, (), (isCompleted, value, actionName));
DEFINE_JSON(MissionState, (), (missionName, isComplete, isClaimed, actions, customProperty));

std::string MissionState::UniqueId() const {
    return customProperty ? customProperty->ValueOr("uniqueId", {}) : std::string();
}

// Does nothing while writing. A member that is present but null passes.
void MissionFields::Require(std::string_view key) {
    if (!m_In || m_In->Find(key)) return;
    m_In->Recovering([&] { m_In->Fail(fmt::format("Required property '{}' not found in JSON.", key)); });
}

void MissionFields::ReadMember(std::string_view key, JsonVisitor<const JsonReader&> read) {
    const std::optional<JsonReader> member = m_In->Find(key);
    if (member && !member->IsNull()) member->Recovering([&] { read(*member); });
}

const std::string& MissionAction::ClassName() const {
    return TypeId::OfObject(*this).Name();
}

std::string MissionAction::Type() const {
    return m_Type.empty() ? StoredType::Of(TypeId::OfObject(*this)) : m_Type;
}

// `Greater` and `Less` include the required value: with 3 required, a value of 3 meets all three
// conditions, while 5 meets only `Greater`.
bool MissionAction::VerifyValue(float requiredValue, float value) const {
    switch (conditionType) {
        case ConditionType::Equal:
            return value == requiredValue;
        case ConditionType::Greater:
            return value >= requiredValue;
        case ConditionType::Less:
            return value <= requiredValue;
    }
    return false;
}

void MissionAction::CompleteMissionAction() {
    // Set before the callback, because `Mission::OnMissionActionComplete` reads this flag to
    // decide whether the whole mission is complete.
    m_IsActionCompleted = true;
    onMissionActionComplete(*this);
}

void MissionAction::ResetMissionAction() {
    m_IsActionCompleted = false;
    SetIncreaseValue(0);
}

MissionActionState MissionAction::GetMissionActionState() const {
    // An action without progress to show answers -1 for its maximum; its state then holds 0.
    return {m_IsActionCompleted, MaxValue() < 0 ? 0 : CurrentValue(), ClassName()};
}

void MissionAction::SetMissionActionState(const MissionActionState& state) {
    m_IsActionCompleted = state.isCompleted;
    SetIncreaseValue(state.value);
}

void MissionAction::MapFields(MissionFields& fields) {
    // Filled in first, so that a written action names its class even when no "type" was ever read.
    m_Type = Type();
    fields.Map("conditionType", conditionType);
    fields.Map("isActionCompleted", m_IsActionCompleted);
    fields.Map("type", m_Type);
}

int MissionAction::ToCount(double amount) {
    constexpr double Largest = std::numeric_limits<int>::max();
    // NaN is caught first, since clamping would let it through and converting it to int is
    // undefined. 2.9 becomes 2, and 3e9 becomes 2147483647.
    return std::isnan(amount) ? 0 : static_cast<int>(std::clamp(amount, -Largest, Largest));
}

bool RepeatMissionAction::VerifyRepeatAction() {
    return m_IsRepeatAction = m_CurrentValue < m_MaxValue;
}

void RepeatMissionAction::ExecuteAction(const MissionAction& raised) {
    // Added as doubles, so that two large counts cannot overflow int before `ToCount` limits the
    // sum.
    m_CurrentValue =
        ToCount(static_cast<double>(m_CurrentValue) + dynamic_cast<const RepeatMissionAction&>(raised).Total());
    // With a threshold of 50, going from 40 to 50 is a step, but from 40 to 60 is not. The zero
    // checks keep an empty total from being a step and the remainder from dividing by zero.
    if (m_CurrentValue != 0 && m_ThresholdValue != 0 && m_CurrentValue % m_ThresholdValue == 0) {
        // Has to come before completion, which derives the completed flag from the result.
        VerifyRepeatAction();
        CompleteMissionAction();
    }
    onMissionActionProgress();
}

void RepeatMissionAction::CompleteMissionAction() {
    m_IsActionCompleted = !m_IsRepeatAction;
    onMissionActionComplete(*this);
}

void RepeatMissionAction::ResetMissionAction() {
    MissionAction::ResetMissionAction();
    m_IsRepeatAction = true;
}

void RepeatMissionAction::SetMissionActionState(const MissionActionState& state) {
    MissionAction::SetMissionActionState(state);
    // The saved state has no repeat flag of its own, so it is derived from completion.
    m_IsRepeatAction = !state.isCompleted;
}

void RepeatMissionAction::MapFields(MissionFields& fields) {
    MissionAction::MapFields(fields);
    fields.Map("maxValue", m_MaxValue);
    fields.Map("currentValue", m_CurrentValue);
    fields.Map("thresholdValue", m_ThresholdValue);
    fields.Map("isRepeatAction", m_IsRepeatAction);
}

void Mission::ExecuteMission(std::span<const MissionAction* const> raisedActions) {
    std::erase_if(Subscriptions(), [](const Ref<Mission>& mission) { return !mission; });
    // Held, so that a callback may drop a mission from its catalogue while it is being served.
    MissionList listeners;
    // The separate list also keeps the loop valid when a finished mission erases itself from the
    // bus. A mission subscribed during the raise waits for the next one.
    for (const Ref<Mission>& mission : Subscriptions()) listeners.push_back(mission->shared_from_this());
    try {
        for (const MissionPtr& mission : listeners) mission->OnMissionAction(raisedActions);
    } catch (const std::exception& failure) {
        Log::Error("Raise Action Error :: {}", failure.what());
    }
}

const std::string& Mission::ClassName() const {
    return TypeId::OfObject(*this).Name();
}

std::string Mission::Type() const {
    return m_Type.empty() ? StoredType::Of(TypeId::OfObject(*this), ",") : m_Type;
}

void Mission::InitializeMission() {
    m_IsMissionInitialized = true;
    Subscriptions().emplace_back(this);
}

bool Mission::IsListening() const {
    return std::ranges::find(Subscriptions(), this, &Ref<Mission>::Get) != Subscriptions().end();
}

// Removes one subscription, the latest: [A, B, A] becomes [A, B] for A. `std::next(latest).base()`
// is the forward iterator to the element that the reverse iterator found.
void Mission::Unsubscribe() {
    std::vector<Ref<Mission>>& bus = Subscriptions();
    const auto latest = std::ranges::find(bus.rbegin(), bus.rend(), this, &Ref<Mission>::Get);
    if (latest != bus.rend()) bus.erase(std::next(latest).base());
}

void Mission::ResetMission() {
    missionComplete.Clear();
    missionProgress.Clear();
    // A mission that completed through its actions has already left the bus, so it is only added.
    // One still under way is taken off first, or it would be listed twice.
    if (m_IsMissionComplete) {
        m_IsMissionComplete = false;
        m_IsClaimed = false;
        InitializeMission();
    } else if (m_IsMissionInitialized) {
        Unsubscribe();
        InitializeMission();
    }
    for (const MissionActionPtr& action : m_MissionActions) action->ResetMissionAction();
}

void Mission::ClaimMission() {
    if (m_IsMissionComplete) m_IsClaimed = true;
}

MissionState Mission::GetMissionState() const {
    MissionState state{.missionName = ClassName(), .isComplete = m_IsMissionComplete, .isClaimed = m_IsClaimed};
    for (const MissionActionPtr& action : m_MissionActions) state.actions.push_back(action->GetMissionActionState());
    return state;
}

bool Mission::Matches(const MissionState& state) const {
    return state.missionName == ClassName() &&
           (state.UniqueId().empty() || state.UniqueId() == GetMissionState().UniqueId());
}

bool Mission::SetByMissionState(const MissionState& state) {
    m_IsMissionComplete = state.isComplete;
    m_IsClaimed = state.isClaimed;
    for (const MissionActionPtr& action : m_MissionActions) {
        // Actions are paired by class name, not by position; one without a saved entry keeps the
        // progress it has.
        const auto saved = std::ranges::find(state.actions, action->ClassName(), &MissionActionState::actionName);
        if (saved != state.actions.end()) action->SetMissionActionState(*saved);
    }
    return true;
}

// Copies by writing and reading back, so whatever a class leaves out of `MapFields` gets its
// constructor's value in the copy.
MissionPtr Mission::CloneMission() {
    return FromJsonTree<MissionPtr>(ToJsonTree(shared_from_this()));
}

void Mission::MapFields(MissionFields& fields) {
    m_Type = Type();
    fields.Map("type", m_Type);
    fields.Map("isComplete", m_IsMissionComplete);
    fields.Map("isClaimed", m_IsClaimed);
    fields.Map("actions", m_MissionActions);
    fields.Map("xp", m_Xp);
    fields.Map("titleLocalize", m_TitleLocalize);
    // The other methods dereference every action without a check, so null entries must not stay in
    // the list.
    std::erase(m_MissionActions, nullptr);
}

MissionAction* Mission::FindAction(const std::type_info& type) const {
    for (const MissionActionPtr& held : m_MissionActions) {
        const MissionAction& action = *held;
        // Compares exact classes: an event of a derived class does not reach an action of its
        // base.
        if (typeid(action) == type) return held.get();
    }
    return nullptr;
}

void Mission::OnMissionAction(std::span<const MissionAction* const> raisedActions) {
    for (const MissionAction* raised : raisedActions) {
        MissionAction* action = FindAction(typeid(*raised));
        if (!action || action->IsActionCompleted()) continue;
        // Bound at each delivery and before the count, so an action that was just read or cloned
        // needs no earlier wiring.
        action->onMissionActionComplete = {this, &Mission::OnMissionActionComplete};
        action->onMissionActionProgress = {this, &Mission::OnMissionActionProgress};
        action->ExecuteAction(*raised);
    }
}

void Mission::OnMissionActionComplete(MissionAction& completeAction) {
    m_IsMissionComplete = std::ranges::all_of(m_MissionActions, &MissionAction::IsActionCompleted);
    const bool isRepeatStep = dynamic_cast<RepeatMissionAction*>(&completeAction) != nullptr;
    if (!isRepeatStep && !m_IsMissionComplete) return;

    // Read before the callback, which may reset the mission and clear the flag. Such a reset of a
    // completed mission adds a second subscription, and the `Unsubscribe` below brings it back to
    // one, so the mission goes on listening.
    const bool isFinished = completeAction.IsActionCompleted();
    missionComplete(*this);
    if (isFinished) Unsubscribe();
}

void Mission::OnMissionActionProgress() {
    missionProgress(*this);
}

}  // namespace NORV::Velkor
