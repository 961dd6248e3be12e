// The name tags, chat bubbles, frames and backgrounds that the game knows, each linked by its tag id to an item of
// the catalogue (assets/backend/cosmetics.json), and their looks. Thumbnails of the same colours are drawn by
// scripts/draw_cosmetic_pictures.py.

#include <algorithm>
#include <numbers>

#include "content/social/profile_pictures.h"
#include "platform/base/contrast.h"
#include "platform/canvas/image.h"
#include "platform/canvas/rect_transform.h"
#include "platform/render/texture_painter.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/profile_cosmetics.h"
#include "ui/framework/kit/style.h"

namespace NORV::Velkor {
namespace {

namespace Palette = Kit::Palette;

/// A look laid under what its parent shows: it fills the parent and stays behind the parent's own content.
class BehindContent final : public Component {
protected:
    void OnEnable() override { Object().SetAsFirstSibling(); }
};

struct ChatLook {
    const char* tagId;
    uint32_t top, bottom;
    /// 0 for a level item; else the engine level, which the catalogue holds too.
    int engineLevel;
    /// Sold in the cosmetics store, at the catalogue's price.
    bool isSold = false;
};

// Each runs light to dark, within the lightness where one of the kit's two text colours reads over all of it, the
// player's own fainter bubble on his warmer card too (a test holds every look to that).
constexpr ChatLook NameTagLooks[] = {{"101", 0xE8C07A, 0xB98545, 0},
                                     {"102", 0x20766B, 0x14615A, 0},
                                     {"201", 0xC9D2DE, 0x728299, 2},
                                     {"202", 0xFF7A3D, 0xE3482C, 4},
                                     {"301", 0x926137, 0x4A2C1A, 0, true}};
constexpr ChatLook ChatBubbleLooks[] = {{"101", 0x5ED39A, 0x29A371, 0},
                                        {"102", 0x6FB0FF, 0x5D8FEA, 0},
                                        {"201", 0x606D82, 0x3A4252, 2},
                                        {"202", 0xBF3A3A, 0x8A1A22, 4},
                                        {"301", 0xB1501D, 0x8A2E1C, 0, true}};

/// Of the kit's dark and light text, the one that reads better over the whole of the look.
Color TextOn(const ChatLook& look) {
    const auto least = [&](Color text) {
        return std::min(ContrastRatio(text, Color::Hex(look.top)), ContrastRatio(text, Color::Hex(look.bottom)));
    };
    return least(Palette::Ink) > least(Palette::Text) ? Palette::Ink : Palette::Text;
}

/// Named after its kind and tag id, as "ChatBubble101", so that a look can be told from another in play.
void BuildPlate(SceneObject& root, const char* kind, const ChatLook& look, float cornerRadius, float alpha) {
    root.SetName(std::string(kind) + look.tagId);
    RectTransform& rectangle = RectTransform::Of(root);
    rectangle.EditHints().ignoreLayout = true;
    rectangle.Stretch(Padding::All(0));
    const Ref<Image> plate = root.AddComponent<Image>();
    plate->SetGradient(
        {{{0, Color::Hex(look.top).WithAlpha(alpha)}, {1, Color::Hex(look.bottom).WithAlpha(alpha)}}, -90});
    plate->SetCornerRadius(cornerRadius);
    plate->SetBorder(3, Color::Hex(look.top).WithAlpha(0.9f));
    root.AddComponent<BehindContent>();
}

std::string LookKey(const char* kind, const char* tagId, const char* side = "") {
    return std::string("Cosmetics/") + kind + "/" + tagId + side;
}

void DefineNameTags(NameTagData& data) {
    for (const ChatLook& look : NameTagLooks) {
        Catalogue::RegisterTemplate(LookKey("NameTag", look.tagId), [look](SceneObject& root) {
            BuildPlate(root, "NameTag", look, Kit::CornerRadius * 2, 1);
        });
        std::shared_ptr<NameTagConfig> config;
        if (look.isSold) {
            config = std::make_shared<PurchasableNameTagConfig>();
        } else if (look.engineLevel) {
            auto engine = std::make_shared<UpgradeEngineNameTagConfig>();
            engine->minEngineLevel = look.engineLevel;
            config = engine;
        } else {
            config = std::make_shared<LevelNameTagConfig>();
        }
        config->tagId = look.tagId;
        config->nameTagPrefab = {LookKey("NameTag", look.tagId)};
        config->textColor = TextOn(look);
        data.Value().push_back(config);
    }
}

void DefineChatBubbles(ChatBubbleData& data) {
    for (const ChatLook& look : ChatBubbleLooks) {
        for (const char* side : {"/Sender", "/Receiver"}) {
            // The player's own lines are a little fainter, so that others' stand out.
            const float alpha = std::string_view(side) == "/Sender" ? 0.85f : 1;
            Catalogue::RegisterTemplate(LookKey("ChatBubble", look.tagId, side), [look, alpha](SceneObject& root) {
                BuildPlate(root, "ChatBubble", look, Kit::CornerRadius, alpha);
            });
        }
        std::shared_ptr<ChatBubbleConfig> config;
        if (look.isSold) {
            config = std::make_shared<PurchasableChatBubbleConfig>();
        } else if (look.engineLevel) {
            auto engine = std::make_shared<UpgradeEngineChatBubbleConfig>();
            engine->minEngineLevel = look.engineLevel;
            config = engine;
        } else {
            config = std::make_shared<LevelChatBubbleConfig>();
        }
        config->tagId = look.tagId;
        config->senderChatMessage = config->senderRoomInvitation = {LookKey("ChatBubble", look.tagId, "/Sender")};
        config->receiverChatMessage = config->receiverRoomInvitation = {LookKey("ChatBubble", look.tagId, "/Receiver")};
        config->textColor = TextOn(look);
        data.Value().push_back(config);
    }
}

/// A ring round the picture, with a band of a second colour, turned by `turn` of a whole circle.
SpritePtr PaintFrame(Color outer, Color inner, float turn) {
    TexturePainter painter(192, 192);
    painter.Ring({96, 96}, 88, 10, outer).Ring({96, 96}, 78, 4, inner);
    for (int notch = 0; notch < 8; ++notch) {
        const float angle = (notch / 8.0f + turn) * 2 * std::numbers::pi_v<float>;
        const Vector2 at = Vector2(96) + 88.0f * Vector2(std::cos(angle), std::sin(angle));
        painter.Circle(at, 7, inner);
    }
    return painter.ToSprite();
}

SpritePtr PaintBackground(uint32_t top, uint32_t bottom, uint32_t glow) {
    TexturePainter painter(128, 128);
    painter.VerticalGradient({0, 0, 128, 128}, Color::Hex(bottom), Color::Hex(top));
    painter.Circle({92, 40}, 30, Color::Hex(glow).WithAlpha(0.55f), 24);
    return painter.ToSprite();
}

void DefineFrames(ProfileFrameData& data) {
    const auto frame = [&](std::shared_ptr<ProfileFrameConfig> config, const char* tagId, FrameTemplate look) {
        config->tagId = tagId;
        config->frameTemplate = std::move(look);
        data.Value().push_back(std::move(config));
    };
    Catalogue::RegisterAsset<Sprite>("Profile/Frame301", [](const std::string&) {
        return PaintFrame(Color::Hex(0xE8A3A0), Color::Hex(0xFFE3C2), 0);
    });
    Catalogue::RegisterAsset<Sprite>("Profile/Frame401", [](const std::string&) {
        return PaintFrame(Color::Hex(0xFFB020), Color::Hex(0xFFF1C9), 1 / 16.0f);
    });
    Catalogue::RegisterAsset<Sprite>("Profile/Frame201", [](const std::string&) {
        return PaintFrame(Color::Hex(0xC9D2DE), Color::Hex(0x5D6B80), 0);
    });
    GifFrameTemplate blaze{.durationFrameTime = 120};
    for (int step = 0; step < 4; ++step) {
        const std::string key = "Profile/Frame202/" + std::to_string(step);
        Catalogue::RegisterAsset<Sprite>(key, [step](const std::string&) {
            return PaintFrame(Color::Hex(0xFF7A3D), Color::Hex(0xFFD36B), step / 32.0f);
        });
        blaze.frameImages.push_back({key});
    }
    frame(std::make_shared<ExclusiveProfileFrameConfig>(), "301", SimpleFrameTemplate{{"Profile/Frame301"}});
    auto chrome = std::make_shared<EngineUpgradeProfileFrameConfig>();
    chrome->minEngineLevel = 2;
    frame(chrome, "201", SimpleFrameTemplate{{"Profile/Frame201"}});
    auto flames = std::make_shared<EngineUpgradeProfileFrameConfig>();
    flames->minEngineLevel = 4;
    frame(flames, "202", blaze);
    frame(std::make_shared<PurchasableProfileFrameConfig>(), "401", SimpleFrameTemplate{{"Profile/Frame401"}});
}

void DefineBackgrounds(ProfileBackgroundData& data) {
    struct Look {
        const char* tagId;
        uint32_t top, bottom, glow;
        int engineLevel;
        bool isSold = false;
    };
    constexpr Look looks[] = {{"301", 0x4A3470, 0xFF8A5C, 0xFFD36B, 0},
                              {"201", 0xE8C07A, 0x8A5A2B, 0xFFF1C9, 2},
                              {"202", 0x10131A, 0x2F80FF, 0xFFB020, 4},
                              {"401", 0x0B1530, 0x3A2A5C, 0xFFF1C9, 0, true}};
    for (const Look& look : looks) {
        const std::string key = std::string("Profile/Background") + look.tagId;
        Catalogue::RegisterAsset<Sprite>(
            key, [look](const std::string&) { return PaintBackground(look.top, look.bottom, look.glow); });
        std::shared_ptr<ProfileBackgroundConfig> config;
        if (look.isSold) {
            config = std::make_shared<PurchaseProfileBackgroundConfig>();
        } else if (look.engineLevel) {
            auto engine = std::make_shared<EngineUpgradeProfileBackgroundConfig>();
            engine->minEngineLevel = look.engineLevel;
            config = engine;
        } else {
            config = std::make_shared<ExclusiveProfileBackgroundConfig>();
        }
        config->tagId = look.tagId;
        config->backgroundTemplate = {{key}};
        data.Value().push_back(config);
    }
}

}  // namespace

void RegisterCosmeticLooks() {
    DataAssets::Define<NameTagData>(DefineNameTags);
    DataAssets::Define<ChatBubbleData>(DefineChatBubbles);
    DataAssets::Define<ProfileFrameData>(DefineFrames);
    DataAssets::Define<ProfileBackgroundData>(DefineBackgrounds);
}

}  // namespace NORV::Velkor
