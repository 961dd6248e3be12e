/*
 * Drives the object tree, the frame loop, routines, jobs and the catalogue step by step and checks
 * what runs, in which order and on which clock. Components and callbacks append short strings to
 * one list owned by the fixture; taking the list empties it, so an expectation sees just what
 * happened since the last take. Frame helpers advance time between the checks. Much of the file is
 * about ownership: callbacks are tied to an owner, and ending that owner, even from inside a
 * callback, must silence whatever still waits on it.
 */
#include <gmock/gmock.h>

#include <thread>

#include "platform/base/jobs.h"
#include "platform/base/main_thread.h"
#include "platform/scene/application.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/data_asset.h"
#include "support/frames.h"

namespace NORV::Testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Calls = std::vector<std::string>;

/// Writes down its hooks, and runs `act` in the one named by `actIn`.
class Recorder : public Component {
public:
    Recorder(Calls& calls, std::string name, int order = 0) : m_Calls(calls), m_Name(name), m_Order(order) {}

    std::string actIn;
    std::function<void()> act;

private:
    void Note(const std::string& hook) {
        // Acts before it notes, so entries caused by `act` come ahead of this hook's own, and a
        // throwing `act` leaves no entry. The members are read again after `act`, so a recorder
        // that destroys itself must stay in memory until its hook returns.
        if (hook == actIn) act();
        m_Calls.push_back(m_Name + hook);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationQuit() override { Note("quit"); }
    int ExecutionOrder() const override { return m_Order; }

    // Belongs to the test and is written to even during destruction, so it has to outlive the
    // component.
    Calls& m_Calls;
    std::string m_Name;
    int m_Order;
};

class SceneTest : public testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so the hooks that shutdown
    // triggers can still write to `calls`.
    ~SceneTest() override { Application::Shutdown(); }

    Calls TakeCalls() { return std::exchange(calls, {}); }
    // A plain component that notes nothing and serves as the owner of routines and callbacks.
    Ref<Component> NewHost() { return SceneObject::Create("Host")->AddComponent<Component>(); }

    Calls calls;
    LogCapture log;
};

TEST_F(SceneTest, HooksRunInOrder) {
    // Created inactive, so that no hook runs while the parts are being added.
    const auto object = SceneObject::Create("Car", false);
    object->CreateChild("Wheel")->AddComponent<Recorder>(calls, "wheel ");
    object->AddComponent<Recorder>(calls, "body ");
    // Added last, but its order of -1 puts it ahead of the body in the hooks below.
    object->AddComponent<Recorder>(calls, "hub ", -1);
    EXPECT_THAT(calls, IsEmpty());

    object->SetActive(true);
    // Each component is created and enabled before the next one's turn, and a parent's components
    // come before those of its child.
    EXPECT_THAT(TakeCalls(),
                ElementsAre("hub create", "hub enable", "body create", "body enable", "wheel create", "wheel enable"));
    // Switched off before the first frame, so the wheel is never started: start waits for a frame,
    // unlike create and enable.
    object->Child(0)->SetActive(false);
    Application::RunFrame(0.02);
    EXPECT_THAT(TakeCalls(), ElementsAre("wheel disable", "hub start", "body start", "hub step", "body step",
                                         "hub frame", "body frame", "hub late", "body late"));
    // Finds the body, which was added first; the execution order plays no part in the search.
    object->GetComponent<Recorder>()->DestroyNow();
    Application::Shutdown();
    // The inactive wheel hears neither quit nor a second disable, but since it was created it is
    // still told of its destruction.
    EXPECT_THAT(TakeCalls(),
                ElementsAre("body disable", "body destroy", "hub quit", "hub disable", "hub destroy", "wheel destroy"));
}

TEST_F(SceneTest, AnObjectThatSwitchesItselfOffWhileCreatedIsToldSo) {
    const auto object = SceneObject::Create("Shy", false);
    const auto recorder = object->AddComponent<Recorder>(calls, "");
    recorder->actIn = "create";
    recorder->act = [&] { object->SetActive(false); };
    object->SetActive(true);
    RunFrames();
    // Going inactive inside the create hook skips enable and start, yet disable is still called.
    EXPECT_THAT(calls, ElementsAre("create", "disable"));
}

