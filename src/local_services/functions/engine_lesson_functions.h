#pragma once
/// What the engine lessons of the tutorial may ask of the server: an attempt that is sure to fail, and, for a player
/// who skips the lessons, the price of the two upgrades they would have bought.

namespace NORV::Velkor {
struct SubtractCurrentRequest;
struct UpdatedCurrencyResult;
}  // namespace NORV::Velkor

namespace NORV::LocalServices {

struct FunctionCall;

/// Until the player's tutorials are all done.
bool IsLearningTheGame(const FunctionCall& call);

/// "Subtract Currency" at the engine lessons' placement: engine tokens only, and only the price of the first engine
/// level or of the first two of one segment.
Velkor::UpdatedCurrencyResult PayEngineLessonSkip(FunctionCall& call, const Velkor::SubtractCurrentRequest& request);

}  // namespace NORV::LocalServices
