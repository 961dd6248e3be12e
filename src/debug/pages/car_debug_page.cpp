/*
 * Builds the car page in two stages, so that its first rows need not wait for the engine manager.
 * Initialize adds the repair and audio buttons, and adds the friction and wheel pickers only if
 * their targets exist at that moment. AddEngineButtons runs as a separate task, waits for the
 * manager, then adds its buttons and reloads the list again. The callbacks look their targets up
 * anew when used, since the car, behaviour or manager may have changed after the page was built.
 */
#include "debug/pages/car_debug_page.h"

#include "car/car_properties.h"
#include "car/damage/car_damage_controller.h"
#include "car/data/car_behaviour_type.h"
#include "car/driving/arcade.h"
#include "car/driving/car_behaviour_controller.h"
#include "car/garage/managers/engine_upgrade_manager.h"
#include "core/data/player_actor_data.h"
#include "debug/audio/audio_debug_views.h"
#include "debug/overlay/debug_overlay.h"
#include "gameplay/driving/gameplay_car_manager.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "ui/data/ui_events.h"
#include "ui/screens/hud/game_play_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// The driven wheels, in the order of DriveLayout.
const std::vector<std::string> DriveTypeNames = {"FWD", "RWD", "AWD"};

// Gives null when there is no behaviour manager, no selected behaviour, or settings of another
// type than arcade. The pointer is borrowed from the selected behaviour, so callers use it at once
// and do not keep it.
ArcadeSharedSettings* SelectedArcadeSettings() {
    const Ref<CarBehaviourManager> behaviours = GetManager<CarBehaviourManager>();
    const Ref<CarBehaviourType> selected = behaviours ? behaviours->SelectedCarBehaviour() : Ref<CarBehaviourType>{};
    return selected ? dynamic_cast<ArcadeSharedSettings*>(selected->carBehaviourSharedSettings.get()) : nullptr;
}

// The shared player data is read only while the gameplay car manager is loaded; an empty result
// also covers a missing car.
Ref<VehicleController> GameplayCarController() {
    if (!GetManager<GameplayCarManager>()) return {};
    const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
    return car ? car->carController : Ref<VehicleController>{};
}

void SetSpinner(bool shown) {
    Asset(Events::Processing)->Raise(shown);
}

}  // namespace

Routine CarDebugPage::Initialize() {
    AddButton("Repair Car", {this, [] {
                                 const Ref<VehicleController> vehicle = Asset<VehicleScene>()->PlayerVehicle();
                                 const auto damage = vehicle ? vehicle->Object().GetComponent<CarDamageController>()
                                                             : Ref<CarDamageController>{};
                                 // A missing vehicle and a vehicle without a damage controller
                                 // both leave this empty, so one message covers both.
                                 if (!damage) return Log::Error("Repair Car: there is no player's car to repair.");
                                 damage->Repair();
                             }});
    AddButton("Audio Debug Setting", {this, [] {
                                          const Ref<GamePlayUiManager> gameplay = GetManager<GamePlayUiManager>();
                                          // Returning here leaves the overlay open when there is
                                          // no gameplay UI to show the panel.
                                          if (!gameplay) return;
                                          gameplay->ShowView<AudioDebugSettingView>();
                                          // The panel is worked on its own, over the game.
                                          if (const Ref<DebugOverlay> overlay = DebugOverlay::Instance())
                                              overlay->Close();
                                      }});
    if (ArcadeSharedSettings* arcade = SelectedArcadeSettings()) {
        // The option's position is the strength itself: picking "Med" passes 2 to
        // SetFrictionStrength.
        AddPicker({"Very Low", "Low", "Med", "High", "Dynamic"}, arcade->FrictionStrength(), "Friction Strength",
                  {this, [](int strength) {
                       // Asked again because another behaviour may be selected by now; if it is
                       // not arcade, the pick changes no settings.
                       if (ArcadeSharedSettings* arcade = SelectedArcadeSettings())
                           arcade->SetFrictionStrength(strength);
                   }});
    }
    if (const Ref<VehicleController> car = GameplayCarController()) {
        // The picked index is cast to DriveLayout, so the names must keep the enumeration's order:
        // "AWD" is index 2 and becomes the layout with value 2.
        AddEnumPicker<DriveLayout>(car->driveLayout, DriveTypeNames, "Wheel Type",
                                   {this, [](DriveLayout layout) {
                                        if (const Ref<VehicleController> car = GameplayCarController())
                                            car->driveLayout = layout;
                                    }});
    }
    // Started as a task and not awaited, because awaiting it would hold back the Reload below
    // until the engine manager is loaded.
    StartTask(this, AddEngineButtons());
    Reload();
    co_return;
}

Routine CarDebugPage::AddEngineButtons() {
    Log::Info("-> Init Manager <-");
    while (!GetManager<EngineUpgradeManager>()) co_await Seconds(0.1);
    // Builds the action for one button. The car kind and level are captured by value, so each
    // button keeps its own after the loops have moved on.
    const auto press = [this](bool isSedan, int level) {
        return Action<>{this, [isSedan, level] {
                            const Ref<EngineUpgradeManager> engines = GetManager<EngineUpgradeManager>();
                            if (!engines) return;
                            const auto& update = isSedan ? engines->updateSedanEngine : engines->updateSuvEngine;
                            // Checked before the spinner is shown, since without a request no
                            // reply would come to hide it.
                            if (!update) return;
                            SetSpinner(true);
                            // The reply is bound to the engine manager and not to the page, so
                            // closing the page does not keep the spinner from being hidden.
                            update(level, {engines, [] { SetSpinner(false); }});
                        }};
    };
    // Both loops include the last level, which gives ten sedan buttons followed by ten SUV
    // buttons.
    for (int level = 1; level <= EngineLevels; ++level)
        AddButton(fmt::format("Sedan Engine {}", level), press(true, level));
    for (int level = 1; level <= EngineLevels; ++level)
        AddButton(fmt::format("SUV Engine {}", level), press(false, level));
    // These rows may come long after Initialize's own Reload, so the list has to be drawn again.
    Reload();
}

}  // namespace NORV::Velkor