TEST_F(SceneTest, AnythingCanBeDestroyedFromInsideAnyHook) {
    using Destruction = std::function<void(Ref<Recorder>)>;
    // From the narrowest to the widest: the component, its object, the whole tree, its scene, and
    // finally a load that replaces the scene. Each is tried from inside each of the eight hooks.
    const Destruction destructions[] = {
        [](Ref<Recorder> self) { self->DestroyNow(); },
        [](Ref<Recorder> self) { self->Object().DestroyNow(); },
        [](Ref<Recorder> self) { self->Object().Root()->DestroyNow(); },
        [](Ref<Recorder> self) { Scenes::Unload(self->Object().GetScene()); },
        [](Ref<Recorder>) { Catalogue::LoadScene("Elsewhere", LoadSceneMode::Single); },
    };
    Catalogue::RegisterScene("Elsewhere", [](Scene& scene) { scene.CreateObject("Ground"); });
    for (const Destruction& destroy : destructions) {
        for (const char* hook : {"create", "enable", "start", "step", "frame", "late", "disable", "destroy"}) {
            Ref<Recorder> recorder;
            Ref<SceneObject> child;
            const Ref<Scene> scene = Scenes::Build("Level", [&](Scene& level) {
                child = level.CreateObject("Root")->CreateChild("Child");
                recorder = child->AddComponent<Recorder>(calls, "");
                recorder->actIn = hook;
                recorder->act = [&] { destroy(recorder); };
                child->AddComponent<Recorder>(calls, "other ");
            });
            RunFrames(3);
            // The frames alone don't bring on disable and destroy, so the child is destroyed here
            // to reach them. It may be gone already if an earlier hook acted.
            if (child) child->Destroy();
            RunFrames();
            Scenes::Unload(scene);
            EXPECT_FALSE(recorder) << hook;
            // Counts just the recorder with the empty name, as its neighbour writes "other
            // destroy". Asking for destruction again from within the destroy hook must not run
            // that hook twice.
            EXPECT_EQ(std::ranges::count(TakeCalls(), "destroy"), 1) << hook;
        }
    }
    EXPECT_THAT(log.Exceptions(), IsEmpty());
}

TEST_F(SceneTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    const auto object = SceneObject::Create("Faulty");
    const auto faulty = object->AddComponent<Recorder>(calls, "faulty ");
    faulty->actIn = "frame";
    // Reaching through a null Ref throws, which gives the hook its exception.
    faulty->act = [] { Ref<SceneObject>()->Destroy(); };
    object->AddComponent<Recorder>(calls, "sound ");
    RunFrames();
    EXPECT_THAT(calls, testing::Contains("sound frame"));
    // One frame gives one entry, and the entry names the component type, the hook and the object.
    EXPECT_THAT(log.Exceptions(), ElementsAre(testing::HasSubstr("Recorder::OnFrame of \"Faulty\"")));
}

TEST_F(SceneTest, PlacementFollowsTheTree) {
    const auto parent = SceneObject::Create("Parent");
    parent->SetPose({10, 0, 0}, Euler(0, 90, 0));
    parent->SetLocalScale(Vector3(2));
    const auto child = parent->CreateChild("Child");
    child->SetLocalPosition({0, 0, 1});
    // The turn of 90 degrees takes local +Z to world +X and the scale doubles it: 10 + 2 * 1 = 12.
    EXPECT_LT(Distance(child->Position(), {12, 0, 0}), 1e-5f);

    // The child itself isn't touched below; the version has to change because an ancestor moved.
    const uint32_t version = child->PlacementVersion();
    parent->SetLocalPosition({20, 0, 0});
    EXPECT_NE(child->PlacementVersion(), version);

    // Without a Keep argument the world placement is kept: 20 + 2 = 22, and the parent's scale of
    // 2 moves into the child's own.
    child->SetParent(nullptr);
    EXPECT_LT(Distance(child->Position(), {22, 0, 0}), 1e-5f);
    EXPECT_EQ(child->LocalScale(), Vector3(2));
    child->SetEulerAngles({-20, 200, 30});
    // Angles are read back between 0 and 360, so -20 returns as 340.
    EXPECT_LT(Distance(child->EulerAngles(), {340, 200, 30}), 1e-3f);
    EXPECT_LT(Angle(LookRotation(child->Forward(), child->Up()), child->Rotation()), 1e-2f);
}

/// Writes down the notices that come from outside the frame.
class Notices : public Component {
public:
    explicit Notices(Calls& calls) : m_Calls(calls) {}

private:
    void OnParentChanged() override {
        m_Calls.push_back("parent " + (Object().Parent() ? Object().Parent()->Name() : ""));
    }
    void OnApplicationPause(bool paused) override { m_Calls.push_back(paused ? "paused" : "resumed"); }

