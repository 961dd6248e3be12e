#pragma once

// Small tools of test and authoring scenes.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/keys.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace NORV {
class VehicleDriveRecorder;
class Camera;
class Slider;
class SplineContainer;
}  // namespace NORV

namespace NORV::Velkor {

/// Loads a scene beside its own when it starts, and unloads it, with all that it holds, when it is destroyed.
class LoadSceneOnStart : public Component {
public:
    std::string sceneName;

    Ref<Scene> LoadedScene() const { return m_Scene; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    SceneHandle m_Load;
    Ref<Scene> m_Scene;
};

/// Moves its object along a spline at a steady speed, facing along it and keeping its own roll.
class SplineFollower : public Component {
public:
    Ref<SplineContainer> spline;
    float speed = 5;  ///< length units a second
    bool loop = false;
    float splineLength = 0;
    float progress = 0;  ///< 0..1
    float lastProgressStep = 0;

    /// One frame of it.
    void Follow(float deltaTime);

protected:
    void OnStart() override;
    void OnFrame() override { Follow(Time::Delta()); }
};

/// Scatters copies of two cliff pieces along the z axis, both ways from 0, with random gaps and sideways offsets;
/// a copy sits at the source's x or 75 m beyond it, turned round.
class CliffScatterAlong : public Component {
public:
    std::vector<Ref<SceneObject>> objectsToCopy;
    float length = 0;
    Vector2 randomLengthGap{10, 20};
    Vector2 randomXGap{-2, 2};

    /// The copies it has placed.
    std::vector<Ref<SceneObject>> Scatter();
};

/// Throws a physics object from the camera at what a click hits, harder or softer at random; each lasts 3 s.
class ObjectThrower : public Component {
public:
    Ref<Camera> camera;
    AssetReference thrownTemplate;
    Vector2 forceRange{50, 100};
    std::optional<Vector3> lastHit;

    /// The object thrown, or nothing when the ray hit nothing.
    Ref<SceneObject> ThrowAt(Vector2 screenPoint);

protected:
    void OnFrame() override;
};

/// Fires physics projectiles at what the pointer aims at, to test car damage.
class DamageTestCannon : public Component {
public:
    Ref<Camera> shootCamera;
    AssetReference projectileTemplate;
    Ref<Slider> speedSlider, sizeSlider, massSlider;
    Key fireKey = Key::F;
    float projectileLifeTime = 10;  ///< s
    float spawnOffset = 0.2f;       ///< m off the surface that was hit
    LayerMask spawnLayers = Layers::Everything;
    Vector3 lastSpawnPoint;

    static constexpr float Range = 500;  ///< m

    /// Fires at the pointer's place on the screen. The projectile, or nothing without a camera or template.
    Ref<SceneObject> Fire();
    Ref<SceneObject> FireAt(Vector2 screenPoint);

protected:
    void OnFrame() override;
};

/// Plays a recorded car run, kept as JSON, on the recorder's car: from the game's assets, or else from its data folder,
/// where a test scene keeps the runs it records.
class VehicleRecoderHelper : public Component {
public:
    Ref<VehicleDriveRecorder> recorder;
    /// A path below either folder, such as "debug/recorded_run.json".
    std::string clipResource;

    /// False, and nothing plays, when the resource is missing or holds no clip.
    bool LoadAndPlay();
};

/// A command that yields a value.
template <class T>
class Command {
public:
    virtual ~Command() = default;
    virtual T GetValue() = 0;
};

/// Its text is never written: asking for it throws.
class TalkCommand : public Command<std::string> {
public:
    std::string GetValue() override { throw std::logic_error("TalkCommand has no text."); }
};

}  // namespace NORV::Velkor
