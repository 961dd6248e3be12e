#pragma once

// The home screen's carousel: one page for each offer that has a picture for it, rebuilt each time it is shown.

#include "platform/canvas/scroll_view.h"
#include "platform/scene/component.h"

namespace NORV {
class PageNavigator;
}

namespace NORV::Velkor {

class RemotePicture;

class OfferCarouselItem final : public Component {
public:
    Ref<RemotePicture> offerImage;
    Ref<SceneObject> loader;

    void Init(const std::string& id, const std::string& url);
    /// Opens the store's offers tab on this offer.
    void OnOffer();

    const std::string& UniqueId() const { return m_UniqueId; }

private:
    std::string m_ContentId, m_UniqueId;
};

class OfferCarouselHandler final : public Component {
public:
    Ref<SceneObject> offerCarouselItems, offerContentParent, offerCarouselParent;
    Ref<PageNavigator> pageNavigator;
    Ref<PagedScrollView> scrollSnap;

    const std::vector<Ref<OfferCarouselItem>>& Items() const { return m_OfferCarouselItems; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    void TearDown();
    Routine WatchEnds();

    int m_TotalPages = 0;
    std::vector<Ref<OfferCarouselItem>> m_OfferCarouselItems;
    RoutineHandle m_Watch;
};

}  // namespace NORV::Velkor
