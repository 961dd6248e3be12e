#pragma once

/// Data assets whose value lives in the preferences. The asset's name is its key, unless `preferenceKey` is changed:
///
///     inline constexpr AssetKey<StringPreferenceData> SelectedCar{"SelectedCar"};

#include <string>

#include "core/data/scriptable_data.h"
#include "platform/base/preferences.h"

namespace NORV {

/// Every `SetValue` is written at once. The owner loads the value with `Initialize()` at start.
template <class T>
class PlayerPreferenceData : public BaseScriptableData<T> {
public:
    bool HasKey() const { return Preferences::HasKey(preferenceKey); }
    virtual void RemovePref() {}
    /// Writes the value to the preferences.
    virtual void UpdateData() = 0;

    std::string preferenceKey;
    T defaultPreferenceValue{};

protected:
    void OnLoad() override {
        if (preferenceKey.empty()) preferenceKey = this->Name();
    }
    void OnValueAssigned() override { UpdateData(); }
};

class IntPreferenceData : public PlayerPreferenceData<int> {
public:
    void Initialize() { SetValue(Preferences::GetInt(preferenceKey, defaultPreferenceValue)); }
    void UpdateData() override { Preferences::SetInt(preferenceKey, Value()); }
    void RemovePref() override { Preferences::DeleteKey(preferenceKey); }
};

class StringPreferenceData : public PlayerPreferenceData<std::string> {
public:
    void Initialize() { SetValue(Preferences::GetString(preferenceKey, defaultPreferenceValue)); }
    void UpdateData() override { Preferences::SetString(preferenceKey, Value()); }
};

}  // namespace NORV
