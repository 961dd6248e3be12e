#pragma once

#include "backend/data/cloud_function.h"
#include "car/garage/data/car_events.h"
#include "car/garage/data/car_functions.h"
#include "core/base/manager.h"
#include "core/data/player_config.h"

namespace NORV::Velkor {

/// Knows the player's engine of each segment and asks the back-end to upgrade it. The back-end rolls the dice; this
/// applies what comes back.
class EngineUpgradeManager : public VelkorManager {
public:
    /// Every upgrade then succeeds for a developer, and is neither reported nor announced.
    bool isDebugging = false;

protected:
    void AddListeners() override;

private:
    struct Attempt {
        EngineUpgradeRequestEventArg choice;
        CarEnginePtr previousEngine;
        CarEnginePtr currentEngine;
        CarEnginePtr nextEngine;
        bool isExecutedByDebugger = false;
    };
    using EngineCounters = OrderedMap<std::string, int>;

    void SetUpCurrentEngines();
    /// False when no counter had to rise.
    bool UpdateLevelCounters();

    void OnUpgradeRequest(const EngineUpgradeRequestEventArg& choice);
    void Send(const Attempt& attempt, Action<> onDone = {});
    void OnAnswer(const Attempt& attempt, const FunctionAnswer<UpgradeCarEngineFunctionResult>& answer);
    void Refuse(const std::string& message);
    void Report(const Attempt& attempt, const CarEngine& resulting, bool isSuccess);
    void ApplyFailStacks(const Attempt& attempt, int answeredCount);
    void SwapEngine(const Attempt& attempt, const UpgradeCarEngineFunctionResult& result, CarEnginePtr resulting);

    Asset<UserCarEnginesData> m_UserEngines;
    Asset<CarEngineContainer> m_Engines;
    Asset<PlayerConfigScriptableData> m_PlayerConfig;
    Asset<EngineUpgradedScriptableEvent> m_EngineUpgraded;
};

}  // namespace NORV::Velkor
