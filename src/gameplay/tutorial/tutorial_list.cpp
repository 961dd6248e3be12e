/*
 * Turns the authored JSON list into tutorial and step objects and hands them to the manager. Two
 * tables map class names to factories, one for tutorials and one for steps, and LoadTutorialList
 * looks up each entry's class, makes the object, and lets it read its own settings from the same
 * entry. The order of the list is kept, and it decides which tutorial and which step runs first.
 * Loading has to come before the manager's InitializeTutorials, which prepares just the tutorials
 * present at that moment.
 */
#include "gameplay/tutorial/tutorial_list.h"

#include <functional>
#include <map>

#include "gameplay/tutorial/steps/career_steps.h"
#include "gameplay/tutorial/steps/cut_sequence_steps.h"
#include "gameplay/tutorial/steps/drifter_career_steps.h"
#include "gameplay/tutorial/steps/drifter_chase_steps.h"
#include "gameplay/tutorial/steps/engine_steps.h"
#include "gameplay/tutorial/steps/first_drive_steps.h"
#include "gameplay/tutorial/steps/gameplay_start_steps.h"
#include "gameplay/tutorial/steps/message_steps.h"
#include "gameplay/tutorial/steps/police_arrest_steps.h"
#include "gameplay/tutorial/steps/police_start_step.h"
#include "gameplay/tutorial/steps/screen_steps.h"
#include "gameplay/tutorial/tutorial_manager.h"
#include "gameplay/tutorial/tutorials.h"

