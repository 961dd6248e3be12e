#pragma once

namespace NORV::Velkor {

/// The developer's test scenes, which a development build starts with `--scene NAME`: "SandboxTest", a car and its
/// driver on the highway without start-up or sign-in; "CharacterStressTest", a crowd of 50 on foot; and
/// "RandomDriversTest", the sandbox with the car and the character left to random input; "AssetGridTest", the
/// streaming prototype over a grid of tiles under a flying camera; "DamageTestLab", the sandbox with balls to throw at
/// the car; "DrivingRigTest", a figure at the parked car's wheel that a slider steers; "RealtimeHarness", two test
/// clients of a game server, each with a spinning cube that the other sees; "RecordedRunTest", the sandbox car's run
/// recorded and then played back.
void RegisterDebugScenes();

}  // namespace NORV::Velkor
