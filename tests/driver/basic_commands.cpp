// Waiting, probes and the clock.
#include "apps/game_host.h"
#include "driver/driver.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"

namespace NORV::Testing {
namespace {

using Value = Driver::Value;

/// A number, true, false or null as such; anything else as text.
Value Operand(const Word& word) {
    // Quotes decide the type: "5" in quotes stays text, a bare 5 becomes a number. With exceptions
    // off, a bare word such as menu parses to a discarded value and falls back to its text.
    const Value parsed = word.isQuoted ? Value(word.text) : Value::parse(word.text, nullptr, false);
    return parsed.is_discarded() ? Value(word.text) : parsed;
}

bool Holds(const Value& actual, const std::string& comparison, const Value& expected) {
    if (comparison == "==") return actual == expected;
    if (comparison == "!=") return actual != expected;
    if (comparison == "contains") {
        if (actual.is_array()) return std::ranges::find(actual, expected) != actual.end();
        return actual.is_string() && actual.get<std::string>().find(expected.get<std::string>()) != std::string::npos;
    }
    // The exact opposite of contains, so a null or a number, which contains nothing, lacks
    // everything.
    if (comparison == "lacks") return !Holds(actual, "contains", expected);
    // The JSON library ranks values of different types by their type, so without this check null <
    // 5 would hold.
    const bool areNumbers = actual.is_number() && expected.is_number();
    if (comparison == "<") return areNumbers && actual < expected;
    if (comparison == "<=") return areNumbers && actual <= expected;
    if (comparison == ">") return areNumbers && actual > expected;
    if (comparison == ">=") return areNumbers && actual >= expected;
    throw ScenarioFailure("\"" + comparison + "\" is not one of == != < <= > >= contains lacks");
}

/// "NAME OP VALUE", or "NAME" alone for a probe that must be true.
bool ProbeHolds(const Driver& driver, const Words& words) {
    const Value actual = driver.ReadProbe(words.Text(0));
    // Only the boolean true passes here; the number 1 or a text does not.
    return words.Count() == 1 ? actual == true : Holds(actual, words.Text(1), Operand(words.At(2)));
}

void ExpectProbe(const Driver& driver, const Words& words) {
    if (!ProbeHolds(driver, words)) throw ScenarioFailure("it is " + driver.ReadProbe(words.Text(0)).dump());
}

/// "+25h"
double ParseSpan(const std::string& text) {
    static const std::map<std::string, double> Units = {{"s", 1}, {"m", 60}, {"h", 3600}, {"d", 86400}};
    const auto unit = Units.find(text.empty() ? "" : text.substr(text.size() - 1));
    if (!text.starts_with('+') || unit == Units.end()) throw ScenarioFailure("write a span as +30s, +5m, +25h or +2d");
    // "+25h" gives the unit h and the number 25, so 25 * 3600 = 90000 seconds. A bare "+" has
    // already failed above, as it is no unit.
    return Words(text.substr(1, text.size() - 2)).Number(0) * unit->second;
}

}  // namespace

void AddBasicCommands(Driver& driver) {
    // Seconds are rounded to whole frames: 0.5 plays 30, while 0.005 is 0.3 of a frame and plays
    // none.
    driver.AddCommand("wait",
                      [&](const Words& words) { driver.Step(std::lround(words.Number(0) / Driver::FrameLength)); });
    // The search goes on behind the last line found, so a line logged before this wait still
    // counts, and waiting twice for one text takes two such lines.
    driver.AddCommand("wait log", [&](const Words& words) {
        driver.WaitUntil([&] { return driver.ConsumeLog(words.Text(0)); }, "that log line");
    });
    driver.AddCommand("wait probe", [&](const Words& words) {
        try {
            driver.WaitUntil([&] { return ProbeHolds(driver, words); }, words.Rest(0));
        } catch (const ScenarioFailure& failure) {
            // Adds the probe's value at the moment of failure. An unknown name throws again here,
            // so its own message goes out unchanged.
            throw ScenarioFailure(failure.what() + ("; it is " + driver.ReadProbe(words.Text(0)).dump()));
        }
    });
    driver.AddCommand("expect", [&](const Words& words) { ExpectProbe(driver, words); });
    driver.AddCommand("clock", [&](const Words& words) {
        driver.Game().SkipTime(ParseSpan(words.Text(0)));
        driver.Step();
    });

    driver.AddProbe("time", [] { return Time::UnscaledNow(); });
    driver.AddProbe("scenes", [] {
        Value names = Value::array();
        for (const Ref<Scene>& scene : Scenes::All()) names.push_back(scene->Name());
        return names;
    });
}

}  // namespace NORV::Testing
