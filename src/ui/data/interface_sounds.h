#pragma once

/// Event paths of the sounds that every screen may play. Their bank is always loaded.
namespace NORV::Velkor::InterfaceSounds {

inline constexpr char Tap[] = "event:/UI/Tap";
inline constexpr char Back[] = "event:/UI/Back";
inline constexpr char Select[] = "event:/UI/Select";
inline constexpr char Toggle[] = "event:/UI/Toggle";
inline constexpr char Tick[] = "event:/UI/Tick";
inline constexpr char SlideIn[] = "event:/UI/Slide In";
inline constexpr char SlideOut[] = "event:/UI/Slide Out";
inline constexpr char Popup[] = "event:/UI/Popup";
inline constexpr char Notification[] = "event:/UI/Notification";
inline constexpr char Success[] = "event:/UI/Success";
inline constexpr char Error[] = "event:/UI/Error";
inline constexpr char Coin[] = "event:/UI/Coin";
inline constexpr char Purchase[] = "event:/UI/Purchase";
inline constexpr char Reward[] = "event:/UI/Reward";
inline constexpr char Slam[] = "event:/UI/Slam";
inline constexpr char LevelUp[] = "event:/UI/Level Up";
inline constexpr char Win[] = "event:/UI/Win";
inline constexpr char Lose[] = "event:/UI/Lose";
inline constexpr char CountDown[] = "event:/UI/Count Down";
inline constexpr char Go[] = "event:/UI/Go";
inline constexpr char Wrench[] = "event:/UI/Wrench";
inline constexpr char Spray[] = "event:/UI/Spray";
/// Loops until it is stopped.
inline constexpr char Counting[] = "event:/UI/Counting";
/// A calm tune that loops while a celebration is on screen.
inline constexpr char CelebrationLoop[] = "event:/UI/Celebration Loop";
/// A driving beat that loops while two drivers face each other before a challenge.
inline constexpr char MatchingLoop[] = "event:/UI/Matching Loop";
/// A snapshot that muffles everything but the interface while a popup has the stage.
inline constexpr char LowPassSnapshot[] = "snapshot:/UI Lowpass";

}  // namespace NORV::Velkor::InterfaceSounds
