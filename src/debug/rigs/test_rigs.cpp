/*
 * Implements three independent test components. The recorder builds its tracks in OnCreate, fills
 * them from OnFrame through Advance and Sample while recording, and reads them again in PlayBack.
 * The driving rig eases one steering angle towards the slider and gives it to both the character
 * and the wheel. In the crowd test the sliders write the counts, SpawnCharacters reads them to
 * start asynchronous loads, and SetLod sets up each character as its load completes.
 */
#include "debug/rigs/test_rigs.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "camera_character/character/character_rigs.h"
#include "camera_character/character/character_visual_controller.h"
#include "camera_character/character/driving_rig.h"
#include "camera_character/data/character_configuration.h"
#include "camera_character/data/lod_level.h"
#include "platform/animation/animator.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {
namespace {

constexpr int RowLength = 5;
constexpr float Spacing = 3;  ///< m
const AnimatorId ForwardMovement("ForwardMovement");
const AnimatorId Moving("Moving");

}  // namespace

// The recorder

void RuntimeTransformRecorder::OnCreate() {
    // The rate is held to at least 1, which keeps the division valid: 30 gives about 0.033 s, and
    // 0 gives 1 s. It is worked out once, so later changes to targetFps or objectsToRecord have no
    // effect on their own.
    timeBetweenFrames = 1 / std::max(targetFps, 1.f);
    tracks.clear();
    for (const Ref<SceneObject>& object : objectsToRecord) {
        if (object) tracks.push_back({object, {}});
    }
}

void RuntimeTransformRecorder::StartRecording() {
    // Only the keyframes go; the tracks stay, so a new recording covers the same objects and
    // replaces the last one.
    for (TransformTrack& track : tracks) track.keyframes.clear();
    elapsed = recordingTime = 0;
    isRecording = true;
    Log::Info("▶️ Runtime recording started...");
}

void RuntimeTransformRecorder::StopRecording() {
    isRecording = false;
    Log::Info("✅ Runtime recording stopped. Recorded {} objects.", tracks.size());
}

void RuntimeTransformRecorder::OnFrame() {
    Advance(Time::Delta());
}

void RuntimeTransformRecorder::Advance(float deltaTime) {
    if (!isRecording) return;
    elapsed += deltaTime;
    if (elapsed < timeBetweenFrames) return;
    Sample();
    // Subtracting instead of zeroing keeps the average rate. At 30 samples a second, a frame of
    // 0.05 s takes one sample and leaves about 0.017 s; a frame of 0.1 s also takes one and leaves
    // about 0.067 s for the following frames to work off.
    elapsed -= timeBetweenFrames;
}

void RuntimeTransformRecorder::Sample() {
    // Advances by the nominal step, not by the measured time, so keyframes are evenly spaced: at
    // 30 a second the first is at about 0.033 s and the second at 0.067 s.
    recordingTime += timeBetweenFrames;
    for (TransformTrack& track : tracks) {
        // A target that is gone adds no more keyframes but keeps its track. The others are
        // unaffected, since each keyframe stores its own time.
        if (!track.target) continue;
        const SceneObject& target = *track.target;
        track.keyframes.push_back({recordingTime, target.LocalPosition(), target.LocalRotation(), target.LocalScale()});
    }
}

void RuntimeTransformRecorder::PlayBack(float time) {
    for (TransformTrack& track : tracks) {
        if (!track.target || track.keyframes.empty()) continue;
        // There is no blending between keyframes. A time before the first keyframe gives the
        // first, and one past the end gives the last.
        const TransformKeyframe* nearest = &track.keyframes.front();
        for (const TransformKeyframe& keyframe : track.keyframes) {
            if (std::abs(keyframe.time - time) < std::abs(nearest->time - time)) nearest = &keyframe;
        }
        track.target->SetLocalPose(nearest->position, nearest->rotation);
        track.target->SetLocalScale(nearest->scale);
    }
}

// The driving rig

float DrivingRigTest::TargetAngle(float slider, float maxSteeringAngle) {
    // With a maximum of 400 degrees, a slider at 0.25 gives 200 and one at 1 gives -400. Values
    // outside 0..1 are clamped, so the lock is not exceeded.
    return maxSteeringAngle * (1 - 2 * Clamp01(slider));
}

void DrivingRigTest::OnStart() {
    if (characterController) characterController->SetRig(carDriverRigData);
}

void DrivingRigTest::OnFrame() {
    // Without a slider the wheel eases to straight.
    Steer(steeringSlider ? steeringSlider->Value() : 0.5f, Time::Delta());
}