    Calls& m_Calls;
};

// Joins the children's names in sibling order, so that one string shows the whole arrangement.
std::string Names(const SceneObject& parent) {
    std::string names;
    for (const Ref<SceneObject>& child : parent.Children()) names += child->Name();
    return names;
}

TEST_F(SceneTest, TheTreeKeepsOrderPlacementAndActivityApart) {
    const auto left = SceneObject::Create("Left"), right = SceneObject::Create("Right");
    left->SetPosition({10, 0, 0});
    right->SetPosition({0, 5, 0});
    for (const char* name : {"a", "b", "c"}) left->CreateChild(name);
    // From "abc", moving c to the front gives "cab", and moving a, then at index 1, to the end
    // gives "cba".
    left->Child(2)->SetAsFirstSibling();
    left->Child(1)->SetAsLastSibling();
    EXPECT_EQ(Names(*left), "cba");
    left->Child(0)->SetSiblingIndex(1);
    EXPECT_EQ(Names(*left), "bca");

    // Both are fetched before either is moved, since the indices shift once a child leaves.
    const Ref<SceneObject> moved = left->Child(0), kept = left->Child(1);
    moved->SetLocalPosition({1, 0, 0});
    kept->SetLocalPosition({1, 0, 0});
    moved->AddComponent<Notices>(calls);
    // Keep::Local carries (1, 0, 0) over to the new parent at (0, 5, 0), which gives (1, 5, 0).
    // Keep::World leaves the other at 10 + 1 = 11.
    moved->SetParent(right, Keep::Local);
    kept->SetParent(right, Keep::World);
    EXPECT_EQ(moved->Position(), Vector3(1, 5, 0));
    EXPECT_EQ(kept->Position(), Vector3(11, 0, 0));
    EXPECT_THAT(TakeCalls(), ElementsAre("parent Right"));

    kept->AddComponent<Recorder>(calls, "");
    right->SetActive(false);
    // The object's own switch stays on; it is inactive only through its parent.
    EXPECT_TRUE(kept->IsActiveSelf() && !kept->IsActive());
    right->SetActive(true);
    kept->SetActive(false);
    EXPECT_FALSE(right->GetComponentInChildren<Recorder>());
    EXPECT_TRUE(right->GetComponentInChildren<Recorder>(Search::IncludeInactive));
    EXPECT_FALSE(kept->GetComponentInParent<Notices>()) << "a sibling is no parent";
    EXPECT_EQ(moved->CreateChild("d")->GetComponentInParent<Notices>(), moved->GetComponent<Notices>());
    EXPECT_NE(left->InstanceId(), right->InstanceId());

    // Throws away what the recorder noted during the switching above.
    TakeCalls();
    Application::SetPaused(true);
    // Repeating the same state must not send a second notice.
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_THAT(TakeCalls(), ElementsAre("paused", "resumed"));
}

TEST_F(SceneTest, DestructionWaitsForTheFrameOrTheClockItIsGiven) {
    Scenes::Unloaded().Add(ApplicationOwner(), [this](std::string name) { calls.push_back("unloaded " + name); });
    const auto now = SceneObject::Create("Now"), game = SceneObject::Create("Game"), real = SceneObject::Create("Real");
    const int destroyedId = now->InstanceId();
    now->Destroy();
    // Destroy just marks the object; the reference holds until a frame has run.
    EXPECT_TRUE(now);
    RunFrames();
    EXPECT_FALSE(now);
    Time::SetScale(0);
    game->DestroyAfter(0.5);
    real->DestroyAfter(0.5, TimeKind::Real);
    RunSeconds(0.6);
    // With the scale at 0 no game time passes, so only the deadline in real time has been reached.
    EXPECT_TRUE(game && !real);
    Time::SetScale(1);
    RunSeconds(0.6);
    EXPECT_FALSE(game);

    // The number of a destroyed object isn't handed out again, so a stored id can't come to mean
    // another object.
    EXPECT_NE(SceneObject::Create("Next")->InstanceId(), destroyedId);
    Scenes::Unload(Scenes::Build("Level", [](Scene& level) { level.CreateObject("Ground"); }));
    EXPECT_THAT(calls, ElementsAre("unloaded Level"));
}

