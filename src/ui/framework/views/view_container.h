#pragma once

#include "platform/scene/catalogue.h"
#include "platform/scene/data_asset.h"

namespace NORV {

class BaseView;
class UIManager;

/// Knows the template of each view that one manager can show. A template serves both reading directions, since the
/// canvas mirrors it; it is built again when the direction changes, for the sake of its texts.
class ViewContainer : public DataAsset {
public:
    struct ViewItem {
        TypeId viewType;
        AssetReference assetReference;
    };

    std::vector<ViewItem> views;
    bool isRtlViews = false;

    /// Null when it has none.
    const ViewItem* TryGetViewItem(TypeId viewType) const;
    bool HasView(TypeId viewType) const { return TryGetViewItem(viewType) != nullptr; }

    /// Answers in a later frame with the new view, still inactive, or with none. An unknown type is answered at once.
    void GenerateView(TypeId viewType, UIManager& manager, Action<Ref<BaseView>> result) const;
    void DestroyView(BaseView& view) const;
};

}  // namespace NORV
