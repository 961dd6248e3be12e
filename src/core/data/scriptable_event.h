#pragma once

/// Event assets: one shared channel each, declared in the `data/` folder of the feature they belong to.
///
///     class LevelUpdateEvent : public ScriptableEvent<LevelUpdate> {};              // a type of its own
///     namespace Events {
///     inline constexpr AssetKey<BoolScriptableEvent> ToggleHud{"ToggleHud"};        // one of the ready-made types
///     }
///
///     Asset<LevelUpdateEvent> m_LevelUpdate;
///     Asset<BoolScriptableEvent> m_ToggleHud{Events::ToggleHud};
///     m_ToggleHud->AddListener(this, &Hud::OnToggle);
///     m_ToggleHud->Raise(true);
///
/// They behave like the channels of event_channel.h, except that a listener's exception reaches the raiser.

#include <string>

#include "core/data/event_channel.h"
#include "platform/base/math.h"

namespace NORV {

class SceneObject;

template <class... Payload>
class ScriptableEvent : public DataAsset, public Event<Payload...> {
public:
    ScriptableEvent() { this->SetSuppressExceptions(false); }

protected:
    void OnLoad() override { this->SetDescription(Name()); }
};

class SimpleScriptableEvent : public ScriptableEvent<> {};
class BoolScriptableEvent : public ScriptableEvent<bool> {};
class IntScriptableEvent : public ScriptableEvent<int> {};
class StringScriptableEvent : public ScriptableEvent<std::string> {};
/// For a transform, or the object of a collider, too.
class ObjectScriptableEvent : public ScriptableEvent<Ref<SceneObject>> {};

/// A request whose payload is the callback for its answer.
template <class... Answer>
class ActionEvent : public ScriptableEvent<Action<Answer...>> {};

}  // namespace NORV
