#pragma once

#include <string>

#include "core/data/scriptable_data.h"
#include "platform/base/json.h"
#include "platform/base/log.h"

namespace NORV {
struct BackendError;
struct UpdateUserDataResult;
}  // namespace NORV

namespace NORV::Velkor {

/// Writes one entry of the user data.
void SendPlayerData(const std::string& key, std::string value,
                    Action<const UpdateUserDataResult*, const BackendError*> onAnswer);

/// A data asset whose value lives in the back-end's user data. Only `UpdateData` sends it.
template <class T>
class BackendPlayerData : public BaseScriptableData<T> {
public:
    /// Takes the value that a sign-in brought. Until then nothing is sent, so that no default overwrites it.
    void InitializeSignedIn(T value) {
        this->Initialize(std::move(value));
        m_IsSignedIn = true;
    }
    bool IsSignedIn() const { return m_IsSignedIn; }

    /// The answer has either a result or an error. Before a sign-in there is none.
    void UpdateData(T value, Action<const UpdateUserDataResult*, const BackendError*> onAnswer = {}) {
        this->Initialize(std::move(value));
        if (m_IsSignedIn) SendPlayerData(playerDataKey, ToJson(this->Value()), std::move(onAnswer));
    }

    std::string playerDataKey;

protected:
    void OnValueAssigned() override {
        Log::Warning("To update data on backend for player data, UpdateData call is required.");
    }

private:
    bool m_IsSignedIn = false;
};

}  // namespace NORV::Velkor
