#include "ui/screens/lobby/lobby_layouts.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/postcard.h"
#include "ui/screens/lobby/add_leaders_view.h"
#include "ui/screens/lobby/game_server_room_join_view.h"
#include "ui/screens/lobby/game_server_room_list_view.h"
#include "ui/screens/lobby/game_server_room_setup_view.h"
#include "ui/screens/lobby/game_server_selection_views.h"

namespace NORV::Velkor {
namespace {

void BuildModeSelectionView(GameServerModeSelectionView& view, Kit::Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Choose A Mode", {&view, &GameServerModeSelectionView::OnBack});
    const Kit::Box cards = AddPostcardRow(screen);
    AddPostcard(cards, Postcards::HighwayAtNoon, {"Solo", "Solo Description"},
                {&view, &GameServerModeSelectionView::OnSoloModeSelected});
    AddPostcard(cards, Postcards::HighwayAtDusk, {"Quick Multiplayer", "Quick Multiplayer Description"},
                {&view, &GameServerModeSelectionView::OnQuickMultiPlayerModeSelected});
    AddPostcard(cards, Postcards::CityAtNight, {"Create Or Join", "Create Or Join Description"},
                {&view, &GameServerModeSelectionView::OnCreateJoinSelected});
}

void BuildMapSelectionView(GameServerMapSelectionView& view, Kit::Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Choose A Map", {&view, &GameServerMapSelectionView::OnBack});
    const Kit::Box cards = AddPostcardRow(screen);
    const auto addMap = [&](GameplayMapType map, const char* picture, PostcardText text) {
        const Action<> select{&view, [&view, map] { view.OnMapSelected(map); }};
        view.mappingOfMapTypeAgainstButtons[map] =
            AddPostcard(cards, picture, text, select).Named(std::string(EnumName(map)));
    };
    addMap(GameplayMapType::HighwayDefault, Postcards::HighwayAtDusk, {"Highway Map", "Highway Map Description"});
    addMap(GameplayMapType::HighwayLite, Postcards::HighwayAtNoon, {"Lite Map", "Lite Map Description"});
    addMap(GameplayMapType::CityMap, Postcards::CityAtDawn, {"City Map", "City Map Description"});
}

}  // namespace

void RegisterLobbyViews() {
    RegisterView({ViewLayer::Main}, BuildModeSelectionView);
    RegisterView({ViewLayer::Main}, BuildMapSelectionView);
    RegisterView({ViewLayer::Main}, BuildRoomListView);
    RegisterView({ViewLayer::Main}, BuildRoomJoinView);
    RegisterView({ViewLayer::Main}, BuildAddLeadersView);
    RegisterView({ViewLayer::Main}, BuildRoomSetupView);
}

}  // namespace NORV::Velkor
