#pragma once

// Components of the developer's test scenes: a recorder of transforms, and the on-foot crowd that measures what
// characters cost.

#include <string>
#include <vector>

#include "camera_character/data/seat_rigs.h"
#include "platform/animation/animator_controller.h"
#include "platform/base/math.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/component.h"

namespace NORV {
class Slider;
class Text;
class Toggle;
}  // namespace NORV

namespace NORV::Velkor {

class CharacterConfiguration;
class CharacterController;
class CharacterVisualController;
enum class LodLevel;

struct TransformKeyframe {
    float time = 0;  ///< s
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1};
};

struct TransformTrack {
    Ref<SceneObject> target;
    std::vector<TransformKeyframe> keyframes;
};

/// Samples the local transforms of chosen objects at a fixed rate, in memory, and poses them again at a given time.
class RuntimeTransformRecorder : public Component {
public:
    float targetFps = 30;
    std::vector<Ref<SceneObject>> objectsToRecord;
    float timeBetweenFrames = 0;
    float elapsed = 0;
    float recordingTime = 0;
    bool isRecording = false;
    std::vector<TransformTrack> tracks;

    void StartRecording();
    void StopRecording();
    /// At the keyframe nearest to the time; of two as near, the earlier.
    void PlayBack(float time);
    /// One frame's worth of recording: at most one sample, the rest of the time carried over.
    void Advance(float deltaTime);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Sample();
};

/// Turns a seated figure's wheel from a slider, easing towards it.
class DrivingRigTest : public Component {
public:
    Ref<CharacterController> characterController;
    CarDriverRigData carDriverRigData;
    float steeringSmoothingFactor = 5;  ///< per second
    Ref<Slider> steeringSlider;
    float m_TargetSteerAngle = 0, m_SmoothSteerAngle = 0;  ///< degrees

    /// The wheel's angle for a slider at 0..1: the full lock one way at 0, straight at 0.5, the other way at 1.
    static float TargetAngle(float slider, float maxSteeringAngle);
    void Steer(float sliderValue, float deltaTime);

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// Where the stress test puts its character `index` of `total`: rows of five, 3 m apart, centred on the origin.
Vector3 StressTestPlace(int index, int total);
/// "_Lod0" to "_Lod3"; throws std::out_of_range for another level.
std::string LodSuffix(int lodLevel);

/// Spawns a grid of on-foot characters, the first `mainLodCharacters` of them at main detail.
class CharacterStressTest : public Component {
public:
    AssetReference characterTemplate;
    Ref<CharacterConfiguration> characterConfiguration;
    int totalCharacters = 50;
    int mainLodCharacters = 10;
    /// Given to every spawned character's animator, when set; the second level's is not used.
    AnimatorControllerPtr animatorLod0, animatorLod1;
    Ref<Slider> totalCharactersStepper, mainLodCharactersStepper;
    Ref<Text> totalCharactersValueText, mainLodCharactersValueText;
    Ref<Toggle> optimizeRigToggle;

    void SpawnCharacters();
    void DestroyAll();
    /// How many are up and dressed.
    int SpawnedCount() const;

protected:
    void OnStart() override;

private:
    void SetLod(CharacterVisualController& visual, int lodLevel);
    void ShowCounts();

    std::vector<InstanceHandle> m_Loads;
};

}  // namespace NORV::Velkor
