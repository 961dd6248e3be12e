// Whether every counter that a player sees on a screen or a popup shows what it stands for: each balance counter the
// wallet's balance, the home screen's level box the player's level and experience, and the result screen's level box
// the level and experience that the play's experience brings.

#include <optional>

#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "driver/driver.h"
#include "economy/data/currency_data.h"
#include "gameplay/career/data/game_levels_data.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "platform/base/enum_names.h"
#include "platform/canvas/text.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "ui/framework/views/base_view.h"
#include "ui/framework/widgets/currency_binder.h"
#include "ui/screens/home/home_view.h"
#include "ui/screens/hud/menus/game_play_result_view.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// The numbers of a text in the order they stand, in Western or Arabic digits; separators of thousands are skipped.
std::vector<int64_t> NumbersIn(const std::string& text) {
    std::vector<int64_t> numbers;
    std::optional<int64_t> number;
    const auto digit = [](const std::string& text, std::size_t& at) -> std::optional<int> {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= '0' && byte <= '9') return byte - '0';
        // U+0660..U+0669 and U+06F0..U+06F9 are D9 A0..A9 and DB B0..B9 in UTF-8.
        if (at + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[at + 1]);
            if (byte == 0xD9 && next >= 0xA0 && next <= 0xA9) return ++at, next - 0xA0;
            if (byte == 0xDB && next >= 0xB0 && next <= 0xB9) return ++at, next - 0xB0;
        }
        return std::nullopt;
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (const std::optional<int> value = digit(text, at)) {
            number = number.value_or(0) * 10 + *value;
        } else if (number && text[at] == ',') {
            continue;
        } else if (number && text.compare(at, 2, "\xD9\xAC") == 0) {
            ++at;
        } else if (number) {
            numbers.push_back(*std::exchange(number, std::nullopt));
        }
    }
    if (number) numbers.push_back(*number);
    return numbers;
}

std::string ViewOf(const Component& part) {
    const Ref<BaseView> view = part.GetComponentInParent<BaseView>();
    return view ? view->Object().Name() : part.Object().Name();
}

/// The level that a total of experience reaches, and the experience that the next one asks for.
std::pair<int, int> LevelAt(int64_t xp) {
    const GameLevels& levels = Asset<GameLevelsScriptableData>()->Value();
    int level = 1;
    for (const auto& [number, data] : levels) {
        if (data.xp <= xp) level = std::max(level, number);
    }
    return {level, levels.ValueOr(level + 1, levels.ValueOr(level, {})).xp};
}

void CheckLevelBox(Driver::Value& found, const std::string& where, const Ref<Text>& level, const Ref<Text>& xp,
                   int64_t totalXp) {
    if (!level || !xp || !level->IsActiveAndEnabled()) return;
    const auto [expectedLevel, required] = LevelAt(totalXp);
    const std::vector<int64_t> shownLevel = NumbersIn(level->GetText());
    if (shownLevel.size() != 1 || shownLevel.front() != expectedLevel)
        found.push_back(fmt::format("{} level \"{}\" != {}", where, level->GetText(), expectedLevel));
    const std::vector<int64_t> shownXp = NumbersIn(xp->GetText());
    if (shownXp.size() != 2 || shownXp[0] != totalXp || shownXp[1] != required)
        found.push_back(fmt::format("{} experience \"{}\" != {} / {}", where, xp->GetText(), totalXp, required));
}

Driver::Value Disagreements() {
    Driver::Value found = Driver::Value::array();
    const Asset<CurrencyScriptableData> wallet;
    for (const Ref<CurrencyBinder>& counter : Scenes::FindAll<CurrencyBinder>()) {
        if (!counter->IsActiveAndEnabled() || !counter->currencyCount || !counter->currencyCount->IsActiveAndEnabled())
            continue;
        const std::string& text = counter->currencyCount->GetText();
        const std::vector<int64_t> shown = NumbersIn(text);
        const int balance = wallet->Balance(counter->currencyType);
        if (shown.size() != 1 || shown.front() != balance) {
            found.push_back(
                fmt::format("{} {} \"{}\" != {}", ViewOf(*counter), EnumName(counter->currencyType), text, balance));
        }
    }

    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    if (const Ref<HomeView> home = Scenes::FindFirst<HomeView>(); home && home->IsOpen())
        CheckLevelBox(found, "HomeView", home->currentLevel, home->xp, player.currentXp);
    if (const Ref<GamePlayResultView> result = Scenes::FindFirst<GamePlayResultView>(); result && result->IsOpen()) {
        // Before the way back to the garage, the play's experience is not paid yet.
        const auto* reward = Asset<MissionScriptableData>()->GetMission<XpRewardMission>();
        const bool isUnpaid = Asset<GameStateScriptableData>()->Value().gameState == GameState::Gameplay;
        const int64_t gained = reward && isUnpaid ? reward->TotalGainedXp() : 0;
        CheckLevelBox(found, "GamePlayResultView", result->currentLevel, result->xp, player.currentXp + gained);
    }
    return found;
}

}  // namespace

void AddCounterProbes(Driver& driver) {
    driver.AddProbe("counters.disagreements", [] { return Disagreements(); });
}

}  // namespace NORV::Testing
