/*
 * Runs the money and difficulty side of the lock game, working wholly through channels that it
 * binds on the shared config asset. A try passes through it in order: the screen asks the price,
 * the deduction is sent to the back-end, the answer stores the dealt try, the speed is read from
 * that try, and the result changes the failure count. That count drives both the price and the
 * fallback speed; it is kept in memory and in preferences, and the two are written together. A
 * win, or the release of the drifter whose progression it holds, sets it back to zero.
 */
#include "gameplay/career/mini_game_manager.h"

#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "backend/data/login_payload.h"
#include "car/garage/managers/garage_requests.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/role_functions.h"
#include "platform/base/preferences.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

constexpr const char* Location = "MiniGameManager";

}  // namespace

void MiniGameManager::OnManagerCreate() {
    m_Login->AddListener(this, &MiniGameManager::OnBackendLogin);
    m_Config->deductCurrencyAction = {this, &MiniGameManager::OnDeductCurrency};
    m_Config->getCurrencyPrice = {this, [this](Action<const InventoryItem&> answer) {
                                      if (answer) answer(GetMiniGameCurrentPrice());
                                  }};
    m_Config->onMiniGameUiResult.Add(this, &MiniGameManager::OnMiniGameUiResult);
    if (Preferences::HasKey(AttemptsPreference)) m_NumberOfTimeTried = Preferences::GetInt(AttemptsPreference);
    // The career is known only after sign-in, and may change: the release is followed for whichever drifter it is.
    m_CareerData->onPlayerCareerInitialized.Add(this, &MiniGameManager::OnCareerInitialized);
    // Called once by hand, because the career may have been initialized before this listener was
    // added. If the active career is not Drifter, the call only drops the hold.
    OnCareerInitialized(m_CareerData->GetActiveCareerType());
}

void MiniGameManager::OnManagerDestroy() {
    m_Config->deductCurrencyAction = {};
    m_Config->getCurrencyPrice = {};
    m_Config->onMiniGameUiResult.RemoveAll(this);
    for (MiniGame& game : m_Config->Value().miniGames) game.config.OnGetCircleSpeed = {};
    if (auto* drifter = dynamic_cast<DrifterCareerProgression*>(m_DrifterHold.get()))
        drifter->onReleaseFromJail.RemoveAll(this);
}

// Moves the release listener from the old progression to the new one. The old listener is removed
// before the hold is dropped, since the hold is what keeps that progression alive. Being told of
// the same career twice still leaves one listener.
void MiniGameManager::OnCareerInitialized(CareerType career) {
    if (auto* old = dynamic_cast<DrifterCareerProgression*>(m_DrifterHold.get()))
        old->onReleaseFromJail.RemoveAll(this);
    m_DrifterHold.reset();
    if (career != CareerType::Drifter) return;
    m_DrifterHold = m_CareerData->Value().playerCareerConfig.playerCareerProgression;
    if (auto* drifter = dynamic_cast<DrifterCareerProgression*>(m_DrifterHold.get()))
        drifter->onReleaseFromJail.Add(this, &MiniGameManager::OnPlayerReleaseFromJail);
}

void MiniGameManager::OnBackendLogin(const LoginResult& login) {
    auto root = ReadTitleData<MiniGamesRoot>(login, Constant::TitleMiniGameConfig);
    if (!root) return;
    m_Config->SetValue(std::move(*root));
    // The speed channel lives inside the value that SetValue has just replaced, so it must be
    // bound after it and again at each login.
    if (!m_Config->Value().miniGames.empty())
        m_Config->Value().miniGames.front().config.OnGetCircleSpeed = {this, &MiniGameManager::GetCurrentSpeed};
}

int MiniGameManager::TriesPaidByServer() const {
    const auto* drifter = m_CareerData->GetPlayerProgression<DrifterCareerProgression>();
    const DataRecord* stored =
        Asset<BackendPlayerScriptableData>()->ReadOnlyData().Find(Constant::ServerDataMiniGameTries);
    // The server's count belongs to one sentence, known by its release time. If the record says 3
    // paid tries but carries the release time of an earlier arrest, the result is 0.
    if (!drifter || !drifter->arrestRecord || !stored) return 0;
    const auto tries = FromJson<MiniGameTries>(stored->Value, {.onError = [](const JsonError&) {}});
    return tries.releaseAtTicks == drifter->arrestRecord->releaseAtTicks ? tries.paid : 0;
}

