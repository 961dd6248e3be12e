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
    /// For the debug tools: sets the player's current engine of that segment to the level on the back-end, as a
    /// developer's request, then calls back. At the current level, or without an engine there, it calls back at once.
    Action<int, Action<>> updateSedanEngine;
    Action<int, Action<>> updateSuvEngine;

protected:
    void OnManagerCreate() override;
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
    void SetEngineLevel(AssetKey<CarSegment> segmentKey, int level, Action<> onDone);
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
