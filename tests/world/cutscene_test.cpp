/*
 * Timelines are built in memory, driven by a PlayableDirector, and judged by what they leave
 * behind in the scene. The fixture supplies the director on a root object and a separate actor for
 * tracks to bind to. Tests either run frames, so that time passes naturally, or seek to a moment
 * and read the pose there. The last test adds a controller whose actions answer the tracks while
 * they play.
 */
#include "core/data/scriptable_event.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/video.h"
#include "platform/spline/spline.h"
#include "platform/timeline/tracks.h"
#include "support/frames.h"
#include "world/cutscenes/custom_tracks.h"
#include "world/cutscenes/cut_sequence_controller.h"

namespace NORV::Velkor {
namespace {

using Testing::RunSeconds;

class CutsceneTest : public testing::Test {
protected:
    static Ref<SplineContainer> Line(Vector3 from, Vector3 to) {
        const auto spline = SceneObject::Create("Path")->AddComponent<SplineContainer>();
        spline->SetKnots({from, to}, false);
        return spline;
    }

    Ref<SceneObject> root = SceneObject::Create("Cutscene");
    Ref<PlayableDirector> director = root->AddComponent<PlayableDirector>();
    Ref<SceneObject> actor = SceneObject::Create("Actor");
};

TEST_F(CutsceneTest, EachMessageIsRaisedOnceInAPlayHoweverShortItsClip) {
    std::string heard;
    Asset(Events::CutSequenceMessage)->AddListener(actor, [&](const std::string& message) { heard += message; });
    auto& track = director->AddTrack<CustomEventTrack>();
    track.Add({0, 0.5}, {"a"});
    track.Add({0.6, 0.001}, {"b"});
    track.Add({1, 0}, {"c"});
    director->Play();
    RunSeconds(0.8);
    // The jump back to 0.1 replays the stretch holding a and b, and the run then ends at 1.1, past
    // c. Neither may be heard twice, but a fresh Play starts the count anew.
    director->Seek(0.1);
    RunSeconds(1);
    EXPECT_EQ(heard, "abc");
    EXPECT_FALSE(director->IsPlaying());
    director->Play();
    RunSeconds(0.1);
    EXPECT_EQ(heard, "abca");
}

TEST_F(CutsceneTest, OverlappingSplineClipsBlendByTheirWeights) {
    auto& track = director->AddTrack<SplineTrack>();
    track.binding = actor;
    track.Add({0, 4}, {Line({0, 0, 0}, {0, 0, 40})});
    track.Add({2, 4}, {Line({100, 0, 0}, {100, 0, 40}), 1, 0});
    director->Play();
    director->Seek(3.5);
    // At 3.5 the first clip is at z = 40 * 3.5 / 4 = 35. The second runs from 1 to 0, so it is at
    // 40 * (1 - 1.5 / 4) = 25. It is 1.5 s into a 2 s overlap, which gives it weight 0.75.
    EXPECT_LT(Distance(actor->Position(), {75, 0, 0.25f * 35 + 0.75f * 25}), 0.01f);
}

TEST_F(CutsceneTest, AVehicleClipMovesThePoseOrTheBody) {
    const VehicleClip clip{.transforms = {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 0, 0}}},
                           .rigids = std::vector(3, RecordedMotion{{50, 0, 0}})};
    const Ref<RigidBody> body = actor->AddComponent<RigidBody>();
    auto& track = director->AddTrack<VehicleReplayTrack>();
    track.binding = actor;
    track.Add({0, 1}, {clip});
    track.Add({1, 1}, {clip, VehicleReplayMode::RigidBody});
    director->Play();
    // Poses lie 0.02 s apart: 0.03 falls between the second and third, and 0.9 holds the last. In
    // RigidBody mode the same 0.03 gives x = 1, a recorded pose and not a blend.
    for (const auto& [time, x] : {std::pair{0.03, 1.5f}, {0.9, 2.f}, {1.03, 1.f}}) {
        director->Seek(time);
        EXPECT_NEAR(actor->Position().x, x, 1e-3f) << time;
    }
    EXPECT_EQ(body->Velocity().x, 50);
}

TEST_F(CutsceneTest, TheEndRestoresTheCameraAndRemovesTheCutscene) {
    const Ref<Camera> camera = actor->AddComponent<Camera>();
    camera->isMain = true;
    Asset<GameplayCutSceneScriptableData>()->Value().extraTargetPlayers = {{.character = actor}};
    const Ref<VideoPlayer> video = root->AddComponent<VideoPlayer>();
    video->SetSource(EncodeVideo(2, 1, [](int) { return Bitmap(16, 16); }));
    director->AddTrack<VideoTrack>().Add({0, 2}, {video});
    director->AddTrack<CustomEventTrack>().Add({1, 0}, {CutSequenceMessages::SequenceEnded});
    const auto controller = root->AddComponent<CutSequenceController>();
    controller->playableDirector = director;
    controller->Add<CameraRigVideoTrackAction>();
    controller->Add<AutoDisposeCutSceneAction>();
    auto& framing = controller->Add<CameraRigCameraTargetAction>();
    framing.useGroupTarget = true;
    framing.targetGroup = root->AddComponent<TargetGroup>();

    director->Play();
    RunSeconds(0.5);
    EXPECT_FALSE(camera->postProcessing);
    EXPECT_NEAR(video->Position(), 0.5, 0.05);
    EXPECT_EQ(framing.targetGroup->members.at(0).radius, 2);
    RunSeconds(0.6);
    // The message at 1 s disposes of the root although the video clip lasts until 2 s. The camera
    // sits on the actor, outside the root, so it survives to show its post-processing restored.
    EXPECT_FALSE(root);
    EXPECT_TRUE(camera->postProcessing);
}

}  // namespace
}  // namespace NORV::Velkor
