#pragma once

// Between objects, scenes and the frame loop. Not for use outside platform/scene.

#include "platform/scene/component.h"

namespace NORV {

struct SceneInternals {
    static int NextInstanceId();

    /// An inactive root of that scene, or of none.
    static SceneObject* NewRoot(std::string name, Scene* scene);
    static std::shared_ptr<const ObjectTemplate> TemplateOf(const SceneObject& object) { return object.m_Template; }
    /// Activates several roots as one activation, so that execution order holds across them.
    static void ActivateTogether(const std::vector<Ref<SceneObject>>& roots);
    static void RefreshInOrder(std::vector<Component*>& components);

    static void JoinLoop(Component& component);
    static void LeaveLoop(Component& component);
    static void RunStarts();
    static void RunFrameHooks();
    static void RunLateFrameHooks();
    static void RunPhysicsHooks();
    static void NotifyPause(bool paused);
    static void NotifyQuit();

    static void DestroyLater(Ref<SceneObject> object);
    static void DestroyLater(Ref<Component> component);
    /// Takes the memory of something destroyed, to free it when no game code is on the stack.
    static void Bury(SceneObject* object);
    static void Bury(Component* component);
    static void EndFrame();

    static void ResetTime();
    static void ResetScenes();
    static void ResetCatalogue();
    static void ResetDataAssets();

private:
    static void RunHooks(Component::FrameHook which, void (Component::*hook)(), const char* name);
};

}  // namespace NORV
