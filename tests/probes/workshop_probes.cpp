// What the workshop's screens have done to the car in the garage.

#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/car_material_controller.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "driver/driver.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "ui/screens/workshop/paint/sample_tabs.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Looks the car up again at each call, so a probe follows the garage when another car takes the
// place. There must be a car in the garage when the probe is read.
CarProperties& Shown() {
    return *Asset<PlayerActorData>()->Value().garageCar;
}

CarConfiguration& Car() {
    return *Shown().carConfiguration;
}

/// The item id of the model in that place; "none" for an empty place, and "stock" for any other.
std::string ShownPart(CarVisualPartType type) {
    // Only the first LOD component of the place is asked, so it speaks for the others of that
    // place.
    const LodAssetSet& model = Shown().visualPartLodComponents.at(type).front()->ModelLodAssetRef();
    if (model == Car().emptyLodAssetReference) return "none";
    // The first part with this model gives the id. A part with the model but no item id is passed
    // over, so a car that shows only such a part reads "stock".
    for (const VisualPartPtr& part : Car().GetCarParts(type)) {
        if (part->partLodAssetReference == model && !part->partItemId.empty()) return part->partItemId;
    }
    return "stock";
}

}  // namespace

void AddWorkshopProbes(Driver& driver) {
    // One probe for each part type, named after the enum value. The type is captured by copy,
    // since the probe runs long after the loop has ended.
    for (const CarVisualPartType type : EnumValues<CarVisualPartType>()) {
        driver.AddProbe("garage.part." + EnumName(type), [type] { return ShownPart(type); });
    }
    // The paint sample that is marked as the car's, or "" when none is.
    driver.AddProbe("paint.marked", [] {
        for (const Ref<PaintTabItem>& item : Scenes::FindAll<PaintTabItem>()) {
            if (item->selectedRect->IsActive()) return item->Object().Name();
        }
        return std::string();
    });
    driver.AddProbe("garage.finish", [] { return EnumName(Car().bodyPaint.materialType); });
    driver.AddProbe("garage.gloss", [] { return Car().bodyPaint.paintMaterial.glossiness; });
    driver.AddProbe("garage.hue", [] {
        // The hue is a fraction of the circle and is given in whole degrees: 0.5 reads 180. A hue
        // just under 1 reads 360, not 0.
        return std::lround(Shown().Part<CarMaterialController>()->BodyMaterial()->MainColor().ToHsv().x * 360);
    });
    driver.AddProbe("garage.tint", [] {
        // The glass's alpha in whole percent: 0.35 reads 35.
        return std::lround(Shown().Part<CarMaterialController>()->WindShieldMaterial()->MainColor().a * 100);
    });
    // The tyre's diameter in inches, to the nearest half. The radius times 4 is the diameter in
    // half inches, which is rounded and then halved: 0.33 m gives 51.97, so 52, so 26 inches.
    driver.AddProbe("garage.tyre",
                    [] { return std::round(Shown().wheelColliders.front()->radius * InchesPerMetre * 4) / 2; });
    driver.AddProbe("garage.rim", [] { return Car().customizedTireSettings.rimDiameter; });
    driver.AddProbe("garage.grip", [] { return Car().customizedDriftTuningSettings.forwardGrip; });
    driver.AddProbe("engine.level",
                    [] { return Asset<UserCarEnginesData>()->Value().CurrentEngine(Car().carSegment)->engineLevel; });
    driver.AddProbe("engine.failStacks", [] { return Asset<PlayerConfigScriptableData>()->Value().failStacks; });
}

}  // namespace NORV::Testing
