/*
 * Keeps the tree of scene objects: who hangs under whom, which of them are active, where they
 * stand in the world, and how they are destroyed. An object's scene pointer is set only on a root;
 * children find their scene through their parents, and Relink is where both links change.
 * Activation runs in two passes: MarkActive settles the flags of a subtree and gathers the
 * affected components, then RefreshInOrder lets them react. World placement is cached: changes
 * mark a subtree stale through MarkMoved, and the next read recomputes it in UpdateWorld.
 */
#include "platform/scene/catalogue.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_internals.h"

namespace NORV {

SceneObject::SceneObject(std::string name) : m_Name(std::move(name)), m_InstanceId(SceneInternals::NextInstanceId()) {}

SceneObject::~SceneObject() = default;

// The object is not deleted by its creator or its parent. It lives until DestroyNow hands it to
// Bury.
SceneObject* SceneInternals::NewRoot(std::string name, Scene* scene) {
    auto* object = new SceneObject(std::move(name));
    object->Relink(nullptr, scene);
    return object;
}

// Passes true as the parent's state without asking the scene, unlike RefreshActivation. A root
// whose own flag is off adds nothing to the list.
void SceneInternals::ActivateTogether(const std::vector<Ref<SceneObject>>& roots) {
    std::vector<Component*> affected;
    for (const Ref<SceneObject>& root : roots) {
        if (root) root->MarkActive(true, affected);
    }
    RefreshInOrder(affected);
}

Ref<SceneObject> SceneObject::Create(std::string name, bool active) {
    SceneObject* object = SceneInternals::NewRoot(std::move(name), Scenes::Active().Get());
    object->SetActive(active);
    return object;
}

Ref<SceneObject> SceneObject::CreateChild(std::string name, bool active) {
    if (m_IsDying) throw std::logic_error("\"" + m_Name + "\" is being destroyed and can have no new child");
    auto* child = new SceneObject(std::move(name));
    // The layer is copied once, here; a later SetLayer on the parent does not reach the child.
    child->m_Layer = m_Layer;
    child->Relink(this, nullptr);
    child->SetActive(active);
    return child;
}

Ref<SceneObject> SceneObject::CreateChild(std::string name, ObjectBuilder builder, bool active) {
    const auto source = std::make_shared<ObjectTemplate>(name, std::move(builder));
    const Ref<SceneObject> child = source->Build(this);
    child->SetActive(active);
    return child;
}

void SceneObject::Destroy() {
    SceneInternals::DestroyLater(Ref(this));
}

void SceneObject::DestroyAfter(double seconds, TimeKind time) {
    CallAfter(seconds, {this, &SceneObject::Destroy}, time);
}

void SceneObject::DestroyNow() {
    if (m_IsDying) return;
    // Set before the refresh, because MarkActive counts a dying object as inactive. The whole
    // subtree is thus switched off before any OnDestroy runs.
    m_IsDying = true;
    RefreshActivation();

    // The whole subtree hears OnDestroy before any of it is gone, so that the hooks can still reach each other.
    std::vector<SceneObject*> objects;
    CollectSubtree(objects);
    for (SceneObject* object : objects) object->m_IsDying = true;
    std::vector<Component*> components;
    for (SceneObject* object : objects) {
        // Walks a copy, since a hook may change the object's own list. A component already marked
        // as dying is skipped, so that it is not ended and buried twice.
        for (Component* component : std::vector(object->m_Components)) {
            if (std::exchange(component->m_IsDying, true)) continue;
            components.push_back(component);
            component->Refresh();
            if (component->m_IsCreated) component->RunHook(&Component::OnDestroy, "OnDestroy");
        }
    }

    // Only the top object is unlinked from its siblings; the links inside the subtree last until
    // the lists are cleared below. Components end their lifetime before the objects that hold
    // them.
    Relink(nullptr, nullptr);
    for (Component* component : components) {
        component->EndLifetime();
        SceneInternals::Bury(component);
    }
    for (SceneObject* object : objects) {
        object->EndLifetime();
        object->m_Components.clear();
        object->m_Children.clear();
        SceneInternals::Bury(object);
    }
}

/// Leaves out children whose own destruction is already under way further up the stack.
void SceneObject::CollectSubtree(std::vector<SceneObject*>& objects) {
    objects.push_back(this);
    for (SceneObject* child : m_Children) {
        // Skipping a dying child also skips everything beneath it.
        if (!child->m_IsDying) child->CollectSubtree(objects);
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) throw std::out_of_range(fmt::format("There is no layer {}", layer));
    m_Layer = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
    // A bad layer throws here, before anything in the subtree has changed.
    SetLayer(layer);
    for (SceneObject* child : m_Children) child->SetLayerRecursively(layer);
}

std::string SceneObject::Path() const {
    return m_Parent ? m_Parent->Path() + "/" + m_Name : m_Name;
}

void SceneObject::SetActive(bool active) {
    if (m_IsActiveSelf == active) return;
    m_IsActiveSelf = active;
    MarkTreeChanged();
    RefreshActivation();
}

// A root counts as active only in a loaded scene, so one without a scene stays inactive whatever
// its own flag says.
void SceneObject::RefreshActivation() {
    std::vector<Component*> affected;
    MarkActive(m_Parent ? m_Parent->m_IsActive : m_Scene && m_Scene->IsLoaded(), affected);
    SceneInternals::RefreshInOrder(affected);
}

void SceneObject::MarkActive(bool parentIsActive, std::vector<Component*>& affected) {
    const bool active = parentIsActive && m_IsActiveSelf && !m_IsDying;
    // An unchanged object ends the walk, as its children depend on it only through this flag. A
    // child keeps its own flag while its parent is off, and so comes back with the parent only if
    // it was on itself.
    if (active == m_IsActive) return;
    m_IsActive = active;
    affected.insert(affected.end(), m_Components.begin(), m_Components.end());
    for (SceneObject* child : m_Children) child->MarkActive(active, affected);
}

Ref<SceneObject> SceneObject::Root() {
    return m_Parent ? m_Parent->Root() : Ref(this);
}

void SceneObject::SetParent(Ref<SceneObject> parent, Keep keep) {
    if (m_IsDying || parent.Get() == m_Parent) return;
    // IsChildOf is also true for the object itself, so this rejects both self-parenting and
    // cycles.
    if (parent && (parent->m_IsDying || parent->IsChildOf(this))) {
        Log::Error("\"{}\" cannot become a child of \"{}\"", Path(), parent->Path());
        return;
    }
    const Pose pose = WorldPose();
    const Vector3 scale = WorldScale();
    // An object that loses its parent becomes a root of the scene it was in, or of the active
    // scene if it had none.
    const Ref<Scene> scene = GetScene() ? GetScene() : Scenes::Active();
    Relink(parent.Get(), parent ? nullptr : scene.Get());
    if (keep == Keep::World) {
        const Vector3 parentScale = parent ? parent->WorldScale() : Vector3(1);
        for (int i = 0; i < 3; ++i) {
            // A world scale of 6 under a parent of scale 2 gives a local scale of 3. On an axis
            // where the parent's scale is 0 no local value could restore it, so the old one stays.
            if (parentScale[i] != 0) m_LocalScale[i] = scale[i] / parentScale[i];
        }
        SetPose(pose.position, pose.rotation);
    }
    RefreshActivation();
    // The list is complete before the first hook runs, and each entry is tested again because a
    // hook may destroy a later one.
    for (const Ref<Component>& component : GetComponentsInChildren<Component>(Search::IncludeInactive)) {
        if (component && component->m_IsCreated) component->RunHook(&Component::OnParentChanged, "OnParentChanged");
    }
}

// Needs a parent or a scene; callers check for one first.
std::vector<SceneObject*>& SceneObject::Siblings() const {
    return m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
}

// Appends the object as the last sibling. It neither looks for cycles nor refreshes activation,
// which is left to the caller.
void SceneObject::Relink(SceneObject* parent, Scene* scene) {
    if (m_Parent || m_Scene) std::erase(Siblings(), this);
    // Called on both sides of the change: first to reach the old ancestors, then the new ones.
    MarkTreeChanged();
    m_Parent = parent;
    m_Scene = scene;
    if (m_Parent || m_Scene) Siblings().push_back(this);
    MarkTreeChanged();
    MarkMoved();
}

void SceneObject::MarkTreeChanged() {
    for (SceneObject* object = this; object; object = object->m_Parent) ++object->m_TreeVersion;
}

std::vector<Ref<SceneObject>> SceneObject::Children() const {
    return {m_Children.begin(), m_Children.end()};
}

// Names need not be unique: if the first child called "a" has no "b", the search for "a/b" goes on
// with the next "a".
Ref<SceneObject> SceneObject::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (SceneObject* child : m_Children) {
        if (child->m_Name != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return child;
        if (const Ref<SceneObject> found = child->Find(path.substr(slash + 1))) return found;
    }
    return {};
}

// Searches depth first, so a deep match under an early child wins over a direct child further on.
Ref<SceneObject> SceneObject::FindDescendant(std::string_view name) const {
    for (SceneObject* child : m_Children) {
        if (child->m_Name == name) return child;
        if (const Ref<SceneObject> found = child->FindDescendant(name)) return found;
    }
    return {};
}

bool SceneObject::IsChildOf(Ref<SceneObject> ancestor) const {
    return ancestor.Get() == this || (m_Parent && m_Parent->IsChildOf(ancestor));
}

int SceneObject::SiblingIndex() const {
    if (!m_Parent && !m_Scene) return 0;
    return static_cast<int>(std::ranges::find(Siblings(), this) - Siblings().begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if ((!m_Parent && !m_Scene) || m_IsDying) return;
    std::vector<SceneObject*>& siblings = Siblings();
    std::erase(siblings, this);
    // The index counts places after the object has been taken out. Moving A to 2 in A B C D gives
    // B C A D, and an index of 9 is held to 3, the end.
    siblings.insert(siblings.begin() + Clamp(index, 0, static_cast<int>(siblings.size())), this);
    MarkTreeChanged();
}

Ref<Scene> SceneObject::GetScene() const {
    return m_Parent ? m_Parent->GetScene() : Ref(m_Scene);
}

void SceneObject::MoveToScene(Ref<Scene> scene) {
    if (m_IsDying) return;
    SetParent(nullptr);
    Relink(nullptr, &*scene);
    RefreshActivation();
}

void SceneObject::KeepAcrossScenes() {
    MoveToScene(Scenes::Persistent());
}

void SceneObject::SetLocalPosition(Vector3 position) {
    m_LocalPosition = position;
    MarkMoved();
}

void SceneObject::SetLocalRotation(Quaternion rotation) {
    SetLocalPose(m_LocalPosition, rotation);
}

void SceneObject::SetLocalScale(Vector3 scale) {
    m_LocalScale = scale;
    MarkMoved();
}

void SceneObject::SetLocalPose(Vector3 position, Quaternion rotation) {
    m_LocalRotation = Normalized(rotation);
    SetLocalPosition(position);
}

Vector3 SceneObject::Position() const {
    return LocalToWorld()[3];
}

Quaternion SceneObject::Rotation() const {
    UpdateWorld();
    return m_WorldRotation;
}

// Multiplies axis by axis and ignores rotation, so it is exact only while no rotated object sits
// under an unevenly scaled one.
Vector3 SceneObject::WorldScale() const {
    return m_Parent ? m_Parent->WorldScale() * m_LocalScale : m_LocalScale;
}

void SceneObject::SetPosition(Vector3 position) {
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(Quaternion rotation) {
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    SetLocalRotation(m_Parent ? Inverse(m_Parent->Rotation()) * rotation : rotation);
}

void SceneObject::SetPose(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void SceneObject::LookAt(Vector3 point, Vector3 up) {
    // From its own position there is no direction to look in, so the rotation stays.
    if (point != Position()) SetRotation(LookRotation(point - Position(), up));
}

Vector3 SceneObject::Right() const {
    return Rotation() * Axis::Right;
}

Vector3 SceneObject::Up() const {
    return Rotation() * Axis::Up;
}

Vector3 SceneObject::Forward() const {
    return Rotation() * Axis::Forward;
}

const Matrix4& SceneObject::LocalToWorld() const {
    UpdateWorld();
    return m_LocalToWorld;
}

Matrix4 SceneObject::WorldToLocal() const {
    const glm::mat3 basis(LocalToWorld());
    // An object scaled to nothing has no inverse; everything then maps to its origin.
    const glm::mat3 inverse = glm::determinant(basis) == 0 ? glm::mat3(0) : glm::inverse(basis);
    Matrix4 matrix(inverse);
    // Moves the origin after the inverse basis is applied. For an object at x = 10 with scale 2
    // the basis is 0.5 and this is -5, so world 14 maps to 7 - 5 = 2.
    matrix[3] = Vector4(inverse * -Position(), 1);
    return matrix;
}

Vector3 SceneObject::TransformPoint(Vector3 local) const {
    return LocalToWorld() * Vector4(local, 1);
}

// The w of 0 leaves out the matrix's translation, which the subtraction has already accounted for.
Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
    // Subtracting first keeps the precision far from the origin.
    return WorldToLocal() * Vector4(world - Position(), 0);
}

// Applies rotation only, so scale does not change the length.
Vector3 SceneObject::TransformDirection(Vector3 local) const {
    return Rotation() * local;
}

Vector3 SceneObject::InverseTransformDirection(Vector3 world) const {
    return Inverse(Rotation()) * world;
}

uint32_t SceneObject::PlacementVersion() const {
    // Brings the cache up to date first, so that a pending move is counted. Several moves between
    // two reads raise the version once.
    UpdateWorld();
    return m_PlacementVersion;
}

void SceneObject::MarkMoved() {
    // Relies on a stale object having only stale descendants. UpdateWorld keeps this true by
    // refreshing the ancestors before it clears an object's own flag.
    if (m_IsWorldStale) return;
    m_IsWorldStale = true;
    for (SceneObject* child : m_Children) child->MarkMoved();
}

void SceneObject::UpdateWorld() const {
    if (!m_IsWorldStale) return;
    m_LocalToWorld = ComposeMatrix(m_LocalPosition, m_LocalRotation, m_LocalScale);
    m_WorldRotation = m_LocalRotation;
    if (m_Parent) {
        // LocalToWorld refreshes the parent, so it must come before the parent's rotation is read
        // directly below.
        m_LocalToWorld = m_Parent->LocalToWorld() * m_LocalToWorld;
        m_WorldRotation = m_Parent->m_WorldRotation * m_LocalRotation;
    }
    m_IsWorldStale = false;
    ++m_PlacementVersion;
}

void SceneObject::Attach(Component* component) {
    component->m_Object = this;
    // A component added during destruction is ended at once and never joins the list.
    if (m_IsDying) {
        component->EndLifetime();
        SceneInternals::Bury(component);
        return;
    }
    m_Components.push_back(component);
    MarkTreeChanged();
    component->Refresh();
}

// Stops at the first component for which the visitor returns true. Inactive children are skipped
// with their whole subtree, but the starting object and its parents are visited whether active or
// not.
bool SceneObject::Visit(Scope scope, Search search, Visitor visitor, void* context) const {
    for (Component* component : m_Components) {
        if (visitor(*component, context)) return true;
    }
    if (scope == Scope::Parents) return m_Parent && m_Parent->Visit(scope, search, visitor, context);
    if (scope == Scope::Self) return false;
    return std::ranges::any_of(m_Children, [&](const SceneObject* child) {
        return (child->m_IsActiveSelf || search == Search::IncludeInactive) &&
               child->Visit(scope, search, visitor, context);
    });
}

}  // namespace NORV
