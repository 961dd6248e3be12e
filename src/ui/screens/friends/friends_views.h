#pragma once

// The friends screens, for those who only show or hide them.

namespace NORV::Velkor {

class ClaimDonationView;
class FriendsView;

void RegisterFriendsViews();

}  // namespace NORV::Velkor
