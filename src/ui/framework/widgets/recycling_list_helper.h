#pragma once

#include <map>

#include "platform/scene/component.h"

namespace NORV {

class RecyclingList;

/// A component of a cell that wants to know when the cell has left the view.
class IListCell {
public:
    virtual void ListCellReturned() = 0;

protected:
    ~IListCell() = default;
};

/// Supplies and fills the cells of the RecyclingList on the same object.
class RecyclingListHelper : public Component {
public:
    /// Builds one cell.
    ObjectBuilder item;

    virtual void ProvideData(SceneObject& cell, int index) = 0;
    Ref<SceneObject> GetObject(int index);
    void ReturnObject(SceneObject& cell);

protected:
    void OnCreate() override;
    virtual void Init() = 0;
    RecyclingList& List() const;

    /// Objects that serve an index in place of a pooled cell.
    std::map<int, Ref<SceneObject>> fixedCells;

private:
    std::vector<Ref<SceneObject>> m_Pool;
};

}  // namespace NORV
