#pragma once
/// Prices and counts the tries of the jail's lock game. Each failed try since the last win or release makes the next
/// dearer and the wheel faster; the count survives a restart. The screens reach it only through the channels of
/// `MiniGameConfigData`; the back-end charges each try at its own price.

#include "backend/data/backend_events.h"
#include "core/base/manager.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/jail_mini_game.h"

namespace NORV::Velkor {

class MiniGameManager : public VelkorManager {
public:
    static constexpr char AttemptsPreference[] = "MiniGameAttempts";

    int NumberOfTimeTried() const { return m_NumberOfTimeTried; }
    /// The base price raised once for each failed try.
    /// Takes up the tries that the server counted in this sentence, when it counted more.
    InventoryItem GetMiniGameCurrentPrice();
    void OnDeductCurrency(Action<bool, const std::string&> response);
    void OnMiniGameUiResult(bool won);
    void GetCurrentSpeed(Action<float> response);
    /// A new sentence starts again at the base price and the first speed.
    void OnPlayerReleaseFromJail();

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;

private:
    int TriesPaidByServer() const;
    void OnBackendLogin(const LoginResult& login);
    void OnCareerInitialized(CareerType career);

    Asset<MiniGameConfigData> m_Config;
    Asset<CareerData> m_CareerData;
    Asset<BackendLoginScriptableEvent> m_Login;
    /// Keeps the progression whose release it listens to.
    CareerProgressionPtr m_DrifterHold;
    Action<bool, const std::string&> m_PendingDeduction;
    int m_NumberOfTimeTried = 0;
};

}  // namespace NORV::Velkor
