/*
 * Keeps the listeners under each event's name and calls those of one name on Execute; a name
 * without listeners is passed over.
 */
#include "platform/character/character_events.h"

namespace NORV {

CharacterEvents& CharacterEvents::Of(SceneObject& object) {
    const Ref<CharacterEvents> found = object.GetComponentInParent<CharacterEvents>();
    // Adding one on demand means that listeners may register before anything else has asked for
    // the character's events.
    return found ? *found : *object.AddComponent<CharacterEvents>();
}

void CharacterEvents::Register(std::string_view name, const Listener& listener) {
    m_Listeners[std::string(name)].Add(listener);
}

void CharacterEvents::Unregister(std::string_view name, const Listener& listener) {
    if (const auto found = m_Listeners.find(name); found != m_Listeners.end()) found->second.Remove(listener);
}

void CharacterEvents::Execute(std::string_view name, const CharacterEventArgs& arguments) const {
    if (const auto found = m_Listeners.find(name); found != m_Listeners.end()) found->second.Invoke(arguments);
}

}  // namespace NORV
