/*
 * Takes the pictures by building the showroom, placing one subject at a time in it and rendering
 * that subject with a single camera. Each Shoot method creates its subject, aims a Shot at it,
 * saves the result and destroys the subject before the next one comes. Most pictures are cut-outs:
 * the subject is drawn alone against black and again against grey, and the difference gives its
 * transparency. Cars also get layers for repainting, and some get a view in the hall itself. The
 * camera is shared, so each cut-out has to leave it ready to draw the whole scene to the window.
 */
#include "content/car/car_photographer.h"

#include "car/garage/data/car_functions.h"
#include "car/garage/presentation/car_lod_parts.h"
#include "car/garage/presentation/car_material_controller.h"
#include "car/garage/presentation/painted_car_picture.h"
#include "car/garage/presentation/police_car_controller.h"
#include "content/car/car_content.h"
#include "content/car/car_roster.h"
#include "platform/base/files.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"
#include "platform/scene/application.h"

namespace NORV::Velkor {
namespace {

constexpr Vector2Int CarSize{512, 288};
constexpr Vector2Int PartSize{224, 224};
constexpr Vector2Int PlateSize{432, 108};
constexpr char ModelCarId[] = "car-nasma";
constexpr Color ModelPaint = Color::Hex(0x8FA6C4);

/// Where the camera looks from, in degrees round from the nose and above the horizon, and how much it takes in.
struct Shot {
    Vector3 target;
    float yaw;
    float pitch;
    float height;  ///< metres
};

// A negative yaw past -90 looks from behind, as for the spoiler at -145. ShootPart looks types up
// with at(), which throws when there is no entry, so a type that the roster offers needs a shot
// here.
const std::map<CarVisualPartType, Shot> PartShots = {
    {CarVisualPartType::Hood, {{0, 0.8f, 1.65f}, -25, 32, 1.7f}},
    {CarVisualPartType::FrontBumper, {{-0.1f, 0.45f, 2.05f}, -28, 8, 1.8f}},
    {CarVisualPartType::RearBumper, {{-0.1f, 0.55f, -2.2f}, -152, 5, 1.9f}},
    {CarVisualPartType::BackPart, {{-0.25f, 0.5f, -2.4f}, -160, 6, 1.3f}},
    {CarVisualPartType::Engine, {{0, 0.8f, 1.55f}, -30, 35, 1.1f}},
    {CarVisualPartType::Grill, {{0, 0.62f, 2.25f}, -12, 6, 1.15f}},
    {CarVisualPartType::Spoiler, {{0, 1.05f, -2.15f}, -145, 16, 1.8f}},
    {CarVisualPartType::RoofPart, {{0, 1.4f, -0.35f}, -40, 20, 1.9f}},
};

class Photographer {
public:
    explicit Photographer(std::filesystem::path folder) : m_Folder(std::move(folder)) {
        Scenes::Build("Studio", AddShowroom);
        m_Camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        // A narrow view keeps perspective flat. Aim works out its distance from this angle, so
        // changing it alters the perspective but not how much a shot takes in.
        m_Camera->fieldOfView = 20;
        m_Camera->clear = CameraClear::SolidColor;
    }

    void ShootCar(const Json& item) {
        const Ref<CarConfiguration> car = Asset<CarContainer>()->GetCar(item.at("Id"));
        car->SetCarConfiguration({.DisplayProperties = item.at("DisplayProperties"), .Tags = item.at("Tags")}, {}, 0);
        const Ref<SceneObject> shown = Show(*car);
        const Vector3 size = shown->GetComponent<CarProperties>()->Settings().cameraProperties.carDimensions;
        const Vector3 middle{0, size.y * 0.42f, 0.3f};
        // The height grows with the car, so that long and tall ones both fit. A car 4.5 m long and
        // 1.4 m high gets 1.98 + 0.59 = 2.57 m, which at 512 by 288 is about 4.57 m across.
        const Shot front{middle, -42, 9, 0.44f * size.z + 0.42f * size.y};
        const Bitmap picture = CutOut(*shown, front, CarSize);
        Save("cars/" + car->carId + ".png", EncodePng(picture));
        if (car->carCareerType != CareerType::Police) ShootPaintLayers(*car, *shown, front, picture);

        // This picture shows the car in the hall, not cut out. It relies on Against having taken
        // the render texture off the camera and put all layers back, and on ShootPaintLayers
        // having given the car its own paint again.
        if (car->carCareerType == CareerType::None && car->carId != ModelCarId) {
            Aim({middle + Axis::Down * 0.15f, -38, 7, 2.3f + 0.6f * size.y});
            Save("rentals/" + car->carId + ".jpg", EncodeJpeg(Graphics::Screenshot(), 85));
        }
        shown->DestroyNow();
    }

