#include "ui/screens/tutorial/tutorial_lesson_lock.h"

#include <array>

#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/data/character_mobile_input.h"
#include "core/data/game_state.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/canvas/canvas.h"
#include "platform/character/character_input.h"
#include "platform/character/character_locomotion.h"

namespace NORV::Velkor {
namespace {

constexpr float LockedAlpha = 0.4f;

/// Whether a lesson lets the player through the car's door.
enum class Door { Shut, InOnly, Open };

struct Lesson {
    std::string_view stepClass;
    Door door = Door::Shut;
};

/// The steps that run in play and hold the player in them. The steps that wait for him to go home of his own
/// accord, or that run while he plays freely, are not among them.
constexpr std::array Lessons{
    // The first drive.
    Lesson{"WaitForGameStateLoadingStep"},
    Lesson{"GainSpeedStep"},
    Lesson{"PressLeftRightButtonStep"},
    Lesson{"DriftPointStep"},
    Lesson{"AppreciationMessageStep"},
    Lesson{"ReturnToGarageStep"},
    Lesson{"HighlightEnterExitButton", Door::Open},
    // The drift square, and the chase.
    Lesson{"StartDrifterCareerStep"},
    Lesson{"CharacterDialogueStep"},
    Lesson{"DrifterCareerStep02", Door::InOnly},
    Lesson{"PerformDriftingStep"},
    Lesson{"DrifterPerformDriftingWithNpc"},
    Lesson{"DrifterCopShowcaseStep"},
    Lesson{"DrifterCopChaseStep"},
    // The last evening in the city.
    Lesson{"StartGamePlayStep"},
    Lesson{"DriftingCutSequenceStep", Door::InOnly},
    Lesson{"PlayerTakesCarControlStep"},
    Lesson{"DrifterSafeHouseCutSqeuenceStep"},
    // The arrest: the officer gets out to ask for the papers, and the lesson seats him again itself.
    Lesson{"PoliceStartGameplayStep"},
    Lesson{"DetectDrifterStep", Door::Open},
    Lesson{"AskForIdStep", Door::Open},
    Lesson{"ArrestDrifterStep"},
    Lesson{"MakeDrifterSitInCarStep"},
    Lesson{"EscortDrifterToPrisonStep"},
    Lesson{"EscortDrifterToJailCellStep"},
};

const Lesson* RunningLesson() {
    if (Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted) return nullptr;
    if (Asset<GameStateScriptableData>()->Value().gameState != GameState::Gameplay) return nullptr;
    const Ref<VelkorTutorialManager> manager = GetManager<VelkorTutorialManager>();
    const TutorialStep* step = manager ? manager->GetActiveTutorialStep() : nullptr;
    if (!step || step->IsStepCompleted()) return nullptr;
    const auto lesson = std::ranges::find(Lessons, std::string_view(step->GetType().Name()), &Lesson::stepClass);
    return lesson != Lessons.end() ? &*lesson : nullptr;
}

bool IsPlayerDriving() {
    const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
    return character && character->IsAbilityActive<VehicleDrive>();
}

/// Keys and pad reach the car's door without the HUD's button.
bool LocksCharacterButton(std::string_view button) {
    return button == CharacterButton::Action && IsLockedByLesson(LessonControl::Door);
}

}  // namespace

bool IsLockedByLesson(LessonControl control) {
    const Lesson* lesson = RunningLesson();
    if (!lesson) return false;
    if (control == LessonControl::Leaves) return true;
    return lesson->door == Door::Shut || (lesson->door == Door::InOnly && IsPlayerDriving());
}

void TutorialLessonLock::OnCreate() {
    m_Group = Object().GetOrAddComponent<CanvasGroup>();
    if (m_Kind == LessonControl::Door) Asset<CharacterMobileInput>()->isButtonLocked = LocksCharacterButton;
}

void TutorialLessonLock::Apply() {
    const bool isLocked = IsLockedByLesson(m_Kind);
    if (isLocked == m_IsLocked || !m_Group) return;
    m_IsLocked = isLocked;
    m_Group->SetInteractable(!isLocked);
    if (m_Greys) m_Group->SetAlpha(isLocked ? LockedAlpha : 1);
}

void LockDuringLessons(SceneObject& object, LessonControl control, bool greys) {
    object.AddComponent<TutorialLessonLock>(control, greys);
}

}  // namespace NORV::Velkor
