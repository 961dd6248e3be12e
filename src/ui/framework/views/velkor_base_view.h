#pragma once

// The bases of the game's screens: VelkorBaseView, or VelkorDataView<Record> for one that is handed a record.
// A view does its work in the hooks of base_view.h. See view_registry.h for the template.

#include "ui/framework/views/base_view.h"

namespace NORV::Velkor {

class CareerThemeHandler;
class TopBarView;

/// Each time it is shown it comes to the front, shows its top bar, asks for a blurred background and is reported.
class VelkorBaseView : public BaseView {
public:
    int overrideSubThemeIndex = 0;
    Ref<TopBarView> topBarView;
    /// For the derived views that restyle themselves by career.
    std::vector<Ref<CareerThemeHandler>> careerThemeHandlers;

    int GetSubThemeIndex() const { return overrideSubThemeIndex; }

protected:
    void AfterShowView() final;
};

template <class Data>
class VelkorDataView : public DataView<Data, VelkorBaseView> {};

/// Reports "screen_impression", and remembers the screen as the last one open.
void LogScreenImpression(const std::string& screenName, const std::string& parentScreenName = {});

}  // namespace NORV::Velkor
