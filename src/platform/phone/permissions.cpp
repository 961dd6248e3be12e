/*
 * Keeps a map from permission name to the player's answer in a JSON file, and asks through system
 * sheets. A read goes through ReadAnswers, which prefers answers still unsaved in memory to those
 * in the file. A change reads the whole map, alters it and hands it to StoreAnswers, so unsaved
 * answers travel along with the next write. Request either posts the earlier answer or opens a
 * sheet, whose buttons store the choice and then deliver it.
 */
#include "platform/phone/permissions.h"

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/ordered_map.h"
#include "platform/localization/localization.h"
#include "platform/phone/system_sheet.h"
#include "platform/scene/data_asset.h"

namespace NORV::Permissions {
namespace {

// Denied also stands for a permission that was never asked for, since lookups fall back to it.
// Both cases therefore bring up the prompt, and only the other two answers settle a request
// without it.
enum class Answer { Denied, Granted, DeniedAndDontAskAgain };
BOOST_DESCRIBE_ENUM(Answer, Denied, Granted, DeniedAndDontAskAgain)

using Answers = OrderedMap<std::string, Answer>;

int g_ApiLevel = 34;
bool g_IsSettingsOpen = false;

Files::Path AnswersFile() {
    return Files::DataFolder() / "permissions.json";
}

/// The answers that the phone could not save, which hold until the game closes.
struct UnsavedAnswers : DataAsset {
    // Empty means that the file holds the truth. When set, it is the whole map and not just the
    // latest answer.
    std::optional<Answers> answers;
};

std::optional<Answers>& Unsaved() {
    return DataAssets::Get<UnsavedAnswers>().answers;
}

Answers ReadAnswers() {
    if (const std::optional<Answers>& unsaved = Unsaved()) return *unsaved;
    // A file that cannot be read or parsed counts as no answers, so each permission is asked for
    // again.
    return TryFromJson<Answers>(Files::Read(AnswersFile()).value_or("")).value_or(Answers());
}

/// False where the phone could not save them: they hold for the run, the next answer tries again, and a start after
/// it asks again.
bool StoreAnswers(const Answers& answers) {
    const std::error_code fault = Files::TryWriteAtomically(AnswersFile(), ToJson(answers));
    if (!fault) {
        // Later reads must go to the file again, which now holds everything the memory copy did.
        Unsaved().reset();
        return true;
    }
    Unsaved() = answers;
    Log::Warning("The permissions' answers hold until the game closes, for {} cannot be written: {}",
                 AnswersFile().string(), fault.message());
    SystemSheet::TellNotSaved("PermissionNotSavedSheet", fault, "Permission Not Saved Out Of Space",
                              "Permission Not Saved Fault");
    return false;
}

void Store(const std::string& permission, Answer answer) {
    Answers answers = ReadAnswers();
    answers[permission] = answer;
    StoreAnswers(answers);
}

/// The prompt's question: images and sound files share one permission up to API level 32.
std::string QuestionKey(std::string_view permission) {
    // Only the end of the name is compared, and a name that matches none of these gets the photos
    // question.
    if (permission.ends_with("RECORD_AUDIO")) return "Phone Permission Microphone";
    if (permission.ends_with("READ_MEDIA_AUDIO")) return "Phone Permission MediaAudio";
    if (permission.ends_with("READ_EXTERNAL_STORAGE")) return "Phone Permission Storage";
    return "Phone Permission Photos";
}

void Deliver(const Handlers& handlers, const std::string& permission, Answer answer) {
    switch (answer) {
        case Answer::Granted:
            return handlers.granted(permission);
        case Answer::Denied:
            return handlers.denied(permission);
        case Answer::DeniedAndDontAskAgain:
            return handlers.deniedAndDontAskAgain(permission);
    }
}

}  // namespace

int ApiLevel() {
    return g_ApiLevel;
}

void SetApiLevel(int level) {
    g_ApiLevel = level;
}

bool IsGranted(std::string_view permission) {
    return ReadAnswers().ValueOr(std::string(permission), Answer::Denied) == Answer::Granted;
}

void Request(const std::string& permission, Handlers handlers) {
    const Answer earlier = ReadAnswers().ValueOr(permission, Answer::Denied);
    // A settled answer is posted, not delivered here, so that no handler runs before Request has
    // returned.
    if (earlier != Answer::Denied)
        return MainThread::Post({ApplicationOwner(), [=] { Deliver(handlers, permission, earlier); }});

    const Ref<SystemSheet> sheet = SystemSheet::Open("PermissionSheet", "Phone Permission");
    sheet->AddMessage(Localized(QuestionKey(permission)));
    const auto offer = [&](std::string_view captionKey, Answer answer) {
        // The button is pressed after Request has returned, so its action holds copies of the
        // permission, the handlers and the answer.
        sheet->AddButton(captionKey, [=] {
            // Stored first, so that a handler which calls IsGranted already sees the new answer.
            Store(permission, answer);
            Deliver(handlers, permission, answer);
        });
    };
    offer("Phone Never", Answer::DeniedAndDontAskAgain);
    offer("Phone Deny", Answer::Denied);
    offer("Phone Allow", Answer::Granted);
}

void OpenAppSettings() {
    g_IsSettingsOpen = true;
    const Ref<SystemSheet> sheet = SystemSheet::Open("AppSettingsSheet", "Phone App Settings");
    sheet->AddMessage(Localized("Phone App Settings Help"));
    sheet->AddButton("Phone Cancel", [] { g_IsSettingsOpen = false; });
    sheet->AddButton("Phone Reset Permissions", [] {
        g_IsSettingsOpen = false;
        // Both places must be cleared: with the file alone gone, ReadAnswers would go on returning
        // the unsaved answers.
        Unsaved().reset();
        std::error_code missing;
        std::filesystem::remove(AnswersFile(), missing);
    });
    sheet->AddButton("Phone Allow All", [] {
        g_IsSettingsOpen = false;
        Answers answers = ReadAnswers();
        // This reaches only permissions that already have an entry. One that was never answered
        // has none, so its next request still prompts.
        for (auto& [permission, answer] : answers) answer = Answer::Granted;
        StoreAnswers(answers);
    });
}

bool HasFocus() {
    return !g_IsSettingsOpen;
}

}  // namespace NORV::Permissions
