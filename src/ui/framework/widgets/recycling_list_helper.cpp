/*
 * Lends cells to the recycling list on the same object and takes them back for reuse. OnCreate
 * connects the list's callbacks before it calls Init, so a derived class starts with the list
 * already wired.
 */
#include "ui/framework/widgets/recycling_list_helper.h"

#include "platform/canvas/scroll_view.h"

namespace NORV {

RecyclingList& RecyclingListHelper::List() const {
    return *GetComponent<RecyclingList>();
}

void RecyclingListHelper::OnCreate() {
    List().takeCell = {this, &RecyclingListHelper::GetObject};
    List().returnCell = {this, &RecyclingListHelper::ReturnObject};
    List().fillCell = {this, &RecyclingListHelper::ProvideData};
    Init();
}

Ref<SceneObject> RecyclingListHelper::GetObject(int index) {
    // A fixed cell takes precedence over the pool, and a new cell is built only when the pool is
    // empty.
    if (const auto fixed = fixedCells.find(index); fixed != fixedCells.end()) return fixed->second;
    if (m_Pool.empty()) return Object().CreateChild("Cell", item);
    const Ref<SceneObject> cell = m_Pool.back();
    m_Pool.pop_back();
    cell->SetActive(true);
    return cell;
}

void RecyclingListHelper::ReturnObject(SceneObject& cell) {
    const bool isFixed =
        std::ranges::any_of(fixedCells, [&](const auto& entry) { return entry.second.Get() == &cell; });
    // A fixed cell must stay out of the pool, or it could be handed out for another index.
    if (!isFixed) {
        for (const Ref<IListCell>& part : cell.GetComponents<IListCell>()) part->ListCellReturned();
        m_Pool.emplace_back(&cell);
    }
    cell.SetActive(false);
    cell.SetParent(ObjectRef(), Keep::Local);
}

}  // namespace NORV
