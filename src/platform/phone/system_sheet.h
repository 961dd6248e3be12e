#pragma once

/// The desktop's stand-in for a phone's own dialogs: a light sheet above the whole game, which is plainly not part of
/// it. Only the services of this folder use it.

#include <string>
#include <string_view>
#include <system_error>

#include "platform/canvas/controls.h"
#include "platform/canvas/input_field.h"

namespace NORV {

class SystemSheet : public Component {
public:
    static constexpr float ContentWidth = 820;
    static constexpr Color Field = Color::Hex(0xE2E5EA);

    /// Titles and captions are string keys.
    static Ref<SystemSheet> Open(std::string name, std::string_view titleKey);

    void AddMessage(std::string_view text);
    Ref<InputField> AddField(std::string_view placeholderKey, InputField::Content content);
    /// An area as wide as the sheet, to fill by hand.
    SceneObject& AddArea(std::string name, float height);
    /// It is named after its key. A tap closes the sheet, then runs the action.
    Ref<Button> AddButton(std::string_view captionKey, std::function<void()> action);
    void Close();

    /// Tells the player that the phone could not save what he chose, which holds until the game closes: the message
    /// `roomKey` where it had no room for it, `faultKey` where it failed otherwise.
    static void TellNotSaved(std::string name, const std::error_code& cause, std::string_view roomKey,
                             std::string_view faultKey);

private:
    Ref<SceneObject> m_Body;
    Ref<SceneObject> m_Buttons;
};

}  // namespace NORV
