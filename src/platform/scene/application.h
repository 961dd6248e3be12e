#pragma once

// The frame loop, with or without a window. The other layers hook their work into its phases.
//
// One frame:  Poll, Input, posted callbacks, OnStart
//             for each physics step that is due: OnPhysicsStep, Simulate, routines waiting for a step
//             AfterPhysics, OnFrame, routines, Animate, OnLateFrame, AfterLateFrame, Layout
//             Draw (when the frame is drawn), routines waiting for the end of the frame, destruction

#include <string>
#include <vector>

#include "platform/base/delegate.h"

namespace NORV {

enum class FramePhase {
    /// Sockets, web requests, window events. Also runs between frames while a scripted run holds the clock.
    Poll,
    Input,
    /// Once for each physics step.
    Simulate,
    /// Once a frame, after its physics steps: interpolation.
    AfterPhysics,
    /// Tweens, animation, timelines.
    Animate,
    /// Camera rigs, particles, sound.
    AfterLateFrame,
    Layout,
    Draw,
};

namespace Application {

/// Calls `work` in that phase of every frame while its owner lives; a lower order runs earlier.
void AddSystem(FramePhase phase, Action<> work, int order = 0);

/// One frame of that many real seconds.
void RunFrame(double seconds, bool draw = false);
/// Runs the Poll phase until no load or request is under way (see PendingWork), for at most that many real seconds.
bool WaitForPendingWork(double timeoutSeconds = 120);
/// Lets real time pass without a frame, as when the device sleeps.
void SkipRealTime(double seconds);

/// Frames in real time, at the target rate, until Quit, SIGINT or SIGTERM.
void Run(bool draw);
void Quit();
bool IsQuitRequested();
/// Makes SIGINT and SIGTERM call Quit.
void QuitOnSignals();

/// Tells the components, then destroys every scene, routine, data asset and registration.
void Shutdown();
/// True during Shutdown.
bool IsQuitting();

/// Calls OnApplicationPause when the state changes.
void SetPaused(bool paused);

/// 0 or less: as fast as the display allows.
void SetTargetFrameRate(int framesPerSecond);
int TargetFrameRate();

const std::string& Version();
void SetCommandLine(std::vector<std::string> arguments);
const std::vector<std::string>& CommandLine();

}  // namespace Application
}  // namespace NORV
