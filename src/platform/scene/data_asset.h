#pragma once

// Data assets: shared state and event channels that last for the whole run. They need no wiring.
//
//     Asset<CareerData> m_Career;                                           // the one asset of its type
//     inline constexpr AssetKey<BoolScriptableEvent> ToggleHud{"ToggleHud"};  // one of several, declared once in data/
//     Asset<BoolScriptableEvent> m_ToggleHud{ToggleHud};
//
// An asset is made when first used. Its authored values come from its constructor or OnLoad, and from
// DataAssets::Define. A layer's own singletons are best kept as data assets too, since Application::Shutdown then
// resets them.

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/owner.h"
#include "platform/base/type_id.h"

namespace NORV {

class DataAsset : public Owner {
public:
    virtual ~DataAsset() = default;

    /// Its key's name, or else its class's.
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

protected:
    /// Once, when it is first used and has its name; before the set-up given to DataAssets::Define.
    virtual void OnLoad() {}
    /// At exit, after the scenes are gone.
    virtual void OnUnload() {}

private:
    friend class DataAssets;
    friend struct SceneInternals;

    std::string m_Name;
};

/// Names one of several assets of a type.
template <class T>
struct AssetKey {
    std::string_view name;
};

class DataAssets {
public:
    template <class T>
    static T& Get(std::string_view name = {}) {
        return static_cast<T&>(FindOrMake(TypeId::Of<T>(), name, []() -> DataAsset* { return new T; }));
    }

    /// Gives an asset its authored values: when it is first used, or now if it has been.
    template <class T>
    static void Define(AssetKey<T> key, std::type_identity_t<std::function<void(T&)>> setUp) {
        AddSetUp(TypeId::Of<T>(), key.name, [setUp](DataAsset& asset) { setUp(static_cast<T&>(asset)); });
    }
    template <class T>
    static void Define(std::function<void(T&)> setUp) {
        Define(AssetKey<T>{}, std::move(setUp));
    }

private:
    static DataAsset& FindOrMake(TypeId type, std::string_view name, DataAsset* (*make)());
    static void AddSetUp(TypeId type, std::string_view name, std::function<void(DataAsset&)> setUp);
};

/// Reaches a shared asset. T may be incomplete where this is only stored.
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(AssetKey<T> key) : m_Name(key.name) {}

    T* Get() const {
        if (!m_Found) m_Found = &DataAssets::Get<T>(m_Name);
        return m_Found.Get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Asset& other) const { return m_Name == other.m_Name; }

private:
    std::string_view m_Name;
    mutable Ref<T> m_Found;
};

template <class T>
Asset(AssetKey<T>) -> Asset<T>;

}  // namespace NORV
