#pragma once
/// The wheel's cloud function and the day's tally that the back-end keeps for the game to read.

#include "backend/data/function_records.h"
#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionSpinWheel = "Spin Wheel";
inline constexpr const char* TitleSpinWheelData = "SpinWheelData";
/// User data that only the back-end writes: the spins taken without a ticket on one UTC day.
inline constexpr const char* UserDataSpinWheel = "SpinWheelData";
/// The pattern of `SpinWheelDayTally::Date`.
inline constexpr const char* SpinWheelDatePattern = "dd-MM-yyyy";
}  // namespace Constant

struct SpinWheelDayTally {
    int Spin = 0;
    /// "dd-MM-yyyy", in UTC.
    std::string Date;
};
DECLARE_JSON(SpinWheelDayTally);

struct SpinWheelResult : UpdatedCurrencyResult {
    /// The catalogue id of the drawn segment.
    std::string RewardItemId;
    /// The stacks that the prize added now, each with the amount of this spin: a bundle's contents. What the
    /// back-end's bounds of a free spin held back is listed in the answer's `heldItems`, and comes later.
    std::vector<InventoryItem> grantedItems;
};
DECLARE_JSON(SpinWheelResult);

/// What the wheel's screen hears of its spin: exactly one of the two is set when the spin went through, neither when
/// the function refused it.
struct SpinWheelAnswer {
    std::optional<BackendError> error;
    std::optional<SpinWheelResult> result;
    /// Refused for too few of what the spin costs; the player has been told so.
    bool isShortOfFunds = false;
};

/// The screen's request to spin; its payload is the callback that receives the answer once.
class SpinRequestEvent : public ActionEvent<const SpinWheelAnswer&> {};

}  // namespace NORV::Velkor
