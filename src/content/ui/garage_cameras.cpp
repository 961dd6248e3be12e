#include "content/ui/garage_cameras.h"

#include "camera_character/camera/camera_orbits.h"
#include "car/garage/managers/garage_car_manager.h"
#include "content/camera_character/camera_sets.h"
#include "content/car/car_content.h"
#include "platform/base/json_record.h"
#include "platform/camera_rig/free_look_camera.h"
#include "ui/screens/garage/garage_camera_manager.h"

namespace NORV::Velkor {
namespace {

/// An orbit that the player can drag.
struct OrbitShot {
    /// Degrees clockwise from behind the car.
    float angle = 142;
    /// As a multiple of the home screen's.
    float distance = 1;
};
DEFINE_JSON(OrbitShot, (), (angle, distance));

/// See ShowroomShot.
struct FramedShot {
    float distance = 1;
    Vector2 screenOffset;
    Vector2 rtlScreenOffset;

    ShowroomShot Shot() const { return {distance, screenOffset, rtlScreenOffset}; }
};
DEFINE_JSON(FramedShot, (), (distance, screenOffset, rtlScreenOffset));

/// An orbit's distance and screen offset for each shape of screen and direction of reading (see ShowroomFraming).
struct FramingTuning {
    FramedShot narrow;
    FramedShot wide;
};
DEFINE_JSON(FramingTuning, (), (narrow, wide));

struct GarageShot {
    /// Without an orbit it stands at `offset` from that part of the car, in metres.
    std::optional<OrbitShot> orbit;
    CarVisualPartType part = CarVisualPartType::MainBody;
    Vector3 offset;
    float fieldOfView = 30;
    /// Where the subject appears (see Composer). Arabic has it on the other side.
    Vector2 screenOffset;
    /// Of an orbit that frames the car and the character for the screen's shape, in place of `orbit.distance` and
    /// `screenOffset`.
    std::optional<FramingTuning> framing;
};
DEFINE_JSON(GarageShot, (), (orbit, part, offset, fieldOfView, screenOffset, framing), .ByName(&R::part));

struct GarageCameraTuning {
    /// The home screen's orbit, which every screen without a shot of its own shares.
    FramingTuning home;
    std::map<std::string, GarageShot> views;
    std::map<DecalCameraMode, GarageShot> decalSides;
    GarageShot character;
    std::vector<std::string> ignoredViews;
    /// The shortest and the longest shake.
    Vector2 shakeSeconds;
};
DEFINE_JSON(GarageCameraTuning, (), (home, views, decalSides, character, ignoredViews, shakeSeconds));

/// Where a locator waits for the first car.
constexpr Vector3 CarMiddle{0, 0.7f, 0};

void AddFraming(SceneObject& camera, const FramingTuning& tuning) {
    ShowroomFraming& framing = *camera.AddComponent<ShowroomFraming>();
    framing.narrow = tuning.narrow.Shot();
    framing.wide = tuning.wide.Shot();
}

Ref<SceneObject> AddOrbit(SceneObject& parent, std::string name, const GarageShot& shot) {
    const Ref<FreeLookCamera> rig = AddShowroomOrbit(parent, std::move(name), shot.orbit->angle, shot.screenOffset);
    if (shot.framing) {
        AddFraming(rig->Object(), *shot.framing);
    } else {
        for (Orbit& orbit : rig->orbits) orbit.radius *= shot.orbit->distance;
    }
    return rig->ObjectRef();
}

Ref<SceneObject> AddShot(SceneObject& parent, std::string name, const GarageShot& shot,
                         const CarPartLocators& locators) {
    if (shot.orbit) return AddOrbit(parent, std::move(name), shot);
    VirtualCamera& camera = *parent.CreateChild(std::move(name))->AddComponent<VirtualCamera>();
    camera.follow = camera.lookAt = locators.at(shot.part);
    camera.followStage = {.followOffset = shot.offset, .binding = FollowStage::Binding::World};
    camera.composer = {.screenOffset = shot.screenOffset};
    camera.lens.fieldOfView = shot.fieldOfView;
    return camera.ObjectRef();
}

ViewBasedCameraConfig AddShots(SceneObject& parent, const std::string& name, GarageShot shot,
                               const CarPartLocators& locators) {
    ViewBasedCameraConfig config{AddShot(parent, name, shot, locators)};
    shot.screenOffset.x *= -1;
    // A framed orbit follows the direction of reading by itself.
    if (shot.screenOffset.x != 0 && !shot.framing) config.rtlCamera = AddShot(parent, "Rtl" + name, shot, locators);
    return config;
}

CarPartLocators AddLocators(SceneObject& parent) {
    CarPartLocators locators;
    for (int index = 0; index <= static_cast<int>(CarVisualPartType::MainBody); ++index) {
        const auto type = static_cast<CarVisualPartType>(index);
        locators[type] = parent.CreateChild(std::string(EnumName(type)));
        locators[type]->SetPosition(CarMiddle);
    }
    return locators;
}

template <class T>
Ref<T> FindIn(Scene& scene) {
    for (const Ref<SceneObject>& root : scene.Roots()) {
        if (const Ref<T> found = root->GetComponentInChildren<T>(Search::IncludeInactive)) return found;
    }
    return {};
}

/// The wardrobe's camera looks at the character where it stands beside the car, at the height of its chest, and puts
/// it beside the list of outfits, on either side that the direction of reading gives that list.
Ref<SceneObject> AddCharacterShot(SceneObject& parent, const GarageShot& shot) {
    constexpr float ChestHeight = 1.05f;
    const Ref<SceneObject> focus = parent.CreateChild("Character Focus");
    focus->SetPosition(CharacterStandingSpot + Axis::Up * ChestHeight);
    VirtualCamera& camera = *parent.CreateChild("Character")->AddComponent<VirtualCamera>();
    camera.follow = camera.lookAt = focus;
    camera.followStage = {.followOffset = shot.offset, .binding = FollowStage::Binding::World};
    camera.composer = Composer{};
    camera.lens.fieldOfView = shot.fieldOfView;
    if (shot.framing) AddFraming(camera.Object(), *shot.framing);
    return camera.ObjectRef();
}

}  // namespace

void AddGarageViewCameras(Scene& scene) {
    const auto tuning = LoadTuning<GarageCameraTuning>("tuning/garage_cameras.json");
    const Ref<FreeLookCamera> homeRig = FindIn<FreeLookCamera>(scene);
    AddFraming(homeRig->Object(), tuning.home);
    const Ref<SceneObject> homeOrbit = homeRig->ObjectRef();
    SceneObject& root = *scene.CreateObject("View Cameras");
    root.AddComponent<UiCameraCameraRigImpulse>()->minMaxRangeOfDuration = tuning.shakeSeconds;
    const auto locatorHelper = root.AddComponent<UiCarPartCameraLocatorHelper>();
    const CarPartLocators& locators = locatorHelper->cameraLocators = AddLocators(*root.CreateChild("Locators"));

    GarageCameraManager& manager = *scene.Add<GarageCameraManager>();
    manager.carPartCameraLocatorHelper = locatorHelper;
    manager.defaultCameraConfig = {homeOrbit};
    manager.ignoreCameraChangeViewList = tuning.ignoredViews;
    manager.characterCamera = AddCharacterShot(root, tuning.character);
    for (const auto& [name, shot] : tuning.views) {
        manager.viewBasedCameraConfig[name] = AddShots(root, name, shot, locators);
    }
    for (const auto& [side, shot] : tuning.decalSides) {
        manager.decalCameraConfigs[side] = AddShots(root, "Decal " + std::string(EnumName(side)), shot, locators);
    }

    const ViewBasedCameraConfig& selection = manager.viewBasedCameraConfig.at("CarSelectionView");
    GarageCarManager& cars = *FindIn<GarageCarManager>(scene);
    cars.englishCarSelectionFreeLook = selection.ltrCamera->GetComponent<FreeLookCamera>();
    cars.arabicCarSelectionFreeLook =
        (selection.rtlCamera ? selection.rtlCamera : selection.ltrCamera)->GetComponent<FreeLookCamera>();
}

}  // namespace NORV::Velkor
