#pragma once

#include "economy/data/inventory.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {

/// The picture that stands for a currency in counters, prices and rewards.
SpritePtr CurrencyIcon(CurrencyType currency);
std::string CurrencyIconKey(CurrencyType currency);

}  // namespace NORV::Velkor
