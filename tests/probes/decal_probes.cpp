// What the decal editor has painted, priced and put on the cars.

#include "car/car_properties.h"
#include "car/decals/data/car_decal_data.h"
#include "car/garage/presentation/car_material_controller.h"
#include "core/data/player_actor_data.h"
#include "driver/driver.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "ui/screens/decals/car_decal_view.h"
#include "ui/screens/decals/decal_lists.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Counts the layers of a whole design, or of one side when a side is given. A side that the design
// has no entry for counts 0.
int LayerCount(const DecalDesign& design, std::optional<DecalCameraMode> only = {}) {
    int count = 0;
    for (const auto& [side, layers] : design) {
        if (!only || side == *only) count += static_cast<int>(layers.size());
    }
    return count;
}

/// Thousandths of the decal texture that something covers; -1 without one.
int Coverage(const Ref<CarProperties>& car, bool isWindow) {
    // No car, no material controller and no texture all answer -1, which keeps them apart from 0,
    // a texture that is there but has nothing on it.
    if (!car) return -1;
    const Ref<CarMaterialController> materials = car->Object().GetComponent<CarMaterialController>();
    const TexturePtr texture = !materials ? nullptr
                               : isWindow ? materials->WindowDecalTexture()
                                          : materials->DecalTexture();
    if (!texture) return -1;
    const Bitmap pixels = texture->ReadPixels();
    // A pixel counts as covered when its alpha is above 128, so faint edges and half-transparent
    // paint up to that value do not count.
    const auto covered = std::ranges::count_if(pixels.pixels, [](Color32 pixel) { return pixel.a > 128; });
    // Multiplying before the integer division keeps the thousandths: 16384 covered pixels of 65536
    // give 16384000 / 65536 = 250. Dividing first would give 0 for anything short of full cover.
    // The test for an empty bitmap avoids a division by zero.
    return pixels.pixels.empty() ? 0 : static_cast<int>(covered * 1000 / static_cast<long>(pixels.pixels.size()));
}

}  // namespace

void AddDecalProbes(Driver& driver) {
    // The probes capture this small lookup by value and call it when asked, so they read the decal
    // data of that moment.
    const auto data = [] { return Asset<CarDecalData>(); };
    driver.AddProbe("decal.layers", [data] { return LayerCount(data()->decalLayers); });
    driver.AddProbe("decal.window_layers", [data] { return LayerCount(data()->windowLayers); });
    // One set of probes is added for each value of the enum, with the side's name as the ending,
    // so a new side gets its probes without a change here. The side is captured by value because
    // the loop variable is gone when the probe runs.
    for (const DecalCameraMode side : EnumValues<DecalCameraMode>()) {
        driver.AddProbe("decal.layers." + EnumName(side),
                        [data, side] { return LayerCount(data()->decalLayers, side); });
        driver.AddProbe("decal.window_layers." + EnumName(side),
                        [data, side] { return LayerCount(data()->windowLayers, side); });
        // The decal drawn in front on that side of the surface being edited.
        driver.AddProbe("decal.top." + EnumName(side), [data, side] {
            // The list's front is the top decal. A side without a list and a side with an empty
            // one both answer an empty string.
            const std::vector<DecalLayerPtr>* layers = data()->GetCurrentSystemDecalLayerList().Find(side);
            return layers && !layers->empty() ? layers->front()->decalId : std::string();
        });
    }
    driver.AddProbe("decal.surface", [data] { return EnumName(data()->decalSystemType); });
    driver.AddProbe("decal.unpaid", [data] {
        // Both designs are counted, whichever surface is being edited; a layer is unpaid while its
        // isApplied is false.
        int unpaid = 0;
        for (const DecalDesign* design : {&data()->decalLayers, &data()->windowLayers}) {
            for (const auto& [side, layers] : *design)
                unpaid += static_cast<int>(
                    std::ranges::count(layers, false, [](const DecalLayerPtr& l) { return l->isApplied; }));
        }
        return unpaid;
    });
    driver.AddProbe("decal.price", [data] { return PriceOf(*data()).total; });
    driver.AddProbe("decal.text", [data] {
        // Only the body's layers are searched, not the window's, and the first text layer met ends
        // the search. Without one the answer is empty, as it is for a text layer without content.
        for (const auto& [side, layers] : data()->decalLayers) {
            for (const DecalLayerPtr& layer : layers) {
                if (const auto* text = dynamic_cast<const TextDecalLayer*>(layer.get()))
                    return text->textContent.value_or("");
            }
        }
        return std::string();
    });
    driver.AddProbe("decal.garage_cover", [] { return Coverage(Asset<PlayerActorData>()->Value().garageCar, false); });
    driver.AddProbe("decal.garage_glass_cover",
                    [] { return Coverage(Asset<PlayerActorData>()->Value().garageCar, true); });
    driver.AddProbe("decal.car_cover", [] { return Coverage(Asset<PlayerActorData>()->Value().gameplayCar, false); });
    // The most covered body of another player's car in sight.
    driver.AddProbe("decal.remote_cover", [] {
        // Starting from -1 keeps "no such car, or none with a texture" apart from 0, a car whose
        // texture is bare.
        int most = -1;
        for (const Ref<CarProperties>& car : Scenes::FindAll<CarProperties>()) {
            if (car->Settings().carControl == CarControl::Other && car->Object().IsActive())
                most = std::max(most, Coverage(car, false));
        }
        return most;
    });
}

}  // namespace NORV::Testing
