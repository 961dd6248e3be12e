/*
 * Keeps the scheduled notifications in memory and mirrors them to a JSON file in the data folder.
 * The functions at the end work on one shared NotificationState, which reads the file when it
 * loads and writes it again after a change to the channels or notifications. ShowDue compares the
 * fire times with the clock and passes what is due to libnotify.
 */
#include "platform/phone/local_notifications.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <utility>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/scene/data_asset.h"

namespace NORV::LocalNotifications {
namespace {

constexpr const char* StoreName = "local_notifications.json";

// The flat form of a Scheduled, as it stands in the file; the fire time is kept as ticks, so that
// ShowDue can compare plain numbers.
struct StoredNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    int64_t fireTicks = 0;
    std::string intentData;
    bool isShown = false;
};
DEFINE_JSON(StoredNotification, (), (id, channelId, title, text, fireTicks, intentData, isShown));

struct Store {
    std::vector<std::string> channels;
    std::vector<StoredNotification> notifications;
};
DEFINE_JSON(Store, (), (channels, notifications));

class NotificationState : public DataAsset {
public:
    Store store;
    // A copy outside the Store: it outlasts the cancelling of its id, and is not written to the
    // file.
    std::optional<Scheduled> openedThrough;

    /// Reminders are the game's, not something the player made: where the phone cannot save them they hold for the
    /// run, said once in the log, and each later change tries again.
    void Save() {
        const std::error_code fault = Files::TryWriteAtomically(File(), ToJson(store), Files::Access::OwnerOnly);
        // The exchange returns the earlier flag, so of several failures in a row only the first is
        // logged.
        if (fault && !std::exchange(m_IsUnsaved, true))
            Log::Warning("The notifications hold until the game closes, for {} cannot be written: {}", File().string(),
                         fault.message());
        if (!fault && std::exchange(m_IsUnsaved, false)) Log::Info("The notifications are saved again.");
    }

    StoredNotification* Find(int id) {
        // The pointer leads into the vector, so it holds only until notifications are added,
        // sorted or erased.
        for (StoredNotification& kept : store.notifications) {
            if (kept.id == id) return &kept;
        }
        return nullptr;
    }

protected:
    void OnLoad() override {
        if (const auto text = Files::Read(File())) {
            std::string error;
            // The store is replaced only by a text that was read whole; otherwise it stays empty,
            // and the next Save writes over the file.
            if (auto read = TryFromJson<Store>(*text, &error)) {
                store = std::move(*read);
            } else {
                Log::Error("The kept notifications cannot be read, and are dropped: {0}", error);
            }
        }
    }

    void OnUnload() override {
        if (m_IsDesktopReady) notify_uninit();
    }

public:
    /// Hands one to the desktop; without a desktop session it is only logged.
    void Show(const StoredNotification& kept) {
        Log::Info("Notification shown: {0} -- {1}", kept.title, kept.text);
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
        // Started with the first notification to be shown. A failed start leaves the flag false,
        // so the next Show tries again.
        if (!m_IsDesktopReady) m_IsDesktopReady = notify_init("Velkor");
        if (!m_IsDesktopReady) return;
        NotifyNotification* shown = notify_notification_new(kept.title.c_str(), kept.text.c_str(), nullptr);
        GError* error = nullptr;
        // On failure libnotify allocates the error, and the caller has to free it.
        if (!notify_notification_show(shown, &error) && error) {
            Log::Warning("The desktop did not show the notification: {0}", error->message);
            g_error_free(error);
        }
        // Gives back the reference that notify_notification_new handed over.
        g_object_unref(G_OBJECT(shown));
    }

private:
    static Files::Path File() { return Files::DataFolder() / StoreName; }

    bool m_IsDesktopReady = false;
    bool m_IsUnsaved = false;
};

NotificationState& State() {
    return DataAssets::Get<NotificationState>();
}

Scheduled ToScheduled(const StoredNotification& kept) {
    return {kept.id, kept.channelId, {kept.title, kept.text, DateTime(kept.fireTicks), kept.intentData}, kept.isShown};
}

}  // namespace

void RegisterChannel(const Channel& channel) {
    if (channel.id.empty()) throw std::invalid_argument("A notification channel needs an id.");
    NotificationState& state = State();
    // Only the id is kept, so registering it again changes nothing and writes no file.
    if (std::ranges::find(state.store.channels, channel.id) != state.store.channels.end()) return;
    state.store.channels.push_back(channel.id);
    state.Save();
}

void SendNotificationWithExplicitId(const Notification& notification, const std::string& channelId, int id) {
    NotificationState& state = State();
    // Channels are read back from the file, so one registered in an earlier run counts too.
    if (std::ranges::find(state.store.channels, channelId) == state.store.channels.end())
        throw std::invalid_argument("The notification channel " + channelId + " is not registered.");
    // It starts as not shown, so sending an id again makes it fall due again, even if its earlier
    // notification was already shown.
    const StoredNotification kept{
        id,   channelId, notification.title, notification.text, notification.fireTime.Ticks(), notification.intentData,
        false};
    if (StoredNotification* existing = state.Find(id)) {
        *existing = kept;
    } else {
        state.store.notifications.push_back(kept);
        // Keeps the id order that All returns. Replacing an entry leaves its id in place and needs
        // no sorting.
        std::ranges::sort(state.store.notifications, {}, &StoredNotification::id);
    }
    state.Save();
}

void CancelNotification(int id) {
    NotificationState& state = State();
    if (std::erase_if(state.store.notifications, [id](const StoredNotification& kept) { return kept.id == id; }) > 0)
        state.Save();
}

std::optional<Scheduled> GetLastNotificationIntent() {
    return State().openedThrough;
}

void OpenThrough(int id) {
    NotificationState& state = State();
    // An unknown id, or one not shown yet, leaves the earlier answer of GetLastNotificationIntent
    // as it was.
    if (const StoredNotification* kept = state.Find(id); kept && kept->isShown)
        state.openedThrough = ToScheduled(*kept);
}

std::vector<Scheduled> All() {
    std::vector<Scheduled> all;
    for (const StoredNotification& kept : State().store.notifications) all.push_back(ToScheduled(kept));
    return all;
}

void ShowDue() {
    NotificationState& state = State();
    const int64_t now = DateTime::Now().Ticks();
    bool changed = false;
    for (StoredNotification& kept : state.store.notifications) {
        // A fire time equal to now is due: with now at 100, ticks of 100 are shown and 101 wait.
        if (kept.isShown || kept.fireTicks > now) continue;
        // Set whatever becomes of the showing, so without a desktop session it is logged once and
        // not tried again in the next frame.
        kept.isShown = true;
        changed = true;
        state.Show(kept);
    }
    // One write for the whole pass; a frame in which nothing fell due leaves the file alone.
    if (changed) state.Save();
}

}  // namespace NORV::LocalNotifications
