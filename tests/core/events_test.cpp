/*
 * Exercises events, managers and timers through listeners that write down letters or ids in a
 * string, so that one comparison checks order and count together, and pools through the numbers
 * they lend. Events call the last listener added first, and managers initialise in that same
 * reverse order when GameInitialized is raised. Timers advance while RunSeconds runs frames.
 */
#include <gmock/gmock.h>

#include "core/base/manager.h"
#include "core/data/pool_data.h"
#include "core/data/scriptable_timer.h"
#include "platform/scene/scene.h"
#include "support/frames.h"

namespace NORV {
namespace {

using Testing::LogCapture;
using Testing::RunSeconds;

class EventTest : public testing::Test, public Owner {
protected:
    /// A listener that notes its letter, then does `more`.
    Event<int>::Listener Noting(char letter, std::function<void()> more = [] {}) {
        return {this, [=, this] {
                    heard += letter;
                    more();
                }};
    }
    std::string Raise() {
        heard.clear();
        event.Raise(1);
        return heard;
    }

    Event<int> event;
    std::string heard;
};

TEST_F(EventTest, CallsTheLastListenerFirstAndRemovesOneCopyAtATime) {
    const auto twice = Noting('A');
    for (const auto& listener : {twice, Noting('B'), twice}) event.AddListener(listener);
    EXPECT_EQ(Raise(), "ABA");
    // The earlier copy goes: the list A, B, A becomes B, A, which is heard as AB. Losing the later
    // copy would give BA.
    event.RemoveListener(twice);
    EXPECT_EQ(Raise(), "AB");
}

TEST_F(EventTest, ListenersMayChangeTheListDuringARaise) {
    const auto first = Noting('A');
    event.AddListener(first);
    event.AddListener(Noting('B'));
    event.AddListener(Noting('C', [&] {
        // A is removed before its turn and D is added past the point already reached, so this
        // raise goes on to B alone. In the next raise D comes first and empties the list before C
        // and B are called.
        event.RemoveListener(first);
        event.AddListener(Noting('D', [&] { event.RemoveListeners(); }));
    }));
    EXPECT_EQ(Raise(), "CB") << "nobody is called twice, and the newcomer waits";
    EXPECT_EQ(Raise(), "D");
    EXPECT_EQ(event.ListenerCount(), 0);
}

TEST_F(EventTest, AListenerThatHasJustBeenDestroyedIsSkipped) {
    auto doomed = std::make_unique<Owner>();
    // Added first and therefore called last, after A's listener has destroyed its owner.
    event.AddListener(doomed.get(), [] { ADD_FAILURE(); });
    event.AddListener(Noting('A', [&] { doomed.reset(); }));
    EXPECT_EQ(Raise(), "A");
}

TEST_F(EventTest, ChannelsSuppressExceptionsAndEventAssetsDoNot) {
    const LogCapture log;
    event.AddListener(Noting('A'));
    event.AddListener(Noting('B', [] { throw std::runtime_error("broken"); }));
    EXPECT_EQ(Raise(), "BA");
    EXPECT_EQ(log.Exceptions().size(), 1u);

    // Takes over the setting of an event asset, which lets the exception out of Raise. A is then
    // not reached, and heard is read directly because the call returns nothing.
    event.SetSuppressExceptions(Asset<IntScriptableEvent>()->IsSuppressExceptions());
    EXPECT_THROW(Raise(), std::runtime_error);
    EXPECT_EQ(heard, "B");
}

template <char Letter>
struct NotingManager : VelkorManager {
    explicit NotingManager(std::string& notes) : notes(notes) {}
    void Initialize() override { notes += Letter; }

