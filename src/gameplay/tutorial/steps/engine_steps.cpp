#include "gameplay/tutorial/steps/engine_steps.h"

#include "backend/data/cloud_function.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_engine.h"
#include "car/garage/data/car_events.h"
#include "core/data/player_config.h"
#include "economy/data/economy_events.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/tutorial/tutorial_manager.h"
#include "gameplay/tutorial/tutorials.h"
#include "platform/base/preferences.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

/// Seconds before a result that was already there completes the step.
constexpr double AlreadyDoneSeconds = 0.005;
constexpr double SkipChargeDelaySeconds = 2;
/// How long a skipped failure's lesson waits for the sure upgrade of its skipped twin, and how often it looks.
constexpr double SureUpgradeWaitSeconds = 10;
constexpr double SureUpgradePollSeconds = 0.1;

Ref<CarSegment> SelectedSegment() {
    const Ref<CarConfiguration> car = Asset<CarConfigurationData>()->Value();
    return car ? car->carSegment : nullptr;
}

/// The segment's engines in level order; empty when the car has none.
const std::vector<CarEnginePtr>& EnginesOf(const Ref<CarSegment>& segment) {
    static const std::vector<CarEnginePtr> none;
    const auto& engines = Asset<CarEngineContainer>()->carEnginesByCarSegment;
    const auto found = engines.find(segment);
    return found != engines.end() ? found->second : none;
}

/// Whether the player's engine in the segment is the one at that index of its levels.
bool IsAtEngine(const Ref<CarSegment>& segment, size_t index) {
    const std::vector<CarEnginePtr>& engines = EnginesOf(segment);
    const CarEnginePtr current = Asset<UserCarEnginesData>()->Value().CurrentEngine(segment);
    return index < engines.size() && engines[index] && current && current->engineLevel == engines[index]->engineLevel;
}

bool IsAtBaseEngine(const Ref<CarSegment>& segment) {
    return IsAtEngine(segment, 0);
}

bool HasFailStack() {
    return Asset<PlayerConfigScriptableData>()->Value().failStacks > 0;
}

int PriceOf(const std::vector<CarEnginePtr>& engines, size_t level) {
    return level < engines.size() && engines[level] ? engines[level]->price.count : 0;
}

}  // namespace

void EngineDetailStep::Configure(const Json& settings) {
    ReadSetting(settings, "detailTitle", detailTitle);
    ReadSetting(settings, "detailMessage", detailMessage);
}

void UpgradeEngineStep::Configure(const Json& settings) {
    ReadSetting(settings, "isSuccessEngine", isSuccessEngine);
    ReadSetting(settings, "isFailEngine", isFailEngine);
    ReadSetting(settings, "executeStepOnSkip", executeStepOnSkip);
    ReadSetting(settings, "tutorialTitle", tutorialTitle);
    ReadSetting(settings, "tutorialMessage", tutorialMessage);
    ReadSetting(settings, "waitTimeSecond", waitTimeSecond);
    ReadSetting(settings, "currencyId", currencyId);
}

int UpgradeEngineStep::SkipCharge(bool isFailLesson, bool hasFailStack, int secondPrice) {
    return isFailLesson && !hasFailStack ? secondPrice : 0;
}

void UpgradeEngineStep::ExecuteTutorialStep() {
    Asset<EngineUpgradedScriptableEvent>()->AddListener(this, &UpgradeEngineStep::OnEngineUpdate);
    if (isSuccessEngine) {
        if (!IsAtBaseEngine(SelectedSegment())) {
            Log::Error("Engine is already upgraded.");
            return Run(CompleteAfter(AlreadyDoneSeconds));
        }
        Log::Error("Engine is not upgraded.");
    }
    if (isFailEngine) {
        if (HasFailStack()) {
            Log::Error("Failed Stack is already done.");
            return Run(CompleteAfter(AlreadyDoneSeconds));
        }
        Log::Error("Failed stack is remaining.");
    }
    ShowOverlay();
}

void UpgradeEngineStep::OnEngineUpdate(const EngineUpgradedEventEventArg&) {
    // A second result while the first one's wait runs changes nothing: the step ends once.
    Run(CompleteAfter(waitTimeSecond));
}

Routine UpgradeEngineStep::CompleteAfter(double seconds) {
    co_await Milliseconds(seconds * 1000);
    StopListening();
    CompleteTutorialStep();
}

void UpgradeEngineStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    StopListening();
    StopRoutines();
    if (!executeStepOnSkip) return AnswerSkip(skippedResponse);
    m_SkipResponseAction = skippedResponse;
    Run(ChargeSkip());
}

Routine UpgradeEngineStep::ChargeSkip() {
    co_await Milliseconds(SkipChargeDelaySeconds * 1000);
    const Ref<CarSegment> segment = SelectedSegment();
    const std::vector<CarEnginePtr>& engines = EnginesOf(segment);
    // The two lessons are skipped together, each for its own part, and each leaves the player where playing it
    // would have: the sure upgrade's lesson performs the upgrade, and the failure's lesson the failed attempt at the
    // second engine, which costs its price and earns the fail stack. Each upgrade pays its own price.
    if (isSuccessEngine && IsAtBaseEngine(segment)) co_return PerformSkippedUpgrade(segment, false);
    // All steps are skipped at once, so the sure upgrade may still be under way: the failure's attempt goes only once
    // it has answered, so that the server writes the two in order and the later answer's balances are the newer ones.
    for (double waited = 0; isFailEngine && IsAtBaseEngine(segment) && waited < SureUpgradeWaitSeconds;
         waited += SureUpgradePollSeconds) {
        co_await Milliseconds(SureUpgradePollSeconds * 1000);
    }
    if (isFailEngine && !HasFailStack() && IsAtEngine(segment, 1)) co_return PerformSkippedUpgrade(segment, true);
    const int amount = SkipCharge(isFailEngine, HasFailStack(), PriceOf(engines, 2));
    if (amount <= 0) co_return AnswerPendingSkip();

    Log::Error("Amount to deduct is {0}", amount);
    const SubtractCurrentRequest request{
        .itemId = currencyId, .amount = amount, .placement = Constant::PlacementEngineLessons};
    CallWrapped<UpdatedCurrencyResult>(Constant::FunctionSubtractCurrency, request,
                                       {this, &UpgradeEngineStep::OnSubtractCurrentResponse});
}

void UpgradeEngineStep::PerformSkippedUpgrade(const Ref<CarSegment>& segment, bool isFailure) {
    // Answered with the upgrade's result, so that the tutorial moves on only once the game holds the new engine or
    // fail stack and what it cost.
    Asset<EngineUpgradedScriptableEvent>()->AddListener(this, &UpgradeEngineStep::OnSkipUpgradeAnswered);
    Asset<EngineUpgradeRequestScriptableEvent>()->Raise({.carSegment = segment,
                                                         .isInsured = false,
                                                         .failedStackEnabled = false,
                                                         .isEngineSuccess = !isFailure,
                                                         .isEngineFailure = isFailure});
}

void UpgradeEngineStep::OnSubtractCurrentResponse(const FunctionAnswer<UpdatedCurrencyResult>& answer) {
    if (answer.error) {
        Log::Error("Error in Subtract Current Response");
        Log::Error("Error code : {0}", static_cast<int>(answer.error->Code));
        Log::Error("Error message : {}", answer.error->Message);
    } else if (!answer.result.updatedCurrency.empty()) {
        Asset<ExecuteGameInventoryOperationEvent>()->Overwrite(Cast(answer.result.updatedCurrency), GetType().Name());
    }
    AnswerPendingSkip();
}

void UpgradeEngineStep::OnSkipUpgradeAnswered(const EngineUpgradedEventEventArg&) {
    Asset<EngineUpgradedScriptableEvent>()->RemoveListener(this, &UpgradeEngineStep::OnSkipUpgradeAnswered);
    AnswerPendingSkip();
}

void UpgradeEngineStep::AnswerPendingSkip() {
    if (const Action<> respond = std::exchange(m_SkipResponseAction, {})) respond();
}

void UpgradeEngineStep::OnDestroy() {
    StopListening();
    VelkorTutorialStep::OnDestroy();
}

void UpgradeEngineStep::StopListening() {
    Asset<EngineUpgradedScriptableEvent>()->RemoveListener(this, &UpgradeEngineStep::OnEngineUpdate);
    Asset<EngineUpgradedScriptableEvent>()->RemoveListener(this, &UpgradeEngineStep::OnSkipUpgradeAnswered);
}

