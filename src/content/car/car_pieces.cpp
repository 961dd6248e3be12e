#include "content/car/car_pieces.h"

#include <mutex>
#include "car/audio/police_siren.h"

#include "camera_character/character/driving_rig.h"
#include "car/damage/velkor_detachable_part.h"
#include "car/garage/presentation/car_lod_driving_parts.h"
#include "car/garage/presentation/car_lod_instruments.h"
#include "car/garage/presentation/car_lod_parts.h"
#include "car/garage/upgrades/visual_part_components.h"
#include "content/car/car_materials.h"
#include "content/car/generator/car_generator.h"
#include "content/car/generator/wheel_generator.h"
#include "core/utility/transform_helpers.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "world/effects/car_vfx_controller.h"

namespace NORV::Velkor {
namespace {

constexpr CarLodLevel ShadowHullLevel = CarLodLevel::Level3;
constexpr CarLodLevel ShadowCasterLevel = CarLodLevel::Level1;

/// The level whose surfaces a piece of that level is built with, at the present graphics quality. Where the finest
/// surfaces are left out, every level is built that many steps coarser: the levels past `Main` are those of other
/// players' cars, and a full game of them round the player would otherwise cost more than the rest of the road.
CarLodLevel MeshedLevel(CarLodLevel level) {
    const int coarsened = static_cast<int>(level) + GraphicsSettings().FinestModelLevel();
    return static_cast<CarLodLevel>(std::min(coarsened, static_cast<int>(CarLodLevel::Level3)));
}

/// Whether a model built on the surfaces of that level has a cabin behind clear glass.
bool HasCabin(CarLodLevel meshedLevel) {
    return meshedLevel <= CarLodLevel::Level1;
}

/// The pieces of one car and level are loaded side by side, and share one generator while any of them is in use.
class SharedGenerator {
public:
    static std::shared_ptr<SharedGenerator> For(const std::string& carId, CarLodLevel level) {
        static std::mutex mutex;
        static std::map<std::tuple<std::string, CarLodLevel, CarLodLevel>, std::weak_ptr<SharedGenerator>> inUse;
        const CarLodLevel meshedLevel = MeshedLevel(level);
        const std::scoped_lock lock(mutex);
        std::weak_ptr<SharedGenerator>& slot = inUse[{carId, level, meshedLevel}];
        std::shared_ptr<SharedGenerator> shared = slot.lock();
        if (!shared) {
            slot = shared = std::make_shared<SharedGenerator>(CarRoster::Get().Find(carId).design, level, meshedLevel);
        }
        return shared;
    }

    SharedGenerator(const CarDesign& design, CarLodLevel level, CarLodLevel meshedLevel)
        : design(design), level(level), meshedLevel(meshedLevel) {}

    const CarGenerator& Get() {
        // A model with a cabin keeps the fittings of its own level on coarser surfaces: the driver's view shows its
        // instruments at every quality. Without a cabin, it has the fittings of the surfaces' level.
        const CarLodLevel fittings = HasCabin(meshedLevel) ? level : meshedLevel;
        std::call_once(
            m_Once, [this, fittings] { m_Generator.emplace(design, CarRoster::Get().styles, fittings, meshedLevel); });
        return *m_Generator;
    }

