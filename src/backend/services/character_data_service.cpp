/*
 * Keeps the saved data of the player's characters in a map by id, beside a waiting list of ids
 * still to be read. Sign-in resets both, lists the account's characters and fetches the selected
 * car's. Later requests fetch the selected car if the map lacks it, and newly added characters
 * start a routine that works through the list in chunks. These reads all go through Fetch, which
 * fills the map and shortens the list on success and leaves both alone on failure.
 */
#include "backend/services/character_data_service.h"

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_functions.h"
#include "car/garage/data/car_saved_data.h"
#include "core/data/game_state.h"
#include "platform/backend_client/backend_client.h"

namespace NORV::Velkor {
namespace {

constexpr size_t MaxCharacterChunkSize = 3;

void LogFailure(const BackendError* error) {
    if (error) Log::Error("Got an error in character -> " + error->Message);
}

}  // namespace

Ref<CarConfiguration> GetSelectedCarConfiguration() {
    const Asset<CarContainer> cars;
    const Asset selectedId(CarPreferences::SelectedCarId);
    if (const auto selected = cars->GetCar(Preferences::GetString(selectedId->preferenceKey))) return selected;
    return cars->GetCar(DefaultCarIdOf(Asset<BackendPlayerScriptableData>()->TitleData()));
}

void CharacterDataService::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &CharacterDataService::OnBackendLogin);
    Asset<BackendAddCharacterEvent>()->AddListener(this, &CharacterDataService::OnBackendAddCharacter);
}

void CharacterDataService::OnBackendLogin(const LoginResult& result) {
    // Whatever an earlier sign-in left behind is dropped first, as it may belong to another
    // account.
    m_Characters->Value().clear();
    m_Characters->charactersToGet.clear();
    const Ref<CarConfiguration> car = GetSelectedCarConfiguration();
    if (result.Characters.empty() || !car) {
        return Asset<DataInitializeStateScriptableEvent>()->Raise(DataInitializeState::CarData);
    }
    for (const CharacterInfo& character : result.Characters) m_Characters->charactersToGet.push_back(character.Id);

    // Until the catalogue has been read, the car's name is not known; the car data service asks for it then.
    const auto selected = std::ranges::find(result.Characters, car->friendlyId, &CharacterInfo::Name);
    // A failure is just logged here; the id stays on the waiting list, so it can still be read
    // later.
    if (selected != result.Characters.end()) Fetch(selected->Id, {this, LogFailure});
}

void CharacterDataService::OnGetCharacterData(Action<> action) {
    const Ref<CarConfiguration> car = GetSelectedCarConfiguration();
    const std::string characterId = car ? car->characterId : "";
    const bool hasCharacter = !characterId.empty() && characterId != CarWithoutCharacter;
    // With nothing to fetch, the callback runs at once, before this method returns.
    if (!hasCharacter || m_Characters->Value().contains(characterId)) return action();

    Fetch(characterId, {this, [characterId, action](const BackendError* error) {
                            // Listeners hear of the new data before the caller goes on. After an
                            // error there is no event, but the caller still goes on.
                            if (!error) Asset(Events::CharacterDataUpdated)->Raise(characterId);
                            action();
                            LogFailure(error);
                        }});
}

void CharacterDataService::OnBackendAddCharacter(const std::vector<std::string>& characterIds) {
    std::vector<std::string>& waiting = m_Characters->charactersToGet;
    waiting.insert(waiting.end(), characterIds.begin(), characterIds.end());
    // A running routine reads the list afresh for each chunk, so it finds the ids just added
    // without a second routine.
    if (!m_FetchingOthers) m_FetchingOthers = StartTask(this, GetOtherCharacterData());
}

// Each pass sends up to three requests, a frame apart, and waits for their answers before the
// next. The list shrinks through Fetch, so seven waiting ids go out as 3, 3 and 1 if all succeed.
Routine CharacterDataService::GetOtherCharacterData() {
    // A failed chunk ends the chain until the next character is added.
    for (bool hasFailed = false; !hasFailed && !m_Characters->charactersToGet.empty();) {
        // Works on a copy, because answers that arrive during the loop erase ids from the list
        // itself.
        std::vector<std::string> chunk = m_Characters->charactersToGet;
        // The minimum matters when fewer than three ids wait: a plain resize to 3 would pad the
        // chunk with empty ids.
        chunk.resize(std::min(chunk.size(), MaxCharacterChunkSize));
        std::vector<Completion<bool>> answers;
        for (const std::string& characterId : chunk) {
            const Completion<bool> answer = answers.emplace_back();
            Fetch(characterId, {this, [answer](const BackendError* error) { answer.Set(!error); }});
            co_await NextFrame();
        }
        // Every answer is awaited, even after a failure, so no request of this chunk is still open
        // when the routine ends or goes on.
        for (const Completion<bool>& answer : answers) hasFailed |= !co_await answer;
    }
}

void CharacterDataService::Fetch(const std::string& characterId, Action<const BackendError*> done) {
    const auto onResult = [this, characterId, done](const CharacterDataResult& result) {
        // Two fetches of one character can overlap; the data that arrives first is kept.
        m_Characters->Value().try_emplace(characterId, CarSavedData::Parse(result.Data));
        std::erase(m_Characters->charactersToGet, characterId);
        done(nullptr);
    };
    BackendClient::Instance().Send(GetCharacterDataRequest{characterId, CarSavedData::Keys()}, {this, onResult},
                                   {this, [done](const BackendError& error) { done(&error); }});
}

// Writes to the back-end alone; the copy held in the map is not changed here.
void CharacterDataService::UpdateData(const std::string& characterId, TextMap data,
                                      Action<const BackendError*> action) {
    const auto onResult = [action](const EmptyResult& result) {
        Log::Info("Res : " + ToJson(result));
        action(nullptr);
    };
    const auto onError = [action](const BackendError& error) {
        Log::Error("Err : " + ToJson(error));
        action(&error);
    };
    BackendClient::Instance().Send(UpdateCharacterDataRequest{characterId, std::move(data)}, {this, onResult},
                                   {this, onError});
}

}  // namespace NORV::Velkor
