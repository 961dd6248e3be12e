/*
 * Takes the player's request for a better engine, has a back-end function decide the outcome, and
 * applies the answer to the player's engine, fail stacks, inventory and balances. Player requests
 * and debug calls both become an Attempt that goes through Send and comes back in OnAnswer.
 * SetUpCurrentEngines has to run first, because both routes look up the current engine in the map
 * that it fills. UpdateLevelCounters then keeps the highest engine level reached in each segment,
 * and it reads that same map, so it has to follow any engine swap.
 */
#include "car/garage/managers/engine_upgrade_manager.h"

#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "car/garage/managers/garage_requests.h"
#include "core/data/scene_flow.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "services/data/analytics_log_event.h"
#include "social/data/chat_events.h"

namespace NORV::Velkor {
namespace {

constexpr char Location[] = "EngineUpgradeManager";
constexpr char LevelCountersKey[] = "EngineLevelCounters";

const char* TrueOrFalse(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void EngineUpgradeManager::OnManagerCreate() {
    updateSedanEngine = {this,
                         [this](int level, Action<> onDone) { SetEngineLevel(CarSegments::Sedan, level, onDone); }};
    updateSuvEngine = {this, [this](int level, Action<> onDone) { SetEngineLevel(CarSegments::Suv, level, onDone); }};
}

// The target engine travels as the attempt's next engine, so one request can jump several levels
// or go down. From level 3 to level 7, the request names level 2 as previous, 3 as current and 7
// as next.
void EngineUpgradeManager::SetEngineLevel(AssetKey<CarSegment> segmentKey, int level, Action<> onDone) {
    const Ref<CarSegment> segment = Asset(segmentKey).Get();
    const CarEnginePtr current = m_UserEngines->Value().CurrentEngine(segment);
    const CarEnginePtr target = m_Engines->GetEngine(segment, level);
    // The missing engines are tested first because the level comparison dereferences the current
    // one. Being at the level already is no error, so that case calls back without a log line.
    if (!current || !target || current->engineLevel == level) {
        if (!current || !target) Log::Error("No {} engine of level {} to set.", segment->segmentName, level);
        if (onDone) onDone();
        return;
    }
    // The previous level is held at 0 or above: a level 0 engine names level 0 as its own previous
    // one.
    Send({.choice = {.carSegment = segment},
          .previousEngine = m_Engines->GetEngine(segment, std::max(current->engineLevel - 1, 0)),
          .currentEngine = current,
          .nextEngine = target,
          .isExecutedByDebugger = true},
         onDone ? onDone : Action<>{this, [] {}});
}

void EngineUpgradeManager::AddListeners() {
    Asset(Events::GameDataPreInitialize)->AddListener(this, &EngineUpgradeManager::SetUpCurrentEngines);
    Asset<EngineUpgradeRequestScriptableEvent>()->AddListener(this, &EngineUpgradeManager::OnUpgradeRequest);
}

// Rebuilds the map from the inventory, starting from empty so that a second run leaves no engine
// behind that is no longer owned. A segment in which nothing is owned gets no entry, which
// OnUpgradeRequest later turns into a refusal.
void EngineUpgradeManager::SetUpCurrentEngines() {
    UserCarEngineConfig& user = m_UserEngines->Value();
    user.currentEngines.clear();
    for (const auto& [segment, engines] : m_Engines->carEnginesByCarSegment) {
        for (const CarEnginePtr& engine : engines) {
            const Inventory* owned = Asset<GameInventoryData>()->GetInventory(engine->itemId, true);
            // Each owned engine overwrites the one before it, so the last owned one in the
            // container's order becomes current. If levels 1 and 3 are both owned and listed in
            // that order, level 3 stays.
            if (owned && owned->contentType == CarEngineContentType) user.currentEngines[segment] = engine;
        }
    }

    const DataRecord* stored = Asset<BackendPlayerScriptableData>()->ReadOnlyData().Find(LevelCountersKey);
    // A record that does not parse is treated like a missing one: the counters start empty, and
    // UpdateLevelCounters writes a fresh set from the engines owned now.
    const auto counters = stored ? TryFromJson<EngineCounters>(stored->Value) : std::nullopt;
    user.maxEngineCounters = counters.value_or(EngineCounters{});
    if (counters) return;
    Log::Info("Engine Level Counters Key not found");
    UpdateLevelCounters();
}

// Counters go up and never down here. With a counter of 5, an engine of level 4 changes nothing
// and one of level 6 makes it 6. True means that a write was sent, not that the back-end accepted
// it.
bool EngineUpgradeManager::UpdateLevelCounters() {
    UserCarEngineConfig& user = m_UserEngines->Value();
    // An empty map counts as risen, so the first set is written even if the loop below finds no
    // engine.
    bool hasRisen = user.maxEngineCounters.empty();
    for (const auto& [segment, engine] : user.currentEngines) {
        const int* counter = user.maxEngineCounters.Find(segment->segmentName);
        if (counter && *counter >= engine->engineLevel) continue;
        user.maxEngineCounters[segment->segmentName] = engine->engineLevel;
        hasRisen = true;
    }
    if (!hasRisen) return false;

    Log::Info("Updating Engine Level Counters");
    const auto onAnswer = [](const FunctionAnswer<UpdateUserReadOnlyDataResult>& answer) {
        if (answer.Succeeded()) return Log::Info("Updated Engine Level Counters");
        Log::Error("Error in updating Engine Level Counters : {}", answer.Message());
    };
    // The whole map is written under one key, not just the segment that rose. The answer is only
    // logged.
    UpdateUserReadOnlyData(LevelCountersKey, ToJson(user.maxEngineCounters), DataPermission::Private, {this, onAnswer});
    return true;
}

// A player's request goes up exactly one level from the current engine, whereas SetEngineLevel
// chooses its own target.
void EngineUpgradeManager::OnUpgradeRequest(const EngineUpgradeRequestEventArg& choice) {
    const CarEnginePtr current = m_UserEngines->Value().CurrentEngine(choice.carSegment);
    if (!current) return Refuse("The player has no engine in that segment.");

    Send({.choice = choice,
          .previousEngine = m_Engines->GetEngine(choice.carSegment, std::max(current->engineLevel - 1, 0)),
          .currentEngine = current,
          .nextEngine = m_Engines->GetEngine(choice.carSegment, current->engineLevel + 1),
          .isExecutedByDebugger = isDebugging});
}

void EngineUpgradeManager::Send(const Attempt& attempt, Action<> onDone) {
    // A choice that asks for success sets the request's debugging flag too, but leaves the
    // attempt's own flag alone. OnAnswer tests the attempt's flag, so such an upgrade is still
    // reported.
    UpgradeCarEngineRequest request{.isInsurance = attempt.choice.isInsured,
                                    .previousEngineItemId = attempt.previousEngine->itemId,
                                    .currentEngineItemId = attempt.currentEngine->itemId,
                                    .carEngine = *attempt.nextEngine,
                                    .isDebugging = attempt.isExecutedByDebugger || attempt.choice.isEngineSuccess,
                                    .isEngineFailure = attempt.choice.isEngineFailure};
    // The stacks go along only if the player chose to spend them. ApplyFailStacks reads the same
    // choice to interpret the count that comes back.
    if (attempt.choice.failedStackEnabled) {
        request.failedStackRequest = {attempt.currentEngine->engineLevel, m_PlayerConfig->Value().failStacks};
    }
    // The attempt is captured by value because the answer arrives after the caller's temporary has
    // gone.
    const auto onAnswer = [=, this](const FunctionAnswer<UpgradeCarEngineFunctionResult>& answer) {
        // The answer is applied before the caller hears of it, so onDone already sees the new
        // engine.
        OnAnswer(attempt, answer);
        onDone();
    };
    CallWrapped<UpgradeCarEngineFunctionResult>(Constant::FunctionUpgradeCarEngine, request, {this, onAnswer});
}

// Failures go out through the same event as results, so whoever waits for the upgrade hears of its
// end either way.
void EngineUpgradeManager::Refuse(const std::string& message) {
    m_EngineUpgraded->Raise({.errorMessage = message});
    Log::Error(message);
}

void EngineUpgradeManager::OnAnswer(const Attempt& attempt,
                                    const FunctionAnswer<UpgradeCarEngineFunctionResult>& answer) {
    // Tested ahead of the general failure because it carries its own wording and flag, which
    // Refuse would not pass on.
    if (answer.IsShortOfFunds()) {
        Log::Error(answer.Message());
        return m_EngineUpgraded->Raise({.errorMessage = ShortOfFundsWords(answer.Message()), .isShortOfFunds = true});
    }
    if (!answer.Succeeded()) return Refuse(answer.Message());

    const UpgradeCarEngineFunctionResult& result = answer.result;
    const Ref<CarSegment> segment = attempt.choice.carSegment;
    // The engine is looked up from the answer and not assumed to be the next one, since a failed
    // attempt also comes through here.
    const CarEnginePtr resulting = m_Engines->GetEngineByItemId(segment, result.currentEngine.Id);
    // Missions count the attempt, so a failed upgrade advances them as well. Any segment other
    // than the sedan's counts as an SUV.
    ReportMissionActions<UpgradeEngineMissionAction>();
    if (segment->segmentName == CarSegments::Sedan.name) {
        ReportMissionActions<UpgradeSedanEngineMissionAction>();
    } else {
        ReportMissionActions<UpgradeSuvEngineMissionAction>();
    }
    if (!attempt.isExecutedByDebugger) Report(attempt, *resulting, result.isUpgradeSuccess);

    ApplyFailStacks(attempt, result.failedStackCount);
    // The engine is swapped before the event goes out and before the counters are compared,
    // because both listeners and UpdateLevelCounters look at the current engines. If the same
    // engine came back, the inventory is left alone.
    if (result.currentEngine.Id != attempt.currentEngine->itemId) SwapEngine(attempt, result, resulting);
    ApplyBalances(result.updatedCurrency, Location);
    m_EngineUpgraded->Raise({segment, resulting, result.isUpgradeSuccess, result.failedStackCount});
    if (!UpdateLevelCounters()) Log::Error("No need to update engine level counters");
}

// Logs the attempt with the price of the engine aimed at, plus its insurance if that was taken: a
// price of 100 with insurance of 20 is logged as 120. The announcement that follows depends on the
// engine the player ended up with, and failures are announced too.
void EngineUpgradeManager::Report(const Attempt& attempt, const CarEngine& resulting, bool isSuccess) {
    const CarEngine& next = *attempt.nextEngine;
    Asset<AnalyticsLogEvent>()->Log("car_engine_upgrade",
                                    {{"car_segment", attempt.choice.carSegment->segmentName},
                                     {"currency", next.price.itemName},
                                     {"value", next.price.count + (attempt.choice.isInsured ? next.insurancePrice : 0)},
                                     {"placement", "Engine Upgrade"},
                                     {"engine_insurance_used", TrueOrFalse(attempt.choice.isInsured)},
                                     {"engine_failed_stack_used", TrueOrFalse(attempt.choice.failedStackEnabled)},
                                     {"success_status", TrueOrFalse(isSuccess)},
                                     {"next_engine_level", next.engineLevel},
                                     {"engine_level", attempt.currentEngine->engineLevel}});

    if (resulting.engineLevel < Asset<RemoteSettingsData>()->remoteSettings.gameSettings.minEngineLevelToStream) return;
    const PlayerConfig& player = m_PlayerConfig->Value();
    const auto announcement = std::make_shared<ChannelAnnouncementMessage>();
    announcement->playerTagData = ToJson(player.playerTagData);
    announcement->SetAnnouncementMessage(
        AnnouncementUpgradeEngine{resulting.engineLevel, player.playerName, isSuccess});
    Asset<SendChannelMessageScriptableEvent>()->Raise({Constant::GlobalChannel, announcement, true});
}

// If stacks were spent, the answered count is the new total; otherwise it is added to what the
// player holds. With 4 stacks held, a spent attempt answered with 0 leaves 0, and an unspent one
// answered with 1 leaves 5.
void EngineUpgradeManager::ApplyFailStacks(const Attempt& attempt, int answeredCount) {
    int& failStacks = m_PlayerConfig->Value().failStacks;
    const int count = attempt.choice.failedStackEnabled ? answeredCount : failStacks + answeredCount;
    // The exchange stores the new count and yields the old one, so an unchanged count ends here
    // without touching the inventory.
    if (std::exchange(failStacks, count) == count) return;

    const std::vector<Inventory> items = Asset<GameInventoryData>()->GetGameInventories(EngineFailedStack::Kind);
    if (items.empty()) return;
    Asset<ExecuteGameInventoryOperationEvent>()->Overwrite({{.Id = items.front().itemId, .Amount = count}}, Location);
}

// Replaces the segment's current engine, then adds the answered item and deletes the former one in
// a single inventory operation. The deletion is skipped if the answer names no former engine.
void EngineUpgradeManager::SwapEngine(const Attempt& attempt, const UpgradeCarEngineFunctionResult& result,
                                      CarEnginePtr resulting) {
    m_UserEngines->Value().currentEngines[attempt.choice.carSegment] = std::move(resulting);
    GameInventoryOperation operation{.addOrUpdate = AddOrUpdateOperation{.inventoryItems = {result.currentEngine}},
                                     .location = Location};
    if (result.previousEngine) operation.deleteIds.push_back(result.previousEngine->Id);
    Asset<ExecuteGameInventoryOperationEvent>()->Raise(operation);
}

}  // namespace NORV::Velkor
