#pragma once

#include "platform/scene/catalogue.h"
#include "platform/scene/data_asset.h"

namespace NORV {

class BaseView;
class UIManager;

/// Knows the templates of each view that one manager can show: one for left-to-right languages and, where the view
/// has one, one for right-to-left languages. While `isRtlViews` is set, views are made from the second.
/// A view without a right-to-left template is the same in both directions, and is not rebuilt when the language
/// changes.
class ViewContainer : public DataAsset {
public:
    struct ViewItem {
        TypeId viewType;
        AssetReference assetReference;
        /// Unset when the view has no right-to-left template.
        AssetReference rtlAssetReference;
    };

    std::vector<ViewItem> views;
    bool isRtlViews = false;

    /// The first item of that type; null when it has none.
    const ViewItem* TryGetViewItem(TypeId viewType) const;
    bool HasView(TypeId viewType) const { return TryGetViewItem(viewType) != nullptr; }
    /// False, with an error, for a type that the container does not hold.
    bool HasRtlView(TypeId viewType) const;
    /// The template for the current direction. A right-to-left one that is missing is reported, and the other used.
    AssetReference ChooseTemplate(const ViewItem& item) const;

    /// Answers in a later frame with the new view, still inactive, or with none. An unknown type is answered at once.
    void GenerateView(TypeId viewType, UIManager& manager, Action<Ref<BaseView>> result) const;
    void DestroyView(BaseView& view) const;
};

}  // namespace NORV
