/*
 * Keeps a row of dots in step with a paged scroll area and turns its page on a timer.
 * GeneratePagination replaces the dots, and needs scrollSnap to be set. The scroll area's
 * onPageChanged, GoToPage and the timer in OnFrame then lead to UpdatePaginationVisuals, which
 * lights the dot of the current page.
 */
#include "ui/framework/widgets/page_navigator.h"

#include "platform/canvas/scroll_view.h"

namespace NORV {

void PageNavigator::OnEnable() {
    if (!scrollSnap) return Log::Error("The scroll-snap reference of \"{}\" is missing.", Object().Path());
    scrollSnap->onPageChanged.Add(this, &PageNavigator::UpdatePaginationVisuals);
}

void PageNavigator::OnDisable() {
    if (scrollSnap) scrollSnap->onPageChanged.RemoveAll(this);
}

void PageNavigator::GeneratePagination(int pageCount) {
    ReleasePages();
    for (int page = 0; page < pageCount; ++page) {
        const Ref<Toggle> dot =
            paginationContainer->CreateChild("Dot", paginationTogglePrefab)->GetComponentInChildren<Toggle>();
        dot->SetGroup(this);
        dot->SetIsOnWithoutNotify(page == 0);
        m_PaginationDots.push_back(dot);
    }
    UpdatePaginationVisuals(scrollSnap->CurrentPage());
}

void PageNavigator::ReleasePages() {
    for (const Ref<SceneObject>& dot : paginationContainer->Children()) dot->DestroyNow();
    m_PaginationDots.clear();
}

void PageNavigator::GoToPage(int page) {
    scrollSnap->GoToPage(page);
    UpdatePaginationVisuals(page);
    m_Timer = 0;
}

void PageNavigator::UpdatePaginationVisuals(int page) {
    // The argument only decides whether to redraw; the lit dot is taken from CurrentPage().
    if (page < 0 || page >= m_PaginationDots.size()) return;
    for (int i = 0; i < m_PaginationDots.size(); ++i) {
        m_PaginationDots[i]->SetIsOnWithoutNotify(i == scrollSnap->CurrentPage());
    }
}

void PageNavigator::OnFrame() {
    // The timer stands still without dots, and a page count of zero must not reach the remainder
    // below.
    if (m_PaginationDots.empty() || scrollSnap->PageCount() == 0) return;
    m_Timer += Time::Delta();
    // The remainder wraps round: on page 2 of 3, (2 + 1) % 3 gives page 0.
    if (m_Timer >= autoScrollInterval) GoToPage((scrollSnap->CurrentPage() + 1) % scrollSnap->PageCount());
}

}  // namespace NORV
