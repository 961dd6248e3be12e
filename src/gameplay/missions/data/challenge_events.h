#pragma once

// The start and the end of the local player's one-on-one challenge.

#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

/// What cameras and screens see of a challenge while it runs.
class ChallengeMode : public Owner {
public:
    static constexpr float CountDownSeconds = 4;

    virtual ~ChallengeMode() = default;

    Multicast<> onCountDownStart;
};

struct GameplayChallengeCompleteArgs {
    bool isWinner = false;
    Ref<ChallengeMode> challengeMode;
};

class GamePlayChallengeStartEvent : public ScriptableEvent<Ref<ChallengeMode>> {};
class GamePlayChallengeCompleteEvent : public ScriptableEvent<GameplayChallengeCompleteArgs> {};

}  // namespace NORV::Velkor
