/*
 * Loads a currency's sprite by a key built from its enumerator's name, so renaming an enumerator
 * changes the asset that is looked up.
 */
#include "ui/framework/widgets/currency_icons.h"

#include "platform/base/enum_names.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

SpritePtr CurrencyIcon(CurrencyType currency) {
    return Catalogue::Load<Sprite>(CurrencyIconKey(currency));
}

std::string CurrencyIconKey(CurrencyType currency) {
    return "Icons/Currency/" + std::string(EnumName(currency));
}

}  // namespace NORV::Velkor
