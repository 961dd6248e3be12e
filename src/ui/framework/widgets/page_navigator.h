#pragma once

#include "platform/canvas/controls.h"

namespace NORV {

class PagedScrollView;

/// The dots under a paged scroll area. It also turns the page every few seconds.
class PageNavigator : public ToggleGroup {
public:
    Ref<PagedScrollView> scrollSnap;
    float autoScrollInterval = 5;
    /// Builds one dot, which must have a Toggle.
    ObjectBuilder paginationTogglePrefab;
    Ref<SceneObject> paginationContainer;

    void GeneratePagination(int pageCount);
    void ReleasePages();
    void GoToPage(int page);
    void UpdatePaginationVisuals(int page);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFrame() override;

    std::vector<Ref<Toggle>> m_PaginationDots;
    float m_Timer = 0;
};

}  // namespace NORV
