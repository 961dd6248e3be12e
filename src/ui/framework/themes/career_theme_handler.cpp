/*
 * Switches a widget's objects, sprites and colours between a police and a drifter variant,
 * skipping each reference that is not set.
 */
#include "ui/framework/themes/career_theme_handler.h"

namespace NORV::Velkor {

void CareerThemeHandler::Init(CareerType careerType) const {
    // The choice has two ways only, so a career type added later gets the drifter look until it is
    // handled here.
    const bool isPolice = careerType == CareerType::Police;
    if (gameObjectToChangeState) gameObjectToChangeState->SetActive(isPolice ? enableForPolice : enableForDrifter);
    if (bgImage) bgImage->SetSprite(isPolice ? policeBG : drifterBG);
    if (imageToChangeColor) imageToChangeColor->SetColor(isPolice ? policeColor : drifterColor);
    if (textToChangeColor) textToChangeColor->SetColor(isPolice ? policeTextColor : drifterTextColor);
    if (policeGradientObject) policeGradientObject->SetActive(isPolice);
    if (drifterGradientObject) drifterGradientObject->SetActive(!isPolice);
}

}  // namespace NORV::Velkor
