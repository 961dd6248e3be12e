#pragma once
/// The reminders that the phone shows while the game is closed. Each action decides when its notification is
/// scheduled, moved or removed; `LocalNotificationManager` only executes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/base/json.h"
#include "platform/base/owner.h"

namespace NORV::Velkor {

class LocalNotificationManager;
class DailyLoginRewardScriptableData;

struct NotificationMessageText {
    std::string titleEn;
    std::string titleAr;
    std::string messageEn;
    std::string messageAr;

    /// English for the language "en", Arabic for any other.
    const std::string& GetNotificationTitle() const;
    const std::string& GetNotificationMessage() const;
};

class NotificationAction {
public:
    virtual ~NotificationAction() = default;

    /// Checks the action and schedules what it needs at the start.
    virtual void InitAndValidate(LocalNotificationManager& manager) = 0;
    /// `update` is an action of the same type, built by the caller with its values.
    virtual void UpdateLocalNotification(const NotificationAction& update) = 0;
    virtual void OnDestroy() = 0;
    /// None for an empty list.
    std::optional<NotificationMessageText> GetRandomNotificationMessage() const;

    /// Fills the base fields and the kind's own from one element of the title data; throws `JsonError`.
    virtual void Read(const Json& element);
    virtual Json Write() const;

    /// "RankUpNotificationAction, MainGame" and the like, or the text of the title data.
    std::string type;
    int uniqueId = 0;
    std::vector<NotificationMessageText> messages;
    std::string intent;

    /// Id, delay in minutes, message and intent: asks the manager to schedule.
    Multicast<int, int, const NotificationMessageText&, const std::string&> OnNotificationTrigger;
    /// Id: asks the manager to cancel.
    Multicast<int> OnRemoveNotification;

protected:
    explicit NotificationAction(std::string shortName) : type(std::move(shortName) + ", MainGame") {}
    /// Schedules a random message after this many milliseconds, in whole minutes; false when there is no message.
    bool Trigger(double milliseconds);
};

/// Pushes a reminder `inActiveDays` ahead at every start.
class InActiveNotificationAction : public NotificationAction {
public:
    InActiveNotificationAction() : NotificationAction("InActiveNotificationAction") {}

    void InitAndValidate(LocalNotificationManager& manager) override;
    void UpdateLocalNotification(const NotificationAction&) override {}
    void OnDestroy() override {}
    void Read(const Json& element) override;
    Json Write() const override;

    float inActiveDays = 0;
};

/// Kept by the career: a reminder when a promotion completes.
class RankUpNotificationAction : public NotificationAction {
public:
    RankUpNotificationAction() : NotificationAction("RankUpNotificationAction") {}

    void InitAndValidate(LocalNotificationManager&) override {}
    void UpdateLocalNotification(const NotificationAction& update) override;
    void OnDestroy() override {}

    /// Set only on updates.
    int rankUpTimeInMinutes = 0;
    bool removeNotification = false;
};

/// A reminder that exists while a logged-in day of the active week waits to be claimed.
class DailyLoginRewardNotificationAction : public NotificationAction, public Owner {
public:
    DailyLoginRewardNotificationAction() : NotificationAction("DailyLoginRewardNotificationAction") {}

    void InitAndValidate(LocalNotificationManager& manager) override;
    void UpdateLocalNotification(const NotificationAction&) override {}
    void OnDestroy() override;
    void Read(const Json& element) override;
    Json Write() const override;

    float showInHours = 0;

private:
    void OnClaimDailyRewardCalendarDayResponse(bool isSuccess, const std::string&);
    void CheckAndTriggerLocalNotification();

    DailyLoginRewardScriptableData* m_DailyLogin = nullptr;
};

/// Reads the title data's list. A faulty element is logged and skipped; the rest are read.
std::vector<std::unique_ptr<NotificationAction>> ReadNotificationActions(const Json& list);

}  // namespace NORV::Velkor
