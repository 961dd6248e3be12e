/*
 * Walks a tree of scene objects to find them by name or to measure what they draw, and works out a
 * height relative to the screen. Both searches share one name test but differ in order: one goes
 * level by level and stops at the first match, the other goes branch by branch and collects.
 * Nothing is kept between calls.
 */
#include "core/utility/scene_object_extension.h"

#include <deque>

#include "platform/base/text.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace NORV::Velkor {
namespace {

bool Matches(const SceneObject& object, std::string_view name, NameMatch match) {
    if (match == NameMatch::Whole) return object.Name() == name;
    return match == NameMatch::Part ? Contains(object.Name(), name) : ContainsIgnoreCase(object.Name(), name);
}

}  // namespace

Ref<SceneObject> FindDeepChild(SceneObject& parent, std::string_view name, NameMatch match) {
    for (std::deque<SceneObject*> waiting = {&parent}; !waiting.empty(); waiting.pop_front()) {
        // Refers to the object and not to the queue's slot, so appending the children below leaves
        // it valid.
        SceneObject& next = *waiting.front();
        if (Matches(next, name, match)) return &next;
        waiting.insert(waiting.end(), next.ChildList().begin(), next.ChildList().end());
    }
    return nullptr;
}

std::vector<Ref<SceneObject>> DeepFindAll(SceneObject& parent, std::string_view name, NameMatch match) {
    std::vector<Ref<SceneObject>> found;
    if (Matches(parent, name, match)) found.push_back(&parent);
    for (SceneObject* child : parent.ChildList()) {
        std::ranges::copy(DeepFindAll(*child, name, match), std::back_inserter(found));
    }
    return found;
}

BoundingSphere FindObjectBounds(const SceneObject& object) {
    const auto renderers = object.GetComponentsInChildren<Renderer>();
    if (renderers.empty()) return {object.Position()};
    Bounds bounds = renderers.front()->WorldBounds();
    for (const Ref<Renderer>& renderer : renderers) bounds.Encapsulate(renderer->WorldBounds());
    // The radius runs from the centre to a corner of the box: extents of (2, 3, 6) give 7.
    return {bounds.center, Length(bounds.extents)};
}

Vector3 GetPositionAtScreenHeight(const SceneObject& object, Vector3 position, float offsetPercentage,
                                  const Camera& camera) {
    Vector3 onScreen = camera.WorldToScreenPoint(object.Position());
    // An offset of 0.25 on a screen 1000 high gives 1250. The object's own x and depth are kept,
    // since the way back to the world needs them.
    onScreen.y = (1 + offsetPercentage) * static_cast<float>(Screen::Height());
    position.y = camera.ScreenToWorldPoint(onScreen).y;
    return position;
}

}  // namespace NORV::Velkor
