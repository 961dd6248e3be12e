/*
 * Builds the mode and map selection screens and registers all the lobby's templates. Function
 * templates lay out what the game server screens and their room-service twins have in common,
 * binding the cards to handlers that both view classes must offer under the same names. Small
 * functions with a concrete view type wrap them, add what differs, and are handed to RegisterView.
 */
#include "ui/screens/lobby/lobby_layouts.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/postcard.h"
#include "ui/screens/lobby/add_leaders_view.h"
#include "ui/screens/lobby/game_server_room_join_view.h"
#include "ui/screens/lobby/game_server_room_list_view.h"
#include "ui/screens/lobby/game_server_room_setup_view.h"
#include "ui/screens/lobby/game_server_selection_views.h"
#include "ui/screens/lobby/room_service_selection_views.h"

namespace NORV::Velkor {
namespace {

// The game server's screens and their room-service twins share these templates.

template <class View>
Kit::Box BuildModeCards(View& view, Kit::Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Choose A Mode", {&view, &View::OnBack});
    const Kit::Box cards = AddPostcardRow(screen);
    AddPostcard(cards, Postcards::HighwayAtNoon, {"Solo", "Solo Description"}, {&view, &View::OnSoloModeSelected});
    AddPostcard(cards, Postcards::HighwayAtDusk, {"Quick Multiplayer", "Quick Multiplayer Description"},
                {&view, &View::OnQuickMultiPlayerModeSelected});
    // The row is returned so that the caller can append its own cards after the two shared ones:
    // one for the game server, two for the room service.
    return cards;
}

void BuildModeSelectionView(GameServerModeSelectionView& view, Kit::Screen screen) {
    const Kit::Box cards = BuildModeCards(view, screen);
    AddPostcard(cards, Postcards::CityAtNight, {"Create Or Join", "Create Or Join Description"},
                {&view, &GameServerModeSelectionView::OnCreateJoinSelected});
}

void BuildRoomServiceModeSelectionView(GameModeSelectionView& view, Kit::Screen screen) {
    const Kit::Box cards = BuildModeCards(view, screen);
    AddPostcard(cards, Postcards::CityAtNight, {"Create Or Join", "Create Or Join Description"},
                {&view, &GameModeSelectionView::OnCreateJoinSelected});
    AddPostcard(cards, Postcards::CityAtDawn, {"Challenges", "Challenges Description"},
                {&view, &GameModeSelectionView::OnChallengesSelected});
}

template <class View>
void BuildMapCards(View& view, Kit::Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Choose A Map", {&view, &View::OnBack});
    const Kit::Box cards = AddPostcardRow(screen);
    const auto addMap = [&](GameplayMapType map, const char* picture, PostcardText text) {
        // The map is captured by value because the parameter ends with this call, while the tap
        // comes much later. The view is captured by reference, and the action is bound to it.
        const Action<> select{&view, [&view, map] { view.OnMapSelected(map); }};
        // The view finds its cards again through this entry. A map without one could be neither
        // picked nor hidden by the view.
        view.mappingOfMapTypeAgainstButtons[map] =
            AddPostcard(cards, picture, text, select).Named(std::string(EnumName(map)));
    };
    addMap(GameplayMapType::HighwayDefault, Postcards::HighwayAtDusk, {"Highway Map", "Highway Map Description"});
    addMap(GameplayMapType::HighwayLite, Postcards::HighwayAtNoon, {"Lite Map", "Lite Map Description"});
    addMap(GameplayMapType::CityMap, Postcards::CityAtDawn, {"City Map", "City Map Description"});
}

void BuildMapSelectionView(GameServerMapSelectionView& view, Kit::Screen screen) {
    BuildMapCards(view, screen);
}

void BuildRoomServiceMapSelectionView(MapSelectionView& view, Kit::Screen screen) {
    BuildMapCards(view, screen);
}

}  // namespace

// Has to run before any of these views is shown. The last call adds the room service's remaining
// screens, whose builders are local to their own source file.
void RegisterLobbyViews() {
    RegisterView({ViewLayer::Main}, BuildModeSelectionView);
    RegisterView({ViewLayer::Main}, BuildMapSelectionView);
    RegisterView({ViewLayer::Main}, BuildRoomServiceModeSelectionView);
    RegisterView({ViewLayer::Main}, BuildRoomServiceMapSelectionView);
    RegisterView({ViewLayer::Main}, BuildRoomListView);
    RegisterView({ViewLayer::Main}, BuildRoomJoinView);
    RegisterView({ViewLayer::Main}, BuildAddLeadersView);
    RegisterView({ViewLayer::Main}, BuildRoomSetupView);
    RegisterRoomServiceRoomViews();
}

}  // namespace NORV::Velkor