    void ShootPart(CarVisualPartType type, const std::string& style) {
        CarConfiguration& car = *Asset<CarContainer>()->GetCar(ModelCarId);
        car.bodyPaint = {.mainPaintColor = ModelPaint, .intensity = 0};
        // This copy undoes both the swapped piece and the bonnet that is taken away below.
        const auto stock = car.fallbackVisualParts;
        car.fallbackVisualParts[type] = CarKeys::PieceSet(car.carId, type, style);
        // A closed bonnet would hide the engine.
        if (type == CarVisualPartType::Engine) car.fallbackVisualParts.erase(CarVisualPartType::Hood);

        const Ref<SceneObject> shown = Show(car);
        Save("parts/" + style + ".png", EncodePng(CutOut(*shown, PartShots.at(type), PartSize)));
        shown->DestroyNow();
        car.fallbackVisualParts = stock;
    }

    void ShootRim(const std::string& rimId) {
        // The wheel stands one metre up, and the shot aims at that same point, from nearly
        // side-on.
        const Ref<SceneObject> wheel = Instantiate(CarKeys::WheelSet(rimId).at(CarLodLevel::Main), {Axis::Up, {}});
        wheel->GetComponent<CarLodWheelController>()->UpdateMorphData({26, 20, 10});
        Save("parts/" + rimId + ".png", EncodePng(CutOut(*wheel, {Axis::Up, 72, 8, 0.74f}, PartSize)));
        wheel->DestroyNow();
    }

    void ShootPlate(const Json& item) {
        const auto plate = FromJsonTree<CarPlateConfig>(item.at("DisplayProperties"));
        const LicensePlate& blanks =
            *Asset<LicensePlateContainer>()->GetLicensePlateOfType(plate.countryCode, plate.plateCategory);
        // The plate's face looks along -Z, while a shot with yaw 0 stands on the +Z side, so the
        // plate is turned half round. The shot's 0.136 m just clears the large plate with its
        // holder, which is 0.118 + 0.016 = 0.134 m high.
        const Ref<SceneObject> shown =
            Instantiate(blanks.GetPlateOfType(LicensePlateType::LargePlate), {Axis::Up, Euler(0, 180, 0)});
        shown->GetComponent<LicensePlateVisualController>()->SetLicensePlate(plate.plateChars);
        Save("plates/" + item.at("Id").get<std::string>() + ".png",
             EncodePng(CutOut(*shown, {Axis::Up, 0, 0, 0.136f}, PlateSize)));
        shown->DestroyNow();
    }

private:
    static Ref<SceneObject> Show(const CarConfiguration& car) {
        constexpr int FramesToSettle = 12;
        const Ref<SceneObject> shown = Instantiate(car.garageCarAssetReferenceRef);
        CarProperties& hub = *shown->GetComponent<CarProperties>();
        hub.wheelColliders[0]->steerAngle = hub.wheelColliders[1]->steerAngle = 22;
        // The showroom lays a car's factory stripes on it, so its picture shows them too.
        if (car.carStripeTexture.IsSet()) {
            hub.Part<CarMaterialController>()->SetDecalTexture(Catalogue::Load<Texture>(car.carStripeTexture));
        }
        // Each turn finishes the loading under way before it runs a frame, so what one frame asks
        // for is there for the next. The fixed time step makes the car settle by the same amount
        // however fast the machine is.
        for (int frame = 0; frame < FramesToSettle; ++frame) {
            Application::WaitForPendingWork();
            Application::RunFrame(Time::PhysicsStepLength);
            if (car.carCareerType == CareerType::Police) PoliceCarController::AddTo(hub);
        }
        return shown;
    }

    void Aim(const Shot& shot) {
        // Half the height over the tangent of half the angle: with a 20 degree view, a height of
        // 1.7 m gives 0.85 / 0.176, about 4.8 m from the target.
        const float distance = shot.height / 2 / std::tan(m_Camera->fieldOfView / 2 * DegToRad);
        // The pitch is negated because a positive turn about X tips the forward axis down, and a
        // shot counts its pitch upwards.
        m_Camera->Object().SetPosition(shot.target + Euler(-shot.pitch, shot.yaw, 0) * Axis::Forward * distance);
        m_Camera->Object().LookAt(shot.target);
    }

    /// The subject alone, against a plain background.
    Bitmap Against(SceneObject& subject, const Shot& shot, Vector2Int size, Color background) {
        const int layer = Layers::Named("Subject");
        // The mask below then leaves the hall out of the picture. The subject stays on this layer
        // afterwards.
        subject.SetLayerRecursively(layer);
        Aim(shot);
        m_Camera->cullingMask = Layers::Bit(layer);
        // Drawn at twice the size and halved after reading, which smooths the edges: a car is
        // rendered at 1024 by 576 for its 512 by 288.
        m_Camera->targetTexture = RenderTexture::Create(2 * size.x, 2 * size.y);
        m_Camera->backgroundColor = background;
        m_Camera->Render();
        Bitmap picture = m_Camera->targetTexture->ReadPixels().Halved();
        // Without these two resets, the next view of the hall would go to the texture and show the
        // subject alone.
        m_Camera->targetTexture = nullptr;
        m_Camera->cullingMask = Layers::Everything;
        return picture;
    }

