/*
 * Checks how listeners are added, removed, compared and raised. Each listener writes to a shared
 * list of calls, so the order and the number of calls can be read off afterwards.
 */
#include "platform/base/delegate.h"

#include <gmock/gmock.h>

#include <memory>

namespace NORV {
namespace {

using testing::ElementsAre;

struct Listener : Owner {
    explicit Listener(std::vector<std::string>& calls, std::string name) : calls(calls), name(std::move(name)) {}

    void Heard(int value) { calls.push_back(name + std::to_string(value)); }
    void Other(int value) { calls.push_back(name + "other"); }

    std::vector<std::string>& calls;
    std::string name;
};

TEST(Delegate, ListenersCompareByOwnerAndMethodAndGoWithTheirOwner) {
    std::vector<std::string> calls;
    auto first = std::make_unique<Listener>(calls, "first ");
    Listener second(calls, "second ");
    Multicast<int> changed;
    EXPECT_FALSE(changed);
    changed.Invoke(0);

    changed.Add(first.get(), &Listener::Heard);
    changed.Add(first.get(), &Listener::Heard);
    changed.Add(first.get(), &Listener::Other);
    changed.Add(&second, &Listener::Heard);
    // The same pair was added twice and one removal takes one away, so Heard still runs once.
    changed.Remove(first.get(), &Listener::Heard);
    // Removing a method that was never added changes nothing.
    changed.Remove(&second, &Listener::Other);
    changed.Invoke(1);
    EXPECT_THAT(std::exchange(calls, {}), ElementsAre("first 1", "first other", "second 1"));

    changed.RemoveAll(&second);
    // Destroying the owner is enough to drop its remaining listeners, with no call to Remove.
    first.reset();
    EXPECT_FALSE(changed);
    changed.Invoke(2);
    EXPECT_TRUE(calls.empty());

    const Action<int> action{&second, &Listener::Heard};
    EXPECT_TRUE(action);
    EXPECT_EQ(action, (Action<int>{&second, &Listener::Heard}));
    EXPECT_FALSE(action == (Action<int>{&second, &Listener::Other}));
}

TEST(Delegate, ARaiseMayNestAndAThrowReachesTheRaiser) {
    std::vector<std::string> calls;
    Listener owner(calls, "");
    Multicast<int> changed;
    changed.Add(&owner, [&](int depth) {
        calls.push_back("outer " + std::to_string(depth));
        // The nested raise runs both listeners to the end before the outer one goes on. Its throw
        // passes up through this lambda too, so "inner 0" is never recorded.
        if (depth == 0) changed.Invoke(1);
    });
    changed.Add(&owner, [&](int depth) {
        calls.push_back("inner " + std::to_string(depth));
        if (depth == 1) throw std::runtime_error("listener failed");
    });
    EXPECT_THROW(changed.Invoke(0), std::runtime_error);
    EXPECT_THAT(calls, ElementsAre("outer 0", "outer 1", "inner 1"));
}

}  // namespace
}  // namespace NORV
