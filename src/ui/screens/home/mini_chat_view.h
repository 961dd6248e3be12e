#pragma once

#include "core/data/scriptable_data.h"
#include "platform/scene/component.h"

namespace NORV {
class Text;
}

namespace NORV::Velkor {

struct ChatMessage;
struct PartyChatMessage;

/// The ticker's newest line as shown, kept for the ticker of the next home screen: the garage is built afresh after
/// each drive. Empty until a line has come.
struct MiniChatShownLine {
    std::string text;
    Color color;
};
class MiniChatLineData : public BaseScriptableData<MiniChatShownLine> {};

/// The one-line chat ticker of the home screen: the newest public line or party line. Pressing it opens the chat.
class MiniChatView final : public Component {
public:
    /// A party line stands out in yellow.
    static constexpr Color PartyColor{1, 0.92156863f, 0.015686275f, 1};

    Ref<Text> lastGlobalChat;

    void OnMessages();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChannelMessage(const std::string& channelName, const std::shared_ptr<ChatMessage>& message);
    void OnPartyMessage(const std::shared_ptr<PartyChatMessage>& message);
    void ShowLine(const std::string& name, const std::string& text, Color color);
};

/// "[ name ] : text", in reading order for either script.
std::string MiniChatLine(const std::string& name, const std::string& filteredText);

}  // namespace NORV::Velkor
