#pragma once
/// The engine upgrade lessons: the screen's parts, one upgrade that is sure to succeed and one that is sure to fail,
/// and, ahead of them, a wait before the lessons begin.

#include "core/data/game_state.h"
#include "gameplay/tutorial/tutorial_step_base.h"
#include "platform/base/date_time.h"

namespace NORV::Velkor {

class CarSegment;
struct EngineUpgradedEventEventArg;
struct UpdatedCurrencyResult;
template <class Result>
struct FunctionAnswer;

/// A panel about one part of the engine screen, which the player taps away.
class EngineDetailStep : public VelkorTutorialStep {
public:
    /// Keys.
    std::string detailTitle, detailMessage;
    const std::string& DetailTitle() const { return detailTitle; }
    const std::string& DetailMessage() const { return detailMessage; }

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override { ShowOverlay(); }
    void UpdateTutorialStep(const TutorialStep&) override { CompleteTutorialStep(); }
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
};

class PressUpgradeEngineButtonStep : public EngineDetailStep {};
class PressEngineSliderLevelStep : public EngineDetailStep {};
class DetailOfUpgradeEngineStep : public EngineDetailStep {};
class DetailOfUpgradePriceStep : public EngineDetailStep {};
class DetailsOfUpgradePercentageStep : public EngineDetailStep {};
class DetailsOfFailStackStep : public EngineDetailStep {};
class DetailsOfInsuranceStep : public EngineDetailStep {};

/// One upgrade of the selected car's engine, forced to succeed or to fail. A skip performs the lesson's upgrade, so
/// that it leaves the player where playing would have.
class UpgradeEngineStep : public VelkorTutorialStep {
public:
    bool isSuccessEngine = false;
    bool isFailEngine = false;
    bool executeStepOnSkip = true;
    /// Keys.
    std::string tutorialTitle, tutorialMessage;
    /// Seconds from the result to the step's end.
    float waitTimeSecond = 2;
    /// The currency charged on a skip.
    std::string currencyId;

    bool IsSuccessEngine() const { return isSuccessEngine; }
    bool IsFailEngine() const { return isFailEngine; }
    const std::string& TutorialTitle() const { return tutorialTitle; }
    const std::string& TutorialMessage() const { return tutorialMessage; }

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep&) override {}
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

    /// What a skip of one lesson charges when the engine is not where the lesson's own attempt starts, so that skipping
    /// never costs more than playing: the failure's lesson the price of its attempt at the second engine, unless its
    /// fail stack is held; the sure upgrade's lesson nothing, since the upgrade it performs pays its own price.
    static int SkipCharge(bool isFailLesson, bool hasFailStack, int secondPrice);

private:
    void OnEngineUpdate(const EngineUpgradedEventEventArg& result);
    void OnSkipUpgradeAnswered(const EngineUpgradedEventEventArg& result);
    Routine CompleteAfter(double seconds);
    Routine ChargeSkip();
    /// The lesson's own upgrade, forced to succeed or to fail; its answer answers the skip.
    void PerformSkippedUpgrade(const Ref<CarSegment>& segment, bool isFailure);
    void OnSubtractCurrentResponse(const FunctionAnswer<UpdatedCurrencyResult>& answer);
    void AnswerPendingSkip();
    void StopListening();

    Action<> m_SkipResponseAction;
};

/// Holds the tutorial for `waitForMinutes` of real time, kept across restarts, then ends on the home screen. Opening
/// the engine screen earlier ends it at once, and the engine lessons go on past their first two steps.
class WaitTimeToExecuteUpgradeEngine : public VelkorTutorialStep {
public:
    static constexpr const char* WaitTimeToExecuteStep = "WaitForHours_EngineUpgrade";

    /// Carried: the engine screen was opened by the player.
    bool isClickedByUser = false;
    float waitForMinutes = 10;
    int milliSecondsToCheck = 1500;

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;
    void CompleteTutorialStep() override;

    DateTime TimeToExpire() const { return m_TimeToExpire; }

private:
    Routine WatchTime();
    void OnGameStateChanged(GameState state);
    void ViewShownCallBack(TypeId view);
    void StopListening();

    DateTime m_TimeToExpire;
    bool m_IsInGamePlay = false;
    bool m_IsHomeViewClose = false;
};

}  // namespace NORV::Velkor
