/*
 * Shows the selected car's name and details and leads on to the screens that change it. A tile's
 * click goes through Open, which plays the icon's animation and then swaps the screens while the
 * input is blocked. The police tabs send a toggle request and are redrawn from the garage car once
 * the answer comes.
 */
#include "ui/screens/garage/car_upgrade_view.h"

#include "car/car_properties.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "ui/data/garage_events.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/decals/decal_views.h"
#include "ui/screens/garage/car_details.h"
#include "ui/screens/garage/car_upgrade_icon_animation.h"
#include "ui/screens/workshop/workshop_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

namespace {

// These are the positions at which the layout adds the tabs.
constexpr int MarkedTab = 0, SecretTab = 1;

// Looked up on each call, so the result follows a change of car; there must be a car in the
// garage.
const CarProperties& GarageCar() {
    return *Asset<PlayerActorData>()->Value().garageCar;
}

int TabOfGarageCar() {
    return GarageCar().carConfiguration->secretPoliceEnable ? SecretTab : MarkedTab;
}

}  // namespace

// The hub may be opened with or without data, and both ways have to fill in the car.
void CarUpgradeView::OnViewShown() {
    ShowCar();
}

void CarUpgradeView::OnDataShown(const CarUpgradeViewData& data) {
    ShowCar();
}

void CarUpgradeView::ShowCar() {
    const Ref<CarConfiguration> car = Asset<CarContainer>()->GetCar(Asset(CarPreferences::SelectedCarId)->Value());
    carNameText->SetText(car->ShownCarName());
    carDetailsHandler->SetData(*car);
    RefreshSecretPolicePanel();
}

void CarUpgradeView::RefreshSecretPolicePanel() {
    const Asset<CareerData> career;
    // With a lowest rank of 5, a police player of rank 5 sees the panel, while rank 4 or another
    // active career does not.
    const int lowestRank = career->Value().gameCareerConfig.policeCareer.minLevelForSecretPolice;
    const bool mayGoSecret =
        career->GetActiveCareerType() == CareerType::Police && career->Progression().currentRank >= lowestRank;
    secretPolicePanel->SetActive(mayGoSecret);
    if (mayGoSecret) secretPoliceTabGroupHandler->HighlightSelectedTab(TabOfGarageCar());
}

void CarUpgradeView::ToggleSecretPolice(int tabIndex) {
    // The request flips the state, whichever tab was pressed.
    if (tabIndex == TabOfGarageCar()) return;
    // A refused change leaves the car as the server holds it, and the tabs show that.
    const auto onAnswer = [this](bool isSaved, const std::string& refusal) {
        Asset(Events::Processing)->Raise(false);
        RefreshSecretPolicePanel();
        // A refusal without a text still gets a general message.
        if (!isSaved)
            GlobalUI()->ShowToastMessageView(refusal.empty() ? "Something went wrong" : refusal, MessageType::Error);
    };
    // Raised before the request, so that even an immediate answer switches the indicator off after
    // it was switched on.
    Asset(Events::Processing)->Raise(true);
    Asset<ToggleSecretPoliceEvent>()->Raise({{this, onAnswer}});
}

void CarUpgradeView::OnEngineUpgradeButtonClick() {
    // The only tile that passes true for addInStack; the others hide the hub with false.
    Open(*engine, TypeId::Of<EngineUpgradeView>(), true);
}

void CarUpgradeView::OnPaintButtonClick() {
    // Only a police car in its marked state is refused: the same car with the secret state on may
    // be painted. Decals follow the same rule.
    if (GarageCar().state.isPolice && TabOfGarageCar() == MarkedTab)
        return GlobalUI()->ShowToastMessageView("Secret Police Member", MessageType::Error);
    Open(*paint, TypeId::Of<CarPaintView>());
}

void CarUpgradeView::OnDecalButtonClick() {
    if (GarageCar().state.isPolice && TabOfGarageCar() == MarkedTab)
        return GlobalUI()->ShowToastMessageView("Secret Police Member", MessageType::Error);
    Open(*decal, TypeId::Of<CarDecalView>());
}

void CarUpgradeView::OnRimsButtonClick() {
    Open(*rims, TypeId::Of<CarsRimsView>());
}

void CarUpgradeView::OnTuneButtonClick() {
    Open(*carTuning, TypeId::Of<CarTuningView>());
}

void CarUpgradeView::OnPartsButtonClick() {
    Open(*parts, TypeId::Of<CarVisualCustomizationView>());
}

void CarUpgradeView::Open(CarUpgradeIconAnimation& icon, TypeId screen, bool addInStack) {
    const auto open = [=, this] {
        // Two fingers may have pressed two tiles.
        if (!IsOpen()) return;
        // The screen frees the input once it has come in.
        Asset(Events::ToggleUIInputBlocker)->Raise(true);
        // Runs from the icon's delayed call, not from within the click, which is why the view's
        // state is checked again above.
        ContextUIManager()->ShowView(screen);
        Hide(addInStack, false);
    };
    icon.PlayAnimation({this, open});
}

void CarUpgradeView::OnBack() {
    // No upgrade screen follows that would free the input, so this flag tells OnViewHideOver to do
    // it.
    m_IsNeedToHideBlocker = true;
    Asset(Events::ToggleUIInputBlocker)->Raise(true);
    // Without data, or when opened from elsewhere, going back leads to the home view.
    const bool isFromSelection = ViewData() && ViewData()->typeOfView == TypeId::Of<CarSelectionView>();
    Hide(false, false);
    ContextUIManager()->ShowView(isFromSelection ? TypeId::Of<CarSelectionView>() : TypeId::Of<HomeView>());
}

void CarUpgradeView::OnViewHidden() {
    Asset(Events::UpdateUserCustomProperties)->Raise();
}

void CarUpgradeView::OnViewHideOver() {
    Log::Info("Hide OVer");
    // Clearing the flag here keeps a later hide through Open from freeing the input too early.
    if (std::exchange(m_IsNeedToHideBlocker, false)) Asset(Events::ToggleUIInputBlocker)->Raise(false);
}

}  // namespace NORV::Velkor
