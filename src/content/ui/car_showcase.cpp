/*
 * Builds a camera timeline for each car segment, all from one list of shots that is scaled by the
 * segment's distance. AddCarShowcase gives the garage's visualizer BuildCarShowcase as a template;
 * when run, it adds the helper and stores one director per segment in the helper's mapping. In
 * each timeline one track switches between the shots' cameras, a second moves the active one, and
 * a third tells the helper when the show is over. The cameras aim at locators that the helper
 * holds by car part.
 */
#include "content/ui/car_showcase.h"

#include "platform/base/json_record.h"
#include "platform/scene/scene.h"
#include "platform/timeline/tracks.h"
#include "ui/screens/garage/car_showcase_timeline_helper.h"

namespace NORV::Velkor {
namespace {

/// The camera glides between two places, in metres from a part of the car, and keeps that part in view.
struct ShowcaseShot {
    CarVisualPartType part = CarVisualPartType::MainBody;
    // Offsets along the world's axes, before the segment's distance multiplies them.
    Vector3 from, to;
    float fieldOfView = 30;
    Vector2 screenOffset;
    float seconds = 1;
};
DEFINE_JSON(ShowcaseShot, (), (part, from, to, fieldOfView, screenOffset, seconds), .ByName(&R::part));

struct ShowcaseTuning {
    std::vector<ShowcaseShot> shots;
    /// When the name plate comes. The last shot runs on behind it.
    float endSeconds = 0;
    /// By segment: how much further away the camera stays.
    std::map<std::string, float> distances;
};
DEFINE_JSON(ShowcaseTuning, (), (shots, endSeconds, distances));

struct Glide {
    Ref<VirtualCamera> camera;
    Vector3 from, to;
};

class GlideTrack final : public ClipTrack<Glide> {
    void Mix(std::span<const Input> inputs) override {
        const Input* active = FirstActive(inputs);
        // Between or after clips nothing is written, so the camera keeps its last offset.
        if (!active) return;
        // A shot's seconds must be above zero, as they are the divisor here.
        const auto progress = static_cast<float>(active->time / active->duration);
        // The sine eases out: the camera starts fast, has covered 71% of the way at half time and
        // comes to rest at `to`.
        active->clip.camera->followStage->followOffset =
            Lerp(active->clip.from, active->clip.to, std::sin(progress * Pi / 2));
    }
};

class MarkerTrack final : public ClipTrack<Action<>> {
    void OnClipStart(Action<>& marker) override { marker(); }
};

Ref<VirtualCamera> AddShotCamera(SceneObject& parent, const ShowcaseShot& shot, Ref<SceneObject> locator) {
    // Inactive, so that it shows only through the timeline.
    const Ref<VirtualCamera> camera = parent.CreateChild("Shot", false)->AddComponent<VirtualCamera>();
    // Following and looking at the same locator keeps the part in view while only the offset
    // changes.
    camera->follow = camera->lookAt = locator;
    camera->followStage = {.binding = FollowStage::Binding::World};
    camera->composer = {.screenOffset = shot.screenOffset};
    camera->lens.fieldOfView = shot.fieldOfView;
    return camera;
}

Ref<PlayableDirector> AddTimeline(CarShowcaseTimelineHelper& helper, const ShowcaseTuning& tuning,
                                  const std::string& segment) {
    SceneObject& root = *helper.Object().CreateChild(segment);
    const Ref<PlayableDirector> director = root.AddComponent<PlayableDirector>();
    auto& glides = director->AddTrack<GlideTrack>();
    auto& cameras = director->AddTrack<CameraRigTrack>();
    // `at` throws for a segment without an entry, so each segment in the container needs a
    // distance in the tuning file, under its exact name.
    const float distance = tuning.distances.at(segment);
    ClipTiming timing;
    for (const ShowcaseShot& shot : tuning.shots) {
        // A reference into the mapping, so the assignment below stores the new locator there.
        // Later shots of the same part, in other segments' timelines too, find it and share it.
        Ref<SceneObject>& locator = helper.cameraLocatorsMapping[shot.part];
        if (!locator) locator = helper.Object().CreateChild("Locator");
        const Ref<VirtualCamera> camera = AddShotCamera(root, shot, locator);
        // The right side is worked out before the assignment, so End() still belongs to the
        // previous shot: after a shot from 0 to 2 s, the next starts at 2.
        timing = {.start = timing.End(), .duration = shot.seconds};
        // Scaling both ends keeps the angle and changes only how far away the camera is: (0, 1, 4)
        // at 1.5 becomes (0, 1.5, 6). The same timing goes to both tracks, so that the glide and
        // the camera switch coincide.
        glides.Add(timing, {camera, shot.from * distance, shot.to * distance});
        cameras.Add(timing, {camera});
    }
    director->AddTrack<MarkerTrack>().Add({.start = tuning.endSeconds},
                                          {&helper, &CarShowcaseTimelineHelper::OnTimelineExecutionOver});
    return director;
}

void BuildCarShowcase(SceneObject& root) {
    const auto tuning = LoadTuning<ShowcaseTuning>("tuning/car_showcase.json");
    CarShowcaseTimelineHelper& helper = *root.AddComponent<CarShowcaseTimelineHelper>();
    for (const Ref<CarSegment>& segment : Asset<CarSegmentContainer>()->carSegments) {
        // The asset itself is the key here, while its name serves as the key to the tuning's
        // distances.
        helper.playableDirectorMapping[segment] = AddTimeline(helper, tuning, segment->Name());
    }
}

}  // namespace

void AddCarShowcase(Scene& scene) {
    // The function is passed, not called, so the tuning and the segments are read when the
    // template is built.
    scene.Add<GarageVisualizer>()->carShowcaseTemplate = BuildCarShowcase;
}

}  // namespace NORV::Velkor