    /// The car without paint, and what each paint colour adds to it, for painting its picture in the garage.
    void ShootPaintLayers(const CarConfiguration& car, SceneObject& shown, const Shot& shot, const Bitmap& coverage) {
        CarMaterialController* looks = shown.GetComponent<CarProperties>()->Part<CarMaterialController>().Get();
        if (!looks) return;
        // Changes only the three colours and keeps the rest of the car's preset, so that the
        // pictures differ by nothing but the colour that is switched on. No frame runs between
        // them, so the car stays where it was and the coverage of the first cut-out fits them all.
        const auto painted = [&](Color main, Color mid, Color end) {
            CarPaintPreset paint = car.bodyPaint;
            paint.mainPaintColor = main;
            paint.midPaintColor = mid;
            paint.endPaintColor = end;
            looks->SetMaterialColor(paint);
            return Against(shown, shot, CarSize, Colors::Black);
        };
        const Color off = Colors::Black, on = Colors::White;
        const Bitmap bare = painted(off, off, off);
        const Bitmap layers =
            MakePaintLayers(bare, painted(on, off, off), painted(off, on, off), painted(off, off, on), coverage);
        // The same car may still be photographed in the hall after this, so it gets its real paint
        // back.
        looks->SetMaterialColor(car.bodyPaint);
        Save("cars/" + car.carId + "-bare.png", EncodePng(Unblacked(bare, coverage)));
        Save("cars/" + car.carId + "-paint.png", EncodePng(layers));
    }

    /// A picture against black, divided by the coverage of the cut-out and given it as alpha.
    static Bitmap Unblacked(Bitmap onBlack, const Bitmap& coverage) {
        for (size_t i = 0; i < onBlack.pixels.size(); ++i) {
            const float alpha = coverage.pixels[i].a / 255.0f;
            // The floor of 0.01 keeps the division finite where nothing is covered. Pixels under 2
            // per cent are dropped below, since their few levels of colour would be blown up by
            // more than fifty times: an alpha of 5 goes, one of 6 stays with a gain of 42.5.
            const float gain = 1 / std::max(alpha, 0.01f);
            onBlack.pixels[i] =
                alpha < 0.02f ? Color32{} : ToColor32(ToColor(onBlack.pixels[i]) * Color{gain, gain, gain, alpha});
        }
        return onBlack;
    }

    /// The subject alone. Its coverage is the difference between a picture against black and one against grey.
    Bitmap CutOut(SceneObject& subject, const Shot& shot, Vector2Int size) {
        Bitmap picture = Against(subject, shot, size, Colors::Black);
        const Bitmap onGrey = Against(subject, shot, size, Colors::Grey);

        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            const Color onBlack = ToColor(picture.pixels[i]);
            // Grey shows through only where the subject does not cover it. With grey at 0.5, a
            // pixel of 0.3 on black and 0.4 on grey has let 0.1 through, so its coverage is 1 -
            // 0.1 / 0.5 = 0.8, and dividing by that restores the colour to 0.375. The green
            // channel is enough, as the background is neutral.
            const float coverage = Clamp01(1 - (ToColor(onGrey.pixels[i]).g - onBlack.g) / Colors::Grey.g);
            const float gain = 1 / std::max(coverage, 0.01f);
            picture.pixels[i] = coverage < 0.02f ? Color32{} : ToColor32(onBlack * Color{gain, gain, gain, coverage});
        }
        return picture;
    }

    void Save(const std::string& name, const std::vector<uint8_t>& bytes) const {
        Files::WriteAtomically(m_Folder / name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }

    std::filesystem::path m_Folder;
    Ref<Camera> m_Camera;
};

}  // namespace

void PhotographCatalogue(const std::filesystem::path& folder) {
    // Declared first, so that it outlives the photographer and the shutdown at the end.
    const Window window({.width = 1280, .height = 720, .offscreen = true});
    GraphicsSettings() = RenderSettings::For(RenderQuality::Ultra);
    // The showroom and the assets that the photographer loads are looked up by what is registered
    // here, so this comes before it.
    RegisterCarContent();

    Photographer photographer(folder);
    const Json content = LoadTuning<Json>("backend/cars.json");
    // Entries of other content types are passed over.
    for (const Json& item : content.at("catalog")) {
        if (item.at("ContentType") == CarContentType) photographer.ShootCar(item);
        if (item.at("ContentType") == "LicensePlate") photographer.ShootPlate(item);
    }
    for (const auto& [type, styles] : CarRoster::Get().parts) {
        for (const std::string& style : styles) photographer.ShootPart(type, style);
    }
    for (const std::string& rimId : CarRoster::Get().rims) photographer.ShootRim(rimId);
    Application::Shutdown();
}

}  // namespace NORV::Velkor
