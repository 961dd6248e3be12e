#pragma once

// The progression screens, for those who only show or hide them.

namespace NORV::Velkor {

class LeaderboardView;
class MissionView;
class NewDailyLoginView;
class ProgressPathView;

void RegisterProgressionViews();

}  // namespace NORV::Velkor
