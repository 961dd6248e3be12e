/*
 * Drives a player's tutorials from events: the login brings the saved progress, the career's
 * arrival starts the tutorials, and each step that starts or tutorial that ends may move the saved
 * resume point. That point is a tutorial id, a garage step and, when play was under way, a later
 * step of play. SaveProgress and SendProgress pass it to the backend one request at a time. The
 * login should be handled before the career, because what it finds decides whether an existing
 * career is kept or reset. Apart from this, cutscenes fade the audio buses down and back, and a
 * skip restores them at once.
 */
#include "gameplay/tutorial/velkor_tutorial_manager.h"

#include <algorithm>

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "backend/data/login_payload.h"
#include "backend/data/remote_settings.h"
#include "core/data/audio_buses.h"
#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/tutorial/steps/police_start_step.h"
#include "platform/audio/audio.h"
#include "services/data/analytics_log_event.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

constexpr float SoundFadeSeconds = 0.5f;

void LogTutorialCompleted() {
    Asset<AnalyticsLogEvent>()->Log("tutorial_completed");
}

}  // namespace

void VelkorTutorialManager::OnManagerCreate() {
    if (disableTutorials) return;

    Asset<BackendLoginScriptableEvent>()->AddListener(this, &VelkorTutorialManager::OnBackendLogin);
    Asset(Events::SkipTutorial)->AddListener(this, &VelkorTutorialManager::OnSkipTutorial);
    Asset(Events::ManageBusSound)->AddListener(this, &VelkorTutorialManager::ManageCutsceneSound);
    m_Career->onPlayerCareerInitialized.Add(this, &VelkorTutorialManager::OnPlayerCareerInitialized);
    // A step that completes is logged as not skipped.
    m_Events->CompletedTutorialStep.Add(this, [this](TutorialStep& step) { LogTutorialAnalyticsEvent(step, false); });
    m_Events->ExecutedTutorialStep.Add(this, &VelkorTutorialManager::OnStepExecuted);
    Asset(Events::SceneLoadingStart)->AddListener(this, [this] { m_IsAwayFromGarage = true; });
    Asset(Events::PlayGame)->AddListener(this, [this] { m_IsAwayFromGarage = true; });
    Asset<GameStateScriptableEvent>()->AddListener(this, [this](GameState state) {
        m_IsAwayFromGarage = state != GameState::Garage;
        // The steps hear the garage come back before this does: one begun as it came is where a restart begins.
        if (m_IsAwayFromGarage) return;
        // While the garage was coming back, OnStepExecuted still took the player to be away from
        // it and may have saved nothing. Handing it the active step again now records that step,
        // or lets a resumed step go on into play.
        for (const auto& tutorial : Tutorials()) {
            if (TutorialStep* step = tutorial->GetActiveTutorialStep()) return OnStepExecuted(*step);
        }
    });
    m_Events->AllTutorialCompleted.Add(this,
                                       [] { Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted = true; });
    // This is raised for single tutorials too, so the check keeps the completion from being logged
    // before the last one is done.
    m_Events->CompletedTutorial.Add(this, [this] {
        if (IsAllTutorialsCompleted()) LogTutorialCompleted();
    });
}

void VelkorTutorialManager::OnBackendLogin(const LoginResult& login) {
    if (Asset<PlayerConfigScriptableData>()->IsDeveloper())
        resetCareerTutorial = {this, &VelkorTutorialManager::ResetCareerTutorial};

    // Switched off, the tutorials count as done, and a career is never reset for want of saved progress.
    if (Asset<RemoteSettingsData>()->remoteSettings.gameSettings.disableTutorial) {
        // Setting this as if progress had been found keeps OnPlayerCareerInitialized from taking
        // the branch that resets the career.
        m_HasCareerTutorialKey = true;
        m_PlayerTutorialDataInitialized = true;
        RequestToCompleteAllTutorials();
        return;
    }

    // Progress that cannot be read restarts the tutorials, but must not cost the player their career.
    m_HasCareerTutorialKey = login.UserData.contains(TutorialProgress::Key);
    const auto progress =
        ReadPlayerData<TutorialProgress>(login.UserData, TutorialProgress::Key).value_or(TutorialProgress());
    m_CompletedTutorials = progress.completedIds;
    // This comes before the return below because a player who left during the very first tutorial
    // has no completed ids, yet has a step to resume.
    if (!progress.isCompleted) ResumeRunningTutorial(progress);
    // With nothing completed there is nothing to mark, and m_PlayerTutorialDataInitialized stays
    // false.
    if (!progress.isCompleted && progress.completedIds.empty()) return;

    progress.isCompleted ? RequestToCompleteAllTutorials() : CompletedTutorials(m_CompletedTutorials);
    m_PlayerTutorialDataInitialized = true;
}

