#pragma once

// The season pass screens, for those who only show them: the tier track, the tier purchase panel, the single-track
// screen and the store's page that sells the pass.

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class OldSeasonPassView;
class SeasonPassShopView;
class SeasonPassTierView;
class SeasonPassView;
class VelkorBaseView;

/// Builds the page that sells the pass into a page of the store.
Ref<VelkorBaseView> AddSeasonPassShopPage(Kit::Box page);

void RegisterSeasonPassViews();

}  // namespace NORV::Velkor
