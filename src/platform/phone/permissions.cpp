#include "platform/phone/permissions.h"

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/main_thread.h"
#include "platform/localization/localization.h"
#include "platform/phone/system_sheet.h"

namespace NORV {

BOOST_DESCRIBE_ENUM(Permission, Photos, Microphone, MediaAudio)

namespace {

using Answers = OrderedMap<Permission, PermissionAnswer>;

Files::Path AnswersFile() {
    return Files::DataFolder() / "permissions.json";
}

Answers ReadAnswers() {
    return TryFromJson<Answers>(Files::Read(AnswersFile()).value_or("")).value_or(Answers());
}

}  // namespace

bool Permissions::IsGranted(Permission permission) {
    return ReadAnswers().ValueOr(permission, PermissionAnswer::Denied) == PermissionAnswer::Granted;
}

void Permissions::Request(Permission permission, Action<PermissionAnswer> onAnswer) {
    const PermissionAnswer earlier = ReadAnswers().ValueOr(permission, PermissionAnswer::Denied);
    if (earlier != PermissionAnswer::Denied) return MainThread::Post({ApplicationOwner(), [=] { onAnswer(earlier); }});

    const Ref<SystemSheet> sheet = SystemSheet::Open("PermissionSheet", "Phone Permission");
    sheet->AddMessage(Localized("Phone Permission " + EnumName(permission)));
    const auto offer = [&](std::string_view captionKey, PermissionAnswer answer) {
        sheet->AddButton(captionKey, [=] {
            Answers answers = ReadAnswers();
            answers[permission] = answer;
            Files::WriteAtomically(AnswersFile(), ToJson(answers));
            onAnswer(answer);
        });
    };
    offer("Phone Never", PermissionAnswer::DeniedAndDontAskAgain);
    offer("Phone Deny", PermissionAnswer::Denied);
    offer("Phone Allow", PermissionAnswer::Granted);
}

void Permissions::OpenAppSettings() {
    const Ref<SystemSheet> sheet = SystemSheet::Open("AppSettingsSheet", "Phone App Settings");
    sheet->AddMessage(Localized("Phone App Settings Help"));
    sheet->AddButton("Phone Cancel", [] {});
    sheet->AddButton("Phone Reset Permissions", [] { std::filesystem::remove(AnswersFile()); });
}

}  // namespace NORV
