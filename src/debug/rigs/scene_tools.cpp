/*
 * Implements separate scene components that share no state and work from their own public fields.
 * The loader acts on start and destruction, and the spline follower moves a little each frame. The
 * thrower and the cannon poll input each frame and turn a screen point into a camera ray that
 * decides where their object goes. Scatter and LoadAndPlay have no hook here and run when called.
 */
#include "debug/rigs/scene_tools.h"

#include "platform/base/files.h"
#include "platform/base/json_record.h"
#include "platform/base/random.h"
#include "platform/canvas/controls.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/spline/spline.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_recorder.h"

namespace NORV::Velkor {

void LoadSceneOnStart::OnStart() {
    m_Load = Catalogue::LoadSceneAsync(this, AssetReference{sceneName}, LoadSceneMode::Additive);
    // The scene is known only once the load completes; until then LoadedScene() is empty.
    m_Load.OnCompleted({this, [this](const SceneHandle& load) { m_Scene = load.Result(); }});
}

void LoadSceneOnStart::OnDestroy() {
    if (m_Scene) Scenes::Unload(m_Scene);
}

void SplineFollower::OnStart() {
    // Measured once. If the spline is assigned or reshaped later, splineLength must be set again,
    // because Follow divides by it and does nothing while it is 0.
    if (spline) splineLength = spline->Length();
}

void SplineFollower::Follow(float deltaTime) {
    if (!spline) return Log::Warning("Spline is not assigned.");
    if (splineLength <= 0) return;
    // Progress is a share of the whole length: at speed 5 on a spline of length 100, a frame of
    // 0.1 s adds 0.005.
    lastProgressStep = speed / splineLength * deltaTime;
    float next = progress + lastProgressStep;
    if (next > 1) {
        // A follower that does not loop stays where it was.
        if (!loop) {
            progress = 1;
            return;
        }
        // Drops whole laps and keeps the rest, so 1.25 and 2.25 both become 0.25. Exactly 1 is not
        // wrapped and stays at the end.
        next -= std::floor(next);
    }
    progress = next;
    const SplinePoint point = spline->Evaluate(progress);
    // Read before the rotation is replaced, then put back on top of the new facing. A zero tangent
    // gives no direction, so the old rotation stays.
    const float roll = Object().EulerAngles().z;
    Object().SetPosition(point.position);
    if (Length(point.tangent) > 0) Object().SetRotation(LookRotation(point.tangent, point.up) * Euler(0, 0, roll));
}

std::vector<Ref<SceneObject>> CliffScatterAlong::Scatter() {
    std::vector<Ref<SceneObject>> placed;
    if (length <= 0 || objectsToCopy.empty()) return placed;
    for (const float direction : {1.f, -1.f}) {
        // Both passes start at 0. With a length of 30 and gaps of 12 they place copies at 0, 12
        // and 24, then at 0, -12 and -24. Gaps must be above 0 for the loop to reach its end.
        for (float distance = 0; std::abs(distance) < length;) {
            const float gap = Random::Range(randomLengthGap.x, randomLengthGap.y);
            const float sideways = Random::Range(randomXGap.x, randomXGap.y);
            const SceneObject& source = *objectsToCopy[Random::Range(0, static_cast<int>(objectsToCopy.size()))];
            const Ref<SceneObject> copy = Copy(source, {source.Parent()});
            // The source supplies x and y; its own z is replaced by the distance along the row.
            const Vector3 at = source.Position();
            if (Random::Value() < 0.5f) {
                copy->SetPosition({at.x + sideways, at.y, distance});
            } else {
                copy->SetPosition({at.x + sideways + 75, at.y, distance});
                copy->SetLocalEulerAngles({0, 180, 0});
            }
            placed.push_back(copy);
            distance += direction * gap;
        }
    }
    return placed;
}

void ObjectThrower::OnFrame() {
    if (Input::WasPointerPressed()) ThrowAt(Input::PointerPosition());
}

Ref<SceneObject> ObjectThrower::ThrowAt(Vector2 screenPoint) {
    if (!camera) return {};
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    const auto hit = Physics::Raycast(ray.origin, ray.direction);
    if (!hit) return {};
    lastHit = hit->point;
    const Vector3 from = camera->Object().Position();
    // Turned towards the hit point, so that the push along its forward axis sends it there. A
    // template without a rigid body is placed but not pushed.
    const Ref<SceneObject> thrown = Instantiate(thrownTemplate, {from, LookRotation(hit->point - from)});
    if (!thrown) return {};
    if (const Ref<RigidBody> body = thrown->GetComponent<RigidBody>())
        body->AddForce(thrown->Forward() * Random::Range(forceRange.x, forceRange.y), ForceMode::VelocityChange);
    thrown->DestroyAfter(3, TimeKind::Real);
    return thrown;
}

void DamageTestCannon::OnFrame() {
    if (Input::WasPressed(fireKey)) Fire();
}

Ref<SceneObject> DamageTestCannon::Fire() {
    return FireAt(Input::PointerPosition());
}

Ref<SceneObject> DamageTestCannon::FireAt(Vector2 screenPoint) {
    if (!shootCamera || !projectileTemplate.IsSet()) return {};
    const Ray ray = shootCamera->ScreenPointToRay(screenPoint);
    const auto hit = Physics::Raycast(ray.origin, ray.direction, Range, {spawnLayers});
    const SceneObject& eye = shootCamera->Object();
    // The projectile appears at the target, not at the camera: a hit on level ground at y = 0
    // spawns it at y = 0.2. When nothing is hit within Range, it starts 5 m in front of the
    // camera.
    lastSpawnPoint = hit ? hit->point + hit->normal * spawnOffset : eye.Position() + eye.Forward() * 5.f;
    const Ref<SceneObject> projectile = Instantiate(projectileTemplate, {lastSpawnPoint, Quaternion()});
    if (!projectile) return {};
    // The sliders are optional; without them scale and mass are 1 and speed is 30.
    projectile->SetLocalScale(Vector3(sizeSlider ? sizeSlider->Value() : 1));
    if (const Ref<RigidBody> body = projectile->GetComponent<RigidBody>()) {
        body->SetMass(massSlider ? massSlider->Value() : 1);
        // The direction is the camera's forward axis, not the ray through the pointer.
        body->SetVelocity(eye.Forward() * (speedSlider ? speedSlider->Value() : 30));
    }
    projectile->DestroyAfter(projectileLifeTime);
    return projectile;
}

bool VehicleRecoderHelper::LoadAndPlay() {
    if (!recorder || !recorder->vehicle) return false;
    std::optional<std::string> text = Files::Read(Files::AssetsFolder() / clipResource);
    // Tried only when the assets hold no readable file. An asset that is read but does not parse
    // ends in the error below, without a look at the data folder.
    if (!text) text = Files::Read(Files::DataFolder() / clipResource);
    if (!text) return false;
    std::string error;
    std::optional<VehicleClip> clip = TryFromJson<VehicleClip>(*text, &error);
    if (!clip) {
        Log::Error("{} is not a recorded run: {}", clipResource, error);
        return false;
    }
    // Replaced only after a successful parse, so a failed load leaves the recorder's earlier clip
    // in place.
    recorder->clip = std::move(*clip);
    // The car is put at the first recorded pose before playback starts. An empty clip has no first
    // pose and skips this.
    if (!recorder->clip.transforms.empty()) {
        const RecordedPose& first = recorder->clip.transforms.front();
        recorder->vehicle->Body().SetPose(first.position, first.rotation);
    }
    recorder->Play();
    return true;
}

}  // namespace NORV::Velkor
