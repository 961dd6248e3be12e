#pragma once

// While a lesson of the tutorial holds the player in play (the first drive, the chase, the arrest), nothing of the
// HUD may take him out of it: not the pause menu, the map or the drone, and not leaving the car, unless the lesson
// asks for that very door. The controls stay in their place, greyed, and keys do not reach them either.

#include <string_view>

#include "platform/scene/component.h"

namespace NORV {
class CanvasGroup;
}

namespace NORV::Velkor {

/// What a control of the HUD does to a lesson.
enum class LessonControl {
    /// Takes the player away from the lesson: the pause menu, the full map, the drone, the repair offer.
    Leaves,
    /// Gets the player in or out of the car; some lessons ask for it.
    Door,
};

/// Whether the running tutorial step keeps that control from the player now.
bool IsLockedByLesson(LessonControl control);

/// Locks the control on its object while the running lesson keeps it from the player.
class TutorialLessonLock final : public Component {
public:
    /// A control that shows something worth seeing, such as the round map, keeps its look while locked.
    explicit TutorialLessonLock(LessonControl control = LessonControl::Leaves, bool greys = true)
        : m_Kind(control), m_Greys(greys) {}

    bool IsLocked() const { return m_IsLocked; }

protected:
    void OnCreate() override;
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }

private:
    void Apply();

    LessonControl m_Kind;
    bool m_Greys;
    /// Its own switch, apart from the control's, which the HUD sets for reasons of its own.
    Ref<CanvasGroup> m_Group;
    bool m_IsLocked = false;
};

/// Puts a lock on the control of `object`.
void LockDuringLessons(SceneObject& object, LessonControl control = LessonControl::Leaves, bool greys = true);

}  // namespace NORV::Velkor
