#pragma once
/// The records of the cloud functions that put a drifter in jail and let it out early, and the server's own notes that
/// prove an arrest happened before it may be recorded.

#include "backend/data/function_records.h"
#include "gameplay/career/data/jail_mini_game.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionArrestDrifter = "Arrest Drifter";
inline constexpr const char* FunctionDrifterMiniGameCompleted = "Drifter MiniGame Completed";
/// What the jail mini game's try is paid for with "Subtract Currency".
inline constexpr const char* PlacementPlayMiniGame = "PlayMiniGame";
/// The officer's name in a penalty arrest, which no officer made.
inline constexpr const char* PenaltyPoliceBackendId = "policeBackendId";
/// Title data: the jail mini game's price and wheel.
inline constexpr const char* TitleMiniGameConfig = "MiniGameConfig";
/// Server data of an officer: the drifters whom a game server saw him lock in a cell, not yet recorded.
inline constexpr const char* ServerDataJailingsOwed = "JailingsOwed";
/// Server data of a drifter: wanted chases that ended in its arrest, not yet recorded.
inline constexpr const char* ServerDataWantedArrestsOwed = "WantedArrestsOwed";
/// Read-only data of a drifter: the mini-game tries paid for during one sentence.
inline constexpr const char* ServerDataMiniGameTries = "MiniGameTries";
}  // namespace Constant

/// The server knows the caller, its sentence and the try it dealt; the game tells only when it tapped.
struct DrifterMiniGameCompletedRequest : BackendCommonFunctionRequest {
    std::string functionName = Constant::FunctionDrifterMiniGameCompleted;
    /// Every tap of the won try, in seconds since its pointer started.
    std::vector<double> tapSeconds;
};
DECLARE_JSON(DrifterMiniGameCompletedRequest);

struct DrifterMiniGameCompletedResult : BackendCommonFunctionResult {
    /// The drifter's experience after the escape.
    int drifterXp = 0;
};
DECLARE_JSON(DrifterMiniGameCompletedResult);

/// The answer of "Subtract Currency": for a try of the lock game it also deals the try.
struct MiniGameTryResult : UpdatedCurrencyResult {
    std::optional<MiniGameTry> miniGameTry;
};
DECLARE_JSON(MiniGameTryResult);

/// A drifter whom a game server saw an officer lock in a cell, with what the drifter's own game said it showed him in
/// that stop: the arrest is priced by that, whatever the officer's game asks.
struct OwedJailing {
    std::string drifterId;
    bool isRealIdShown = false;
    /// The drift points that make a drifter risky, no more than drifting could have made since it came into the game.
    int riskPoints = 0;
    /// On the server's clock: the officer's game books the jailing as its stop ends, and after this it sentences
    /// nobody. 0 for one kept before jailings lapsed, which has lapsed.
    int64_t lapsesAtTicks = 0;
};
DECLARE_JSON(OwedJailing);

struct JailingsOwed {
    /// One entry for each escort that locked its drifter in a cell.
    std::vector<OwedJailing> jailings;
    /// Back-end ids of cells locked before the licence was kept with them: lapsed, like every jailing of that age.
    std::vector<std::string> drifterIds;
};
DECLARE_JSON(JailingsOwed);

struct WantedArrestsOwed {
    int count = 0;
    /// Back-end ids of the officers who chased it to the last arrest.
    std::vector<std::string> policeIds;
    /// Of the last arrest, on the server's clock.
    int64_t lastAtTicks = 0;
};
DECLARE_JSON(WantedArrestsOwed);

struct MiniGameTries {
    /// The sentence that they were paid in, by its release time.
    int64_t releaseAtTicks = 0;
    int paid = 0;
    /// The last try paid for, until a win is claimed for it.
    std::optional<MiniGameTry> open;
    int64_t openPaidAtTicks = 0;
};
DECLARE_JSON(MiniGameTries);

}  // namespace NORV::Velkor
