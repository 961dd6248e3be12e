#pragma once

// The events of one-on-one challenges: what the screens ask of the challenge manager, and what it tells them.

#include "core/data/scriptable_event.h"
#include "gameplay/missions/data/challenge_mode.h"

namespace NORV::Velkor {

struct GameplayChallengeCompleteArgs {
    bool isWinner = false;
    Ref<ChallengeMode> challengeMode;
};

/// A random-point target got its marker.
struct ChallengeVfxTargetCreatedArgs {
    Ref<ChallengeMode> challengeMode;
    Ref<SceneObject> targetPoint;
    /// What the screens point at: the top of the marker's light shaft.
    Ref<SceneObject> uiTarget;
};

/// The local player's challenge starts; raised after its participants data is filled.
class GamePlayChallengeStartEvent : public ScriptableEvent<Ref<ChallengeMode>> {};
/// The local player's challenge ended.
class GamePlayChallengeCompleteEvent : public ScriptableEvent<GameplayChallengeCompleteArgs> {};
/// The server saw the other player win the local player's challenge that ended here: the result screens show its
/// winner instead.
class ChallengeResultCorrectedEvent : public ScriptableEvent<GameplayChallengeCompleteArgs> {};
/// The back-end paid the local player's win of that kind, which the game server had seen.
class ChallengeRewardsPaidEvent : public ScriptableEvent<ChallengeModeType> {};
/// The back-end refused the local player's claim of a win of that kind: a server saw his rival win it.
class ChallengeWinRefusedEvent : public ScriptableEvent<ChallengeModeType> {};
/// Two other players started a challenge.
class OtherPlayerChallengeStartEvent : public ScriptableEvent<ChallengeStartedViewArgs> {};
/// A challenge waits for the player's answer: raise `AcceptChallengeEvent` or `IgnoreChallengeRequestEvent`.
class IncomingChallengeEvent : public ScriptableEvent<IncomingChallengeArgs> {};
/// A screen challenges a player.
class ChallengePlayerEvent : public ScriptableEvent<ChallengePlayerArgs> {};
/// The player ignores a challenger, by back-end id: nothing from him for five minutes.
class IgnoreChallengeRequestEvent : public ScriptableEvent<std::string> {};
/// The player accepts the pending challenge.
class AcceptChallengeEvent : public ScriptableEvent<> {};
class VfxTargetPointCreatedEvent : public ScriptableEvent<ChallengeVfxTargetCreatedArgs> {};
/// The result screens have closed: a dedicated challenge room is left for the garage, any other room is kept.
class CheckForChallengeRoomCompletionEvent : public ScriptableEvent<> {};

}  // namespace NORV::Velkor