TEST_F(SceneTest, ListenersRunASnapshotAndDieWithTheirOwners) {
    Multicast<int> changed;
    const auto first = NewHost(), second = NewHost(), third = NewHost();
    // Ends its own host and the next listener's in mid-call, then adds a listener. The second must
    // be skipped although its turn was still to come, and the new one has to wait for the next
    // Invoke.
    changed.Add(first, [&](int) {
        calls.push_back("first");
        first->Object().DestroyNow();
        second->Object().DestroyNow();
        changed.Add(third, [&] { calls.push_back("late"); });
    });
    changed.Add(second, [&] { calls.push_back("second"); });
    changed.Add(third, &Component::DestroyNow);
    // Removal goes by owner and member function. Were it still listening, the third host would
    // destroy itself and take the "late" listener with it.
    changed.Remove(third, &Component::DestroyNow);
    changed.Invoke(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("first"));
    changed.Invoke(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("late"));
}

// Yields its result through co_await. A negative value throws after the wait, so the error has to
// travel from a resumed routine to the one awaiting it.
RoutineOf<int> Twice(int value) {
    co_await Seconds(1);
    if (value < 0) throw std::runtime_error("negative");
    co_return value * 2;
}

TEST_F(SceneTest, RoutinesWaitNestAndRethrow) {
    // At half speed one game second takes two real ones, which is 120 frames of 1/60 s. Hence
    // nothing after 119 frames and the answer after one more.
    Time::SetScale(0.5f);
    const RoutineHandle routine = NewHost()->StartRoutine([&]() -> Routine {
        calls.push_back("begun");
        calls.push_back(std::to_string(co_await Twice(21)));
        co_await Twice(-1);
        calls.push_back("unreachable");
    });
    // StartRoutine runs the body at once, up to its first wait.
    EXPECT_THAT(TakeCalls(), ElementsAre("begun"));
    RunFrames(119);
    EXPECT_THAT(calls, IsEmpty());
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("42"));
    // 2.1 real seconds are 1.05 game seconds, enough for the second call to wait and throw. The
    // uncaught error ends the routine and is logged.
    RunSeconds(2.1);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_THAT(log.Exceptions(), ElementsAre(testing::HasSubstr("negative")));
}

TEST_F(SceneTest, DeactivationEndsRoutinesButNotTasks) {
    const auto host = NewHost();
    // Kept in a local because the coroutine reads its captures through the lambda object, which
    // must outlive it. The name is a parameter by value and so lives in the coroutine itself.
    const auto after = [&](std::string name) -> Routine {
        co_await NextFrame();
        calls.push_back(name);
    };
    host->StartRoutine(after("routine"));
    StartTask(host.Get(), after("task"));
    // Going inactive ends the routine for good, and switching back on doesn't revive it. The task
    // depends on its host's existence, not on its activity.
    host->Object().SetActive(false);
    host->Object().SetActive(true);
    RunFrames(2);
    EXPECT_THAT(calls, ElementsAre("task"));
}

TEST_F(SceneTest, RoutinesStopByNameOrAllAtOnce) {
    const auto host = NewHost();
    const auto ticking = [&](std::string name) -> Routine {
        for (;;) {
            co_await NextFrame();
            calls.push_back(name);
        }
    };
    host->StartRoutine(ticking("a"), "a");
    host->StartRoutine(ticking("b"), "b");
    RunFrames();
    host->StopRoutine("a");
    host->StopRoutine("");
    RunFrames();
    // The first frame ticks both; after "a" is stopped, the second ticks just "b".
    EXPECT_THAT(TakeCalls(), ElementsAre("a", "b", "b"));
    host->StopAllRoutines();
    RunFrames();
    // Stopping all routines doesn't keep the host from starting new ones.
    host->StartRoutine(ticking("c"), "c");
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("c"));
}

/// Notes the frame time that its physics step sees.
class StepTimer : public Component {
public:
    std::vector<float> deltas;

private:
    // The delta read here must be the fixed step length, not the length of the surrounding frame.
    void OnPhysicsStep() override { deltas.push_back(Time::Delta()); }
};