namespace NORV::Velkor {
namespace {

// Makes one row of a class table: the name, and a factory that builds a new T at each call and
// returns it as a Base. T must derive from Base, or the row does not compile. The object is later
// deleted through a Base pointer, so Base needs a virtual destructor. The pair has a const key to
// match the value type of the map.
template <class T, class Base>
std::pair<const std::string, std::function<std::unique_ptr<Base>()>> Entry(const char* name) {
    return {name, [] { return std::make_unique<T>(); }};
}

// The table is built at the first call and then kept, so it does not depend on the order in which
// static objects are initialised. A new tutorial class needs a row here before the list can name
// it.
const std::map<std::string, std::function<std::unique_ptr<Tutorial>()>, std::less<>>& TutorialClasses() {
    static const std::map<std::string, std::function<std::unique_ptr<Tutorial>()>, std::less<>> classes = {
        Entry<WelcomeTutorial, Tutorial>("WelcomeTutorial"),
        Entry<DrifterCareerTutorial, Tutorial>("DrifterCareerTutorial"),
        Entry<PurchaseCarTutorial, Tutorial>("PurchaseCarTutorial"),
        Entry<UpgradeCarEngineTutorial, Tutorial>("UpgradeCarEngineTutorial"),
        Entry<WaitForEngineUpgradeTutorial, Tutorial>("WaitForEngineUpgradeTutorial"),
        Entry<FinalGamePlayTutorial, Tutorial>("FinalGamePlayTutorial"),
        Entry<CarPurchaseConfirmationTutorial, Tutorial>("CarPurchaseConfirmationTutorial"),
        Entry<GamePlaySessionEndTutorial, Tutorial>("GamePlaySessionEndTutorial"),
        Entry<UpdatePlayerXpTutorial, Tutorial>("UpdatePlayerXpTutorial"),
        Entry<PoliceCareerTutorial, Tutorial>("PoliceCareerTutorial"),
        Entry<ChooseRandomCarTutorial, Tutorial>("ChooseRandomCarTutorial"),
        Entry<DrifterCareerPoliceChaseAiTutorial, Tutorial>("DrifterCareerPoliceChaseAiTutorial"),
    };
    return classes;
}

// The factories return VelkorTutorialStep rather than TutorialStep because the loader calls
// Configure on the result. Each key is plain text that has to match the list exactly, including
// case, and the compiler does not compare it with the class beside it: if a class is renamed and
// its key changes too, the list must change with it. A key entered twice is not reported, and just
// one of its rows is kept.
const std::map<std::string, std::function<std::unique_ptr<VelkorTutorialStep>()>, std::less<>>& StepClasses() {
    using Step = VelkorTutorialStep;
    static const std::map<std::string, std::function<std::unique_ptr<Step>()>, std::less<>> classes = {
        Entry<WelcomeMessageStep, Step>("WelcomeMessageStep"),
        Entry<PopupMessageStep, Step>("PopupMessageStep"),
        Entry<AppreciationMessageStep, Step>("AppreciationMessageStep"),
        Entry<CharacterDialogueStep, Step>("CharacterDialogueStep"),
        Entry<HighlightEnterExitButton, Step>("HighlightEnterExitButton"),
        Entry<PressBackButtonStep, Step>("PressBackButtonStep"),
        Entry<WaitForGameStateLoadingStep, Step>("WaitForGameStateLoadingStep"),
        Entry<EnterYourNameStep, Step>("EnterYourNameStep"),
        Entry<PressCarGalleryStep, Step>("PressCarGalleryStep"),
        Entry<PressPlayGameStep, Step>("PressPlayGameStep"),
        Entry<CareerPressPlayGameStep, Step>("CareerPressPlayGameStep"),
        Entry<ReturnToGarageStep, Step>("ReturnToGarageStep"),
        Entry<WaitForSelectCareerStep, Step>("WaitForSelectCareerStep"),
        Entry<CompleteCareerOnBoardingActionTutorialStep, Step>("CompleteCareerOnBoardingActionTutorialStep"),
        Entry<ShowProgressPathViewTutorialStep, Step>("ShowProgressPathViewTutorialStep"),
        Entry<PressClaimCareerProgressPathStep, Step>("PressClaimCareerProgressPathStep"),
        Entry<WaitForClaimingRandomCarStep, Step>("WaitForClaimingRandomCarStep"),
        Entry<PressUpgradeEngineButtonStep, Step>("PressUpgradeEngineButtonStep"),
        Entry<PressEngineSliderLevelStep, Step>("PressEngineSliderLevelStep"),
        Entry<DetailOfUpgradeEngineStep, Step>("DetailOfUpgradeEngineStep"),
        Entry<DetailOfUpgradePriceStep, Step>("DetailOfUpgradePriceStep"),
        Entry<DetailsOfUpgradePercentageStep, Step>("DetailsOfUpgradePercentageStep"),
        Entry<DetailsOfFailStackStep, Step>("DetailsOfFailStackStep"),
        Entry<DetailsOfInsuranceStep, Step>("DetailsOfInsuranceStep"),
        Entry<UpgradeEngineStep, Step>("UpgradeEngineStep"),
        Entry<WaitTimeToExecuteUpgradeEngine, Step>("WaitTimeToExecuteUpgradeEngine"),
        Entry<GainSpeedStep, Step>("GainSpeedStep"),
        Entry<PressLeftRightButtonStep, Step>("PressLeftRightButtonStep"),
        Entry<DriftPointStep, Step>("DriftPointStep"),
        Entry<PoliceStartGameplayStep, Step>("PoliceStartGameplayStep"),
        Entry<StartGamePlayStep, Step>("StartGamePlayStep"),
        Entry<StartQuickGamePlayStep, Step>("StartQuickGamePlayStep"),
        Entry<UpdatePlayerXpStep, Step>("UpdatePlayerXpStep"),
        Entry<CompleteTutorialMissionStep, Step>("CompleteTutorialMissionStep"),
        Entry<DetectDrifterStep, Step>("DetectDrifterStep"),
        Entry<AskForIdStep, Step>("AskForIdStep"),
        Entry<ArrestDrifterStep, Step>("ArrestDrifterStep"),
        Entry<MakeDrifterSitInCarStep, Step>("MakeDrifterSitInCarStep"),
        Entry<EscortDrifterToPrisonStep, Step>("EscortDrifterToPrisonStep"),
        Entry<EscortDrifterToJailCellStep, Step>("EscortDrifterToJailCellStep"),
        Entry<WaitForSessionEndStep, Step>("WaitForSessionEndStep"),
        Entry<StartDrifterCareerStep, Step>("StartDrifterCareerStep"),
        Entry<DrifterCareerStep02, Step>("DrifterCareerStep02"),
        Entry<PerformDriftingStep, Step>("PerformDriftingStep"),
        Entry<PlayerTakesCarControlStep, Step>("PlayerTakesCarControlStep"),
        Entry<DrifterSafeHouseCutSqeuenceStep, Step>("DrifterSafeHouseCutSqeuenceStep"),
        Entry<DriftingCutSequenceStep, Step>("DriftingCutSequenceStep"),
        Entry<VideoCinematicPlayerStep, Step>("VideoCinematicPlayerStep"),
        Entry<ProgressionPathUnlock01Step, Step>("ProgressionPathUnlock01Step"),
        Entry<DrifterPerformDriftingWithNpc, Step>("DrifterPerformDriftingWithNpc"),
        Entry<DrifterCopShowcaseStep, Step>("DrifterCopShowcaseStep"),
        Entry<DrifterCopChaseStep, Step>("DrifterCopChaseStep"),
    };
    return classes;
}

// Reads the class name of a tutorial or step entry. A missing name and one that is not a string,
// such as the number 5, end in the same error, so callers can look up the result without checking
// it again.
std::string ClassOf(const Json& entry) {
    if (!entry.contains("class") || !entry.at("class").is_string())
        throw JsonError("tutorials", "an entry has no class");
    return entry.at("class").get<std::string>();
}

}  // namespace

// Asks the step table alone: "WelcomeMessageStep" gives true, while "WelcomeTutorial" gives false
// because it names a tutorial. The std::less<> of the map lets it search by string_view without
// building a std::string.
bool IsKnownTutorialStep(std::string_view className) {
    return StepClasses().contains(className);
}

// Adds to what the manager already holds, so loading the same list twice would give every tutorial
// twice. An unknown class throws at once and nothing is rolled back: if the second step of the
// third tutorial is unknown, the first two tutorials and the third with one step stay in the
// manager.
void LoadTutorialList(TutorialManager& manager, const Json& list) {
    // Without a "tutorials" key the loop runs over an empty array, and nothing is added.
    for (const Json& entry : list.value("tutorials", Json::array())) {
        const std::string tutorialClass = ClassOf(entry);
        const auto makeTutorial = TutorialClasses().find(tutorialClass);
        if (makeTutorial == TutorialClasses().end())
            throw JsonError("tutorials", "no tutorial is called " + tutorialClass);

        // The manager owns the tutorial from here on. The reference outlasts later additions,
        // because the manager's vector holds pointers and its growth moves those, not the
        // tutorials.
        Tutorial& tutorial = manager.AddTutorial(makeTutorial->second());
        // Entries without an id share 0, and CompletedTutorials marks every tutorial whose id it
        // is given, so tutorials that are to be completed separately need different ids.
        tutorial.id = entry.value("id", 0);
        tutorial.startManually = entry.value("startManually", false);
        tutorial.career = entry.value("career", std::string());
        tutorial.Configure(entry);
        for (const Json& stepEntry : entry.value("steps", Json::array())) {
            const std::string stepClass = ClassOf(stepEntry);
            const auto makeStep = StepClasses().find(stepClass);
            if (makeStep == StepClasses().end())
                throw JsonError("tutorials", "no tutorial step is called " + stepClass);
            std::unique_ptr<VelkorTutorialStep> step = makeStep->second();
            // Has to come before AddStep, since the move leaves this pointer empty. The step gets
            // its whole entry, and ReadSetting leaves the default in place for a key that is
            // absent.
            step->Configure(stepEntry);
            tutorial.AddStep(std::move(step));
        }
    }
}

}  // namespace NORV::Velkor
