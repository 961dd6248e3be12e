/*
 * Shows the wardrobe of the active career and leads back to the home screen.
 */
#include "car/garage/data/car_events.h"
#include "gameplay/career/data/career_data.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/wardrobe/wardrobe_views.h"

namespace NORV::Velkor {

void CharacterCustomizationView::OnViewShown() {
    const Asset<CareerData> career;
    const CareerType type = career->GetActiveCareerType();
    drifterWardrobe->SetActive(type == CareerType::Drifter);
    policeWardrobe->SetActive(type == CareerType::Police);
    // Takes the rank reached, which decides the locks, not the rank of the uniform worn.
    if (type == CareerType::Police) policeCharacterCustomizationHandler->Show(career->Progression().currentRank);
    // Afresh each time, so that the worn outfit is the one previewed.
    if (type == CareerType::Drifter) characterCustomizationHandler->SelectSort(0, true);
}

void CharacterCustomizationView::OnBack() {
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
    // Raised here for both careers, since only the drifters' handler raises it when disabled.
    Asset(Events::ReleaseCharacter)->Raise();
}

}  // namespace NORV::Velkor