TEST_F(SceneTest, EachWaitEndsOnItsOwnClock) {
    const auto host = NewHost();
    const Ref<StepTimer> timer = host->Object().AddComponent<StepTimer>();
    const auto note = [&](std::string name, Wait wait) -> Routine {
        co_await std::move(wait);
        calls.push_back(name);
    };
    bool isOpen = false;
    host->StartRoutine(note("at once", Milliseconds(0)));
    host->StartRoutine(note("already", Until([] { return true; })));
    // Waits that are already over don't suspend, so both notes are there before any frame has run.
    EXPECT_THAT(TakeCalls(), ElementsAre("at once", "already"));

    Time::SetScale(0);
    host->StartRoutine(note("game", Seconds(0.5)));
    host->StartRoutine(note("real", RealSeconds(0.5)));
    host->StartRoutine(note("step", PhysicsStep()));
    host->StartRoutine(note("open", Until([&] { return isOpen; })));
    // While game time is frozen, only the real clock moves: no physics step happens, and `isOpen`
    // is still false.
    RunSeconds(0.55);
    EXPECT_THAT(TakeCalls(), ElementsAre("real"));
    EXPECT_THAT(timer->deltas, IsEmpty());
    Time::SetScale(0.5f);
    isOpen = true;
    // 1.2 real seconds at half speed are 0.6 game seconds, just past the wait of 0.5. The
    // condition and the physics step are met earlier.
    RunSeconds(1.2);
    EXPECT_THAT(TakeCalls(), ElementsAre("open", "step", "game"));
    ASSERT_FALSE(timer->deltas.empty());
    for (const float delta : timer->deltas) EXPECT_FLOAT_EQ(delta, Time::PhysicsStepLength);
}

TEST_F(SceneTest, TasksResumeInStartOrderAndAWaitForAllRethrowsAfterAllHaveEnded) {
    const auto host = NewHost();
    const auto after = [&](std::string name, double seconds, bool fails) -> Routine {
        co_await Seconds(seconds);
        calls.push_back(name);
        if (fails) throw std::runtime_error(name + " failed");
    };
    Completion<int> answer;
    const RoutineHandle late = StartTask(host.Get(), after("late", 0.5, false));
    const RoutineHandle failing = StartTask(host.Get(), after("failing", 0.1, true));
    const RoutineHandle early = StartTask(host.Get(), after("early", 0.1, false));
    const RoutineHandle stopped = StartTask(host.Get(), after("stopped", 0.1, true));
    // Stopped before its wait ends, so it neither notes its name nor throws, and awaiting it below
    // simply goes on.
    stopped.Stop();
    StartTask(host.Get(), [&]() -> Routine {
        co_await stopped;
        calls.push_back("stopped one awaited");
        calls.push_back("answer " + std::to_string(co_await answer));
        try {
            // One task fails after 0.1 s, but the error arrives here only once the late one has
            // ended at 0.5 s.
            co_await WhenAll({late, failing, early});
        } catch (const std::exception& error) {
            calls.push_back(error.what());
        }
    });
    answer.Set(42);
    // The first answer stands; a second Set changes nothing.
    answer.Set(7);
    RunSeconds(1);
    // "failing" and "early" fall due together and resume in the order they were started.
    EXPECT_THAT(TakeCalls(),
                ElementsAre("stopped one awaited", "answer 42", "failing", "early", "late", "failing failed"));
    // Logged once for the task that threw, even though the awaiting task catches the same error.
    EXPECT_THAT(log.Exceptions(), ElementsAre(testing::HasSubstr("failing failed")));
}

TEST_F(SceneTest, DelayedAndRepeatingCallsKeepTheirClockAndStopWhenTold) {
    const auto host = NewHost();
    int repeats = 0;
    Time::SetScale(0);
    CallAfter(0.5, {host, [&] { calls.push_back("real"); }}, TimeKind::Real);
    CallAfter(0.5, {host, [&] { calls.push_back("game"); }});
    const RoutineHandle cancelled = CallAfter(0.5, {host, [&] { calls.push_back("cancelled"); }}, TimeKind::Real);
    const RoutineHandle ticking = CallRepeating(0, 0.25, {host, [&] { ++repeats; }}, TimeKind::Real);
    cancelled.Stop();
    RunSeconds(1.01);
    EXPECT_THAT(TakeCalls(), ElementsAre("real"));
    // The first call comes without delay, the others every 0.25 s: at 0, 0.25, 0.5, 0.75 and 1.
    EXPECT_EQ(repeats, 5);
    ticking.Stop();
    Time::SetScale(1);
    RunSeconds(1);
    // This call kept its full 0.5 s of game time while the clock stood still. The stopped
    // repetition adds nothing more.
    EXPECT_THAT(TakeCalls(), ElementsAre("game"));
    EXPECT_EQ(repeats, 5);
}

