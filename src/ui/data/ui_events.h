#pragma once

// What features ask of the interface without knowing any of its managers.

#include "core/data/scriptable_event.h"
#include "platform/base/type_id.h"

namespace NORV::Velkor {

struct SetVirtualCamera {
    /// The class of the view whose camera is wanted.
    TypeId type;
    bool isPrimary = true;
};
class SetViewVirtualCameraEvent : public ScriptableEvent<SetVirtualCamera> {};

/// Raised for every request to show a view, before a new view exists.
class UIViewShownEvent : public ScriptableEvent<TypeId> {};

struct ShowRateUsReviewArgs {
    Action<bool> rateUsReviewResponse;
};
class ShowRateUsReviewEvent : public ScriptableEvent<ShowRateUsReviewArgs> {};

struct ShowDisconnectedFromGameMessageArgs {
    /// Blank for the usual text.
    std::string message;
    Action<> okAction;
    /// Shown once a challenge's result screens have closed, for a game lost just after its end: over them it would
    /// hide whose win it was.
    bool isAfterResult = false;
};
class ShowDisconnectedFromGameMessageEvent : public ScriptableEvent<ShowDisconnectedFromGameMessageArgs> {};

/// Explains the tracking prompt that is about to come, and answers when the player has read it.
class RequestGameATTAuthorizationEvent : public ActionEvent<> {};

namespace Events {
/// True asks for the spinner and false releases it. It stays until every request has been released.
inline constexpr AssetKey<BoolScriptableEvent> Processing{"Processing"};
/// True opens a reason to block all touches and false closes one.
inline constexpr AssetKey<BoolScriptableEvent> ToggleUIInputBlocker{"ToggleUIInputBlocker"};
/// Asks for a fresh blurred picture behind the panels.
inline constexpr AssetKey<SimpleScriptableEvent> BlurUI{"BlurUI"};
/// The home screen has come, or is going.
inline constexpr AssetKey<BoolScriptableEvent> HomeViewStateChanged{"HomeViewStateChanged"};
/// The player tapped their car in the garage.
inline constexpr AssetKey<SimpleScriptableEvent> ClickOnCar{"ClickOnCar"};
/// A touch on the camera area was a drag or a long press.
inline constexpr AssetKey<SimpleScriptableEvent> CheckForCarDrag{"CheckForCarDrag"};
inline constexpr AssetKey<SimpleScriptableEvent> UpdateOwnedCarsText{"UpdateOwnedCarsText"};
inline constexpr AssetKey<SimpleScriptableEvent> ThemeChange{"ThemeChange"};
/// The player's account has signed in on another device, which the chat server has let in in this one's place.
inline constexpr AssetKey<SimpleScriptableEvent> PlayResumedElsewhere{"PlayResumedElsewhere"};
}  // namespace Events

}  // namespace NORV::Velkor