    const CarDesign& design;
    /// The level that the car's controllers see; the surfaces may be those of a coarser one.
    const CarLodLevel level;
    const CarLodLevel meshedLevel;

private:
    std::once_flag m_Once;
    std::optional<CarGenerator> m_Generator;
};

/// Adds the meshes, and the controllers that every kind of model needs for them.
CarPartLodInitializer& AddModel(SceneObject& root, const CarPieceModel& model, CarLodLevel level,
                                bool castsShadows = true) {
    for (const CarMesh& part : model.meshes) {
        const Ref<MeshRenderer> renderer = AddCarMesh(root, part, level >= CarLodLevel::Level2);
        if (!castsShadows) renderer->castShadows = false;
    }
    for (const Vector3& position : model.exhausts)
        root.CreateChild("Exhaust_Locator")->SetLocalPose(position, Euler(0, 180, 0));

    VisualPartComponent& part = *root.AddComponent<VisualPartComponent>();
    part.GetAllChildMeshRenderers();
    part.GetAllExhaustLocators();
    part.GetAllEmissiveLight();

    CarPartLodInitializer& controllers = *root.AddComponent<CarPartLodInitializer>();
    controllers.Add<CarLodMaterialController>().meshRenderers = part.meshRenderers;
    if (!part.carLightMeshRenderers.empty())
        controllers.Add<CarLodLightController>().carLightMeshConfig = part.carLightMeshRenderers;
    if (!part.carExhaustPoints.empty()) controllers.Add<CarLodVFXController>().carExhaustPoints = part.carExhaustPoints;
    if (level <= CarLodLevel::Level2) controllers.Add<CarLodDamageController>().meshFilters = part.meshRenderers;
    return controllers;
}

/// Gives a piece its sun shadow from a coarser model of itself, which moves and comes off with it: the finest model
/// costs twice its triangles in the shadow map for a silhouette that the map cannot tell from the coarser one.
void AddShadowCasters(SceneObject& root, const CarPieceModel& coarse) {
    for (const CarMesh& part : coarse.meshes) {
        if (!part.name.empty()) continue;
        AddCarMesh(root, part)->shadowsOnly = true;
    }
}

void AddPlateLocators(CarPartLodInitializer& controllers, SharedGenerator& generator) {
    const Ref<SceneObject> rear = controllers.Object().CreateChild("RearPlate_Locator");
    rear->SetLocalPose(generator.Get().RearPlate().position, generator.Get().RearPlate().rotation);

    // The front plate is screwed to the bumper, and comes off with it.
    const Vector3 bumper = PiecePivot(generator.design, CarVisualPartType::FrontBumper);
    const Ref<SceneObject> follower = controllers.Object().CreateChild("FrontBumper_Proxy");
    follower->SetLocalPosition(bumper);
    const Ref<SceneObject> front = follower->CreateChild("FrontPlate_Locator");
    front->SetLocalPose(generator.Get().FrontPlate().position - bumper, generator.Get().FrontPlate().rotation);
    const Ref<DetachablePartProxy> proxy = follower->AddComponent<DetachablePartProxy>();
    proxy->proxyTransform = follower;

    controllers.Add<CarLodDetachablePartController>().detachablePartProxies = {proxy};
    controllers.Add<CarLodLicensePlateController>().licensePlateLocators = {{LicensePlateType::LargePlate, {rear}},
                                                                            {LicensePlateType::SmallPlate, {front}}};
}

void AddDashboard(CarPartLodInitializer& controllers, bool castsShadows) {
    constexpr float NeedleSweep = -260;
    constexpr float DialDiameter = 0.1f;
    SceneObject& root = controllers.Object();
    auto& dashboard = controllers.Add<CarLodDashboardController>();
    dashboard.steeringFollowRotation = root.Find("INT_SteeringWheel")->AddComponent<FollowRotation>();
    if (!root.Find("RpmNeedle")) return;

    dashboard.rpmDashboardDial = {.needleTransform = root.Find("RpmNeedle"), .needleMaxAngle = NeedleSweep};
    dashboard.speedDashboardDial = {.needleTransform = root.Find("SpeedNeedle"), .needleMaxAngle = NeedleSweep};
    const auto addArc = [&](const DashboardDial& dial, Color color, int decimals) {
        static const MaterialPtr material = Material::Create("dial");
        const Ref<SceneObject> arc = root.CreateChild("DigitalDial");
        arc->SetLocalPosition(dial.needleTransform->LocalPosition() + Axis::Forward * 0.002f);
        arc->SetLocalScale(Vector3{DialDiameter});
        const Ref<MeshRenderer> renderer = AddMesh(*arc, Mesh::Quad(), material);
        renderer->castShadows = castsShadows;
        return DigitalDashboardDial{
            .dialMeshRenderer = renderer, .dialColor = color, .maxValue = -NeedleSweep / 360, .decimals = decimals};
    };
    dashboard.rpmDigitalDashboardDial = addArc(dashboard.rpmDashboardDial, Color::Hex(0xFFB020), 1);
    dashboard.speedDigitalDashboardDial = addArc(dashboard.speedDashboardDial, Color::Hex(0x8CD8FF), 0);
}

void BuildBody(SceneObject& root, SharedGenerator& generator, const MeshPtr& shadowHull,
               const std::optional<CarPieceModel>& shadowBody) {
    const bool castsShadows = !shadowHull && !shadowBody;
    CarPartLodInitializer& controllers = AddModel(root, generator.Get().Body(), generator.level, castsShadows);
    if (shadowBody) AddShadowCasters(root, *shadowBody);
    if (shadowHull) {
        const Ref<SceneObject> hull = root.CreateChild("HullCaster");
        AddMesh(*hull, shadowHull, CarMaterials::Get().matte)->shadowsOnly = true;
    }
    CarLodMaterialController& materials = *root.GetComponent<CarLodMaterialController>();
    materials.enableMaterialMapping = true;
    materials.bodyMaterial = CarMaterials::Get().body;
    materials.windShieldMaterial = CarMaterials::Get().windShield;

    // From farther away the glass is opaque, and where the surfaces are coarser than the level there is no cabin
    // behind it either; the plates are kept as long as the level has them.
    const bool hasCabin = HasCabin(generator.meshedLevel);
    controllers.Add<CarLodDriverController>().enableDriver = hasCabin;
    if (generator.level > CarLodLevel::Level1) return;
    AddPlateLocators(controllers, generator);
    if (hasCabin) AddDashboard(controllers, castsShadows);
}

void AddEngineMotion(CarPartLodInitializer& controllers) {
    SceneObject& root = controllers.Object();
    if (!root.Find("Belt")) return;

    auto& engine = controllers.Add<CarLodEngineVFXController>();
    engine.engineTransform = root.Find("Block");
    engine.pulleysTransforms = {root.Find("Pulley1"), root.Find("Pulley2")};
    engine.intakeCapTransforms = root.Find("IntakeCap");
    engine.timingBeltMesh = root.Find("Belt")->GetComponent<MeshRenderer>();
}

ObjectBuilder PreparePiece(const std::string& key) {
    const std::vector<std::string> words = CarKeys::Arguments(key);
    const CarVisualPartType type = ParseEnum<CarVisualPartType>(words.at(1)).value();
    const auto generator = SharedGenerator::For(words.at(0), ParseEnum<CarLodLevel>(words.at(3)).value());
    // A car whose surfaces are coarsened for the graphics quality casts its shadow from its bare hull, which a small
    // shadow map cannot tell from the whole car, and its pieces cast none.
    const bool castsShadows = generator->meshedLevel == generator->level;
    // The finest model casts from the next level's.
    const auto shadowGenerator = castsShadows && generator->level == CarLodLevel::Main
                                     ? SharedGenerator::For(words.at(0), ShadowCasterLevel)
                                     : nullptr;
    if (type == CarVisualPartType::MainBody) {
        generator->Get();
        const MeshPtr hull = castsShadows ? nullptr : GenerateCarHull(generator->design, ShadowHullLevel);
        std::optional<CarPieceModel> shadowBody;
        if (shadowGenerator) shadowBody = shadowGenerator->Get().Body();
        return [generator, hull, shadowBody](SceneObject& root) { BuildBody(root, *generator, hull, shadowBody); };
    }
    std::optional<CarPieceModel> shadowModel;
    if (shadowGenerator) shadowModel = shadowGenerator->Get().Piece(type, words.at(2));
    return [model = generator->Get().Piece(type, words.at(2)), level = generator->level, castsShadows,
            shadowModel](SceneObject& root) {
        CarPartLodInitializer& controllers = AddModel(root, model, level, castsShadows && !shadowModel);
        if (shadowModel) AddShadowCasters(root, *shadowModel);
        AddEngineMotion(controllers);
    };
}

ObjectBuilder PrepareWheel(const std::string& key) {
    const std::vector<std::string> words = CarKeys::Arguments(key);
    const CarStyleBook& styles = CarRoster::Get().styles;
    const CarLodLevel level = ParseEnum<CarLodLevel>(words.at(1)).value();
    const WheelModel wheel = GenerateWheel(styles.rims.at(words.at(0)), styles, MeshedLevel(level));
    // Where the body casts from its hull, the wheels under it cast nothing either.
    const bool castsShadows = MeshedLevel(level) == level;
    // Like the body, the finest wheel casts from the next level's.
    std::optional<WheelModel> shadowWheel;
    if (castsShadows && level == CarLodLevel::Main)
        shadowWheel = GenerateWheel(styles.rims.at(words.at(0)), styles, ShadowCasterLevel);
    return [wheel, castsShadows, shadowWheel](SceneObject& root) {
        auto& controller = root.AddComponent<CarPartLodInitializer>()->Add<CarLodWheelController>();
        controller.tireRenderer = AddCarMesh(root, wheel.tire);
        controller.rimRenderer = AddCarMesh(root, wheel.rim);
        if (shadowWheel) {
            for (auto [fine, coarse] : {std::pair{controller.tireRenderer, &shadowWheel->tire},
                                        std::pair{controller.rimRenderer, &shadowWheel->rim}}) {
                const Ref<MeshRenderer> caster = AddCarMesh(root, *coarse);
                caster->shadowsOnly = true;
                caster->castShadows = std::exchange(fine->castShadows, false);
            }
        }
        if (!castsShadows) controller.tireRenderer->castShadows = controller.rimRenderer->castShadows = false;
    };
}

ObjectBuilder PreparePoliceLights(const std::string& key) {
    return [model = GenerateFitting(key == CarKeys::LightBar ? "light-bar" : "hidden-lights")](SceneObject& root) {
        AddModel(root, model, CarLodLevel::Main);
        for (const CarMesh& part : model.meshes) {
            if (!part.name.empty()) root.Find(part.name)->SetActive(false);
        }
        PoliceSiren& siren = *root.AddComponent<PoliceSiren>();
        siren.leftRedFlasher = root.Find("LeftRed");
        siren.rightRedFlasher = root.Find("RightRed");
        siren.leftWhiteFlasher = root.Find("LeftWhite");
        siren.rightWhiteFlasher = root.Find("RightWhite");
        siren.innerBlueFlasher = root.Find("InnerBlue");
        siren.outerBlueFlasher = root.Find("OuterBlue");
    };
}

}  // namespace

Vector3 PiecePivot(const CarDesign& design, CarVisualPartType type) {
    const HullDesign& hull = design.hull;
    const float nose = hull.wheelbase / 2 + hull.frontOverhang;
    const float tail = -hull.wheelbase / 2 - hull.rearOverhang;
    switch (type) {
        case CarVisualPartType::Hood:
            return {0, hull.cowlHeight, (design.cabin.cowl + nose) / 2};
        case CarVisualPartType::FrontBumper:
            return {0, hull.noseBottom + hull.bumperHeight / 2, nose - 0.2f};
        case CarVisualPartType::RearBumper:
            return {0, hull.tailBottom + hull.bumperHeight / 2, tail + 0.2f};
        case CarVisualPartType::Spoiler:
            return CarLayout(design).anchors.at("spoiler");
        case CarVisualPartType::BackPart:
            return {0, hull.tailBottom, tail + 0.1f};
        default:
            return {};
    }
}

CarPieceModel GenerateFitting(const std::string& style) {
    const CarStyleBook& styles = CarRoster::Get().styles;
    const CarAnchors anchors{{"origin", {}}};
    PieceStylist stylist(styles, CarMeshDensity::ForLevel(GraphicsSettings().FinestModelLevel()), anchors, {});
    Panel none;
    stylist.Apply(FindStyle(styles, style), none, none);
    return stylist.Build();
}

void RegisterCarPieces() {
    Catalogue::RegisterPreparedTemplate(std::string(CarKeys::Piece) + "*", PreparePiece);
    Catalogue::RegisterPreparedTemplate(std::string(CarKeys::Wheel) + "*", PrepareWheel);
    Catalogue::RegisterPreparedTemplate(CarKeys::LightBar, PreparePoliceLights);
    Catalogue::RegisterPreparedTemplate(CarKeys::HiddenLights, PreparePoliceLights);
    Catalogue::RegisterTemplate(CarKeys::Empty, [](SceneObject&) {});
}

}  // namespace NORV::Velkor
