#include "platform/base/contrast.h"
#include "platform/canvas/image.h"
#include "platform/canvas/rect_transform.h"
#include "platform/scene/catalogue.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/profile_cosmetics.h"
#include "support/progression_fixture.h"
#include "ui/framework/kit/style.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using CosmeticsTest = ProgressionTest;

// Each look's words read over every part of it: its light end and its dark one, the player's own fainter bubble over
// the panel too.
TEST_F(CosmeticsTest, EveryBubbleAndNameTagKeepsItsWordsReadableOverAllOfItsGradient) {
    Play("wait 0.1");
    // A look lies under what its parent shows.
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    holder->AddComponent<RectTransform>();
    // A look without a plate leaves the words on the line's own card.
    const auto leastOver = [&](const AssetReference& look, Color words) {
        if (!look.IsSet()) return 21.0f;
        const Ref<SceneObject> plate = Instantiate(look, Placement(&*holder));
        const Image& image = *plate->GetComponent<Image>();
        float least = 21;
        for (const ColorStop& stop : image.GetGradient().stops) {
            const Color shown = Over(image.GetColor() * stop.color, Kit::Palette::Panel.WithAlpha(1));
            least = std::min(least, ContrastRatio(words, shown));
        }
        plate->Destroy();
        return least;
    };
    int looks = 0;
    for (const auto& bubble : Asset<ChatBubbleData>()->Value()) {
        for (const AssetReference& look : {bubble->senderChatMessage, bubble->receiverChatMessage}) {
            EXPECT_GE(leastOver(look, bubble->textColor), ReadableContrast) << look.key;
            looks += look.IsSet();
        }
    }
    for (const auto& tag : Asset<NameTagData>()->Value()) {
        EXPECT_GE(leastOver(tag->nameTagPrefab, tag->textColor), ReadableContrast) << tag->nameTagPrefab.key;
        looks += tag->nameTagPrefab.IsSet();
    }
    // Five bubbles of two sides, and five name tags.
    EXPECT_EQ(looks, 15);
    holder->Destroy();
}

}  // namespace
}  // namespace NORV::Testing
