// Voice as a player has it: a test voice in place of the microphone, and what the game signs in to, sends and hears.
#include "driver/driver.h"
#include "platform/audio/speech.h"
#include "probes/probes.h"
#include "social/data/voice_service.h"
#include "social/voice/hosted_voice_chat.h"
#include "support/speech_tone.h"
#include "ui/screens/party/party_view.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

HostedVoiceChat* Voice() {
    return dynamic_cast<HostedVoiceChat*>(Asset<VoiceServiceData>()->Value().get());
}

}  // namespace

void AddVoiceProbes(Driver& driver) {
    // The player talks into the microphone, or falls silent.
    driver.AddCommand("voice tone", [](const Words& words) {
        if (words.Text(0) == "off") return Microphone::Instance().SetTestSource({});
        Microphone::Instance().SetTestSource([](double seconds) { return SpeechLikeTone(seconds); });
    });
    driver.AddProbe("voice.signedIn", [] { return Voice() && Voice()->IsSignedIn(); });
    driver.AddProbe("voice.channels", [] { return Voice() ? Voice()->connectedVoiceRooms.size() : 0; });
    driver.AddProbe("voice.micOn", [] { return Voice() && !Voice()->Client().IsInputMuted(); });
    driver.AddProbe("voice.speaking", [] {
        Driver::Value speakers = Driver::Value::array();
        if (Voice()) {
            for (const std::string& id : Voice()->UserSpeaking()) speakers.push_back(id);
        }
        return speakers;
    });
    driver.AddProbe("voice.sent", [] { return Voice() ? Voice()->Client().FramesSent() : 0; });
    // The loudness of other players' voices that the player hears, 0 to 1.
    driver.AddProbe("voice.level", [] { return double(VoiceOutput::Instance().Level()); });
    driver.AddProbe("party.speakingMarks", [] {
        const Ref<MainUIManager> main = MainUI();
        const Ref<PartyView> layer = main ? main->GetView<PartyView>() : nullptr;
        if (!layer) return 0;
        return static_cast<int>(std::ranges::count_if(layer->Labels(), [](const Ref<PartyMemberUIItem>& label) {
            return label->Object().IsActive() && label->speakingMark->IsActive();
        }));
    });
}

}  // namespace NORV::Testing
