#pragma once

// How to play on the room service: solo or quick multiplayer, then the map. The twins of the game server's selection
// screens, with one template for both (lobby_layouts.cpp); the room is found through RelayNetworkService.

#include "online/data/selected_map_type_data.h"
#include "social/data/party_service.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/lobby/lobby_views.h"

namespace NORV::Velkor {

class RelayRoomService;

class GameModeSelectionView final : public VelkorBaseView {
public:
    void OnSoloModeSelected();
    void OnQuickMultiPlayerModeSelected();
    void OnCreateJoinSelected();
    /// One-on-one challenges with a matched opponent.
    void OnChallengesSelected();
    void OnBack();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnPartyUpdated();

    Ref<PartyService> m_PartyService;
};

class MapSelectionView final : public VelkorDataView<MapSelectionViewData> {
public:
    OrderedMap<GameplayMapType, Ref<SceneObject>> mappingOfMapTypeAgainstButtons;

    void OnMapSelected(GameplayMapType map);
    void OnBack();

protected:
    void OnViewShown() override;
    void OnDataShown(const MapSelectionViewData& data) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OfferMaps(bool isSolo);
    void StartWithParty();
    void OnRoomJoinFail();
    void OnRoomJoined(bool isStarted);

    Asset<SelectedMapTypeData> m_SelectedMapTypeData;
    Asset<PartyServiceData> m_PartyServiceData;
    bool m_IsSoloModeSelected = false;
    /// This screen asked for the room, so it is the one that answers a failure.
    bool m_IsJoining = false;
};

}  // namespace NORV::Velkor