TEST_F(SceneTest, AnHoursLongDelayOutlivesTheSceneAndCanBeCalledOff) {
    Catalogue::RegisterScene("Level", [](Scene& scene) { scene.CreateObject("Ground"); });
    Catalogue::LoadScene("Level");
    const auto remind = [&](std::string name) -> Routine {
        co_await Milliseconds(3 * 3'600'000.0);
        calls.push_back(name);
    };
    // Owned by the application rather than by an object in the scene, so the single load below
    // doesn't end it.
    StartTask(ApplicationOwner(), remind("kept"));
    const RoutineHandle cancelled = StartTask(ApplicationOwner(), remind("cancelled"));
    const SceneHandle load = Catalogue::LoadSceneAsync(ApplicationOwner(), "Level", LoadSceneMode::Single);
    RunFrames();
    // Jumps to one second before the end. The next 0.9 s must not reach it and the 0.2 s after
    // that must, which shows that a long wait stays exact.
    Application::SkipRealTime(3 * 3600 - 1);
    RunSeconds(0.9);
    // Called off when almost due, after the skip has already been counted.
    cancelled.Stop();
    EXPECT_THAT(calls, IsEmpty());
    RunSeconds(0.2);
    EXPECT_THAT(calls, ElementsAre("kept"));
    EXPECT_FALSE(cancelled.IsRunning());
    EXPECT_THAT(log.Exceptions(), IsEmpty());
}

TEST_F(SceneTest, PostedWorkRunsInALaterFrameInPostingOrder) {
    const auto host = NewHost();
    // The name is captured by value because the action runs long after this call has returned.
    const auto note = [&](std::string name) { return Action<>{host, [&, name] { calls.push_back(name); }}; };
    MainThread::Post({host, [&] {
                          calls.push_back("first");
                          // Posted while the queue is being worked through, so it belongs to the
                          // next frame; otherwise work that posts itself again could hold up a
                          // frame forever.
                          MainThread::Post(note("posted while draining"));
                      }});
    // Joining before the next Post fixes the order between the two threads.
    std::thread([&] { MainThread::Post(note("from a worker")); }).join();
    MainThread::Post(note("last"));
    EXPECT_THAT(calls, IsEmpty());
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("first", "from a worker", "last"));
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("posted while draining"));

    // Atomic because several workers may count at once; each index must be visited exactly once.
    std::vector<std::atomic<int>> visits(1000);
    const Job job = Jobs::ParallelFor(
        visits.size(), 64,
        [&](size_t first, size_t end) {
            for (size_t index = first; index < end; ++index) ++visits[index];
        },
        note("all done"));
    job.Wait();
    EXPECT_TRUE(job.IsDone() && Job().IsDone());
    EXPECT_TRUE(std::ranges::all_of(visits, [](const std::atomic<int>& count) { return count == 1; }));
    // Wait covers the work itself. The closing callback still needs a frame on the main thread.
    EXPECT_THAT(calls, IsEmpty());
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("all done"));
}

TEST_F(SceneTest, NothingPendingReachesADestroyedOwner) {
    Catalogue::RegisterPreparedTemplate("Prop", [](const std::string&) { return [](SceneObject&) {}; });
    const auto host = NewHost();
    const Action<> note{host, [&] { calls.push_back("called"); }};
    CallAfter(0, note);
    CallRepeating(0, 0.1, note);
    Jobs::Run([] {}, note);
    const InstanceHandle load = Catalogue::InstantiateAsync(host.Get(), "Prop");
    load.OnCompleted({host, [&] { calls.push_back("loaded"); }});
    host->StartRoutine([&]() -> Routine {
        // StartRoutine runs this at once, so the host is gone before a single frame has passed and
        // everything started above has lost its owner.
        host->Object().DestroyNow();
        co_await NextFrame();
        calls.push_back("resumed");
    });
    RunSeconds(1);
    EXPECT_THAT(calls, IsEmpty());
    // The pending instance must not appear in the scene either, apart from its callback staying
    // silent.
    EXPECT_FALSE(Scenes::FindObject("Prop"));
}

