#pragma once
/// What the engine lessons of the tutorial may ask of the server: an attempt that is sure to fail, and, for a player
/// who skips the lessons, the price of the failed attempt they would have paid for.

namespace NORV::Velkor {
struct SubtractCurrentRequest;
struct UpdatedCurrencyResult;
}  // namespace NORV::Velkor

namespace NORV::LocalServices {

struct FunctionCall;

/// Until the player's tutorials are all done.
bool IsLearningTheGame(const FunctionCall& call);

/// "Subtract Currency" at the engine lessons' placement: engine tokens only, only the price of a segment's second
/// engine level, and once.
Velkor::UpdatedCurrencyResult PayEngineLessonSkip(FunctionCall& call, const Velkor::SubtractCurrentRequest& request);

}  // namespace NORV::LocalServices
