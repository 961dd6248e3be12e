/*
 * Builds the reminder actions from title data and holds the rules for when each one asks for its
 * notification. ReadNotificationActions picks a kind by its type text and lets it read its own
 * fields; the manager then connects the delegates and calls InitAndValidate. From there an action
 * only raises OnNotificationTrigger or OnRemoveNotification with its uniqueId, so asking again
 * with the same id moves the reminder.
 */
#include "services/notifications/notification_action.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include "economy/data/daily_login_data.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/localization/localization.h"
#include "services/notifications/local_notification_manager.h"

namespace NORV::Velkor {
namespace {

constexpr double MillisecondsPerDay = 86'400'000;
constexpr double MillisecondsPerHour = 3'600'000;

/// Null keeps the default.
template <class T>
void ReadField(const Json& element, const char* key, T& field) {
    // A value of the wrong type makes get throw, and ReadNotificationActions then drops the
    // element.
    if (const auto found = element.find(key); found != element.end() && !found->is_null()) field = found->get<T>();
}

/// Reads a "type" text into the action of that kind.
using Maker = std::function<std::unique_ptr<NotificationAction>()>;

// The table is built once, on first use. Each kind is listed under two spellings, with and without
// ", MainGame", and both make the same action. A new kind must be added here, or its elements are
// rejected as unknown.
const std::vector<std::pair<std::string, Maker>>& Kinds() {
    static const std::vector<std::pair<std::string, Maker>> kinds = [] {
        std::vector<std::pair<std::string, Maker>> table;
        const auto add = [&]<class Kind>(const char* name) {
            const Maker make = [] { return std::make_unique<Kind>(); };
            table.emplace_back(std::string(name) + ", MainGame", make);
            table.emplace_back(name, make);
        };
        // The kind cannot be deduced from the arguments, hence the explicit call of the lambda's
        // template operator.
        add.template operator()<InActiveNotificationAction>("InActiveNotificationAction");
        add.template operator()<RankUpNotificationAction>("RankUpNotificationAction");
        add.template operator()<DailyLoginRewardNotificationAction>("DailyLoginRewardNotificationAction");
        return table;
    }();
    return kinds;
}

}  // namespace

const std::string& NotificationMessageText::GetNotificationTitle() const {
    return Localization::LanguageCode() == "en" ? titleEn : titleAr;
}

const std::string& NotificationMessageText::GetNotificationMessage() const {
    return Localization::LanguageCode() == "en" ? messageEn : messageAr;
}

std::optional<NotificationMessageText> NotificationAction::GetRandomNotificationMessage() const {
    if (messages.empty()) return std::nullopt;
    if (messages.size() == 1) return messages.front();
    // The index must stay below the size, so this relies on Range leaving out its upper bound:
    // three messages call Range(0, 3) and may give 0, 1 or 2.
    return messages[Random::Range(0, static_cast<int>(messages.size()))];
}

void NotificationAction::Read(const Json& element) {
    // Replaces the constructor's text with the spelling used in the title data, which is what
    // Write gives back and what the manager compares for updates.
    ReadField(element, "type", type);
    ReadField(element, "uniqueId", uniqueId);
    ReadField(element, "intent", intent);
    if (const auto list = element.find("messages"); list != element.end() && !list->is_null()) {
        // A given list replaces the old one completely; a missing or null list leaves it alone.
        messages.clear();
        for (const Json& text : *list) {
            if (text.is_null()) continue;
            NotificationMessageText message;
            ReadField(text, "titleEn", message.titleEn);
            ReadField(text, "titleAr", message.titleAr);
            ReadField(text, "messageEn", message.messageEn);
            ReadField(text, "messageAr", message.messageAr);
            messages.push_back(std::move(message));
        }
    }
}

Json NotificationAction::Write() const {
    Json list = Json::array();
    for (const NotificationMessageText& message : messages) {
        list.push_back({{"titleEn", message.titleEn},
                        {"titleAr", message.titleAr},
                        {"messageEn", message.messageEn},
                        {"messageAr", message.messageAr}});
    }
    return {{"type", type}, {"uniqueId", uniqueId}, {"messages", list}, {"intent", intent}};
}

// The rounding absorbs the error of float settings. With showInHours 0.7 the product is about
// 2,519,999.96 ms; rounded to 2,520,000 it gives 42 minutes, while truncating directly would give
// 41. Part minutes are cut off, so 90.6 becomes 90.
bool NotificationAction::Trigger(double milliseconds) {
    const std::optional<NotificationMessageText> message = GetRandomNotificationMessage();
    if (!message) return false;
    const double minutes = std::round(milliseconds) / 60'000;
    OnNotificationTrigger(uniqueId, static_cast<int>(std::trunc(minutes)), *message, intent);
    return true;
}

// The delay starts afresh on each call and the same id replaces the pending reminder, so it
// appears only after the player has stayed away for the full time. Two days give 172,800,000 ms,
// or 2880 minutes.
void InActiveNotificationAction::InitAndValidate(LocalNotificationManager&) {
    if (!Trigger(static_cast<double>(inActiveDays) * MillisecondsPerDay))
        Log::Error("No notification message found for InActiveNotificationAction.");
}

void InActiveNotificationAction::Read(const Json& element) {
    NotificationAction::Read(element);
    ReadField(element, "inActiveDays", inActiveDays);
}

Json InActiveNotificationAction::Write() const {
    Json written = NotificationAction::Write();
    written["inActiveDays"] = inActiveDays;
    return written;
}

// The update supplies only the time or the wish to remove; the id, messages and intent are this
// action's own. Removal is looked at first, so it needs no valid time.
void RankUpNotificationAction::UpdateLocalNotification(const NotificationAction& update) {
    const auto* rankUp = dynamic_cast<const RankUpNotificationAction*>(&update);
    if (!rankUp) return Log::Error("Invalid notification action type. Expected RankUpNotificationAction.");
    if (rankUp->removeNotification) return OnRemoveNotification(uniqueId);
    // Also catches an update whose time was never set, as the default is 0.
    if (rankUp->rankUpTimeInMinutes < 1) {
        return Log::Error("Invalid daily time minutes for RankUpNotificationAction. It should be greater than 0.");
    }
    const std::optional<NotificationMessageText> message = GetRandomNotificationMessage();
    if (!message) return Log::Error("No notification message found for RankUpNotificationAction.");
    OnNotificationTrigger(uniqueId, rankUp->rankUpTimeInMinutes, *message, intent);
}

void DailyLoginRewardNotificationAction::InitAndValidate(LocalNotificationManager& manager) {
    // Must be set before the check at the end, which reads through it. The pointer is not owned,
    // so the asset has to outlive the action's listener.
    m_DailyLogin = &*manager.DailyLoginData();
    m_DailyLogin->claimDailyRewardCalendarDayResponse.Add(
        this, &DailyLoginRewardNotificationAction::OnClaimDailyRewardCalendarDayResponse);
    CheckAndTriggerLocalNotification();
}

void DailyLoginRewardNotificationAction::OnDestroy() {
    // Null if the action is destroyed before it was ever started.
    if (m_DailyLogin) m_DailyLogin->claimDailyRewardCalendarDayResponse.RemoveAll(this);
}

void DailyLoginRewardNotificationAction::OnClaimDailyRewardCalendarDayResponse(bool isSuccess, const std::string&) {
    // The check reads the asset again, so the day states must already include the claim when the
    // response is raised. A failed claim leaves the reminder as it is.
    if (isSuccess) CheckAndTriggerLocalNotification();
}

void DailyLoginRewardNotificationAction::CheckAndTriggerLocalNotification() {
    const DailyLoginConfig& config = m_DailyLogin->Value();
    const int week = config.calendarWeek.currentActiveWeek;
    // Week 0 means that no week is active; a reminder already scheduled is left untouched.
    if (week == 0) return;
    const WeeklyRewardConfig* days = config.dailyRewardCalender.Week(week);
    if (!days) return Log::Error("Invalid current active week index in daily reward calendar.");
    const bool waits = std::ranges::any_of(days->weeklyRewards, &LoginDayState::IsClaimable);
    // With nothing left to claim the reminder is cancelled. If another day still waits, it is
    // scheduled anew from now: showInHours 24 gives 1440 minutes.
    if (!waits) return OnRemoveNotification(uniqueId);
    if (!Trigger(static_cast<double>(showInHours) * MillisecondsPerHour))
        Log::Error("No notification message found for DailyLoginRewardNotificationAction.");
}

void DailyLoginRewardNotificationAction::Read(const Json& element) {
    NotificationAction::Read(element);
    ReadField(element, "showInHours", showInHours);
}

Json DailyLoginRewardNotificationAction::Write() const {
    // The base writes the shared fields, and the kind adds its own under the key that Read looks
    // for.
    Json written = NotificationAction::Write();
    written["showInHours"] = showInHours;
    return written;
}

std::vector<std::unique_ptr<NotificationAction>> ReadNotificationActions(const Json& list) {
    std::vector<std::unique_ptr<NotificationAction>> actions;
    // Thrown to the caller, since without a list there are no single elements to skip.
    if (!list.is_array()) throw JsonError("", "The local notifications are not a list.");
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Json& element = list[index];
        if (element.is_null()) continue;
        // An element that is not an object gets an empty type, which matches no kind, so it is
        // rejected like an unknown one.
        const std::string type = element.is_object() ? element.value("type", std::string()) : std::string();
        const auto kind = std::ranges::find(Kinds(), type, &std::pair<std::string, Maker>::first);
        try {
            if (kind == Kinds().end()) {
                Log::Error("Unknown value type : Unknown value type at notification action.");
                throw std::invalid_argument("Unknown value type at notification action");
            }
            std::unique_ptr<NotificationAction> action = kind->second();
            try {
                action->Read(element);
            } catch (const std::exception& failure) {
                Log::Error("Unknown value type : {0}", failure.what());
                // Caught just below, where the element's position is added to the log.
                throw std::invalid_argument("Unknown value type at notification action");
            }
            // Reached only after Read has succeeded, so a half-filled action never enters the
            // list.
            actions.push_back(std::move(action));
        } catch (const std::exception& error) {
            // The index counts null elements too, so it is the position in the title data: in a
            // list of null and one faulty element, the log says [1].
            Log::Error("JSON error at [{0}]: {1}", index, error.what());
        }
    }
    return actions;
}

}  // namespace NORV::Velkor