// Asking the price can also change the count: with 2 failures known here and 3 tries paid on the
// server, the count becomes 3 and is stored before the price is worked out.
InventoryItem MiniGameManager::GetMiniGameCurrentPrice() {
    // A try that was paid for and never finished, as when the game was closed during it, counts as lost.
    if (const int paid = TriesPaidByServer(); paid > m_NumberOfTimeTried) {
        m_NumberOfTimeTried = paid;
        Preferences::SetInt(AttemptsPreference, m_NumberOfTimeTried);
    }
    const MiniGamesRoot& root = m_Config->Value();
    InventoryItem price = root.currencyItem;
    price.Amount = MiniGameTryPrice(price.Amount.value_or(0), root.failureCostPercentage, m_NumberOfTimeTried);
    return price;
}

void MiniGameManager::OnDeductCurrency(Action<bool, const std::string&> response) {
    m_PendingDeduction = std::move(response);
    // The pending response is taken out before it is called, so it runs at most once, and it may
    // itself start a new deduction.
    const auto answer = [this](bool isPaid, const std::string& refusal = {}) {
        if (auto respond = std::exchange(m_PendingDeduction, {})) respond(isPaid, refusal);
    };
    const InventoryItem price = GetMiniGameCurrentPrice();
    // An empty id counts as blank too, because all_of holds for an empty range. An amount that is
    // not set is refused, while a set amount of zero goes on to the back-end.
    const bool isBlank = std::ranges::all_of(price.Id, [](unsigned char c) { return std::isspace(c); });
    if (isBlank || !m_Config->Value().currencyItem.Amount) {
        Log::Info("Currency Inventory is invalid.");
        return answer(false);
    }
    const SubtractCurrentRequest request{
        .itemId = price.Id, .amount = price.Amount.value_or(0), .placement = Constant::PlacementPlayMiniGame};
    const auto onAnswer = [this, answer](const FunctionAnswer<MiniGameTryResult>& result) {
        if (!result.Succeeded()) {
            Log::Error("Error in Subtract Current Response");
            Log::Error("Error code : {0}", result.error ? "BackendError" : EnumName(result.result.errorCode));
            Log::Error("Error message : {0}", result.Message());
            return answer(false, result.IsShortOfFunds() ? ShortOfFundsWords(result.Message()) : std::string());
        }
        // The server charged the try; the balances it sent are mirrored, and its word is enough without them.
        if (!result.result.updatedCurrency.empty()) ApplyBalances(result.result.updatedCurrency, Location);
        // The try that it dealt is the one to play: its arcs, and its speed.
        m_Config->currentTry = result.result.miniGameTry.value_or(MiniGameTry{});
        // The try and its empty tap list must be in place before the answer, as the screen may
        // begin to play as soon as it hears true.
        m_Config->currentTryTaps.clear();
        answer(true);
    };
    CallWrapped<MiniGameTryResult>(Constant::FunctionSubtractCurrency, request, {this, onAnswer});
}

void MiniGameManager::OnMiniGameUiResult(bool won) {
    if (won) {
        m_NumberOfTimeTried = 0;
        Preferences::DeleteKey(AttemptsPreference);
    } else {
        ++m_NumberOfTimeTried;
        Preferences::SetInt(AttemptsPreference, m_NumberOfTimeTried);
    }
    // The count is already updated here: a first loss is logged as attempt 1, and a win always as
    // attempt 0.
    Asset<AnalyticsLogEvent>()->Log("mini_game", {{"mini_game_result", std::string(won ? "Win" : "Lose")},
                                                  {"mini_game_attempt", m_NumberOfTimeTried}});
    std::vector<AnalyticsParameter> activity{{"activity_type", std::string("MiniGamePlayed")}};
    if (won) {
        const int* xp = m_CareerData->Value().gameCareerConfig.drifterCareer.xpMapping.Find(
            DrifterXpActivityType::GainOpenJailDoor);
        activity.push_back({"activity_xp", xp ? *xp : 0});
    }
    Asset<AnalyticsLogEvent>()->Log("career_activity", activity);
}

void MiniGameManager::GetCurrentSpeed(Action<float> response) {
    const std::vector<MiniGame>& games = m_Config->Value().miniGames;
    if (!response) return;
    // The speed of the dealt try comes first. Without one, the failure count picks from the
    // configured list and stays on its last entry: with 3 speeds and 5 failures the index is
    // min(5, 2) = 2. The check for an empty list must stand before size() - 1, which would wrap
    // around.
    if (m_Config->currentTry.circleSpeed > 0) return response(m_Config->currentTry.circleSpeed);
    if (games.empty() || games.front().config.circleSpeeds.empty()) return;
    const std::vector<float>& speeds = games.front().config.circleSpeeds;
    response(speeds[std::min<size_t>(m_NumberOfTimeTried, speeds.size() - 1)]);
}

void MiniGameManager::OnPlayerReleaseFromJail() {
    // The count is of tries since the last win or release: the next sentence starts at the base price.
    m_NumberOfTimeTried = 0;
    Preferences::DeleteKey(AttemptsPreference);
}

}  // namespace NORV::Velkor