void VelkorTutorialManager::ResumeRunningTutorial(const TutorialProgress& progress) {
    const auto running = std::ranges::find(Tutorials(), progress.runningTutorialId, &Tutorial::id);
    // An id of 0 means that no tutorial was running. An id that matches none of the tutorials also
    // leaves everything to start from its beginning.
    if (progress.runningTutorialId == 0 || running == Tutorials().end() || (*running)->IsTutorialCompleted()) return;
    if (std::ranges::count(progress.completedIds, progress.runningTutorialId) > 0) return;

    const auto& steps = (*running)->TutorialSteps();
    // The saved index may lie outside the steps that the tutorial has now. An index equal to the
    // number of steps is allowed and means that all of them have been passed.
    const int resumeAt = std::clamp(progress.runningStepIndex, 0, static_cast<int>(steps.size()));
    const int inPlay = PlayStepToResume(**running, resumeAt, progress.playStepIndex);
    // With garage step 2 and play step 5, steps 0 and 1 are completed, step 2 stays open as the
    // way into play, steps 3 and 4 are completed unless they are Stages, and step 5 is marked as
    // resumed. Without a step of play, inPlay is -1 and only the steps before resumeAt are
    // completed.
    for (int index = 0; index < static_cast<int>(steps.size()); ++index) {
        const bool isPassed = index < resumeAt ||
                              (index > resumeAt && index < inPlay && steps[index]->HowToResume() != StepResume::Stages);
        if (isPassed) steps[index]->CompleteWithoutNotify();
    }
    if (inPlay >= 0) {
        Log::Info("Resuming tutorial {0} in play at step {1}, by way of step {2}.", progress.runningTutorialId, inPlay,
                  resumeAt);
        // PlayStepToResume returns only steps after resumeAt, so resumeAt is a valid index here
        // even though the clamp lets it equal the size. The pointer is borrowed; the tutorial owns
        // the step.
        m_ResumeEntry = steps[resumeAt].get();
        steps[inPlay]->MarkResumedAfterRestart();
    } else {
        Log::Info("Resuming tutorial {0} at step {1}.", progress.runningTutorialId, resumeAt);
    }
    // These mirror what the backend already holds, so that OnStepExecuted can tell that starting
    // the same step again needs no save.
    m_RunningTutorialId = progress.runningTutorialId;
    m_RunningStepIndex = resumeAt;
    m_PlayStepIndex = inPlay;
}

int VelkorTutorialManager::PlayStepToResume(const Tutorial& tutorial, int garageStep, int playStep) {
    const auto& steps = tutorial.TutorialSteps();
    // This also covers the -1 that stands for no step of play.
    if (playStep <= garageStep || playStep >= static_cast<int>(steps.size())) return -1;
    // Praise over a lesson goes back to the lesson, and a lesson that goes on from the one before goes back to that.
    while (playStep > garageStep && steps[playStep]->HowToResume() == StepResume::AtTheOneBefore) --playStep;
    if (playStep <= garageStep) return -1;
    const StepResume kind = steps[playStep]->HowToResume();
    // OnStepExecuted does not save a Stages step itself, but the walk back from a later step can
    // end on one, so it counts here too.
    return kind == StepResume::InPlay || kind == StepResume::Stages ? playStep : -1;
}

