/*
 * Loads ads from the house-ad server, draws them on canvases of their own, and reports impressions
 * and clicks back. A load asks for the ad's record, then fetches its media and test-decodes it
 * before a rewarded, interstitial or banner ad receives it. A full-screen ad is built by Present
 * and then driven frame by frame by its Playback, while a banner is rebuilt with each load and can
 * be hidden and shown again. The consent functions share one stored record, and the answers to
 * requests arrive in callbacks that may run after the ad or banner has gone.
 */
#include "platform/phone/mobile_ads.h"

#include <stdexcept>

#include "platform/backend_client/backend_client.h"
#include "platform/backend_client/house_ads.h"
#include "platform/base/files.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/phone/device.h"
#include "platform/phone/system_sheet.h"
#include "platform/render/texture.h"
#include "platform/render/video.h"
#include "platform/scene/data_asset.h"
#include "platform/web/web_request.h"

namespace NORV::MobileAds {

/// A served ad with its media, checked to be playable.
struct LoadedAd {
    HouseAds::LoadedAd record;
    std::vector<uint8_t> media;
};

namespace {

/// Below the phone's own sheets, above everything of the game.
constexpr int FullScreenOrder = 29000;
// Lower than FullScreenOrder, so a full-screen ad covers a banner that is still up.
constexpr int BannerOrder = 28000;
constexpr Vector2 BannerSize{640, 100};
constexpr float Margin = 48;
constexpr Color Shade = Color::Hex(0x000000).WithAlpha(0.72f);
constexpr Color Paper = Color::Hex(0xF7F8FA);
constexpr Color Words = Color::Hex(0x1D2026);
constexpr Color Link = Color::Hex(0x1A63D8);
constexpr Color Badge = Color::Hex(0xF2C14E);

// ---- Talking to the house-ad server.

std::string UrlOf(std::string_view operation) {
    return BackendClient::Instance().Address() + HouseAds::Route + std::string(operation);
}

// Prefers the server's own words: a protocol error with the body {"error": "no ad left"} gives "no
// ad left", while one whose body has no such text gives its status, such as "status 500". Other
// failures give the request's own error, or a general sentence when that is empty.
std::string ErrorOf(const WebResponse& response) {
    if (response.result == WebResult::ProtocolError) {
        const std::optional<Json> body = TryFromJson<Json>(response.body);
        if (body && body->is_object() && body->contains("error") && body->at("error").is_string())
            return body->at("error").get<std::string>();
        return "status " + std::to_string(response.status);
    }
    return response.error.empty() ? "the ad server cannot be reached" : response.error;
}

template <class Request>
void Call(std::string_view operation, const Request& request, std::function<void(const WebResponse&)> then) {
    WebRequest call = WebRequest::Post(UrlOf(operation), ToJson(request));
    call.timeout = 10;
    // The application owns the callback, not the ad or banner that asked, so a callback that
    // touches one of those has to check first that it still exists.
    call.Send({ApplicationOwner(), std::move(then)});
}

using Loaded = std::function<void(std::shared_ptr<const LoadedAd>, const std::string& error)>;

/// Fetches the ad and its media, and checks that the media can be played.
void LoadAd(const std::string& adUnitId, HouseAds::Format format, Loaded done) {
    // Two requests in a row: the record first, then the media it names. Each way through the
    // answers ends in one call of done, with either an ad and an empty error, or null and the
    // reason.
    const HouseAds::LoadRequest request{
        .UnitId = adUnitId, .AdFormat = format, .Language = Localization::LanguageCode()};
    Call("load", request, [done](const WebResponse& answer) {
        if (!answer.Succeeded()) return done(nullptr, "No ad to show: " + ErrorOf(answer));
        std::string error;
        std::optional<HouseAds::LoadedAd> record = TryFromJson<HouseAds::LoadedAd>(answer.body, &error);
        if (!record) return done(nullptr, "The ad server's answer cannot be read: " + error);
        // The address is read before the record is moved into the callback, as C++17 evaluates the
        // object of a call before the call's arguments.
        WebRequest::Get(record->MediaUrl)
            .Send({ApplicationOwner(), [done, record = std::move(*record)](const WebResponse& media) {
                       if (!media.Succeeded()) return done(nullptr, "The ad's media is missing: " + ErrorOf(media));
                       auto ad = std::make_shared<LoadedAd>(
                           LoadedAd{.record = record, .media = {media.body.begin(), media.body.end()}});
                       // A trial only: the decoded result is dropped and the bytes are kept, and
                       // AddMedia decodes them again when the ad is drawn. A broken file thus
                       // fails the load and not the showing.
                       const bool isPlayable = record.IsVideo ? VideoDecoder::Open(ad->media) != nullptr
                                                              : Texture::Decode(ad->media) != nullptr;
                       if (!isPlayable) return done(nullptr, "The ad's media cannot be played: " + record.MediaUrl);
                       done(ad, "");
                   }});
    });
}

/// Reports the impression, and raises what the server says it earned.
void ReportImpression(const std::string& responseId, std::function<void(const AdValue&)> paid) {
    Call("impression", HouseAds::ImpressionRequest{responseId}, [paid](const WebResponse& answer) {
        if (!answer.Succeeded()) return Log::Warning("The ad's impression was not counted: {0}", ErrorOf(answer));
        // An answer that cannot be read raises no paid event; the impression itself has been
        // reported by then.
        if (const auto value = TryFromJson<HouseAds::PaidValue>(answer.body))
            paid({.valueMicros = value->ValueMicros, .currencyCode = value->CurrencyCode});
    });
}

void ReportClick(const std::string& responseId) {
    // Nothing waits for the answer, so a click that could not be reported passes without a word.
    Call("click", HouseAds::ClickRequest{responseId}, [](const WebResponse&) {});
}

// ---- Drawing.

Ref<Image> Fill(SceneObject& object, Color color, float cornerRadius = 0) {
    const Ref<Image> image = object.AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    image->SetRaycastTarget(true);
    return image;
}

Ref<Text> AddText(SceneObject& parent, std::string name, std::string_view words, Color color, float size) {
    const Ref<Text> text = parent.CreateChild(std::move(name))->AddComponent<Text>();
    text->SetPlainText(words);
    text->SetColor(color);
    text->SetFontSize(size);
    return text;
}

// The button comes back without an action; the caller adds its own to onClick.
Ref<Button> AddButton(SceneObject& parent, std::string name, std::string_view words, Color back, Color front) {
    SceneObject& object = *parent.CreateChild(std::move(name));
    RectTransform::Of(object).SetHeight(88);
    Fill(object, back, Infinity);
    object.AddComponent<LinearLayout>(LinearLayout::Direction::Row)->SetPadding(Padding::Sides(40, 0));
    const Ref<Button> button = object.AddComponent<Button>();
    button->label = AddText(object, "Label", words, front, 30);
    button->label->SetBold(true);
    return button;
}

/// The ad's picture or clip, covering its rectangle.
Ref<Image> AddMedia(SceneObject& parent, const LoadedAd& ad) {
    // A clip's VideoPlayer sits on the same object as the image. Present looks for it there to
    // learn whether it has to wait for a clip.
    const Ref<SceneObject> object = parent.CreateChild("Media");
    const Ref<Image> image = object->AddComponent<Image>();
    image->SetFit(ImageFit::Cover);
    image->SetRaycastTarget(true);
    if (ad.record.IsVideo) {
        const Ref<VideoPlayer> player = object->AddComponent<VideoPlayer>();
        player->SetSource(ad.media);
        // The record's Seconds decide how long an ad runs, not the clip's length, so a shorter
        // clip starts over until the time is up.
        player->loop = true;
        // The texture takes its size from the first frame.
        image->SetBlankWithoutSprite(true);
        // Added before Play, so the listener is in place by the time the player reports that it is
        // prepared.
        player->prepared.Add(image, [image, player] { image->SetTexture(player->GetTexture()); });
        player->Play();
    } else {
        image->SetTexture(Texture::Decode(ad.media));
    }
    return image;
}

// ---- Consent and start-up state.

/// What the device keeps of the consent: the region's last requirement, and the player's answer.
struct ConsentRecord {
    /// Unknown before the ad server was first asked, then Required or NotRequired.
    ConsentStatus requirement = ConsentStatus::Unknown;
    // Kept apart from hasAgreed, so that a refusal (true, false) differs from a player who was not
    // asked yet (false, false).
    bool isAnswered = false;
    bool hasAgreed = false;
};
DEFINE_JSON(ConsentRecord, (), (requirement, isAnswered, hasAgreed), .ByName(&R::requirement));

/// What the client keeps for the run.
class MobileAdsState : public DataAsset {
public:
    bool isInitialized = false;
    float applicationVolume = 1;
    std::vector<std::string> testDeviceIds;
    /// The one full-screen ad on the screen.
    Ref<SceneObject> fullScreen;
    /// What the phone could not save of the consent, which holds until the game closes.
    std::optional<ConsentRecord> unsavedConsent;
};

MobileAdsState& State() {
    return DataAssets::Get<MobileAdsState>();
}

/// "DE" of "German (DE)".
std::string Region() {
    // In "German (DE)" the brackets stand at 7 and 10, so two characters are taken from 8 on. A
    // name without a closed bracket gives an empty region.
    const std::string& culture = Device::Info().cultureName;
    const size_t open = culture.find('(');
    const size_t close = culture.find(')', open);
    return open == std::string::npos || close == std::string::npos ? "" : culture.substr(open + 1, close - open - 1);
}

Files::Path ConsentFile() {
    return Files::DataFolder() / "ad_consent.json";
}

ConsentRecord StoredConsent() {
    // The unsaved record is newer than the file, so it goes first. A missing or unreadable file
    // gives the default record: requirement unknown, not answered.
    if (const std::optional<ConsentRecord>& unsaved = State().unsavedConsent) return *unsaved;
    return TryFromJson<ConsentRecord>(Files::Read(ConsentFile()).value_or("")).value_or(ConsentRecord());
}

/// A record that the phone cannot save holds for the run, and the next change tries again; a start after it asks
/// the ad server, and the player where he must answer, again. The player is told when it was his answer.
void StoreConsent(const ConsentRecord& record) {
    // Read before anything is written, for afterwards StoredConsent would return the new record
    // and the comparison below would find no change.
    const ConsentRecord earlier = StoredConsent();
    const std::error_code fault = Files::TryWriteAtomically(ConsentFile(), ToJson(record));
    if (!fault) {
        // Once the file is up to date the copy in memory has to go, or StoredConsent would go on
        // preferring it to the file.
        State().unsavedConsent.reset();
        return;
    }
    State().unsavedConsent = record;
    Log::Warning("The ad consent holds until the game closes, for {} cannot be written: {}", ConsentFile().string(),
                 fault.message());
    // A change of the requirement alone, as from Update, is only logged.
    if (record.isAnswered != earlier.isAnswered || record.hasAgreed != earlier.hasAgreed)
        SystemSheet::TellNotSaved("AdConsentNotSavedSheet", fault, "Ad Choice Not Saved Out Of Space",
                                  "Ad Choice Not Saved Fault");
}

}  // namespace

// ---- Consent.

void Consent::Update(const ConsentRequestParameters& parameters, Action<const std::string&> done) {
    Call("consent", HouseAds::ConsentRequest{.DeviceId = Device::UniqueId(), .Region = Region()},
         [parameters, done](const WebResponse& answer) {
             std::string error;
             // The error is filled only when an answer arrived but could not be read. That is how
             // the message below chooses between the reading error and the failure of the request.
             const std::optional<HouseAds::ConsentAnswer> consent =
                 answer.Succeeded() ? TryFromJson<HouseAds::ConsentAnswer>(answer.body, &error) : std::nullopt;
             if (!consent)
                 return done("The consent information cannot be updated: " + (error.empty() ? ErrorOf(answer) : error));
             // Under the age of consent nobody is asked, and only ads without personal data are served.
             ConsentRecord record = StoredConsent();
             // Only the requirement changes, so an answer given earlier stays. When the server
             // requires consent, an untagged player gets Required and one tagged as under age gets
             // NotRequired. A failed update never comes this far and leaves the stored requirement
             // as it was.
             record.requirement = consent->IsConsentRequired && !parameters.tagForUnderAgeOfConsent
                                      ? ConsentStatus::Required
                                      : ConsentStatus::NotRequired;
             StoreConsent(record);
             done("");
         });
}

// Obtained means that the player has answered, not that they agreed: a refusal gives it too.
// HasAgreed tells the two apart.
ConsentStatus Consent::Status() {
    // The phone remembers both from run to run.
    const ConsentRecord record = StoredConsent();
    if (record.requirement == ConsentStatus::Required && record.isAnswered) return ConsentStatus::Obtained;
    return record.requirement;
}

// A player who declined may still be served ads. Requests wait only while the requirement is
// unknown, or while a required answer is outstanding.
bool Consent::CanRequestAds() {
    const ConsentStatus status = Status();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

// Goes by the requirement and not by Status, so it stays true after the player has answered,
// although LoadAndShowFormIfRequired then opens no sheet.
bool Consent::IsFormAvailable() {
    return StoredConsent().requirement == ConsentStatus::Required;
}

void Consent::LoadAndShowFormIfRequired(Action<const std::string&> dismissed) {
    // Posted, so that the caller hears of it through the main thread's queue and not from within
    // this call.
    if (Status() != ConsentStatus::Required)
        return MainThread::Post({ApplicationOwner(), [dismissed] { dismissed(""); }});
    const Ref<SystemSheet> sheet = SystemSheet::Open("AdConsentSheet", "Ad Consent Title");
    sheet->AddMessage(Localized("Ad Consent Message"));
    // Makes the handler of one button, with the choice bound into it.
    const auto answer = [dismissed](bool hasAgreed) {
        return [dismissed, hasAgreed] {
            // Read when the button is pressed, not when the sheet opens, so that a requirement
            // updated in between is not overwritten with an older one.
            ConsentRecord record = StoredConsent();
            record.isAnswered = true;
            record.hasAgreed = hasAgreed;
            StoreConsent(record);
            dismissed("");
        };
    };
    sheet->AddButton("Ad Consent Decline", answer(false));
    sheet->AddButton("Ad Consent Accept", answer(true));
}

bool Consent::HasAgreed() {
    const ConsentRecord record = StoredConsent();
    return record.isAnswered && record.hasAgreed;
}

// The requirement stays: Obtained falls back to Required, and the form can be shown again, while
// NotRequired remains as it is.
void Consent::Reset() {
    ConsentRecord record = StoredConsent();
    record.isAnswered = record.hasAgreed = false;
    StoreConsent(record);
}

// ---- Start-up.

void Initialize(Action<const InitializationStatus&> done) {
    Call("initialize", Json::object(), [done](const WebResponse& answer) {
        // Set for a failed request too: it says that start-up has run its course, not that ads can
        // be had. The status passed to done tells that.
        State().isInitialized = true;
        InitializationStatus status;
        const std::optional<HouseAds::InitializeAnswer> adapters =
            answer.Succeeded() ? TryFromJson<HouseAds::InitializeAnswer>(answer.body) : std::nullopt;
        if (!adapters) {
            // Without a readable answer, one entry that is not ready takes the place of the
            // adapters and carries the reason.
            status["VelkorHouseAds"] = {.isReady = false, .description = ErrorOf(answer)};
        } else {
            for (const HouseAds::AdapterState& adapter : adapters->Adapters)
                status[adapter.Name] = {.isReady = adapter.IsReady, .description = adapter.Description};
        }
        done(status);
    });
}

bool IsInitialized() {
    return State().isInitialized;
}

void SetTestDeviceIds(std::vector<std::string> ids) {
    State().testDeviceIds = std::move(ids);
}

void SetApplicationVolume(float volume) {
    // Values outside 0 to 1 are brought to the nearer end, so 1.5 is kept as 1.
    State().applicationVolume = Clamp01(volume);
}

float ApplicationVolume() {
    return State().applicationVolume;
}

std::string ResponseInfo::ToString() const {
    // Doubled braces are how fmt writes a single one, so the result reads {ResponseId: a1,
    // AdSource: b2}.
    return fmt::format("{{ResponseId: {0}, AdSource: {1}}}", responseId, adSourceName);
}

// ---- Full-screen ads.

/// Plays one ad: opened once its media is up, its time counted on unscaled time, closed by the player.
struct FullScreenAd::Playback : public Component {
    Ref<FullScreenAd> ad;
    bool isRewarded = false;
    Action<> onRewardEarned;
    Ref<VideoPlayer> video;
    Ref<Text> countdown;
    Ref<Button> closeButton;
    double playedSeconds = 0;
    bool isOpened = false;
    bool isTimeUp = false;

    void OnFrame() override {
        // Without its ad the screen has no one to raise events for, so it removes itself.
        if (!ad) return Object().Destroy();
        if (!isOpened) {
            // A clip that is still being prepared holds back the opening and the clock, so its
            // loading time does not count as played. A picture has no player and opens in its
            // first frame.
            if (video && !video->IsPrepared()) return;
            isOpened = true;
            ad->onAdFullScreenContentOpened.Invoke();
            ad->onAdImpressionRecorded.Invoke();
            // The answer comes later, when the ad may be gone; then the paid event is dropped.
            ReportImpression(ad->m_Ad->record.ResponseId, [owner = ad](const AdValue& value) {
                if (owner) owner->onAdPaid.Invoke(value);
            });
        }
        // Past this point the end of the ad is handled once, so a reward is not given again in
        // later frames.
        if (isTimeUp) return;
        playedSeconds += Time::UnscaledDelta();
        const double left = ad->m_Ad->record.Seconds - playedSeconds;
        if (left > 0) {
            // Rounded up, so the countdown never reads 0: of 5 seconds with 0.2 played, 4.8 are
            // left and 5 is shown; with 4.5 played it shows 1.
            const int seconds = static_cast<int>(std::ceil(left));
            countdown->SetPlainText(Localized(isRewarded ? "Ad Reward In" : "Ad Closes In", seconds));
            return;
        }
        isTimeUp = true;
        countdown->SetPlainText(Localized(isRewarded ? "Ad Reward Earned" : "Ad Label"));
        closeButton->Object().SetActive(true);
        // Earned when the time is up, not on closing. A player who closes the ad earlier destroys
        // this component, and the reward does not come.
        if (isRewarded) onRewardEarned();
    }

    void Close() {
        // Taken off the screen before the closed event is raised, so listeners run with the ad
        // already hidden.
        Object().SetActive(false);
        Object().Destroy();
        if (ad) ad->onAdFullScreenContentClosed.Invoke();
    }

    // The ad stays open and its countdown runs on; a click is only announced to the listeners and
    // reported to the server.
    void Click() {
        if (!ad) return;
        ad->onAdClicked.Invoke();
        ReportClick(ad->m_Ad->record.ResponseId);
    }
};

FullScreenAd::FullScreenAd(std::shared_ptr<const LoadedAd> ad) : m_Ad(std::move(ad)) {}

// The screen belongs to the ad and goes with it, even in the middle of playing and without a
// closed event.
FullScreenAd::~FullScreenAd() {
    if (m_Screen) m_Screen->Destroy();
}

// Looks at this ad alone. While another is on the screen it can still be true, and Present then
// raises the failed event.
bool FullScreenAd::CanShowAd() const {
    return m_Ad && !m_IsShown && !m_IsDestroyed;
}

// The loaded record is kept, so GetResponseInfo still answers afterwards; only showing is over for
// good.
void FullScreenAd::Destroy() {
    m_IsDestroyed = true;
    if (m_Screen) m_Screen->Destroy();
}

ResponseInfo FullScreenAd::GetResponseInfo() const {
    if (!m_Ad) return {};
    return {.responseId = m_Ad->record.ResponseId, .adSourceName = m_Ad->record.AdSourceName};
}

void FullScreenAd::Present(bool isRewarded, Action<> onRewardEarned) {
    if (m_IsDestroyed) throw std::logic_error("The ad has been destroyed");
    if (m_IsShown) throw std::logic_error("The ad has been shown already");
    // Set before the look at other ads, so an ad refused because of another one counts as shown
    // too, and a second Present throws.
    m_IsShown = true;
    if (State().fullScreen) {
        const Ref<FullScreenAd> self = this;
        // Raised through the main thread's queue, so the caller of Show is not called back from
        // within its own call.
        return MainThread::Post(
            {this, [self] { self->onAdFullScreenContentFailed.Invoke("Another ad is on the screen"); }});
    }

    // Built inactive and switched on in the last line, so that Playback does not run a frame
    // before its countdown and close button are set.
    const Ref<SceneObject> root = SceneObject::Create("HouseAd", false);
    root->KeepAcrossScenes();
    root->AddComponent<Canvas>()->SetSortingOrder(FullScreenOrder);
    Fill(*root, Colors::Black);
    const Ref<Playback> playback = root->AddComponent<Playback>();
    playback->ad = this;
    playback->isRewarded = isRewarded;
    playback->onRewardEarned = std::move(onRewardEarned);

    const Ref<Image> media = AddMedia(*root, *m_Ad);
    media->Rectangle().Stretch();
    // Null for a picture, which tells OnFrame that there is nothing to wait for.
    playback->video = media->Object().GetComponent<VideoPlayer>();

    // What the ad says, with its one call to act, along the bottom.
    const Ref<SceneObject> card = root->CreateChild("Card");
    Fill(*card, Shade, 32);
    RectTransform& cardRect = RectTransform::Of(*card);
    cardRect.Pin({0.5f, 0}, {0, Margin});
    // The reference width less the margin on both sides, that is 96 narrower.
    cardRect.SetWidth(Canvas::ReferenceSize.x - 2 * Margin);
    const Ref<LinearLayout> cardRow = card->AddComponent<LinearLayout>(LinearLayout::Direction::Row);
    cardRow->SetPadding(Padding::All(32));
    cardRow->SetSpacing(32);
    const Ref<SceneObject> words = card->CreateChild("Words");
    words->AddComponent<LinearLayout>(LinearLayout::Direction::Column)->SetSpacing(8);
    // The words take the width that the button leaves over.
    RectTransform::Of(*words).EditHints().grow = 1;
    AddText(*words, "Headline", m_Ad->record.Headline, Paper, 40)->SetBold(true);
    AddText(*words, "Body", m_Ad->record.Body, Paper.WithAlpha(0.8f), 24);
    const Ref<Playback> clicks = playback;
    AddButton(*card, "AdLearnMore", Localized("Ad Learn More"), Badge, Words)->onClick.Add(playback, [clicks] {
        clicks->Click();
    });

    // The countdown, and the way out.
    const Ref<SceneObject> corner = root->CreateChild("Corner");
    RectTransform::Of(*corner).Pin({1, 1}, {-Margin, -Margin});
    const Ref<LinearLayout> cornerRow = corner->AddComponent<LinearLayout>(LinearLayout::Direction::Row);
    cornerRow->SetSpacing(16);
    const Ref<SceneObject> label = corner->CreateChild("Countdown");
    Fill(*label, Shade, Infinity);
    label->AddComponent<LinearLayout>(LinearLayout::Direction::Row)->SetPadding(Padding::Sides(32, 0));
    RectTransform::Of(*label).SetHeight(88);
    // Shows the plain ad label until the ad has opened; from then on OnFrame writes the seconds
    // left into it.
    playback->countdown = AddText(*label, "Text", Localized("Ad Label"), Paper, 30);
    playback->closeButton = AddButton(*corner, "AdClose", Localized("Ad Close"), Paper, Link);
    playback->closeButton->onClick.Add(playback, [clicks] { clicks->Close(); });
    // A rewarded ad may be left at once, for nothing; an interstitial once it has played its time.
    playback->closeButton->Object().SetActive(isRewarded);

    // Two references to one screen: the ad's own, through which Destroy and the destructor remove
    // it, and the shared one, by which other ads see that the place is taken.
    m_Screen = root;
    State().fullScreen = root;
    root->SetActive(true);
}

void RewardedAd::Load(const std::string& adUnitId, LoadCallback done) {
    LoadAd(adUnitId, HouseAds::Format::Rewarded, [done](std::shared_ptr<const LoadedAd> ad, const std::string& error) {
        // Each load makes a new ad object, as one ad can be shown only once.
        done(ad ? std::make_shared<RewardedAd>(std::move(ad)) : nullptr, error);
    });
}

void RewardedAd::Show(Action<> onUserEarnedReward) {
    Present(true, std::move(onUserEarnedReward));
}

void InterstitialAd::Load(const std::string& adUnitId, LoadCallback done) {
    LoadAd(adUnitId, HouseAds::Format::Interstitial,
           [done](std::shared_ptr<const LoadedAd> ad, const std::string& error) {
               done(ad ? std::make_shared<InterstitialAd>(std::move(ad)) : nullptr, error);
           });
}

void InterstitialAd::Show() {
    // The reward action can stay empty, because Playback calls it only for a rewarded ad.
    Present(false, {});
}

// ---- Banners.

BannerView::BannerView(std::string adUnitId, AdPosition position)
    : m_AdUnitId(std::move(adUnitId)), m_Position(position) {}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::LoadAd() {
    const Ref<BannerView> self = this;
    HouseAds::Format format = HouseAds::Format::Banner;
    // Qualified, because inside the class the plain name would find the member function and not
    // the loader above.
    MobileAds::LoadAd(m_AdUnitId, format, [self](std::shared_ptr<const LoadedAd> ad, const std::string& error) {
        if (!self) return;
        // A failed load leaves the banner shown so far, with its ad, as it is.
        if (!ad) return self->onBannerAdLoadFailed.Invoke(error);
        self->m_Ad = std::move(ad);
        // A new ad has its own impression to count, whatever the last one had.
        self->m_IsImpressed = false;
        self->Build();
        // Raised before the strip is shown, so a listener that calls Hide here still keeps it off
        // the screen.
        self->onBannerAdLoaded.Invoke(self->GetResponseInfo());
        if (!self->m_IsHidden) self->Show();
    });
}

void BannerView::Build() {
    // The old strip goes at once, so that two never stand in the same place.
    if (m_Strip) m_Strip->DestroyNow();
    const Ref<SceneObject> root = SceneObject::Create("HouseBanner", false);
    root->KeepAcrossScenes();
    root->AddComponent<Canvas>()->SetSortingOrder(BannerOrder);
    const Ref<SceneObject> strip = root->CreateChild("Strip");
    Fill(*strip, Paper, 12);
    RectTransform& rect = RectTransform::Of(*strip);
    rect.Pin(m_Position == AdPosition::Top ? Vector2{0.5f, 1} : Vector2{0.5f, 0});
    rect.SetSize(BannerSize);
    const Ref<LinearLayout> row = strip->AddComponent<LinearLayout>(LinearLayout::Direction::Row);
    row->SetPadding(Padding::All(8));
    row->SetSpacing(16);
    const Ref<Image> picture = AddMedia(*strip, *m_Ad);
    // The strip's height of 100 less the padding of 8 above and below leaves 84 for the picture.
    picture->Rectangle().SetSize({150, 84});
    picture->SetCornerRadius(8);
    const Ref<Text> headline = AddText(*strip, "Headline", m_Ad->record.Headline, Words, 24);
    headline->SetBold(true);
    headline->Rectangle().EditHints().grow = 1;
    AddText(*strip, "AdLabel", Localized("Ad Label"), Link, 24);
    const Ref<Button> button = strip->AddComponent<Button>();
    button->onClick.Add(this, [this] {
        onAdClicked.Invoke();
        ReportClick(m_Ad->record.ResponseId);
    });
    m_Strip = root;
}

// Before an ad has loaded this only notes the wish, and LoadAd shows the strip when the ad
// arrives.
void BannerView::Show() {
    m_IsHidden = false;
    if (!m_Strip) return;
    m_Strip->SetActive(true);
    // One impression for each loaded ad: hiding the banner and showing it again neither raises the
    // event nor reports a second time.
    if (m_IsImpressed) return;
    m_IsImpressed = true;
    onAdImpressionRecorded.Invoke();
    const Ref<BannerView> self = this;
    ReportImpression(m_Ad->record.ResponseId, [self](const AdValue& value) {
        if (self) self->onAdPaid.Invoke(value);
    });
}

// Holds for ads still to come as well: a load that finishes later builds its strip but leaves it
// inactive until Show is called.
void BannerView::Hide() {
    m_IsHidden = true;
    if (m_Strip) m_Strip->SetActive(false);
}

// The ad unit and the hidden flag stay, so LoadAd can fill the same view again. Calling it twice
// does nothing more, which the destructor relies on after an explicit call.
void BannerView::Destroy() {
    if (m_Strip) m_Strip->Destroy();
    m_Strip = nullptr;
    m_Ad = nullptr;
}

bool BannerView::IsVisible() const {
    return m_Strip && m_Strip->IsActiveSelf();
}

ResponseInfo BannerView::GetResponseInfo() const {
    if (!m_Ad) return {};
    return {.responseId = m_Ad->record.ResponseId, .adSourceName = m_Ad->record.AdSourceName};
}

}  // namespace NORV::MobileAds
