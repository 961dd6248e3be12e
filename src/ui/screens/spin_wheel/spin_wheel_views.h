#pragma once

// The daily prize wheel, as a screen of its own and as a page of the store, for those who only show it.

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class ShopView;
class SpinWheelView;
class VelkorBaseView;

/// Builds the wheel into a page of the store, whose back button it locks while it turns.
Ref<VelkorBaseView> AddSpinWheelPage(Kit::Box page, Ref<ShopView> shop);

void RegisterSpinWheelViews();

}  // namespace NORV::Velkor
