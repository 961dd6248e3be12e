/*
 * Reports how far the running tutorial has come, what its view shows and how the first police
 * chase is staged. Each probe looks up the tutorial manager or the view when it is read and keeps
 * nothing between reads, so it follows a change of step or scene. When the thing it asks about is
 * missing, a probe answers with a neutral value, such as an empty name, -1 or false, and a script
 * can therefore read it at any moment. The chase probes share one lookup of their tutorial.
 */
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "car/audio/police_siren.h"
#include "car/car_properties.h"
#include "core/data/player_config.h"
#include "driver/driver.h"
#include "gameplay/tutorial/steps/drifter_chase_steps.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/canvas/rect_transform.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "probes/probes.h"
#include "ui/screens/tutorial/tutorial_interactive_item.h"
#include "ui/screens/tutorial/tutorial_view.h"

namespace NORV::Testing {

void AddTutorialProbes(Driver& driver) {
    using namespace Velkor;
    driver.AddProbe("tutorial.step", [] {
        const Ref<VelkorTutorialManager> manager = Manager::GetManager<VelkorTutorialManager>();
        // Both the manager and the step may be missing, and either case gives an empty name, so
        // waiting for an empty name means waiting until no step is active.
        const TutorialStep* step = manager ? manager->GetActiveTutorialStep() : nullptr;
        return std::string(step ? step->GetType().Name() : "");
    });
    driver.AddProbe("tutorial.running", [] {
        const Ref<VelkorTutorialManager> manager = Manager::GetManager<VelkorTutorialManager>();
        const Tutorial* tutorial = manager ? manager->GetActiveTutorial() : nullptr;
        return std::string(tutorial ? tutorial->GetType().Name() : "");
    });
    driver.AddProbe("tutorial.completed",
                    [] { return Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted; });
    driver.AddProbe("time.scale", [] { return Time::Scale(); });
    // The share of the drift lesson's goal that its bar shows filled.
    driver.AddProbe("tutorial.drift_bar", [] {
        const Ref<TutorialView> view = Scenes::FindFirst<TutorialView>();
        // An empty bar reads 0, so -1 tells a script that the view or its bar is not there.
        return view && view->driftPointBar ? view->driftPointBar->FillAmount() : -1.0f;
    });
    // The controls that the running step lifts over the overlay and that stand over its panel, by name.
    driver.AddProbe("tutorial.lifted_over_panel", [] {
        std::vector<std::string> over;
        const Ref<TutorialView> view = Scenes::FindFirst<TutorialView>();
        // Without the view the answer is an empty list, the same as when nothing overlaps. It is
        // wrapped in Driver::Value because both returns must have one type.
        if (!view) return Driver::Value(over);
        std::vector<Rect> panels;
        for (const auto& [type, panel] : view->tutorialStepViews) {
            if (!panel.root || !panel.root->IsActive()) continue;
            // Each active step view gives at most one rectangle: its "Panel" if that is shown, or
            // else its "Card". The break keeps a view that has both from being counted twice.
            for (const char* card : {"Panel", "Card"}) {
                if (const Ref<SceneObject> shown = panel.root->FindDescendant(card); shown && shown->IsActive()) {
                    panels.push_back(RectTransform::Of(*shown).WorldRect());
                    break;
                }
            }
        }
        for (const Ref<TutorialInteractiveItem>& item : Scenes::FindAll<TutorialInteractiveItem>()) {
            // The item has an active state of its own besides its object's, and a control is
            // looked at only when both are on.
            if (!item->IsActive() || !item->Object().IsActive()) continue;
            const Rect control = RectTransform::Of(item->Object()).WorldRect();
            // A control that overlaps two panels is still listed once, because any_of stops at the
            // first overlap.
            if (std::ranges::any_of(panels, [&](const Rect& panel) { return panel.Overlaps(control); }))
                over.push_back(item->Object().Name());
        }
        return Driver::Value(over);
    });

    // The first police chase.
    const auto chase = [] {
        const Ref<VelkorTutorialManager> manager = Manager::GetManager<VelkorTutorialManager>();
        return manager ? manager->GetTutorial<DrifterCareerPoliceChaseAiTutorial>() : nullptr;
    };
    // The helper is captured by value because it is a local of this function, which has returned
    // by the time a probe is read. It captures nothing itself, so the copy holds no stale state.
    driver.AddProbe("tutorial.passengers", [chase] {
        int seated = 0;
        if (const auto* tutorial = chase()) {
            for (const Ref<CharacterLocomotionController>& npc : tutorial->npcCharacters) {
                const Ref<VehicleHangout> hangout = npc ? npc->GetAbility<VehicleHangout>() : nullptr;
                // An empty entry or a character without the ability adds 0, so two seated
                // passengers out of three give 2.
                seated += hangout && hangout->IsActive() ? 1 : 0;
            }
        }
        return seated;
    });
    driver.AddProbe("tutorial.police.distance", [chase] {
        const auto* tutorial = chase();
        // Both cars are needed for a distance. Before they are there the answer is -1, which no
        // real distance can be.
        if (!tutorial || !tutorial->copCar || !tutorial->playerCar) return -1.0f;
        return Distance(tutorial->copCar->Object().Position(), tutorial->playerCar->Object().Position());
    });
    driver.AddProbe("tutorial.police.siren", [chase] {
        const auto* tutorial = chase();
        return tutorial && tutorial->copSiren && tutorial->copSiren->IsSirenActive();
    });
}

}  // namespace NORV::Testing
