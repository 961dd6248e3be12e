#pragma once

#include "backend/backend_manager.h"
#include "platform/backend_client/operations.h"

namespace NORV::Velkor {

class BackendCharacterData;
class CarConfiguration;

/// The stored selection, or else the title's default car; nothing when neither names a car.
Ref<CarConfiguration> GetSelectedCarConfiguration();

/// Reads and writes the saved data of the player's cars, each of which is a character on the back-end. The selected
/// car is read at sign-in, the others when they are wanted.
class CharacterDataService : public BackendService {
public:
    /// Makes sure that the selected car's data is there. Calls back in any case.
    void OnGetCharacterData(Action<> action);
    /// The callback's error is null on success.
    void UpdateData(const std::string& characterId, TextMap data, Action<const BackendError*> action = {});

protected:
    void AddListeners() override;

private:
    void OnBackendLogin(const LoginResult& result);
    void OnBackendAddCharacter(const std::vector<std::string>& characterIds);
    Routine GetOtherCharacterData();
    /// Stores the character, unless it has arrived meanwhile, and takes it off the waiting list.
    void Fetch(const std::string& characterId, Action<const BackendError*> done);

    Asset<BackendCharacterData> m_Characters;
    RoutineHandle m_FetchingOthers;
};

}  // namespace NORV::Velkor
