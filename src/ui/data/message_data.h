#pragma once

// What the message box, the toast and the spinner show. Texts are shown as they stand: localise them first.

#include "core/data/scriptable_event.h"
#include "platform/base/delegate.h"
#include "ui/data/view_data.h"

namespace NORV::Velkor {

enum class PromptType {
    /// "Okay", which runs the neutral action.
    SimpleMessage,
    /// Yes and no.
    ConfirmationPrompt,
    /// Yes, no and cancel.
    CancellablePrompt,
    /// No button; only code hides it.
    PermanentMessage,
    /// "Okay" runs the neutral action, and the box stays.
    PermanentSimpleMessage,
};

enum class MessageType { Information, Notification, Warning, Error };

struct MessageContent {
    PromptType promptType = PromptType::SimpleMessage;
    MessageType messageType = MessageType::Information;
    std::string titleText;
    std::string descriptionText;
    Action<> positiveAction, negativeAction, neutralAction;
    /// Blank for "Yes" and "No".
    std::string yesButtonText, noButtonText;
};

struct MessageViewData : ViewDataContext {
    MessageContent messageContent;
};

struct ToastMessageViewData : ViewDataContext {
    std::string message;
    MessageType messageType = MessageType::Information;
    /// Seconds before it starts to leave.
    float waitTime = 2;
    /// Canvas units above its usual place.
    int offset = 0;
    /// Something that the player is told once, such as what happened while he was away: it waits for the toast before
    /// it to go rather than taking its place, and should another toast cut it short, it comes again after that one.
    bool isNotice = false;
    /// For a notice, once it has been on the screen its whole time.
    Action<> onShown;
};

/// A toast asked for by a feature that does not see the interface: the key of its text, and its kind.
struct ToastRequest {
    std::string messageKey;
    MessageType messageType = MessageType::Information;
    /// See ToastMessageViewData.
    bool isNotice = false;
    Action<> onShown;
};
/// Shown by `GlobalUIManager`.
class ShowToastMessageEvent : public ScriptableEvent<ToastRequest> {};

struct ProcessingViewData : ViewDataContext {
    std::string message;
};

}  // namespace NORV::Velkor
