/*
 * Chooses which objects of a hierarchy a rig records and moves, and drives the tyre effects of a
 * ghost car from a pair of frames. Both kinds of rig search their hierarchy breadth first, one for
 * known names and the other for active objects. Each wheel's effect keeps its own slip between
 * updates, so its result depends on the updates before.
 */
#include "world/recording/rigs.h"

#include "world/effects/particles_group.h"
#include "world/effects/skid_fx_controller.h"

namespace NORV::Velkor {
namespace {

constexpr float TireHeatUpTime = 2.5f;

// The order here becomes the order of the collected parts, and so the order in which they are
// placed. The wheel hubs are listed with underscores and with spaces, so that either spelling is
// found.
constexpr std::string_view MovingPieces[] = {"Root",
                                             "EXT_Hood_Locator",
                                             "EXT_Frontbumper_Locator",
                                             "EXT_Rearbumper_Locator",
                                             "EXT_Spoiler_Locator",
                                             "EXT_DoorFL_Locator",
                                             "EXT_DoorFR_Locator",
                                             "INT_Steeringwheel_Locator",
                                             "Disc_Caliper_Hub_FL_Wheel",
                                             "Disc_Caliper_Hub_FR_Wheel",
                                             "Disc_Caliper_Hub_RL_Wheel",
                                             "Disc_Caliper_Hub_RR_Wheel",
                                             "Disc Caliper Hub FL_Wheel",
                                             "Disc Caliper Hub FR_Wheel",
                                             "Disc Caliper Hub RL_Wheel",
                                             "Disc Caliper Hub RR_Wheel",
                                             "Pivot_WHL_FL_Locator",
                                             "Pivot_WHL_FR_Locator",
                                             "Pivot_WHL_RL_Locator",
                                             "Pivot_WHL_RR_Locator"};

/// The root, then level by level.
std::vector<SceneObject*> BreadthFirst(SceneObject& root) {
    std::vector<SceneObject*> objects = {&root};
    // The list grows while it is walked, so this counts by index; an insertion could invalidate
    // iterators. A root with children A and B, where A has a child C, gives root, A, B, C.
    for (size_t i = 0; i < objects.size(); ++i) {
        const std::vector<SceneObject*>& children = objects[i]->ChildList();
        objects.insert(objects.end(), children.begin(), children.end());
    }
    return objects;
}

}  // namespace

void VelkorWheelFxProvider::UpdateWheelFx(float slip, int groundIndex) {
    // The previous result is fed back in, so a provider must serve one wheel and not be shared.
    m_FinalSlip = CalculateTireIntensity(m_FinalSlip, slip, TireHeatUpTime);
    UpdateGroundEffects(wheelFxContainers, static_cast<uint8_t>(groundIndex), m_FinalSlip);
}

void VehicleGhostRig::AutoCollectExtraTransforms() {
    if (!vehicleRoot) {
        Log::Error("VehicleRoot is null. Collecting self transform as root.");
        vehicleRoot = ObjectRef();
    }
    const std::vector<SceneObject*> objects = BreadthFirst(*vehicleRoot);
    for (const std::string_view name : MovingPieces) {
        // Of several objects with one name, the one nearest the root is taken, as the list runs
        // level by level. Names that are not found are passed over.
        const auto found = std::ranges::find(objects, name, &SceneObject::Name);
        if (found != objects.end()) extraTransforms.emplace_back(*found);
    }
}

void VehicleGhostRig::UpdateWheelEffects(const FramePair<VehicleFrame>& frames) {
    // A ground id cannot be blended, so it comes from the nearer frame, and from the first at
    // exactly 0.5. Slip is blended: 0.2 and 0.6 at a blend of 0.25 give 0.3.
    const VehicleFrame& nearest = frames.blend > 0.5f ? frames.b : frames.a;
    for (size_t wheel = 0; wheel < std::min<size_t>(wheelFxReferences.size(), RecordedWheels); ++wheel) {
        wheelFxReferences[wheel].UpdateWheelFx(
            Lerp(frames.a.tireForwardSlip[wheel], frames.b.tireForwardSlip[wheel], frames.blend),
            nearest.wheelGroundId[wheel]);
    }
}

std::vector<Ref<SceneObject>> TransformReplayRig::Parts() const {
    std::vector<Ref<SceneObject>> parts = extraTransforms;
    if (parts.empty() && autoCollectChildrenIfListEmpty) {
        for (SceneObject* object : BreadthFirst(Object())) {
            if (object->IsActive()) parts.emplace_back(object);
        }
    }
    // The rig's own object is the root, which is captured and placed separately, so it must not
    // appear among the parts as well.
    std::erase(parts, ObjectRef());
    return parts;
}

}  // namespace NORV::Velkor
