#pragma once

/// Data assets that hold one value, which screens and managers share instead of holding each other.
///
///     class NitroData : public BaseScriptableData<NitroConfig> {
///     public:
///         Multicast<int> onChanged;
///     };
///     Asset<NitroData> m_Nitro;
///     m_Nitro->Value().count += 1;

#include <utility>

#include "platform/base/delegate.h"
#include "platform/scene/data_asset.h"

namespace NORV {

template <class T>
class BaseScriptableData : public DataAsset {
public:
    /// A change through this reference is seen by all, but is not persisted.
    T& Value() { return m_Value; }
    const T& Value() const { return m_Value; }
    /// Persistent kinds also store the value, or warn that they do not.
    void SetValue(T value) {
        m_Value = std::move(value);
        OnValueAssigned();
    }
    /// Takes loaded data, and does nothing else.
    void Initialize(T value) { m_Value = std::move(value); }

protected:
    virtual void OnValueAssigned() {}

private:
    T m_Value{};
};

}  // namespace NORV
