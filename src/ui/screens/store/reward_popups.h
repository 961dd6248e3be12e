#pragma once

// The reward popups of one layer of the interface, one at a time, in the order in which their rewards came. Rewards
// that arrive together, as purchases paid while the back-end was away do at the next start, each get their own popup,
// and each popup's counters start from the balances that the one before it ended on. The layer's manager owns it:
//
//     RewardPopups m_Rewards{this, [this] { return m_LevelUpdates.empty(); }};
//     m_Rewards.Add(reward);

#include <deque>
#include <functional>
#include <map>

#include "economy/data/economy_events.h"
#include "platform/scene/routine.h"

namespace NORV {
class UIManager;
}  // namespace NORV

namespace NORV::Velkor {

class RewardPopups final : public Owner {
public:
    /// `canShow` tells whether the next popup may come now, as it may not behind a level-up; none means always.
    explicit RewardPopups(Ref<UIManager> layer, std::function<bool()> canShow = {});

    /// Shows the rewards after those that came before them; nothing for none.
    void Add(const RewardClaimedArg& reward);
    /// Whether a popup is on the screen or waits for its turn.
    bool IsBusy() const { return !m_Waiting.empty(); }

private:
    Routine ShowInTurn();
    /// Of each currency, what the popups behind the first will count in, which its counters must not show yet.
    std::map<CurrencyType, int> HeldBack() const;
    bool IsPopupGone() const;

    Ref<UIManager> m_Layer;
    std::function<bool()> m_CanShow;
    /// The first is on the screen, or about to be.
    std::deque<RewardClaimedArg> m_Waiting;
    RoutineHandle m_Showing;
};

}  // namespace NORV::Velkor
