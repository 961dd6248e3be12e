#pragma once

#include <concepts>
#include <memory>

#include "platform/base/type_id.h"

namespace NORV {

/// Base of every record that is handed to a view. Derived records stay aggregates:
///
///     manager->ShowView<ShopView>(ShopViewData{.tabIndex = 1});
struct ViewDataContext {};

/// Any view's record, or none. The view, the back stack and the caller share it.
class AnyViewData {
public:
    AnyViewData() = default;

    template <std::derived_from<ViewDataContext> T>
    AnyViewData(std::shared_ptr<T> record) : m_Type(record ? TypeId::Of<T>() : TypeId()), m_Record(std::move(record)) {}

    template <std::derived_from<ViewDataContext> T>
    AnyViewData(T record) : AnyViewData(std::make_shared<T>(std::move(record))) {}

    explicit operator bool() const { return m_Record != nullptr; }
    TypeId Type() const { return m_Type; }

    /// Null unless it is exactly a T.
    template <class T>
    T* As() const {
        return m_Type == TypeId::Of<T>() ? static_cast<T*>(m_Record.get()) : nullptr;
    }

private:
    TypeId m_Type;
    std::shared_ptr<ViewDataContext> m_Record;
};

}  // namespace NORV
