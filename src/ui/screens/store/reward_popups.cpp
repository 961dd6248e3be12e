#include "ui/screens/store/reward_popups.h"

#include "ui/framework/views/ui_manager.h"
#include "ui/screens/store/reward_view.h"

namespace NORV::Velkor {

RewardPopups::RewardPopups(Ref<UIManager> layer, std::function<bool()> canShow)
    : m_Layer(std::move(layer)), m_CanShow(std::move(canShow)) {}

void RewardPopups::Add(const RewardClaimedArg& reward) {
    if (reward.rewards.empty()) return;
    m_Waiting.push_back(reward);
    if (!m_Showing.IsRunning()) m_Showing = StartTask(this, ShowInTurn());
}

Routine RewardPopups::ShowInTurn() {
    while (!m_Waiting.empty()) {
        // A frame on: a grant is announced before the balances take it in, and its popup counts from them. And one
        // popup at a time, each after the one before has gone with its exit, which a new show would cut short.
        co_await NextFrame();
        co_await Until([this] { return IsPopupGone() && (!m_CanShow || m_CanShow()); });
        m_Layer->ShowView<RewardView>(RewardViewData{.rewardClaimedArg = m_Waiting.front(), .heldBack = HeldBack()});
        co_await Until([this] { return !m_Layer->IsShowing<RewardView>(); });
        m_Waiting.pop_front();
    }
}

std::map<CurrencyType, int> RewardPopups::HeldBack() const {
    std::map<CurrencyType, int> held;
    for (auto later = std::next(m_Waiting.begin()); later != m_Waiting.end(); ++later) {
        // What is paid later is not in the balances yet.
        if (later->isPaidLater) continue;
        for (const auto& [type, amount] : CurrenciesIn(later->rewards)) held[type] += amount;
    }
    return held;
}

bool RewardPopups::IsPopupGone() const {
    const Ref<RewardView> popup = m_Layer->GetView<RewardView>();
    return !popup || !popup->Object().IsActive();
}

}  // namespace NORV::Velkor
