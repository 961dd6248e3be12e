/*
 * Declares the two screens passed on the way into a game server match: one picks the mode, the
 * other the map. The map screen keeps the mode as a flag, which decides the maps on offer and how
 * play starts.
 */
#pragma once

#include "online/data/game_server_events.h"
#include "online/data/selected_map_type_data.h"
#include "social/data/party_service.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/lobby/lobby_views.h"

namespace NORV::Velkor {

class GameServerModeSelectionView final : public VelkorBaseView {
public:
    void OnSoloModeSelected();
    void OnQuickMultiPlayerModeSelected();
    void OnCreateJoinSelected();
    void OnBack();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnPartyUpdated();

    // Set in OnEnable and kept so that OnDisable can unsubscribe from it.
    Ref<PartyService> m_PartyService;
};

class GameServerMapSelectionView final : public VelkorDataView<GameServerMapSelectionViewData> {
public:
    // Filled by the screen's template; OfferMaps walks it to show or hide each map's card.
    OrderedMap<GameplayMapType, Ref<SceneObject>> mappingOfMapTypeAgainstButtons;

    void OnMapSelected(GameplayMapType map);
    void OnBack();

protected:
    void OnViewShown() override;
    void OnDataShown(const GameServerMapSelectionViewData& data) override;

private:
    void OfferMaps(bool isSolo);
    void StartAfterAd();
    void StartWithParty();
    void QuickJoin();
    void OnQuickJoinRoomResponse(bool isJoined);

    Asset<SelectedMapTypeData> m_SelectedMapTypeData;
    Asset<PartyServiceData> m_PartyServiceData;
    Asset<GameServerEventCollection> m_GameServerEventCollection;
    // Written only by OfferMaps, which resets it on each showing.
    bool m_IsSoloModeSelected = false;
};

}  // namespace NORV::Velkor
