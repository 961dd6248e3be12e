#include "platform/phone/store_account.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/backend_client/backend_client.h"
#include "platform/base/crypto.h"
#include "platform/base/files.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/text.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "platform/phone/system_sheet.h"
#include "platform/scene/data_asset.h"

namespace NORV::StoreAccount {

DECLARE_JSON(Receipt);
DEFINE_JSON(Receipt, (), (store, productId, transactionId, purchaseTime, signature, payload));

namespace {

constexpr int MinPassPhraseLength = 8;
constexpr int KeyIterations = 100'000;
constexpr size_t TransactionIdBytes = 16;

struct Account : DataAsset {
    std::string userName;
    std::string serverCode;
};

void SignIn(const std::string& name, const std::string& passPhrase) {
    const Asset<Account> account;
    account->userName = name;
    account->serverCode = Crypto::ToHex(Crypto::DeriveKey(passPhrase, "store account " + ToLower(name), KeyIterations));
}

/// The store's own record of what it sold and the game has not finished, which a damaged or lost preferences file of
/// the game leaves alone. It is kept twice, each copy replaced whole, so that the damage of either file loses no
/// purchase: what the two hold together is the record. A receipt that one still holds after it was finished only
/// goes to the back-end again, which pays a transaction once.
std::array<Files::Path, 2> PurchasesFiles() {
    return {Files::DataFolder() / "store_purchases.json", Files::DataFolder() / "store_purchases.copy.json"};
}

/// A copy that cannot be read is set aside, not written over at the next purchase, and counts as holding nothing.
std::vector<Receipt> ReadCopy(const Files::Path& file) {
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return {};
    const std::optional<std::string> text = Files::Read(file);
    std::string fault = "it cannot be opened";
    if (text) {
        if (auto purchases = TryFromJson<std::vector<Receipt>>(*text, &fault)) return std::move(*purchases);
    }
    const Files::Path keptAs = Files::DamagedName(file);
    std::error_code unmoved;
    std::filesystem::rename(file, keptAs, unmoved);
    Log::Error("The store's purchases in {} cannot be read ({}); the file is kept as {}{}.", file.string(), fault,
               keptAs.string(), unmoved ? " but could not be moved: " + unmoved.message() : "");
    return {};
}

/// Throws `std::system_error` when either copy cannot be written, with the cause in its code.
void KeepPurchases(const std::vector<Receipt>& purchases) {
    const std::string text = ToJson(purchases);
    for (const Files::Path& file : PurchasesFiles()) Files::WriteAtomically(file, text, Files::Access::OwnerOnly);
}

std::vector<Receipt> ReadPurchases() {
    const auto [file, copy] = PurchasesFiles();
    std::vector<Receipt> purchases = ReadCopy(file);
    const std::vector<Receipt> copied = ReadCopy(copy);
    const size_t held = purchases.size();
    for (const Receipt& receipt : copied) {
        if (std::ranges::none_of(purchases,
                                 [&](const Receipt& kept) { return kept.transactionId == receipt.transactionId; }))
            purchases.push_back(receipt);
    }
    // Each copy holds the whole record again, so that the next damage finds it twice.
    const bool isWhole = purchases.size() == held && copied.size() == held;
    if (isWhole || purchases.empty()) return purchases;
    try {
        KeepPurchases(purchases);
    } catch (const std::system_error& fault) {
        Log::Warning("The store's purchases are kept once only for now: {}", fault.what());
    }
    return purchases;
}

void SignWhereUnsigned(Receipt& receipt) {
    const std::string& key = BackendClient::Instance().Settings().StoreReceiptKey;
    if (!receipt.signature.empty() || key.empty()) return;
    receipt.signature = StoreReceiptSignature(key, receipt.productId, receipt.transactionId, receipt.purchaseTime);
}

/// The store's own refusal: nothing was charged. The player is told why, for the remedy differs.
void TellNotKept(const std::error_code& cause, Action<std::optional<Receipt>> onDone) {
    const bool isFull = Files::IsForWantOfRoom(cause);
    const bool isDenied = cause == std::errc::permission_denied || cause == std::errc::operation_not_permitted ||
                          cause == std::errc::read_only_file_system;
    const Ref<SystemSheet> sheet = SystemSheet::Open("StorePurchaseRefusedSheet", "Phone Store Purchase");
    sheet->AddMessage(Localized(isFull     ? "Phone Store Purchase Not Kept"
                                : isDenied ? "Phone Store Purchase Not Kept Denied"
                                           : "Phone Store Purchase Not Kept Fault"));
    sheet->AddButton("Phone Done", [onDone] { onDone(std::nullopt); });
}

}  // namespace

void Authenticate(Action<bool> onDone) {
    const Ref<SystemSheet> sheet = SystemSheet::Open("StoreAccountSheet", "Phone Store Account");
    sheet->AddMessage(Localized("Phone Store Account Help", LocalizedCount(MinPassPhraseLength, "Count Character")));
    const Ref<InputField> name = sheet->AddField("Phone Name", InputField::Content::Any);
    const Ref<InputField> passPhrase = sheet->AddField("Phone Pass Phrase", InputField::Content::Password);
    sheet->AddButton("Phone Cancel", [onDone] { onDone(false); });
    const Ref<Button> confirm = sheet->AddButton("Phone Continue", [=] {
        SignIn(Trim(name->GetText()), passPhrase->GetText());
        onDone(true);
    });

    const auto check = [=] {
        confirm->SetInteractable(!IsBlank(name->GetText()) &&
                                 Utf16Length(passPhrase->GetText()) >= MinPassPhraseLength);
    };
    name->onValueChanged.Add(sheet, check);
    passPhrase->onValueChanged.Add(sheet, check);
    check();
}

bool IsAuthenticated() {
    return !ServerCode().empty();
}
std::string ServerCode() {
    return Asset<Account>()->serverCode;
}
std::string UserName() {
    return Asset<Account>()->userName;
}

std::string UserId() {
    return IsAuthenticated() ? Crypto::ToHex(Crypto::Sha256(ServerCode())) : "";
}

std::string PriceText(double price) {
    return Localized("Phone Store Price", FormatNumber(price, "F2"));
}

void Purchase(const Product& product, Action<std::optional<Receipt>> onDone) {
    if (!IsAuthenticated()) {
        // The answer still counts only while whoever asked is alive.
        return Authenticate({ApplicationOwner(), [product, onDone](bool isSignedIn) {
                                 if (!isSignedIn) return onDone(std::nullopt);
                                 Purchase(product, onDone);
                             }});
    }
    const Ref<SystemSheet> sheet = SystemSheet::Open("StorePurchaseSheet", "Phone Store Purchase");
    sheet->AddMessage(Localized("Phone Store Purchase Item", product.title, PriceText(product.price), UserName()));
    sheet->AddMessage(Localized("Phone Store No Charge"));
    sheet->AddButton("Phone Cancel", [onDone] { onDone(std::nullopt); });
    sheet->AddButton("Phone Buy", [product, onDone] {
        Receipt receipt{.store = DesktopStore,
                        .productId = product.id,
                        .transactionId = Crypto::ToHex(Crypto::RandomBytes(TransactionIdBytes)),
                        .purchaseTime = Clock::UtcNow().Ticks(),
                        .payload = product.payload};
        SignWhereUnsigned(receipt);
        const std::vector<Receipt> before = ReadPurchases();
        std::vector<Receipt> purchases = before;
        purchases.push_back(receipt);
        try {
            KeepPurchases(purchases);
        } catch (const std::system_error& fault) {
            Log::Error("The store did not sell {}, for it cannot keep the purchase: {}", product.id, fault.what());
            // A copy that took the purchase gives it back, as the player is told that nothing was charged.
            try {
                KeepPurchases(before);
            } catch (const std::system_error& again) {
                Log::Warning("The store's record may still hold the unsold {}: {}", receipt.transactionId,
                             again.what());
            }
            // The button's own sheet closes after this; the refusal comes on the next frame, in a sheet of its own.
            return MainThread::Post(
                {ApplicationOwner(), [onDone, cause = fault.code()] { TellNotKept(cause, onDone); }});
        }
        onDone(receipt);
    });
}

std::vector<Receipt> UnfinishedPurchases() {
    std::vector<Receipt> purchases = ReadPurchases();
    // One bought before the game first reached its back-end is signed now that the store's key is known.
    for (Receipt& receipt : purchases) SignWhereUnsigned(receipt);
    return purchases;
}

void FinishPurchase(const std::string& transactionId) {
    std::vector<Receipt> purchases = ReadPurchases();
    if (std::erase_if(purchases, [&](const Receipt& kept) { return kept.transactionId == transactionId; }) == 0) return;
    try {
        KeepPurchases(purchases);
    } catch (const std::system_error& fault) {
        // Still kept, so the receipt goes to the back-end again, which pays a transaction once.
        Log::Warning("The store could not finish the purchase {}: {}", transactionId, fault.what());
    }
}

}  // namespace NORV::StoreAccount