void WaitTimeToExecuteUpgradeEngine::Configure(const Json& settings) {
    ReadSetting(settings, "waitForMinutes", waitForMinutes);
    ReadSetting(settings, "milliSecondsToCheck", milliSecondsToCheck);
}

void WaitTimeToExecuteUpgradeEngine::ExecuteTutorialStep() {
    if (Preferences::HasKey(WaitTimeToExecuteStep)) {
        m_TimeToExpire = DateTime(Preferences::GetInt64(WaitTimeToExecuteStep));
        if (DateTime::UtcNow() > m_TimeToExpire) return CompleteTutorialStep();
    } else {
        m_TimeToExpire = DateTime::UtcNow().AddMinutes(waitForMinutes);
        Preferences::SetInt64(WaitTimeToExecuteStep, m_TimeToExpire.Ticks());
    }
    ShowOverlay();
    Run(WatchTime());
}

Routine WaitTimeToExecuteUpgradeEngine::WatchTime() {
    while (DateTime::UtcNow() < m_TimeToExpire) co_await Milliseconds(milliSecondsToCheck);
    if (IsStepCompleted()) co_return;
    if (Asset<GameStateScriptableData>()->Value().gameState != GameState::Garage) {
        m_IsInGamePlay = true;
        co_return Asset<GameStateScriptableEvent>()->AddListener(this,
                                                                 &WaitTimeToExecuteUpgradeEngine::OnGameStateChanged);
    }
    if (Asset<TutorialScreensState>()->isHomeViewShown()) {
        Log::Error("Home view is active");
        co_return CompleteTutorialStep();
    }
    Log::Error("Home view is closed");
    m_IsHomeViewClose = true;
    Asset<UIViewShownEvent>()->AddListener(this, &WaitTimeToExecuteUpgradeEngine::ViewShownCallBack);
}

void WaitTimeToExecuteUpgradeEngine::OnGameStateChanged(GameState state) {
    if (state != GameState::Garage || !m_IsInGamePlay) return;
    m_IsInGamePlay = false;
    StopListening();
    CompleteTutorialStep();
}

void WaitTimeToExecuteUpgradeEngine::ViewShownCallBack(TypeId view) {
    if (!m_IsHomeViewClose || view.Name() != std::string_view("HomeView")) return;
    Log::Error("Home view is found");
    m_IsHomeViewClose = false;
    StopListening();
    CompleteTutorialStep();
}

void WaitTimeToExecuteUpgradeEngine::UpdateTutorialStep(const TutorialStep& progress) {
    const auto* opened = dynamic_cast<const WaitTimeToExecuteUpgradeEngine*>(&progress);
    if (!opened || !opened->isClickedByUser || !m_TutorialManager) return;

    // The lessons begin where the player already is: on the engine screen.
    if (UpgradeCarEngineTutorial* lessons = m_TutorialManager->GetTutorial<UpgradeCarEngineTutorial>()) {
        const auto& steps = lessons->TutorialSteps();
        if (steps.size() > 1) {
            TutorialStep* second = steps[1].get();
            steps[0]->SkipTutorialStep({this, [second] { second->SkipTutorialStep({}, true); }}, true);
        }
    }
    CompleteTutorialStep();
}

void WaitTimeToExecuteUpgradeEngine::ExecuteSkipStepAction(Action<> skippedResponse) {
    AnswerSkip(skippedResponse);
    Preferences::DeleteKey(WaitTimeToExecuteStep);
    StopRoutines();
    StopListening();
}

void WaitTimeToExecuteUpgradeEngine::CompleteTutorialStep() {
    if (IsStepCompleted()) return;
    VelkorTutorialStep::CompleteTutorialStep();
    Preferences::DeleteKey(WaitTimeToExecuteStep);
}

void WaitTimeToExecuteUpgradeEngine::OnDestroy() {
    StopListening();
    m_IsInGamePlay = false;
    VelkorTutorialStep::OnDestroy();
}

void WaitTimeToExecuteUpgradeEngine::StopListening() {
    Asset<GameStateScriptableEvent>()->RemoveListener(this, &WaitTimeToExecuteUpgradeEngine::OnGameStateChanged);
    Asset<UIViewShownEvent>()->RemoveListener(this, &WaitTimeToExecuteUpgradeEngine::ViewShownCallBack);
}

}  // namespace NORV::Velkor
