// The police lessons: where the staged prisoner is, and whom the officer holds.
#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "driver/driver.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/game_play_prison_controller.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Null when no tutorial manager is found, so each caller tests the result before it reads a
// character from it.
PoliceCareerTutorial* Lessons() {
    const Ref<VelkorTutorialManager> manager = Manager::GetManager<VelkorTutorialManager>();
    return manager ? manager->GetTutorial<PoliceCareerTutorial>() : nullptr;
}

// Null without the lessons and also while they have no prisoner, so a caller cannot tell the two
// cases apart.
Ref<CharacterLocomotionController> Prisoner() {
    const PoliceCareerTutorial* lessons = Lessons();
    return lessons ? lessons->PrisonerCharacter : nullptr;
}

}  // namespace

void AddPoliceTutorialProbes(Driver& driver) {
    // YAW PITCH: a camera of its own that looks at the prisoner from close by; without arguments, the game's again.
    driver.AddCommand("police look", [](const Words& words) {
        constexpr char Name[] = "Prisoner Bystander";
        // The fixed name is how a later call finds the camera that an earlier one made. It is
        // destroyed before the argument count is looked at, which is what gives the view back to
        // the game when the command comes without arguments.
        if (const Ref<SceneObject> earlier = Scenes::FindObject(Name)) earlier->DestroyNow();
        const Ref<CharacterLocomotionController> prisoner = Prisoner();
        // This return stands before the prisoner test, so going back to the game's view works even
        // when nobody is staged.
        if (words.Count() == 0) return;
        if (!prisoner) throw ScenarioFailure("no prisoner is staged");
        const Ref<SceneObject> eye = SceneObject::Create(Name);
        const Vector3 target = prisoner->Object().Position() + Axis::Up * 1.0f;
        // The words come as yaw, then pitch, while Euler takes the pitch first. With "0 0" the eye
        // stands 9 m along Forward from a point 1 m above the prisoner's position.
        eye->SetPosition(target + Euler(-words.Number(1), words.Number(0), 0) * Axis::Forward * 9.0f);
        eye->LookAt(target);
        Camera& camera = *eye->AddComponent<Camera>();
        camera.fieldOfView = 40;
        camera.depth = 100;
    });
    driver.AddProbe("police.tutorial_running", [] {
        const auto* police = Asset<CareerData>()->GetPlayerProgression<PoliceCareerProgression>();
        return police && police->isTutorialRunning;
    });
    // Metres from the officer to the prisoner; -1 without either.
    driver.AddProbe("police.prisoner_distance", [] {
        const PoliceCareerTutorial* lessons = Lessons();
        const Ref<CharacterLocomotionController> prisoner = Prisoner();
        // A distance cannot be negative, so -1 stands apart from an officer and a prisoner on the
        // same spot, who give 0.
        if (!lessons || !prisoner || !lessons->PoliceCharacter) return -1.0f;
        return Distance(lessons->PoliceCharacter->Object().Position(), prisoner->Object().Position());
    });
    // The cell that the prisoner stands in, or -1.
    driver.AddProbe("police.prisoner_cell", [] {
        const Ref<CharacterLocomotionController> prisoner = Prisoner();
        const Ref<GamePlayPrisonController> prison = Scenes::FindFirst<GamePlayPrisonController>();
        if (!prisoner || !prison) return -1;
        for (const auto& [key, slot] : prison->prisonCellPoints) {
            // The first cell whose point is nearer than 1.2 m wins. The key is cast so that this
            // return has the same type as the -1 ones, as a lambda without a declared return type
            // needs.
            if (Distance(prisoner->Object().Position(), slot.playerPosition) < 1.2f) return int(key);
        }
        return -1;
    });
    // "driving", "riding", "held" or "" for the prisoner.
    driver.AddProbe("police.prisoner", [] {
        const Ref<CharacterLocomotionController> prisoner = Prisoner();
        const PoliceCareerTutorial* lessons = Lessons();
        if (!prisoner) return std::string();
        // The order settles which word wins: a prisoner who drives or rides is reported so even
        // while the officer's arrest ability is active. "held" is read from the officer, not from
        // the prisoner, and "standing" is what remains when none of the three holds.
        if (prisoner->IsAbilityActive<VehicleDrive>()) return std::string("driving");
        if (prisoner->IsAbilityActive<VehicleHangout>()) return std::string("riding");
        if (lessons && lessons->PoliceCharacter && lessons->PoliceCharacter->IsAbilityActive<PoliceArrest>())
            return std::string("held");
        return std::string("standing");
    });
}

}  // namespace NORV::Testing