// Two callbacks of one kind wait on two hosts; the one that runs first ends both hosts, or their whole scene.
TEST_F(SceneTest, AWaitingCallbackMayEndItsOwnerAndTheOthersWaitingWithIt) {
    Catalogue::RegisterAsset<std::string>("Note", [](const std::string&) { return std::make_shared<std::string>(); });
    Catalogue::RegisterTemplate("Prop", [](SceneObject&) {});
    using Body = std::function<void()>;
    using Kind = std::function<void(Ref<Component>, Body)>;
    // One entry for each way of waiting, so that a single test body covers them all. Each entry
    // ties the callback to the given host.
    const std::pair<const char*, Kind> kinds[] = {
        {"delayed call", [](Ref<Component> host, Body body) { CallAfter(0.1, {host, body}); }},
        {"repeating call", [](Ref<Component> host, Body body) { CallRepeating(0.1, 0.1, {host, body}); }},
        {"routine",
         [](Ref<Component> host, Body body) {
             host->StartRoutine([body]() -> Routine {
                 co_await NextFrame();
                 body();
                 // Gives the routine a further wait, so that its host ends while the routine isn't
                 // finished yet.
                 co_await NextFrame();
             });
         }},
        {"task",
         [](Ref<Component> host, Body body) {
             StartTask(host.Get(), [body]() -> Routine {
                 co_await Seconds(0.1);
                 body();
             });
         }},
        {"posted call", [](Ref<Component> host, Body body) { MainThread::Post({host, body}); }},
        {"frame work",
         [](Ref<Component> host, Body body) { Application::AddSystem(FramePhase::Animate, {host, body}); }},
        {"worker's answer", [](Ref<Component> host, Body body) { Jobs::Run([] {}, {host, body}); }},
        {"load", [](Ref<Component> host,
                    Body body) { Catalogue::LoadAsync<std::string>(host.Get(), "Note").OnCompleted({host, body}); }},
        {"instance",
         [](Ref<Component> host, Body body) {
             Catalogue::InstantiateAsync(host.Get(), "Prop", host->ObjectRef()).OnCompleted({host, body});
         }},
    };
    for (const bool unloads : {false, true}) {
        for (const auto& [name, wait] : kinds) {
            Ref<Component> first, second;
            const Ref<Scene> scene = Scenes::Build("Level", [&](Scene& level) {
                first = level.CreateObject("First")->AddComponent<Component>();
                second = level.CreateObject("Second")->AddComponent<Component>();
            });
            int calls = 0;
            // Runs inside the waiting mechanism itself and ends both owners, including the one
            // whose callback is running.
            const Body body = [&] {
                ++calls;
                if (unloads) return Scenes::Unload(scene);
                first->Object().DestroyNow();
                second->Object().DestroyNow();
            };
            wait(first, body);
            wait(second, body);
            RunSeconds(0.5);
            // One call in all: the second host's callback is dropped, and the repeating kinds
            // don't come round again.
            EXPECT_EQ(calls, 1) << name << (unloads ? ", unloading" : "");
            EXPECT_FALSE(first || second) << name;
            // Still loaded when just the two objects were destroyed.
            if (scene) Scenes::Unload(scene);
        }
    }
    EXPECT_THAT(log.Exceptions(), IsEmpty());
}

TEST_F(SceneTest, TemplatesLoadLaterAndCanBeCopied) {
    // The star matches any name under "Props/", so cones and barrels share one recipe.
    Catalogue::RegisterTemplate("Props/*", [&](SceneObject& prop) { prop.AddComponent<Recorder>(calls, ""); });
    const TemplatePtr cone = Catalogue::Load<ObjectTemplate>("Props/Cone");
    // The prototype already carries its components, but none of their hooks has run.
    EXPECT_TRUE(cone->Prototype().GetComponent<Recorder>());
    EXPECT_THAT(calls, IsEmpty());

    const InstanceHandle load = Catalogue::InstantiateAsync(ApplicationOwner(), "Props/Cone", {{1, 2, 3}, {}});
    const InstanceHandle cancelled = Catalogue::InstantiateAsync(ApplicationOwner(), "Props/Barrel");
    const InstanceHandle unknown = Catalogue::InstantiateAsync(ApplicationOwner(), "Nothing");
    // Releasing a load that isn't done calls it off, so no barrel ever appears.
    cancelled.Release();
    EXPECT_FALSE(load.IsDone());
    RunFrames();
    EXPECT_EQ(load.Result()->Name(), "Cone");
    EXPECT_FALSE(Scenes::FindObject("Barrel"));
    // An unknown name ends the load as failed and leaves a log message; it doesn't stay pending.
    EXPECT_TRUE(unknown.IsDone() && !unknown.Succeeded());
    EXPECT_TRUE(log.Contains("There is no template \"Nothing\""));

    const Ref<SceneObject> original = load.Result(), copy = Copy(*original);
    // Releasing the handle destroys the instance it made. The copy doesn't belong to the handle
    // and lives on.
    load.Release();
    RunFrames();
    EXPECT_FALSE(original);
    EXPECT_EQ(copy->Position(), Vector3(1, 2, 3));
    EXPECT_TRUE(copy->GetComponent<Recorder>());
}

