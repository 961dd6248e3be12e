#pragma once
/// The mission engine. A mission holds actions, each of which counts one kind of event. Whoever sees such an event
/// reports it on the action bus, and every listening mission hands it to its own action of exactly that class:
///
///     ReportMissionActions<BuyCarMissionAction>();          // the classes are in mission_actions.h
///     ReportMissionActions<SpendKeyXpRewardMissionAction, SpendKeyCareerMissionAction>(keysSpent);

#include <memory>
#include <span>

#include "platform/base/delegate.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

enum class ConditionType { Equal = 0, Greater = 1, Less = 2 };

struct MissionActionState {
    bool isCompleted = false;
    float value = 0;
    std::string actionName;
};
DECLARE_JSON(MissionActionState);

/// A mission's progress, as it is saved and as it is sent with a claim.
struct MissionState {
    /// Its "uniqueId" property; empty when it has none.
    std::string UniqueId() const;

    std::string missionName;
    bool isComplete = false;
    bool isClaimed = false;
    std::vector<MissionActionState> actions;
    std::optional<OrderedMap<std::string, std::string>> customProperty;
};
DECLARE_JSON(MissionState);

/// Reads or writes the members of a mission or an action, so that each class lists them once.
class MissionFields {
public:
    explicit MissionFields(const JsonReader& in) : m_In(&in) {}
    explicit MissionFields(const JsonWriter& out) : m_Out(&out) {}

    /// A member that is absent or null keeps its value.
    template <class T>
    void Map(std::string_view key, T& value) {
        if (m_Out) return WriteJson(m_Out->Member(key), value);
        ReadMember(key, [&](const JsonReader& member) { value = member.As<T>(); });
    }
    /// Reports the member's absence to the reader's error handler.
    void Require(std::string_view key);

private:
    void ReadMember(std::string_view key, JsonVisitor<const JsonReader&> read);

    const JsonReader* m_In = nullptr;
    const JsonWriter* m_Out = nullptr;
};

class MissionAction {
public:
    virtual ~MissionAction() = default;

    const std::string& ClassName() const;
    /// As the catalogue spells it, or else the class's own.
    std::string Type() const;
    bool IsActionCompleted() const { return m_IsActionCompleted; }
    bool VerifyValue(float requiredValue, float value) const;

    /// Both are -1 for an action that has no progress to show.
    virtual float MaxValue() const = 0;
    virtual float CurrentValue() const = 0;
    /// Sets the count, which in a raised action is the amount to add.
    virtual void SetIncreaseValue(double amount) = 0;

    /// `raised` is of this action's own class.
    virtual void ExecuteAction(const MissionAction& raised) = 0;
    virtual void CompleteMissionAction();
    virtual void ResetMissionAction();
    MissionActionState GetMissionActionState() const;
    virtual void SetMissionActionState(const MissionActionState& state);
    virtual void MapFields(MissionFields& fields);

    ConditionType conditionType = ConditionType::Equal;
    Action<MissionAction&> onMissionActionComplete;
    Action<> onMissionActionProgress;

protected:
    /// Truncates, and keeps a number from a save or a peer inside the range of a count.
    static int ToCount(double amount);

    bool m_IsActionCompleted = false;

private:
    std::string m_Type;
};

/// Reports a step whenever its total lands on a multiple of the threshold, and finishes with the first step at or above
/// its maximum.
class RepeatMissionAction : public MissionAction {
public:
    RepeatMissionAction(int maxValue, int thresholdValue) : m_MaxValue(maxValue), m_ThresholdValue(thresholdValue) {}

    float MaxValue() const override { return static_cast<float>(m_MaxValue); }
    float CurrentValue() const override { return static_cast<float>(m_CurrentValue); }
    int Total() const { return m_CurrentValue; }
    int ThresholdValue() const { return m_ThresholdValue; }
    bool IsRepeatAction() const { return m_IsRepeatAction; }
    bool VerifyRepeatAction();

