#pragma once

// A signed-in player, for tests of the economy, careers and missions through the game's own events.

#include "core/data/scriptable_event.h"
#include "economy/data/inventory.h"
#include "gameplay/career/data/career_type.h"
#include "support/game_fixture.h"

namespace NORV::LocalServices {
class Player;
}

namespace NORV::Testing {

/// Keeps what an event carries, from now until the game restarts.
template <class Payload>
class Heard : public Owner, public std::vector<Payload> {
public:
    explicit Heard(ScriptableEvent<Payload>& event) {
        event.AddListener(this, [this](const Payload& payload) { this->push_back(payload); });
    }
};

class ProgressionTest : public GameTest {
protected:
    struct Answer {
        bool isSuccess = false;
        std::string message;
    };

    /// Starts at noon, so that a test crosses midnight only when it means to.
    ProgressionTest();

    /// `titleData` holds merge patches by key, which are in place before the player's first sign-in.
    void SignIn(const Json& titleData = Json::object());
    /// Starts the game again, and waits until it has signed in.
    void Reopen();
    /// Lets the requests that are under way be answered.
    void Settle() { Play("wait 0.3"); }
    Answer ChooseCareer(Velkor::CareerType career);

    void OnServer(const std::function<void(LocalServices::Player&)>& work);
    int Balance(Velkor::CurrencyType currency) const;
    /// Fails unless the game and the server agree on every balance and no spinner is left.
    void ExpectInStepWithServer();
    bool HasBadge(const std::string& key) const;
};

}  // namespace NORV::Testing