void VelkorTutorialManager::OnStepExecuted(TutorialStep& step) {
    // A step that ended inside its own start is heard after the one it started: it is no place to resume.
    if (step.IsStepCompleted()) return;
    // Both are needed: the flag goes up when a scene load or play begins, at which time the game
    // state may still say Garage.
    const bool isInGarage =
        !m_IsAwayFromGarage && Asset<GameStateScriptableData>()->Value().gameState == GameState::Garage;
    // After a restart in the middle of play, the saved progress stands until the step of play is running again.
    if (&step == m_ResumeEntry) {
        // The exchange runs only once the garage stands, so a call that comes too early does not
        // use up the one request to enter play.
        if (isInGarage && !std::exchange(m_HasAskedToEnterPlay, true)) step.EnterPlayToResume();
        return;
    }
    // Any other step that starts ends the resuming, and progress is saved as usual from here on.
    m_ResumeEntry = nullptr;

    for (const auto& tutorial : Tutorials()) {
        const auto& steps = tutorial->TutorialSteps();
        // The step is found by its address, so two steps of the same type are not confused.
        const auto match = std::ranges::find(steps, &step, &std::unique_ptr<TutorialStep>::get);
        if (match == steps.end()) continue;

        const int index = static_cast<int>(match - steps.begin());
        const StepResume kind = step.HowToResume();
        if (isInGarage || kind == StepResume::LeadsToGarage) {
            // Nothing has changed, so no save is sent. Coming back to the same garage step from
            // play does save, because the step of play has to be cleared.
            if (tutorial->id == m_RunningTutorialId && index == m_RunningStepIndex && m_PlayStepIndex < 0) return;
            m_RunningTutorialId = tutorial->id;
            m_RunningStepIndex = index;
            m_PlayStepIndex = -1;
            return SaveProgress(false);
        }
        // In play, only a step that can be taken up there, of the tutorial whose garage step led into it, is saved.
        if (kind != StepResume::InPlay && kind != StepResume::AtTheOneBefore) return;
        // If tutorial 3 is saved at garage step 2 and its step 5 starts in play, the result is
        // tutorial 3, step 2, play step 5. A step of another tutorial, or one not after the garage
        // step, could not be reached from the saved garage step and leaves the progress as it is.
        if (tutorial->id != m_RunningTutorialId || index <= m_RunningStepIndex || index == m_PlayStepIndex) return;
        m_PlayStepIndex = index;
        return SaveProgress(false);
    }
}

void VelkorTutorialManager::LeaveOutOtherCareers(CareerType career) {
    // Until a career is chosen, no tutorial can be ruled out.
    if (career == CareerType::None) return;
    for (const auto& tutorial : Tutorials()) {
        // A tutorial with an empty career belongs to every career and stays.
        if (tutorial->career.empty() || tutorial->career == EnumName(career) || tutorial->IsTutorialCompleted())
            continue;
        tutorial->CompleteTutorial();
        // The check keeps an id from being listed twice. The next SaveProgress carries it to the
        // backend.
        if (std::ranges::count(m_CompletedTutorials, tutorial->id) == 0) m_CompletedTutorials.push_back(tutorial->id);
    }
}

void VelkorTutorialManager::OnPlayerCareerInitialized(CareerType career) {
    // The time spent on the first step is counted from here.
    m_LastTutorialCompletedTime = DateTime::UtcNow();
    if (IsAllTutorialsCompleted()) return;
    LeaveOutOtherCareers(career);

    if (career == CareerType::None) {
        Log::Info("Career type is none, initializing tutorials.");
        StartTutorial();
    } else if (m_HasCareerTutorialKey || m_IsInitializedTutorials) {
        StartTutorial();
        CheckToStartManualPoliceTutorial();
    } else {
        // This only sends the request; the tutorials start when its answer succeeds, after the
        // lines below have run.
        ResetCareerForTutorial();
    }
    m_PlayerCareerInitialized = true;
    HasCareerSpecificTutorialCompleted();
}

void VelkorTutorialManager::StartTutorial() {
    // The flag is set before the call, so InitializeTutorials runs once, even if it leads back
    // here.
    if (!std::exchange(m_IsInitializedTutorials, true)) InitializeTutorials();
}

void VelkorTutorialManager::ResetCareerForTutorial() {
    const auto setBusy = [](bool isBusy) {
        Asset(Events::ToggleSceneLoadingFreeze)->Raise(isBusy);
        Asset(Events::Processing)->Raise(isBusy);
    };
    const auto onAnswer = [this, setBusy](const FunctionAnswer<ResetCareerResult>& answer) {
        // The freeze is lifted before the answer is looked at, so a failed reset does not leave
        // the screen blocked. The tutorials are then not started.
        setBusy(false);
        if (!answer.Succeeded()) return Log::Error("Error in Reset Career : {}", answer.Message());
        Log::Error("Career reset successful, initializing tutorials.");
        // The career held in memory is brought in line with the one that the backend has just
        // reset.
        m_Career->Value().playerCareerConfig.playerCareerProgression = std::make_shared<NoneCareerProgression>();
        StartTutorial();
    };
    setBusy(true);
    Log::Error(
        "No career tutorial key found but career type is not none, resetting career and initializing tutorials.");
    CallPlain<ResetCareerResult>(Constant::FunctionResetCareer, BackendCommonFunctionRequest(), {this, onAnswer});
}

// Only the backend's data is reset; the tutorials in memory stay as they are until the game is
// started again.
void VelkorTutorialManager::ResetCareerTutorial() {
    const auto onAnswer = [](const FunctionAnswer<ResetCareerResult>& answer) {
        Asset(Events::Processing)->Raise(false);
        if (!answer.Succeeded()) return Log::Error("Error in Reset Career : {}", answer.Message());
        Log::Error("Career Tutorial Reset Successfully. Restart Game!");
    };
    Asset(Events::Processing)->Raise(true);
    CallPlain<ResetCareerResult>(Constant::FunctionResetCareerTutorial, BackendCommonFunctionRequest(),
                                 {this, onAnswer});
}