    void SetIncreaseValue(double amount) override { m_CurrentValue = ToCount(amount); }
    void ExecuteAction(const MissionAction& raised) override;
    void CompleteMissionAction() override;
    void ResetMissionAction() override;
    void SetMissionActionState(const MissionActionState& state) override;
    void MapFields(MissionFields& fields) override;

private:
    int m_MaxValue;
    int m_ThresholdValue;
    int m_CurrentValue = 0;
    bool m_IsRepeatAction = true;
};

class Mission;
using MissionPtr = std::shared_ptr<Mission>;
using MissionActionPtr = std::shared_ptr<MissionAction>;
using MissionList = std::vector<MissionPtr>;
/// Missions by category.
using MissionCatalogue = OrderedMap<std::string, MissionList>;

/// Always held by a `MissionPtr`.
class Mission : public Owner, public std::enable_shared_from_this<Mission> {
public:
    explicit Mission(int xp = 0) : m_Xp(xp) {}
    Mission(const Mission&) = delete;
    virtual ~Mission() = default;

    /// Hands the actions to every listening mission before it returns. A failure is logged and ends the raise.
    static void ExecuteMission(std::span<const MissionAction* const> raisedActions);
    /// Reads a catalogue. Whatever cannot be read is logged and left out.
    static MissionCatalogue DeserializeMission(std::string_view json);

    const std::string& ClassName() const;
    /// As the catalogue spells it, or else the class's own.
    std::string Type() const;
    bool IsMissionComplete() const { return m_IsMissionComplete; }
    bool IsClaimed() const { return m_IsClaimed; }
    bool IsClaimable() const { return m_IsMissionComplete && !m_IsClaimed; }
    int Xp() const { return m_Xp; }
    const std::vector<MissionActionPtr>& MissionActions() const { return m_MissionActions; }
    /// By language code.
    const OrderedMap<std::string, std::string>& TitleLocalize() const { return m_TitleLocalize; }

    /// The first action of exactly this class.
    template <class T>
    T* GetMissionAction() const {
        return static_cast<T*>(FindAction(typeid(T)));
    }

    /// Puts the mission on the bus; done twice, it counts everything twice.
    void InitializeMission();
    bool IsListening() const;
    /// Clears progress and both callbacks. A mission that was complete or initialised listens afterwards.
    virtual void ResetMission();
    void ClaimMission();
    virtual MissionState GetMissionState() const;
    /// Of this class and, when the state carries a unique id, with that id.
    bool Matches(const MissionState& state) const;
    /// False when the state is another mission's.
    virtual bool SetByMissionState(const MissionState& state);
    /// The copy has no callbacks and is not on the bus.
    MissionPtr CloneMission();
    virtual void MapFields(MissionFields& fields);

    /// On completion, and on every step of a repeat action.
    Multicast<Mission&> missionComplete;
    Multicast<Mission&> missionProgress;

private:
    MissionAction* FindAction(const std::type_info& type) const;
    void OnMissionAction(std::span<const MissionAction* const> raisedActions);
    void OnMissionActionComplete(MissionAction& completeAction);
    void OnMissionActionProgress();
    void Unsubscribe();

    std::string m_Type;
    bool m_IsMissionComplete = false;
    bool m_IsClaimed = false;
    std::vector<MissionActionPtr> m_MissionActions;
    int m_Xp;
    OrderedMap<std::string, std::string> m_TitleLocalize;
    bool m_IsMissionInitialized = false;
};

/// Both kinds name their class in "type"; an unknown one fails the read.
void ReadJson(const JsonReader& in, MissionPtr& mission);
void WriteJson(const JsonWriter& out, const MissionPtr& mission);
void ReadJson(const JsonReader& in, MissionActionPtr& action);
void WriteJson(const JsonWriter& out, const MissionActionPtr& action);

/// Reading that logs each error with its place and goes on.
const JsonReadOptions& MissionReadOptions();

/// Raises one new action of each class, in one list, each with this amount.
template <class... Actions>
void ReportMissionActions(double amount = 1) {
    [amount](Actions... actions) {
        (actions.SetIncreaseValue(amount), ...);
        const MissionAction* const raised[] = {&actions...};
        Mission::ExecuteMission(raised);
    }(Actions()...);
}

}  // namespace NORV::Velkor
