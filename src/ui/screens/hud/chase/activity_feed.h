#pragma once

/// The feed of what players do to each other in online career play. Each record becomes a small card that stays while
/// a bar under it fills, then frees its slot. At most `maxActivityUiItems` cards show at once, newest last; the rest
/// wait in a queue of at most `maxQueuedActivities`, which drops the oldest when more come than it can hold.
///
/// The records come from other players' games: an icon or a career that this game does not know hides that icon.

#include <deque>
#include <map>
#include <vector>

#include "gameplay/activity/data/game_play_activity.h"
#include "platform/render/render_types.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace NORV {
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

/// The icons of the feed by key. An unknown key has none.
SpritePtr ActivityIcon(int iconId);

/// One card: shows a record, fills its bar for `animationWaitTimeInSeconds`, then reports its end.
class GamePlayActivityUiItem : public Component {
public:
    float animationWaitTimeInSeconds = 2;
    Ref<Image> backgroundImage;
    /// Player icons are tinted by career; a career without a colour keeps the icon's own.
    std::map<CareerType, Color> careerTypeColors;
    Action<> onAnimationComplete;

    void SetItemData(const GamePlayActivityBase& activity);

protected:
    virtual bool Fill(const GamePlayActivityBase& activity) = 0;
    /// The bar is full: the slot may go.
    virtual void OnItemAnimationComplete();
    /// Shows the icon of a player's career, or hides it for a career that has none.
    void ShowCareerIcon(Image& icon, int careerType) const;

private:
    Routine FillBar();

    RoutineHandle m_Timer;
};

class DuoIconActivityUiItem final : public GamePlayActivityUiItem {
public:
    Ref<Text> sourcePlayerText, targetPlayerText;
    Ref<Image> sourceIcon, targetIcon, actionIcon;

protected:
    bool Fill(const GamePlayActivityBase& activity) override;
};

class PlayerTextActivityUiItem final : public GamePlayActivityUiItem {
public:
    Ref<Text> playerText;
    Ref<Image> playerIcon, activityIcon;

protected:
    bool Fill(const GamePlayActivityBase& activity) override;
};

/// One slot, with a card for each kind of record.
class GamePlayUiActivityBinder final : public Component {
public:
    std::map<GamePlayActivityType, Ref<GamePlayActivityUiItem>> activityUiItems;
    Action<Ref<GamePlayUiActivityBinder>> onItemNotInUse;

    bool ItemInUse() const { return m_ItemInUse; }
    void SetActivityItem(const GamePlayActivityBase& activity);
    void OnAnimationComplete();

private:
    void OnCreate() override;

    bool m_ItemInUse = false;
    Ref<GamePlayActivityUiItem> m_CurrentActivityUiItem;
};

class GamePlayUiActivityController final : public Component {
public:
    int maxActivityUiItems = 5;
    size_t maxQueuedActivities = 20;
    /// The hidden slot that the others copy, beside it.
    Ref<SceneObject> activityBinder;

    void OnReceiveGamePlayActivity(GamePlayActivityPtr activity);
    void OnItemNotInUse(Ref<GamePlayUiActivityBinder> slot);

    size_t SlotCount() const { return m_ActivityBinders.size(); }
    size_t QueuedCount() const { return m_ActivityInQueue.size(); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void MakeSlot(const GamePlayActivityBase& activity);
    Routine TakeFromQueue(Ref<GamePlayUiActivityBinder> slot);

    std::vector<Ref<GamePlayUiActivityBinder>> m_ActivityBinders;
    std::deque<GamePlayActivityPtr> m_ActivityInQueue;
};

}  // namespace NORV::Velkor
