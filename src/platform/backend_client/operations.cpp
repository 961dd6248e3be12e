/*
 * Binds the request and result records of operations.h to JSON and signs store receipts. Each
 * DEFINE_JSON answers one DECLARE_JSON in the header and lists the record's members, so a member
 * added to a struct needs a place in its list here as well. Records nested in these, such as
 * PlayerProfile or InventoryItem, have their definitions in records.cpp.
 */
#include "platform/backend_client/operations.h"

#include "platform/base/crypto.h"
#include "platform/base/json_record.h"

namespace NORV {

DEFINE_JSON(EmptyResult, (), ());
DEFINE_JSON(ClientSettings, (),
            (SecurityKey, AccountApiToken, UploadToken, TelemetryKey, ChatSecret, RealtimeSecret, StoreReceiptKey));

// Joins the three values with line feeds, so that the place where one ends is signed too: product
// "ab" with transaction "c" gives another text than "a" with "bc". The key is used as given, with
// no decoding here. The 32 bytes of SHA-256 make 64 hexadecimal digits. Signer and checker must
// agree on the order, the separators and the decimal time.
std::string StoreReceiptSignature(std::string_view key, std::string_view productId, std::string_view transactionId,
                                  int64_t purchaseTime) {
    return Crypto::ToHex(Crypto::HmacSha256(key, fmt::format("{}\n{}\n{}", productId, transactionId, purchaseTime)));
}
DEFINE_JSON(GetClientSettingsRequest, (), ());
// Kind goes by its enumerator's name, so renaming a CredentialKind changes the wire while
// reordering them does not.
DEFINE_JSON(Credential, (), (Kind, Value, Connection), .ByName(&R::Kind));
DEFINE_JSON(SignInRequest, (), (Identity, CreateAccount, TitleDataKeys, ReadOnlyDataKeys));
DEFINE_JSON(LinkAccountRequest, (), (Identity));
DEFINE_JSON(SegmentsResult, (), (Segments));
DEFINE_JSON(GetSegmentsRequest, (), ());
DEFINE_JSON(UpdateUserDataResult, (), (Data));
DEFINE_JSON(UpdateUserDataRequest, (), (Data, KeysToRemove));
DEFINE_JSON(DataResult, (), (Data));
DEFINE_JSON(GetReadOnlyDataRequest, (), (PlayerId, Keys));
DEFINE_JSON(DisplayNameResult, (), (DisplayName));
DEFINE_JSON(UpdateDisplayNameRequest, (), (DisplayName));
DEFINE_JSON(UpdateAvatarUrlRequest, (), (AvatarUrl));
DEFINE_JSON(ExecuteFunctionResult, (), (FunctionName, FunctionResult));
DEFINE_JSON(ExecuteFunctionRequest, (), (FunctionName, Parameter));
DEFINE_JSON(ScriptError, (), (Error, Message));
DEFINE_JSON(ScriptLog, (), (Message, Data));
DEFINE_JSON(ExecuteScriptResult, (), (FunctionResult, Error, Logs));
DEFINE_JSON(ExecuteScriptRequest, (), (ScriptName, Argument, RecordEvent));
DEFINE_JSON(CatalogItemsResult, (), (Items));
DEFINE_JSON(GetCatalogItemsRequest, (), (Ids));
// A reader passes each page's ContinuationToken into the next GetInventoryRequest and stops once
// it comes back empty.
DEFINE_JSON(InventoryPage, (), (Items, ContinuationToken));
DEFINE_JSON(GetInventoryRequest, (), (CollectionId, ContinuationToken, Count, ItemId));
DEFINE_JSON(PurchaseItemResult, (), (Granted));
DEFINE_JSON(PurchaseItemRequest, (), (ItemId, Amount, PriceAmounts));
DEFINE_JSON(CharacterDataResult, (), (CharacterId, Data));
DEFINE_JSON(GetCharacterDataRequest, (), (CharacterId, Keys));
DEFINE_JSON(UpdateCharacterDataRequest, (), (CharacterId, Data));
DEFINE_JSON(FriendsResult, (), (Friends));
DEFINE_JSON(GetFriendsRequest, (), ());
DEFINE_JSON(GetProfileRequest, (), (PlayerId));
DEFINE_JSON(FindPlayerResult, (), (PlayerId));
DEFINE_JSON(FindPlayerRequest, (), (DisplayName));
DEFINE_JSON(StatisticsResult, (), (Statistics));
DEFINE_JSON(GetStatisticsRequest, (), (Names));
DEFINE_JSON(ReportStatisticsRequest, (), (Statistics));
DEFINE_JSON(LeaderboardResult, (), (Entries));
// At the header's defaults this asks for positions 0 to 24; the next page starts at 25.
DEFINE_JSON(GetLeaderboardRequest, (), (StatisticName, StartPosition, MaxResults));
DEFINE_JSON(TelemetryEvent, (), (Namespace, Name, Payload));
DEFINE_JSON(WriteTelemetryRequest, (), (Events, TelemetryKey));
DEFINE_JSON(RegisterPushTokenRequest, (), (Token));
DEFINE_JSON(TicketResult, (), (IsExpired, Account));
DEFINE_JSON(AuthenticateTicketRequest, (), (SessionTicket));
DEFINE_JSON(WriteTitleEventRequest, (), (Name, Body));
DEFINE_JSON(TitleDataResult, (), (Data));
DEFINE_JSON(GetTitleDataRequest, (), (Keys));
DEFINE_JSON(ModuleBansResult, (), (Bans));
DEFINE_JSON(GetModuleBansRequest, (), (PlayerIds));
DEFINE_JSON(SetPartyMembersRequest, (), (PartyId, PlayerIds));
DEFINE_JSON(CloseRelationsResult, (), (PlayerIds));
DEFINE_JSON(GetCloseRelationsRequest, (), (PlayerId));

}  // namespace NORV
