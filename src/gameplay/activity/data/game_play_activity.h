#pragma once
/// The feed of what players do to each other in online career play: an officer stopping or arresting a drifter, a
/// bribe, a drifter freed or escaped, a speed camera smashed or fixed. The acting player's game raises a record on
/// `OnSendActivityRpc`; the game-server session sends it to every player as compact JSON, and each game reads it back
/// and raises `OnReceiveActivityRpc` for the HUD's feed.
///
///     Asset<GamePlayActivityEventCollection>()->OnSendActivityRpc.Raise(
///         MakeSinglePlayerActivity(ownActorId, CareerType::Drifter, "ATV_Drifter_Free"));

#include <memory>
#include <string>
#include <string_view>

#include "core/data/event_channel.h"
#include "gameplay/career/data/career_type.h"

namespace NORV::Velkor {

enum class GamePlayActivityType : uint8_t { None = 0, GamePlayDuoIconActivity = 1, GamePlaySinglePlayerActivity = 2 };

/// The icons of the feed, by their keys in the icon collection.
enum class IconCollectionType : int {
    None = 0,
    DefaultProfile = 1,
    DefaultCharacter = 2,
    ActivityIconPolice = 3,
    ActivityIconDrifter = 4,
    ActivityIconArrest = 5,
    ActivityIconStopped = 6,
    ActivityIconReleaseFromJail = 7,
    ActivityIconCameraBroken = 8,
    ActivityIconCameraRepair = 9
};

struct GamePlayActivityBase {
    virtual ~GamePlayActivityBase() = default;
    virtual GamePlayActivityType GetActivityType() const = 0;

    /// A `GamePlayActivityType`; "t" on the wire.
    uint8_t activityType = 0;
};

struct DuoIconActivitySource {
    uint8_t actorId = 0;
    /// A `CareerType`.
    int careerType = 0;
};

struct DuoIconActivityTarget {
    uint8_t targetId = 0;
    int careerType = 0;
};

/// One player acting on another, with an icon between them.
struct GamePlayDuoIconActivity final : GamePlayActivityBase {
    GamePlayDuoIconActivity() { activityType = uint8_t(GetActivityType()); }
    GamePlayActivityType GetActivityType() const override { return GamePlayActivityType::GamePlayDuoIconActivity; }

    DuoIconActivitySource sourcePlayer;
    DuoIconActivityTarget targetPlayer;
    /// An `IconCollectionType`.
    int iconId = 0;
};

/// One player and a sentence about them.
struct GamePlaySinglePlayerActivity final : GamePlayActivityBase {
    GamePlaySinglePlayerActivity() { activityType = uint8_t(GetActivityType()); }
    GamePlayActivityType GetActivityType() const override { return GamePlayActivityType::GamePlaySinglePlayerActivity; }

    uint8_t actorId = 0;
    int careerType = 0;
    /// A key of the dynamic texts, with the player's name as its one argument.
    std::string localizedTextKey;
    /// An `IconCollectionType`; 0 shows none.
    int iconId = 0;
};

using GamePlayActivityPtr = std::shared_ptr<const GamePlayActivityBase>;

/// Compact, with the defaults left out; "t" is always there.
std::string WriteGamePlayActivity(const GamePlayActivityBase& activity);
/// Null for a JSON null. A "t" that names no record throws `JsonError` with "Unknown value type found.".
GamePlayActivityPtr ReadGamePlayActivity(std::string_view json);
/// The player whose game may send it: the acting one.
uint8_t ActingActorOf(const GamePlayActivityBase& activity);

GamePlayActivityPtr MakeDuoIconActivity(uint8_t sourceActorId, CareerType sourceCareer, uint8_t targetActorId,
                                        CareerType targetCareer, IconCollectionType icon);
GamePlayActivityPtr MakeSinglePlayerActivity(uint8_t actorId, CareerType career, std::string localizedTextKey,
                                             IconCollectionType icon = IconCollectionType::None);

class GamePlayActivityEventCollection : public ScriptableEventCollection {
public:
    /// Asks the game-server session to send the record to everybody.
    Event<GamePlayActivityPtr> OnSendActivityRpc{"OnSendActivityRpc"};
    /// A record that came from the game server.
    Event<GamePlayActivityPtr> OnReceiveActivityRpc{"OnReceiveActivityRpc"};
};

}  // namespace NORV::Velkor
