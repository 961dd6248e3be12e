#pragma once
/// Step-based tutorials. Everything here is synchronous and nests: completing a step starts the next inside the same
/// call, and completing the last starts the next tutorial.

#include <boost/describe/enum.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/scriptable_event.h"
#include "platform/base/json.h"
#include "ui/data/view_data.h"

namespace NORV::Velkor {

class CharacterLocomotionController;
class Tutorial;
class TutorialManager;

/// How a restart in the middle of play takes a step up. The game always starts again in the garage, so play is
/// entered again by the garage's step that led into it, which then goes in without waiting for the player; the steps
/// between that one and the step taken up count as done, save those that stage the scene, which run again.
enum class StepResume {
    /// Taken up only where it began in the garage; begun in play, a restart goes back to the garage's step.
    InGarage,
    /// Taken up in play, where it began.
    InPlay,
    /// Taken up at the step before it, which sets up on the screen what this one goes on with. Several in a row go back
    /// to the one before the first of them.
    AtTheOneBefore,
    /// Sets up the scene in play, behind the loading screen, for the steps after it: a restart past it runs it again.
    Stages,
    /// Begun in play, it leads back to the garage, where a restart takes it up and finds it done.
    LeadsToGarage,
};

class TutorialStep : public Owner {
public:
    virtual ~TutorialStep() = default;

    /// Starts the step: shows its panel, and listens for what it waits for.
    virtual void ExecuteTutorialStep() = 0;
    /// Progress, carried by a step of the same class. Most steps complete themselves here.
    virtual void UpdateTutorialStep(const TutorialStep& progress) = 0;
    /// Undoes or finishes what the step has started, then calls back exactly once.
    virtual void ExecuteSkipStepAction(Action<> skippedResponse) = 0;
    /// When the manager is destroyed.
    virtual void OnDestroy() {}
    /// Does nothing to a step that is complete already.
    virtual void CompleteTutorialStep();
    /// The player has done what the step asks.
    virtual void ActionTakenInTutorialStep();
    virtual StepResume HowToResume() const { return StepResume::InGarage; }
    /// Called on the garage's step that led into play, when a restart resumes a step of play after it: the step goes
    /// into play as if the player had asked. A step that goes into play by itself does nothing here.
    virtual void EnterPlayToResume() {}
    /// The step of play that a restart takes up, until it has started: it sets up first what the steps before it
    /// left on the screen.
    bool IsResumedAfterRestart() const { return m_IsResumedAfterRestart; }
    void MarkResumedAfterRestart() { m_IsResumedAfterRestart = true; }

    void InitializeStep(TutorialManager& manager, Tutorial& owner);
    void CompleteWithoutNotify();
    /// `skipped` is not called for a step that is complete already.
    void SkipTutorialStep(Action<> skipped, bool notify);

    TypeId GetType() const { return TypeId::OfObject(*this); }
    bool IsStepCompleted() const { return m_IsStepCompleted; }
    bool IsActiveStep() const { return m_IsActiveStep; }

protected:
    /// Ahead of every skip, also of a step that has completed but still waits on something: whatever the step keeps
    /// running must end here, since nothing will complete it any more.
    virtual void StopForSkip() {}

    Ref<TutorialManager> m_TutorialManager;
    Ref<Tutorial> m_Tutorial;

private:
    friend class Tutorial;

    bool m_IsStepCompleted = false;
    bool m_IsActiveStep = false;
    bool m_IsResumedAfterRestart = false;
};

class Tutorial : public Owner {
public:
    virtual ~Tutorial() = default;

    template <class Step, class... Args>
    Step& AddStep(Args&&... arguments) {
        m_TutorialSteps.push_back(std::make_unique<Step>(std::forward<Args>(arguments)...));
        return static_cast<Step&>(*m_TutorialSteps.back());
    }
    void AddStep(std::unique_ptr<TutorialStep> step) { m_TutorialSteps.push_back(std::move(step)); }

    /// The tutorial's own settings, from its entry in the tutorial list.
    virtual void Configure(const Json& settings) { (void)settings; }
    /// `onCompleted` runs when the tutorial finishes, ahead of the manager's own hook.
    virtual void InitializeTutorial(TutorialManager& manager, Action<> onCompleted);
    /// Starts the first unfinished step, or finishes the tutorial when there is none.
    void ExecuteTutorial();
    /// Only the running step receives it, and only when it is of the same class.
    void UpdateTutorialProgress(const TutorialStep& progress);
    /// Finishes the tutorial, and responds, once every unfinished step has answered its skip.
    void SkipTutorialSteps(Action<> skipTutorialResponse);
    /// Only marks it.
    void CompleteTutorial() { m_IsTutorialCompleted = true; }
    void OnDestroy();

    TypeId GetType() const { return TypeId::OfObject(*this); }
    bool IsTutorialCompleted() const { return m_IsTutorialCompleted; }
    TutorialStep* GetActiveTutorialStep() const;
    const std::vector<std::unique_ptr<TutorialStep>>& TutorialSteps() const { return m_TutorialSteps; }