void DrivingRigTest::Steer(float sliderValue, float deltaTime) {
    m_TargetSteerAngle = TargetAngle(sliderValue, carDriverRigData.maxSteeringAngle);
    // Closes a share of the remaining gap each frame. With a factor of 5 and a frame of 0.02 s
    // that is a tenth: towards 100 the angle goes 0, 10, 19. The clamp makes a very long frame
    // land on the target instead of overshooting it.
    m_SmoothSteerAngle += (m_TargetSteerAngle - m_SmoothSteerAngle) * Clamp01(deltaTime * steeringSmoothingFactor);
    if (characterController) characterController->SetSteerAngle(m_SmoothSteerAngle);
    if (const Ref<SceneObject>& wheel = carDriverRigData.steeringTransform) {
        const Vector3 angles = wheel->LocalEulerAngles();
        // Only z turns; x and y are written back as they were read.
        wheel->SetLocalEulerAngles({angles.x, angles.y, m_SmoothSteerAngle});
    }
}

// The crowd

Vector3 StressTestPlace(int index, int total) {
    // Rounds up, so a part-filled last row counts: 12 characters make 3 rows.
    const int rows = (total + RowLength - 1) / RowLength;
    // Index 0 of 12 stands at x = -6, z = -3, and index 7 at the origin. The 6 is half the width
    // of a row of five at 3 m, so it has to change together with RowLength and Spacing.
    return {static_cast<float>(index % RowLength) * Spacing - 6, 0,
            static_cast<float>(index / RowLength) * Spacing - static_cast<float>(rows - 1) * Spacing * 0.5f};
}

std::string LodSuffix(int lodLevel) {
    if (lodLevel < 0 || lodLevel > 3) throw std::out_of_range(fmt::format("lodLevel: {}", lodLevel));
    return fmt::format("_Lod{}", lodLevel);
}

void CharacterStressTest::OnStart() {
    const auto bind = [this](const Ref<Slider>& slider, int& count) {
        if (!slider) return;
        slider->SetValueWithoutNotify(static_cast<float>(count));
        // The captured reference leads to the member that was passed to bind, not to a local, so
        // it is still valid when the slider moves later.
        slider->onValueChanged.Add(this, [this, &count](float value) {
            count = static_cast<int>(value);
            ShowCounts();
        });
    };
    bind(totalCharactersStepper, totalCharacters);
    bind(mainLodCharactersStepper, mainLodCharacters);
    ShowCounts();
}

void CharacterStressTest::ShowCounts() {
    if (totalCharactersValueText) totalCharactersValueText->SetPlainText(fmt::format("{}", totalCharacters));
    if (mainLodCharactersValueText) mainLodCharactersValueText->SetPlainText(fmt::format("{}", mainLodCharacters));
}

void CharacterStressTest::SpawnCharacters() {
    for (int index = 0; index < totalCharacters; ++index) {
        const Placement place{Object().Position() + StressTestPlace(index, totalCharacters), Euler(0, 180, 0)};
        InstanceHandle load = Catalogue::InstantiateAsync(this, characterTemplate, place);
        // Decided now and captured by value, as a slider may change the count before the load
        // completes. With the defaults, characters 0 to 9 get level 0 and 10 to 49 get level 2.
        const int lodLevel = index < mainLodCharacters ? 0 : 2;
        load.OnCompleted({this, [this, lodLevel](const InstanceHandle& done) {
                              const Ref<SceneObject> character = done.Result();
                              if (!character) return;
                              character->SetActive(true);
                              if (const auto visual = character->GetComponentInChildren<CharacterVisualController>())
                                  SetLod(*visual, lodLevel);
                          }});
        // Moved only after the callback is attached; load must not be used beyond this point.
        m_Loads.push_back(std::move(load));
    }
}

void CharacterStressTest::SetLod(CharacterVisualController& visual, int lodLevel) {
    SceneObject& object = visual.Object();
    object.SetName(object.Name() + LodSuffix(lodLevel));
    visual.LoadCharacterConfiguration(characterConfiguration, static_cast<LodLevel>(lodLevel));
    if (visual.animator) {
        // The controller goes in before the parameters, so that they are set on the one that
        // stays. Both levels get the same controller.
        if (animatorLod0) visual.animator->SetController(animatorLod0);
        visual.animator->SetFloat(ForwardMovement, 1);
        visual.animator->SetBool(Moving, true);
    }
    // With the toggle missing or off, the rig is left as it is. With it on, only level 0 keeps its
    // rig enabled.
    if (optimizeRigToggle && optimizeRigToggle->IsOn()) {
        if (const auto rig = object.GetComponentInChildren<CharacterRigController>(Search::IncludeInactive))
            rig->EnableRig(lodLevel == 0);
    }
}

int CharacterStressTest::SpawnedCount() const {
    // Searches the scenes, not this component's own loads, so character visuals from elsewhere
    // count too.
    return static_cast<int>(Scenes::FindAll<CharacterVisualController>().size());
}

void CharacterStressTest::DestroyAll() {
    // Works by the same kind of search, with inactive characters included, so it also removes
    // characters that this component did not spawn.
    for (const Ref<CharacterVisualController>& visual :
         Scenes::FindAll<CharacterVisualController>(Search::IncludeInactive))
        visual->Object().Destroy();
    m_Loads.clear();
}

}  // namespace NORV::Velkor