void VelkorTutorialManager::CheckToStartManualPoliceTutorial() {
    // The police lessons start only for a police career, once FirstUnfinished(false) finds nothing
    // more while some tutorial is still open.
    if (IsAllTutorialsCompleted() || FirstUnfinished(false) || m_Career->GetActiveCareerType() != CareerType::Police)
        return;
    StartPoliceTutorial();
}

void VelkorTutorialManager::OnCompleteTutorial(Tutorial& tutorial) {
    // However the police lessons end, completed or skipped, the police role gets its own handlers back.
    if (dynamic_cast<PoliceCareerTutorial*>(&tutorial)) ReleasePoliceRoleFromTutorial();
    TutorialManager::OnCompleteTutorial(tutorial);
    // The id is listed before saving, because SaveProgress clears the resume point when it finds
    // the running tutorial among the completed ones.
    m_CompletedTutorials.push_back(tutorial.id);
    SaveProgress(IsAllTutorialsCompleted());
    CheckToStartManualPoliceTutorial();
}

void VelkorTutorialManager::ExecuteAllTutorialCompletedAction() {
    Log::Info("ExecuteAllTutorialCompletedAction called in override class.");
    HasCareerSpecificTutorialCompleted();
}

void VelkorTutorialManager::HasCareerSpecificTutorialCompleted() {
    if (!m_PlayerTutorialDataInitialized && !m_PlayerCareerInitialized) {
        return Log::Error("Player tutorial data or career data is not initialized yet.");
    }
    if (m_ShouldIgnoreAllTutorialCompletedAction) {
        return Log::Error("Ignoring All Tutorial Completed Action as it's already executed for career type.");
    }

    const CareerType career = m_Career->GetActiveCareerType();
    if (career == CareerType::Drifter && !FirstUnfinished(false)) {
        // Set before the event is raised, so that a listener that leads back here does not raise
        // it a second time.
        m_ShouldIgnoreAllTutorialCompletedAction = true;
        m_Events->AllTutorialCompleted();
    } else if (career == CareerType::Police && !FirstUnfinished(true)) {
        // The base version is named explicitly, since the override calls this method and would
        // never end. The flag is set only when every tutorial is done, so an earlier pass leaves
        // room for a later one.
        TutorialManager::ExecuteAllTutorialCompletedAction();
        m_ShouldIgnoreAllTutorialCompletedAction = IsAllTutorialsCompleted();
    }
}

void VelkorTutorialManager::OnSkipTutorial() {
    SkipCurrentRunningTutorial();
    // A skip can cut a cutscene short while the sound is lowered, so the levels are put back
    // without waiting for a fade.
    RestoreSoundAtOnce();

    for (const auto& tutorial : Tutorials()) {
        if (!tutorial->IsTutorialCompleted()) {
            Log::Error("Marking tutorial as incomplete :: {}", tutorial->id);
        } else if (std::ranges::count(m_CompletedTutorials, tutorial->id) == 0) {
            m_CompletedTutorials.push_back(tutorial->id);
        }
    }
    const bool isCompleted = GetActiveTutorial() == nullptr;
    Log::Error("Skipping tutorial :: isAllTutorialCompleted :: {0}", isCompleted);
    SaveProgress(isCompleted, {this, LogTutorialCompleted});
    if (Asset<GameStateScriptableData>()->Value().gameState == GameState::Gameplay)
        Asset(Events::ReturnToGarage)->Raise();
}

void VelkorTutorialManager::SaveProgress(bool isCompleted, Action<> onSaved) {
    // A finished tutorial is no place to resume, so the point goes back to id 0, step 0 and no
    // step of play.
    if (isCompleted || std::ranges::count(m_CompletedTutorials, m_RunningTutorialId) > 0) {
        m_RunningTutorialId = m_RunningStepIndex = 0;
        m_PlayStepIndex = -1;
    }
    // This replaces progress still waiting, which loses nothing because each one holds the whole
    // state. Of three quick saves the first is sent, the second is replaced by the third, and
    // callbacks of both run once the third has landed.
    m_UnsentProgress =
        TutorialProgress{isCompleted, m_CompletedTutorials, m_RunningTutorialId, m_RunningStepIndex, m_PlayStepIndex};
    if (onSaved) m_OnUnsentSaved.push_back(onSaved);
    if (!m_IsSavingProgress) SendProgress();
}