    /// Completion is saved under it.
    int id = 0;
    /// It never starts by itself, and its end starts no other.
    bool startManually = false;
    /// The career whose players alone take it, as the career's name; the others count it as done. Empty for all.
    std::string career;

private:
    TutorialStep* FirstUnfinishedStep() const;
    void CheckAllStepSkipped(const Action<>& skipTutorialResponse);
    void Finish();

    std::vector<std::unique_ptr<TutorialStep>> m_TutorialSteps;
    bool m_IsTutorialCompleted = false;
    Action<> m_TutorialCompleted;
    Ref<TutorialManager> m_TutorialManager;
};

/// Started by hand, for a player who has chosen the police. Its first step stages the scene and fills the holders,
/// which the later police steps read; nothing of them is saved.
class PoliceCareerTutorial : public Tutorial {
public:
    /// The player's police car.
    Ref<SceneObject> PoliceCar;
    Ref<CharacterLocomotionController> PoliceCharacter;
    /// The computer-held drifter whom the player stops and takes to a cell.
    Ref<CharacterLocomotionController> PrisonerCharacter;
    /// Marks the prisoner until the player has asked for the ID.
    Ref<SceneObject> PrisonerTarget;
};

/// The tutorials' notices, which anybody may listen to whether or not a manager exists yet.
class TutorialEvents : public DataAsset {
public:
    Multicast<TutorialStep&> ExecutedTutorialStep;
    Multicast<TutorialStep&> ActionTakenInTutorialStep;
    Multicast<TutorialStep&> CompletedTutorialStep;
    Multicast<Tutorial&> CompletedTutorial;
    /// Once a run, when nothing is left for the player's career. `PlayerConfig::isTutorialCompleted` remembers it.
    Multicast<> AllTutorialCompleted;
    /// Said by the car screens in place of opening the home screen, while the tutorial waits for a first car.
    Multicast<> ChooseYourCar;
};

/// What the overlay is asked to show: the running step, whose class chooses the panel.
struct TutorialViewData : ViewDataContext {
    Ref<TutorialStep> tutorialStep;
    /// For the drift-point step: the hint that pops up over a drift.
    bool isShowDriftPointPopup = false;
};
class ShowTutorialViewEvent : public ScriptableEvent<TutorialViewData> {};

/// What the steps ask of the interface, which fills it in when its managers exist.
class TutorialScreensState : public DataAsset {
public:
    /// Whether the loading screen exists at all, and whether it is up.
    std::function<bool()> hasLoadingScreen = [] { return false; };
    std::function<bool()> isLoadingScreenShown = [] { return false; };
    /// Whether the layer of the current game state holds the overlay.
    std::function<bool()> hasOverlay = [] { return false; };
    /// Whether the garage's home screen is open; whether the layer holds one at all.
    std::function<bool()> isHomeViewShown = [] { return false; };
    std::function<bool()> hasHomeView = [] { return false; };
    /// Whether the spinner is up.
    std::function<bool()> isProcessingShown = [] { return false; };
    /// Whether the garage's layer holds the career path; opening it closes the home screen.
    std::function<bool()> hasProgressPathView = [] { return false; };
    std::function<void()> openProgressPath = [] {};
    std::function<void()> showHomeView = [] {};
};

/// Who speaks a line, and so whose portrait stands beside it.
BOOST_DEFINE_ENUM_CLASS(DialogueCharacter, Police, Drifter)

/// One line of character dialogue.
struct DialogueInfo {
    DialogueCharacter character = DialogueCharacter::Drifter;
    /// A string key.
    std::string dialogue;
    /// The voice's "Scale" parameter; -1 for a line without a voice.
    float dialogueScale = -1;
    /// Seconds of the voice line, over which the typing is spread.
    float dialogueTime = 0;
    /// The sound event of the voice line; empty for none.
    std::string dialogueEvent;
    bool autoDisposeAudio = true;
};
DECLARE_JSON(DialogueInfo);

/// The user data "CompletedCareerTutorials".
struct TutorialProgress {
    static constexpr const char* Key = "CompletedCareerTutorials";

    bool isCompleted = false;
    std::vector<int> completedIds;
    /// The unfinished tutorial that a restart resumes, 0 for none, and the last of its steps that was started in the
    /// garage, since a restart always begins there.
    int runningTutorialId = 0;
    int runningStepIndex = 0;
    /// The step of that tutorial, after the garage's one, that was running in play when this was saved; -1 for none.
    /// A restart goes straight back into play to take it up (see `StepResume`).
    int playStepIndex = -1;
};
DECLARE_JSON(TutorialProgress);

namespace Events {
/// The player has confirmed that they want to skip the running tutorial.
inline constexpr AssetKey<SimpleScriptableEvent> SkipTutorial{"SkipTutorial"};
/// Hides the overlay, whatever it shows.
inline constexpr AssetKey<SimpleScriptableEvent> HideTutorialView{"HideTutorialView"};
/// True fades the game's sound out for a cut scene, false fades it back.
inline constexpr AssetKey<BoolScriptableEvent> ManageBusSound{"ManageBusSound"};
}  // namespace Events

}  // namespace NORV::Velkor
