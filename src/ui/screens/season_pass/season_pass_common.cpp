/*
 * Turns season data into the texts that the season pass screens show, falling back to a neutral
 * title, an empty string or a common error key when a text is missing.
 */
#include "ui/screens/season_pass/season_pass_common.h"

#include "core/data/variables.h"
#include "platform/base/log.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "ui/framework/widgets/time_left.h"

namespace NORV::Velkor {

std::string FormatSeasonCountdown(TimeSpan left) {
    return FormatTimeLeft(left, TimeFields::DaysHoursMinutesSeconds, TimeForm::Digits);
}

std::string InCurrentLanguage(const Json& texts) {
    if (!texts.is_object()) return {};
    const auto found = texts.find(Localization::LanguageCode());
    return found != texts.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A display name property wins even when it lacks the current language; the result is then empty
// and the catalogue title is not tried.
std::string SeasonPassName(const SeasonPassConfig& pass, bool useDisplayName) {
    if (useDisplayName && pass.displayProperty.is_object() && pass.displayProperty.contains("seasonPassName")) {
        return InCurrentLanguage(pass.displayProperty["seasonPassName"]);
    }
    // Every language but Arabic looks up the en-US title.
    const char* locale = Localization::LanguageCode() == Localization::Arabic ? "ar-SA" : "en-US";
    if (const std::string* title = pass.titleName.Find(locale)) return *title;
    const std::string* neutral = pass.titleName.Find("NEUTRAL");
    return neutral ? *neutral : std::string();
}

Routine SeasonCountdown(Ref<Text> label, DateTime end) {
    const Asset<DateTimeVariable> now;
    // The clock is read again on each pass, so late wake-ups do not add up. The loop ends without
    // writing the last value, hence the zero after it.
    while (end - now->Value() > TimeSpan::Zero()) {
        label->SetText(FormatSeasonCountdown(end - now->Value()));
        co_await Seconds(1);
    }
    label->SetText(FormatSeasonCountdown(TimeSpan::Zero()));
    Log::Info("Countdown finished!");
}

std::string AnswerMessageKey(const std::string& message) {
    return Localization::Find(message) ? message : "Common Error Message";
}

}  // namespace NORV::Velkor
