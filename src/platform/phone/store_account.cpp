#include "platform/phone/store_account.h"

#include "platform/backend_client/backend_client.h"
#include "platform/base/crypto.h"
#include "platform/base/text.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "platform/phone/system_sheet.h"
#include "platform/scene/data_asset.h"

namespace NORV::StoreAccount {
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
                        .purchaseTime = Clock::UtcNow().Ticks()};
        if (const std::string& key = BackendClient::Instance().Settings().StoreReceiptKey; !key.empty()) {
            receipt.signature =
                StoreReceiptSignature(key, receipt.productId, receipt.transactionId, receipt.purchaseTime);
        }
        onDone(receipt);
    });
}

}  // namespace NORV::StoreAccount
