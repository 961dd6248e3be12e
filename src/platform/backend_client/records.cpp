/*
 * Binds the records of both items.h and records.h to JSON, the economy's first and the players'
 * after them, and builds error records from a code and a message.
 */
#include "platform/backend_client/records.h"

#include "platform/base/json_record.h"

namespace NORV {

DEFINE_JSON(AlternateId, (), (Type, Value));
DEFINE_JSON(CatalogImage, (), (Id, Tag, Type, Url));
DEFINE_JSON(PriceAmount, (), (ItemId, Amount));
DEFINE_JSON(CatalogPrice, (), (Amounts));
// Amount is optional, so a reference that names no amount differs from one of 0.
DEFINE_JSON(ItemReference, (), (Id, Amount));
DEFINE_JSON(CatalogItem, (),
            (Id, AlternateIds, ContentType, Type, Title, Description, Images, DisplayProperties, Tags, PriceOptions,
             ItemReferences, StartDate, EndDate));
DEFINE_JSON(InventoryItem, (), (Id, StackId, Type, Amount, DisplayProperties, ExpirationDate));

DEFINE_JSON(BackendError, (), (Code, CodeName, Message, Details));
DEFINE_JSON(DataRecord, (), (Value, Permission));
DEFINE_JSON(StatisticValue, (), (Name, Value, Version));
DEFINE_JSON(StatisticUpdate, (), (StatisticName, Value, Version));
DEFINE_JSON(PlayerLocation, (), (CountryCode, ContinentCode));
DEFINE_JSON(PlayerProfile, (), (PlayerId, DisplayName, AvatarUrl, Tags, Statistics, Locations, Created));
DEFINE_JSON(AccountInfo, (), (PlayerId, DisplayName, Created, FirstLogin));
DEFINE_JSON(CharacterInfo, (), (Id, Name, Type));
DEFINE_JSON(PlayerSegment, (), (Id, Name, TestParent));
DEFINE_JSON(FriendInfo, (), (PlayerId, DisplayName, Tags, Profile));
DEFINE_JSON(LeaderboardEntry, (), (Position, Value, Profile));
DEFINE_JSON(LoginResult, (),
            (PlayerId, SessionTicket, EntityId, NewlyCreated, LastLoginTime, Profile, Account, Statistics, TitleData,
             UserData, ReadOnlyData, Characters, Currencies));

// Takes CodeName from the code itself, so that the two agree: WrongPrice gives Code 2012 and
// CodeName "WrongPrice". Details starts empty, for the caller to fill.
BackendError BackendError::Make(BackendErrorCode code, std::string message) {
    return {.Code = code, .CodeName = EnumName(code), .Message = std::move(message)};
}

}  // namespace NORV