TEST_F(SceneTest, LoadsTellEveryListenerLaterAndCanBeCalledOffWhileLoading) {
    int made = 0;
    Catalogue::RegisterAsset<std::string>(
        "Greeting",
        [&](const std::string&) {
            ++made;
            return std::make_shared<std::string>("hello");
        },
        Catalogue::Thread::Worker);
    // A null result counts as a failed load, which the awaiting task below receives as an
    // exception.
    Catalogue::RegisterAsset<std::string>("Broken", [](const std::string&) { return nullptr; });
    Catalogue::RegisterScene("Level", [](Scene& scene) { scene.CreateObject("Ground"); });
    const auto host = NewHost();
    using Handle = AssetHandle<std::string>;
    const Handle load = Catalogue::LoadAsync<std::string>(host.Get(), "Greeting");
    load.OnCompleted({host, [&](const Handle& done) { calls.push_back("first " + *done.Result()); }});
    load.OnCompleted({host, [&](const Handle&) { calls.push_back("second"); }});
    EXPECT_THAT(calls, IsEmpty());
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("first hello", "second"));
    // Listening to a finished load still calls back in a later frame and not from within
    // OnCompleted, so callers can rely on one order.
    load.OnCompleted({host, [&](const Handle&) { calls.push_back("late"); }});
    EXPECT_THAT(calls, IsEmpty());
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("late"));

    // The direct load gets the very object the handle holds; nothing is made a second time.
    EXPECT_EQ(Catalogue::Load<std::string>("Greeting"), load.Result());
    load.Release();
    // Once the handle has let go, the greeting is unused and dropped, so the next load makes it
    // again and `made` reaches 2.
    Catalogue::UnloadUnused();
    EXPECT_TRUE(Catalogue::Load<std::string>("Greeting"));
    EXPECT_EQ(made, 2);

    StartTask(host.Get(), [&]() -> Routine {
        try {
            co_await Catalogue::LoadAsync<std::string>(host.Get(), "Broken");
        } catch (const std::exception&) {
            calls.push_back("failed");
        }
    });
    // Let go before any frame has run, so the scene must not open afterwards.
    Catalogue::LoadSceneAsync(host.Get(), "Level").Release();
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("failed"));
    EXPECT_FALSE(Scenes::IsLoaded("Level"));
}

TEST_F(SceneTest, ASingleLoadReplacesAllButKeptObjects) {
    Catalogue::RegisterScene("Level", [](Scene& scene) { scene.CreateObject("Ground"); });
    const Ref<Scene> first = Catalogue::LoadScene("Level");
    const auto kept = SceneObject::Create("Kept"), lost = SceneObject::Create("Lost");
    kept->KeepAcrossScenes();
    const SceneHandle load = Catalogue::LoadSceneAsync(ApplicationOwner(), "Level", LoadSceneMode::Single);
    RunFrames();
    // The load opens a new scene of the same name; the old scene and the unkept object go, while
    // the kept one stays.
    EXPECT_TRUE(kept && !lost && !first && load.Result());
    load.Release();
    // The handle owns the scene it loaded, so letting go unloads it.
    EXPECT_FALSE(Scenes::IsLoaded("Level"));
}

struct Counter : DataAsset {
    int value = 0;
};

TEST_F(SceneTest, DataAssetsAreSharedByTypeAndKey) {
    constexpr AssetKey<Counter> Laps{"Laps"};
    DataAssets::Define(Laps, [](Counter& laps) { laps.value = 3; });
    // Asked for without a key, the type has one shared asset, and a change to it is seen by the
    // next caller.
    Asset<Counter>()->value = 7;
    EXPECT_EQ(Asset<Counter>()->value, 7);
    // The keyed asset is a separate object set up by its Define call, so writing 7 above leaves
    // its 3 alone.
    EXPECT_EQ(Asset(Laps)->value, 3);
}

}  // namespace
}  // namespace NORV::Testing
