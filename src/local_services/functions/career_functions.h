#pragma once
/// What the back-end keeps of the career activities that a game server saw: a camera broken or mended, a drifter
/// seated for the escort, a player who left an investigation. "Execute Career Activity Xp" and "Update Speed Camera
/// Xp" pay a gain only from such a record, and book each record once.

#include <string>

#include "platform/base/date_time.h"

namespace NORV::LocalServices {

class Database;
class Player;
struct Realm;
class TitleContent;

/// Notes in the player's server data that the activity with that partner, the other player of a stop, counts at `at`,
/// and answers true; answers false and notes nothing while the same counted less than the police career's interaction
/// cooldown before, the pause that an officer's game keeps before it stops the same drifter again. A note of a time
/// after `now`, the server's clock, counts as made now.
bool TakeInteractionPace(Player& player, const TitleContent& title, const std::string& activity,
                         const std::string& partnerId, DateTime at, DateTime now);

/// At sign-in: no career was chosen, and no charge of an ability spent, after now. One that a clock ahead of time
/// stamped is taken as stamped now and kept so, for the game counts the switch's cooldown and the refill down from
/// what the back-end holds: its own length from now, where it was a year.
void HoldCareersToNow(const Realm& realm, Player& player);

/// In a transaction of its own. An unknown player, or an activity that the player's active career does not know, is
/// skipped. With a witness, only that player may book it, on the other's behalf. With a partner, the other player of
/// the stop, it is skipped too while the same activity with him was recorded less than the police career's
/// interaction cooldown ago.
void RecordCareerActivity(Database& database, const TitleContent& title, const std::string& playerId,
                          const std::string& activity, const std::string& witnessId = {},
                          const std::string& partnerId = {});

}  // namespace NORV::LocalServices