void VelkorTutorialManager::SendProgress() {
    // One save at a time, so that an older one cannot land after a newer one; the latest waiting is sent next.
    if (!m_UnsentProgress) return;
    m_IsSavingProgress = true;
    const std::string json = ToJson(*std::exchange(m_UnsentProgress, std::nullopt));
    Log::Info("Updating data {}", json);
    // The callbacks waiting so far travel with this request. If it fails they are dropped and this
    // progress is not sent again; the next save carries the whole state anyway.
    const auto onAnswer = [this, onSaved = std::exchange(m_OnUnsentSaved, {})](const UpdateUserDataResult*,
                                                                               const BackendError* error) {
        m_IsSavingProgress = false;
        if (error) {
            Log::Error("Error on tutorial data uploading. Msg -> {}", error->Message);
        } else {
            for (const Action<>& action : onSaved) action();
        }
        SendProgress();
    };
    Asset<BackendUpdatePlayerDataEvent>()->Raise({{{TutorialProgress::Key, json}}, {this, onAnswer}});
}

void VelkorTutorialManager::LogTutorialAnalyticsEvent(const TutorialStep& step, bool isTutorialSkipped) {
    std::string parent;
    int rank = 0;
    int secondsSpent = 0;
    for (const auto& tutorial : Tutorials()) {
        const auto& steps = tutorial->TutorialSteps();
        const auto match = std::ranges::find(steps, step.GetType(), &TutorialStep::GetType);
        // The rank counts steps across all tutorials in order. With tutorials of 4 and 6 steps,
        // the third step of the second gets 4 + 2, and 1 more below, which makes 7. A step found
        // in none is logged with an empty parent, the total number of steps as its rank and 0
        // seconds.
        rank += static_cast<int>(match - steps.begin());
        if (match == steps.end()) continue;

        ++rank;
        parent = tutorial->GetType().Name();
        const DateTime now = DateTime::UtcNow();
        // The exchange restarts the clock, so each step is charged only with the time since the
        // one logged before it.
        const TimeSpan spent = now - std::exchange(m_LastTutorialCompletedTime, now);
        // Capped while still a double, since converting a value too large for an int is undefined.
        secondsSpent = static_cast<int>(std::min<double>(spent.TotalSeconds(), std::numeric_limits<int>::max()));
        break;
    }
    Asset<AnalyticsLogEvent>()->Log("tutorial", {{"tutorial_step", step.GetType().Name()},
                                                 {"tutorial_step_parent", parent},
                                                 {"tutorial_rank", rank},
                                                 {"tutorial_time_spent", secondsSpent},
                                                 {"tutorial_skip", isTutorialSkipped ? 1 : 0}});
}

void VelkorTutorialManager::ManageCutsceneSound(bool isLowered) {
    // The levels to come back to are read only while nothing is faded, and kept until the fade back has ended.
    if (isLowered && m_FadedBuses.empty()) {
        for (const char* path : {Buses::CarSfx, Buses::Music, Buses::UISfx, Buses::Engine}) {
            m_FadedBuses.push_back({path, Audio::GetBus(path).Volume()});
        }
    }
    for (FadedBus& faded : m_FadedBuses) {
        const AudioBus bus = Audio::GetBus(faded.path);
        // The earlier fade is ended first, or two fades would set the same bus. The new one starts
        // from the present volume: a bus at 0.8 that is raised again when it has sunk to 0.4 goes
        // from 0.4 back to 0.8 without a jump.
        faded.fade.Kill();
        faded.fade = Tweens::Value(this, bus.Volume(), isLowered ? 0 : faded.defaultVolume, SoundFadeSeconds,
                                   [bus](float volume) { bus.SetVolume(volume); })
                         .SetEase(Ease::Linear);
    }
    // The fades start together and last equally long, so the end of the last one stands for all.
    // Raising the sound when nothing was lowered does nothing.
    if (!isLowered && !m_FadedBuses.empty())
        m_FadedBuses.back().fade.OnComplete(this, &VelkorTutorialManager::RestoreSoundAtOnce);
}

void VelkorTutorialManager::RestoreSoundAtOnce() {
    // Emptying the list lets the next lowering read the levels afresh, and makes a second call
    // harmless. Each fade is ended before its volume is set, so that it cannot overwrite the
    // restored level.
    for (const FadedBus& faded : std::exchange(m_FadedBuses, {})) {
        faded.fade.Kill();
        Audio::GetBus(faded.path).SetVolume(faded.defaultVolume);
    }
}

}  // namespace NORV::Velkor
