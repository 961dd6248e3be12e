#pragma once

#include "backend/backend_manager.h"
#include "core/data/game_state.h"
#include "platform/backend_client/records.h"

namespace NORV::Velkor {

class BackendCatalogItemsData;
class BackendPlayerInventoryData;

/// Loads the catalogue and the player's default collection at sign-in, fills the currency, engine and car tables from
/// them, and then reports `DataInitializeState::Economy`. A failed call counts as a failed sign-in, so
/// that the player can try again.
class EconomyService : public BackendService {
protected:
    void AddListeners() override;

private:
    using Failure = std::optional<BackendError>;

    void OnBackendLogin(const LoginResult& result);
    void OnGameStateChanged(GameState state);
    Routine Load(std::vector<std::string> catalogIds);
    Routine GetCatalogItems(std::vector<std::string> ids, Completion<Failure> loaded);
    RoutineOf<Failure> GetBackendUserInventory();
    /// Takes the currency stacks as the back-end now holds them.
    Routine RereadBalances();
    void InitializeCatalogScriptableData();
    void SetCarConfigurations();

    Asset<BackendCatalogItemsData> m_Catalog;
    Asset<BackendPlayerInventoryData> m_PlayerInventory;
    /// The player is in a game of the game servers, whose back-end may pay him without his asking.
    bool m_IsInOnlinePlay = false;
};

}  // namespace NORV::Velkor
