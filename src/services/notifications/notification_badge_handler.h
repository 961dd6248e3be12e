#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "services/data/notification_badge_data.h"

namespace NORV {
class Text;
}

namespace NORV::Velkor {

/// A red dot, with a count where one is wanted, for as long as there is a notification of its kind.
///
///     NotificationBadgeHandler::AddTo(button.Object(), button.Badge(), Constant::MissionNotification);
class NotificationBadgeHandler : public Component {
public:
    /// The count goes into the text on or below the dot. Without a key it waits for `SetItemKey`.
    static Ref<NotificationBadgeHandler> AddTo(SceneObject& host, Ref<SceneObject> dot, std::string key = {});

    void SetItemKey(std::string key);

    /// A whole key, or a part that several keys share.
    std::string notificationType;
    bool isDynamicKey = false;
    Ref<SceneObject> redDotIcon;
    /// Empty while no count is shown.
    Ref<Text> countLabel;
    /// Shown and hidden with the dot.
    std::vector<Ref<SceneObject>> extraObjects;

protected:
    void OnCreate() override;

private:
    void InitializeItem();
    void OnNotificationReceivedEvent();
    void OnNotificationBadgeVisited(const std::string& key, bool keep);
    /// A count of 0 shows no number.
    void Show(bool isShown, int count = 0);

    Asset<NotificationBadgeData> m_Data;
    /// The player is looking at the thing itself, so news of it needs no badge.
    bool m_IgnoreUpdate = false;
};

}  // namespace NORV::Velkor
