/*
 * Moves a car and its door for sixty frames, saves the recording under a temporary data folder and
 * reads the file back to play it, through a ghost player or on a timeline. The fixture builds the
 * folder, the log capture and both objects anew for every test that uses it, so files and messages
 * don't carry over. The frame lookup test at the end does without the fixture and works on a
 * recording built by hand.
 */
#include "platform/base/files.h"
#include "support/frames.h"
#include "world/recording/players.h"
#include "world/recording/recorders.h"

namespace NORV::Velkor {
namespace {

using Testing::RunFrames;
using Testing::RunSeconds;

class RecordingTest : public testing::Test {
protected:
    RecordingTest() {
        Files::SetDataFolder(folder.Path());
        RunFrames();
    }

    /// Records a second in which the car moves 60 m and its door rises 6 m.
    void Record(RecorderBase& recorder) const {
        recorder.recordUpdateMode = RecordUpdateMode::Frame;
        recorder.StartRecording();
        for (int frame = 1; frame <= 60; ++frame) {
            // Both objects move before the frame runs, so the recorder samples the new pose. A
            // step is 1 m for the car and 0.1 m for the door, which is why the playback checks
            // allow 1.1 and 0.11.
            car->SetPosition({frame, 0, 0});
            door->SetLocalPosition({0, frame / 10.f, 0});
            RunFrames();
        }
        // Stopping is what writes the file, so callers can list the folder straight after.
        recorder.StopRecording();
    }

    // Declared first, so it exists before the constructor body passes on its path and is destroyed
    // after the other members.
    Testing::TemporaryFolder folder;
    Testing::LogCapture log;
    Ref<SceneObject> car = SceneObject::Create("Car");
    Ref<SceneObject> door = car->CreateChild("EXT_DoorFL_Locator");
};

TEST_F(RecordingTest, AVehicleLogIsSavedWithItsKeysInOrderAndPlaysBack) {
    const auto recorder = car->AddComponent<VehicleRecorder>();
    recorder->ghostRig = car->AddComponent<VehicleGhostRig>();
    recorder->ghostRig->AutoCollectExtraTransforms();
    recorder->exportFileName = "lap.1.json";
    // Backslashes and outer separators must still lead to Laps/Fast inside the data folder.
    recorder->assetRelativeFolder = "\\Laps\\Fast\\";
    Record(*recorder);

    const std::filesystem::path file = Files::List(folder.Path() / "Laps/Fast").at(0);
    // The timestamp goes before the last extension, so the dot inside lap.1 survives.
    EXPECT_THAT(file.filename().string(), testing::MatchesRegex("lap\\.1_[0-9]{8}_[0-9]{6}\\.json"));
    std::string keys;
    const Json stored = Json::parse(*Files::Read(file));
    for (const auto& member : stored["frames"][0].items()) keys += member.key() + " ";
    EXPECT_EQ(
        keys,
        "time position rotation engineRPM engineLoad wheelRPM tireForwardSlip wheelGroundId steeringAngle extraParts ");

    const auto player = car->AddComponent<VehicleGhostRuntimePlayer>();
    player->externalJsonPath = file;
    player->Play();
    RunSeconds(1.25);
    // The log lasts about 1 s, so 1.25 s is 0.25 s into the second round: 60 * 0.25 = 15 m for the
    // car and 6 * 0.25 = 1.5 m for the door.
    EXPECT_NEAR(car->Position().x, 15, 1.1f) << "it has looped";
    EXPECT_NEAR(door->Position().y, 1.5f, 0.11f);
    player->loop = false;
    // Another second from there runs past the end. With looping off the player stops and leaves
    // the car exactly on the last frame.
    RunSeconds(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(car->Position().x, 60);
}

TEST_F(RecordingTest, ATransformRecordingPlaysOnATimeline) {
    const auto rig = car->AddComponent<TransformReplayRig>();
    rig->autoCollectChildrenIfListEmpty = true;
    const auto recorder = car->AddComponent<TransformRecorder>();
    // Stopping a recorder that was not started must leave no file behind.
    recorder->StopRecording();
    EXPECT_TRUE(Files::List(folder.Path() / "Recordings").empty());
    Record(*recorder);

    const TransformReplayClip clip{*Files::Read(Files::List(folder.Path() / "Recordings").at(0))};
    EXPECT_THAT(clip.jsonAsset, testing::HasSubstr("rootPosition"));
    const auto director = car->AddComponent<PlayableDirector>();
    auto& track = director->AddTrack<TransformReplayTrack>();
    track.binding = rig;
    // Half the length at double speed still covers the whole recording.
    track.Add({.duration = clip.Duration() / 2, .speed = 2}, clip);
    director->Play();
    // 0.25 s on the timeline is 0.5 s in the recording, its midpoint: the car is at 30 m and the
    // door at 3 m. The door's x comes from its parent, the car.
    director->Seek(0.25);
    EXPECT_LT(Distance(door->Position(), {30, 3, 0}), 0.01f);
}

TEST_F(RecordingTest, AFailedSaveIsLoggedAndLeavesWhatWasThere) {
    // A plain file occupies the path that the recorder needs as a folder, so the save has to fail.
    Files::WriteAtomically(folder.Path() / "Recordings", "a file in the folder's place");
    Record(*car->AddComponent<VehicleRecorder>());
    EXPECT_TRUE(log.Contains("VehicleRecorder: Failed to save log"));
    EXPECT_EQ(Files::Read(folder.Path() / "Recordings"), "a file in the folder's place");
}

TEST_F(RecordingTest, BrokenLogsAreRefusedWithAReason) {
    car->AddComponent<VehicleGhostRig>();
    const std::pair<const char*, const char*> cases[] = {
        {R"({"frames": [{"time": 0}, {"ti)", "Failed to load log"},
        {R"({"frames": [{"time": 2}, {"time": 1}]})", "run backwards"},
        {R"({"frames": [{"tireForwardSlip": [1]}]})", "four wheels"},
        {R"({"frames": []})", "has no frames"},
    };
    for (const auto& [text, reason] : cases) {
        // A fresh capture for each case, so a message from an earlier one can't satisfy the check.
        const Testing::LogCapture lines;
        const auto player = car->AddComponent<VehicleGhostRuntimePlayer>();
        player->jsonAsset = text;
        player->Play();
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_TRUE(lines.Contains(reason)) << text;
    }
}

TEST(FramePairTest, TheCursorFindsFramesInBothDirections) {
    // The two middle frames are 0.00005 s apart. At 1.00003 the plain ratio would be about 0.6,
    // but the expected blend is 0: so small a gap is not interpolated.
    const TransformRecording recording{.frames = {{0}, {1}, {1.00005f}, {3}}};
    size_t cursor = 0;
    for (const auto& [time, first, blend] :
         {std::tuple{9.f, 3, 0.f}, {0.5f, 0, 0.5f}, {2, 2, 0.5f}, {1.00003f, 1, 0}, {-1, 0, 0}}) {
        // The cursor carries over between calls, so the lookups go from the last frame back to 0,
        // on to 2 and back again. Times outside the recording give the end frames with no blend.
        const auto pair = recording.FramesAt(time, cursor);
        EXPECT_EQ(&pair.a, &recording.frames[first]) << time;
        EXPECT_NEAR(pair.blend, blend, 1e-3f) << time;
    }
}

}  // namespace
}  // namespace NORV::Velkor
