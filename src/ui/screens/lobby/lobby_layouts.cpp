#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/postcard.h"
#include "ui/screens/lobby/game_server_selection_views.h"

namespace NORV::Velkor {
namespace {

void BuildModeSelectionView(GameServerModeSelectionView& view, Kit::Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Choose A Mode", {&view, &GameServerModeSelectionView::OnBack});
    AddPostcard(AddPostcardRow(screen), Postcards::HighwayAtNoon, {"Solo", "Solo Description"},
                {&view, &GameServerModeSelectionView::OnSoloModeSelected});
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
}

}  // namespace NORV::Velkor
