#include "platform/phone/store_account.h"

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
/// the game leaves alone.
Files::Path PurchasesFile() {
    return Files::DataFolder() / "store_purchases.json";
}

std::vector<Receipt> ReadPurchases() {
    const std::optional<std::string> text = Files::Read(PurchasesFile());
    if (!text) return {};
    std::string fault;
    std::optional<std::vector<Receipt>> purchases = TryFromJson<std::vector<Receipt>>(*text, &fault);
    if (!purchases) Log::Error("The store's purchases in {} cannot be read: {}", PurchasesFile().string(), fault);
    return purchases.value_or(std::vector<Receipt>());
}

/// Throws `std::system_error` when the disk has no room for them.
void KeepPurchases(const std::vector<Receipt>& purchases) {
    Files::WriteAtomically(PurchasesFile(), ToJson(purchases), Files::Access::OwnerOnly);
}

void SignWhereUnsigned(Receipt& receipt) {
    const std::string& key = BackendClient::Instance().Settings().StoreReceiptKey;
    if (!receipt.signature.empty() || key.empty()) return;
    receipt.signature = StoreReceiptSignature(key, receipt.productId, receipt.transactionId, receipt.purchaseTime);
}

/// The store's own refusal: nothing was charged.
void TellNotKept(Action<std::optional<Receipt>> onDone) {
    const Ref<SystemSheet> sheet = SystemSheet::Open("StorePurchaseRefusedSheet", "Phone Store Purchase");
    sheet->AddMessage(Localized("Phone Store Purchase Not Kept"));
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
        std::vector<Receipt> purchases = ReadPurchases();
        purchases.push_back(receipt);
        try {
            KeepPurchases(purchases);
        } catch (const std::system_error& fault) {
            Log::Error("The store did not sell {}, for it cannot keep the purchase: {}", product.id, fault.what());
            // The button's own sheet closes after this; the refusal comes on the next frame, in a sheet of its own.
            return MainThread::Post({ApplicationOwner(), [onDone] { TellNotKept(onDone); }});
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