    std::string& notes;
};

TEST(Managers, InitialiseOnceInReverseOrderAndLateOnesAtOnce) {
    std::string order;
    const Ref<SceneObject> host = SceneObject::Create("Managers");
    // Being disabled does not keep A from initialising, nor does turning the host off and on
    // enlist anyone twice.
    host->AddComponent<NotingManager<'A'>>(order)->SetEnabled(false);
    host->AddComponent<NotingManager<'B'>>(order);
    host->SetActive(false);
    host->SetActive(true);
    for (int raise = 0; raise < 2; ++raise) Asset(Velkor::Events::GameInitialized)->Raise();
    host->AddComponent<NotingManager<'C'>>(order);
    EXPECT_EQ(order, "BAC");
}

TEST(Managers, ADuplicateNeverReplacesTheRegisteredOne) {
    using Sample = NotingManager<'A'>;
    const LogCapture log;
    std::string unused;
    const auto first = Scenes::Active()->Add<Sample>(unused);
    Scenes::Active()->Add<Sample>(unused)->DestroyNow();
    EXPECT_TRUE(log.Contains("Duplicate Managers Found"));
    EXPECT_EQ(GetManager<Sample>(), first);
    // The lookup goes by exact type: asking for the base class does not find the registered
    // derived manager.
    EXPECT_FALSE(GetManager<VelkorManager>());
    first->DestroyNow();
    EXPECT_FALSE(GetManager<Sample>());
}

class TimerTest : public testing::Test, public Owner {
protected:
    ScriptableTimer& Start(const std::string& id, double seconds) {
        ScriptableTimer& timer = timers->StartTimer(id, {}, DateTime().AddSeconds(seconds));
        timer.TimerCompleteEvent().Add(this, [this, id] { completed += id; });
        return timer;
    }

    Asset<ScriptableTimerManager> timers;
    std::string completed;
};

TEST_F(TimerTest, CountsWholeSecondsAndKeepsItsIdUntilDisposed) {
    const ScriptableTimer& timer = Start("a", 2.5);
    RunSeconds(2.9);
    // The ticks after 1 and 2 seconds leave 0.5, and only the tick after 3 seconds completes the
    // timer.
    EXPECT_EQ(timer.GetTimeSpan(), TimeSpan::FromSeconds(0.5));
    EXPECT_EQ(completed, "");
    RunSeconds(0.2);
    EXPECT_EQ(completed, "a");
    // The finished timer still holds its id, so a second start under it gets the shared default
    // timer.
    EXPECT_EQ(&Start("a", 1), &timers->DefaultTimer());
    EXPECT_NE(&Start("b", 1), &timer);
    EXPECT_FALSE(Start("c", 0).IsRunning());
}

TEST_F(TimerTest, ADisposedTimerThatIsLentAgainAtOnceServesOnlyItsNewOwner) {
    std::string disposed;
    Start("old", 2);
    RunSeconds(0.5);
    timers->DisposeTimer("old", {this, [&](const std::string& id) { disposed = id; }});
    Start("new", 3);
    RunSeconds(2.9);
    EXPECT_EQ(completed, "");
    RunSeconds(0.2);
    EXPECT_EQ(completed, "new");
    EXPECT_EQ(disposed, "old");
}

struct NumberPool : BasePoolData<int> {
    void GeneratePoolItems(Ref<SceneObject>) override { Initialize({1, 2}); }
    void ReleasePoolItems() override { ClearPool(); }
    int AddNewPoolItem() override { return Value().emplace_back(Value().size() + 1); }
};

TEST(Pools, LendInOrderAndGrowOnlyAsFarAsAllowed) {
    NumberPool pool;
    pool.GeneratePoolItems({});
    // The returned 1 goes behind 2, so the pool lends 2, then 1, then 0 for none left.
    pool.ReturnToPool(pool.GetFromPool());
    EXPECT_THAT((std::array{pool.GetFromPool(), pool.GetFromPool(), pool.GetFromPool()}),
                testing::ElementsAre(2, 1, 0));
    pool.fixedPoolSize = false;
    pool.maxPoolSize = 3;
    // The new item is numbered size plus one, 2 + 1 = 3; at 3 items growth stops and 0 comes back.
    EXPECT_THAT((std::array{pool.GetFromPool(), pool.GetFromPool()}), testing::ElementsAre(3, 0));
}

}  // namespace
}  // namespace NORV
