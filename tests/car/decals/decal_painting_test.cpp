/*
 * Checks the way of a decal from brush input to the finished car texture. Decals are sprites on a
 * flat canvas where each side of the car has its own area, and the canvas camera lays those areas
 * into regions of one texture, on the processor or on the graphics card. The manager loads a car's
 * saved design onto that canvas, keeps the rendered textures, and settles purchases through cloud
 * functions. The early tests render a small canvas by hand, while the manager's tests build the
 * real one and run frames until loading is done.
 */
#include <gtest/gtest.h>

#include "backend/data/cloud_function.h"
#include "car/decals/car_decal_manager.h"
#include "car/decals/data/decal_canvas.h"
#include "car/decals/decal_objects.h"
#include "car/decals/decal_upgrade.h"
#include "car/decals/paint_canvas.h"
#include "car/decals/paint_system_controller.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "content/car/decal_content.h"
#include "platform/backend_client/backend_client.h"
#include "platform/render/texture_painter.h"
#include "platform/render/window.h"
#include "platform/scene/catalogue.h"
#include "support/frames.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

constexpr int CanvasPixels = 256;

// Eight pixels at eight pixels per unit make one canvas unit, and the pivot in the middle lets a
// position mean the square's centre.
SpritePtr Square(Color color = Colors::White) {
    return Sprite::Create(Texture::Create(Bitmap(8, 8, ToColor32(color))), {0.5f, 0.5f}, 8);
}

/// `offset` is from the side's centre.
Color32 PixelAt(DecalCameraMode side, Vector2 offset, const Texture& texture) {
    // The texture is taken as square, since the width scales both axes. At 256 pixels a uv of
    // (0.3, 0.6) is cut down to pixel (76, 153). The cast is needed because reading pixels is not
    // a const call.
    const Bitmap pixels = const_cast<Texture&>(texture).ReadPixels();
    const Vector2 uv = DecalCanvas::ToTexture(side, DecalCanvas::CanvasCentre(side) + offset) * float(pixels.width);
    return pixels.At(int(uv.x), int(uv.y));
}

/// A canvas with one square of one unit on a side.
struct Canvas {
    Canvas() {
        root = SceneObject::Create("Canvas");
        camera = root->AddComponent<DecalCanvasCamera>();
        // The camera draws what hangs under its scene, so decals have to be children of the root
        // to appear.
        camera->scene = root;
        camera->targetTexture = Texture::Create(Bitmap(CanvasPixels, CanvasPixels));
    }
    Ref<SpriteRenderer> Place(DecalCameraMode side, Vector2 offset, Color color) {
        const Ref<SceneObject> object = root->CreateChild("Decal");
        object->SetLocalPosition({DecalCanvas::CanvasCentre(side) + offset, 0});
        const Ref<SpriteRenderer> renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = Square();
        renderer->color = color;
        // The sorting layer ties the sprite to its side, whose region it is then clipped to, even
        // where its position reaches beyond.
        renderer->sortingLayer = DecalCanvas::SortingLayerOf(side);
        return renderer;
    }
    Ref<SceneObject> root;
    Ref<DecalCanvasCamera> camera;
};

TEST(DecalCanvas, EachSideIsDrawnIntoItsOwnRegionTurnedAsItsCameraSeesIt) {
    Canvas canvas;
    canvas.Place(DecalCameraMode::Right, {0, 0}, Colors::Red);
    // On the left the canvas is turned half round: one unit toward +x is toward the texture's left.
    canvas.Place(DecalCameraMode::Left, {1.5f, 0}, Colors::Blue);
    // On the bonnet a quarter: +y of the canvas is toward the texture's left.
    canvas.Place(DecalCameraMode::Hood, {0, 1}, Colors::Green.WithAlpha(0.5f));
    canvas.camera->Render();
    const Texture& texture = *canvas.camera->targetTexture;

    EXPECT_EQ(PixelAt(DecalCameraMode::Right, {0, 0}, texture), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(DecalCameraMode::Left, {1.5f, 0}, texture).b, 255);
    const Vector2 left = DecalCanvas::ToTexture(DecalCameraMode::Left,
                                                DecalCanvas::CanvasCentre(DecalCameraMode::Left) + Vector2{1.5f, 0});
    EXPECT_LT(left.x, DecalCanvas::TextureRegion(DecalCameraMode::Left).Center().x);
    const Vector2 hood =
        DecalCanvas::ToTexture(DecalCameraMode::Hood, DecalCanvas::CanvasCentre(DecalCameraMode::Hood) + Vector2{0, 1});
    EXPECT_LT(hood.x, DecalCanvas::TextureRegion(DecalCameraMode::Hood).Center().x);
    // Drawn over a clear texture, a half-clear decal stays half clear.
    const Color32 glass = PixelAt(DecalCameraMode::Hood, {0, 1}, texture);
    EXPECT_NEAR(glass.a, 128, 2);
    // The green stays at 255 while alpha is halved, so the texture holds colours that are not
    // multiplied by their alpha.
    EXPECT_EQ(glass.g, 255);
    EXPECT_EQ(PixelAt(DecalCameraMode::Top, {0, 0}, texture).a, 0);
}

TEST(DecalCanvas, HigherOrdersDrawInFrontAndNothingLeavesItsSide) {
    Canvas canvas;
    const Ref<SpriteRenderer> under = canvas.Place(DecalCameraMode::Right, {0, 0}, Colors::Red);
    const Ref<SpriteRenderer> over = canvas.Place(DecalCameraMode::Right, {0, 0}, Colors::Blue);
    // The sprite placed first gets the higher order, so a camera that went by order of creation
    // would show blue here and fail.
    under->sortingOrder = 2;
    over->sortingOrder = 1;
    // Far off its side: clipped to the right's region, it would spill into the top's.
    canvas.Place(DecalCameraMode::Right, {0, 1.4f}, Colors::Green)->Object().SetLocalScale({1, 4, 1});
    canvas.camera->Render();
    const Texture& texture = *canvas.camera->targetTexture;
    EXPECT_EQ(PixelAt(DecalCameraMode::Right, {0, 0}, texture).r, 255);

    std::swap(under->sortingOrder, over->sortingOrder);
    canvas.camera->Render();
    EXPECT_EQ(PixelAt(DecalCameraMode::Right, {0, 0}, texture).b, 255);
    const Bitmap pixels = canvas.camera->targetTexture->ReadPixels();
    // The region is given in fractions of the texture, so its lower edge times the canvas size is
    // the first pixel row that belongs to the top. That whole row must stay clear.
    const int firstRowOfTop = int(DecalCanvas::TextureRegion(DecalCameraMode::Top).y * CanvasPixels);
    for (int x = 0; x < CanvasPixels; ++x) EXPECT_EQ(pixels.At(x, firstRowOfTop).a, 0) << x;
}

TEST(DecalCanvas, TheGraphicsCardLaysADesignAsTheProcessorDoes) {
    // Laying decals on the card needs a graphics context, which this window gives without showing
    // itself. It is declared first so that it outlives the textures made below.
    const Window window{{.width = 64, .height = 64, .offscreen = true}};
    static const bool isRegistered = (RegisterDecalContent(), true);
    (void)isRegistered;
    Canvas canvas;
    // Soft stripes, so that the decals over them blend with something half clear.
    canvas.camera->stripe = canvas.root->CreateChild("Stripe")->AddComponent<PaintStripeImage>();
    canvas.camera->stripe->texture =
        TexturePainter(64, 64).VerticalGradient({0, 0, 64, 64}, {1, 0.5f, 0, 0.2f}, {0, 0.3f, 1, 0.9f}).ToTexture();
    const char* pictures[] = {"Decals/Shapes/Star", "Decals/Flames/Flame", "Decals/Stripes/Checker"};
    const DecalCameraMode sides[] = {DecalCameraMode::Left, DecalCameraMode::Right, DecalCameraMode::Top,
                                     DecalCameraMode::Hood, DecalCameraMode::Back};
    // The remainders mix sides, pictures, flips, turns and tiling, with two decals on each of the
    // five sides. For i = 7 that is a Flame on the top at (0, 0.7), order 3, flipped both ways,
    // turned by 161 degrees and scaled to 1.3 by 1.2.
    for (int i = 0; i < 10; ++i) {
        const Ref<SpriteRenderer> decal =
            canvas.Place(sides[i % 5], Vector2(i % 3 - 1, i % 2) * 0.7f, Color::FromHsv(i / 10.f, 0.8f, 1));
        decal->sprite = Catalogue::Load<Sprite>(pictures[i % 3]);
        // The order falls as i rises, so decals placed later lie further back and the sorting is
        // put to the test as well.
        decal->sortingOrder = 10 - i;
        decal->flipX = i % 2 == 1;
        decal->flipY = i % 4 == 3;
        decal->color.a = i == 4 ? 0.5f : 1;
        decal->Object().SetLocalEulerAngles({0, 0, i * 23.f});
        decal->Object().SetLocalScale(Vector3(0.7f + i % 3 * 0.6f, 1.2f, 1));
        // Decals 2, 5 and 8 are tiled. These are also the ones with the Checker picture.
        if (i % 3 == 2) {
            decal->drawMode = SpriteDrawMode::Tiled;
            decal->size = {3.2f, 1.4f};
        }
    }
    const Ref<SpriteRenderer> cursor = canvas.Place(DecalCameraMode::Hood, {0.3f, -0.2f}, Colors::White);
    cursor->sprite = Catalogue::Load<Sprite>("Decals/Shapes/Star");
    cursor->sortingOrder = DecalCanvas::CursorOrder;

    // Colours are compared as they show, weighted by their alpha.
    const auto shown = [](Color32 pixel, uint8_t Color32::* channel) { return pixel.*channel * pixel.a / 255; };
    // The kind of target decides who does the work: a plain texture is filled by the processor and
    // a render texture by the card. Both passes go through the same camera and scene, so any
    // difference comes from the drawing.
    const TexturePtr onProcessor = canvas.camera->targetTexture;
    const TexturePtr onCard = RenderTexture::Create(CanvasPixels, CanvasPixels);
    // With the cursor, and then without it over the decals laid before.
    for (const bool withCursor : {true, false}) {
        cursor->SetEnabled(withCursor);
        canvas.camera->targetTexture = onProcessor;
        canvas.camera->Render();
        const Bitmap processor = onProcessor->ReadPixels();
        canvas.camera->targetTexture = onCard;
        canvas.camera->Render();
        const Bitmap card = onCard->ReadPixels();

        // Counted over the whole canvas: pixels that are not clear, pixels that differ by more
        // than 2, and the largest difference, which is only for the message.
        int drawn = 0, apart = 0, worst = 0;
        for (size_t i = 0; i < processor.pixels.size(); ++i) {
            const Color32 a = processor.pixels[i], b = card.pixels[i];
            drawn += a.a > 0;
            int difference = std::abs(a.a - b.a);
            // A channel of 200 at alpha 51 counts as 40, so colours that differ under a nearly
            // clear pixel weigh little. The alphas themselves are compared first, without
            // weighting.
            for (auto channel : {&Color32::r, &Color32::g, &Color32::b})
                difference = std::max(difference, std::abs(shown(a, channel) - shown(b, channel)));
            apart += difference > 2;
            worst = std::max(worst, difference);
        }
        // More than a quarter of the canvas has to be covered, or two nearly empty pictures would
        // pass as equal. The next limit grows with the cover: 20000 drawn pixels allow 20 that
        // differ.
        EXPECT_GT(drawn, CanvasPixels * CanvasPixels / 4);
        // A pixel whose centre lies on a decal's very edge may fall either way.
        EXPECT_LE(apart, drawn / 1000) << "worst " << worst << (withCursor ? " with the cursor" : "");
    }

    // Cleared, it is transparent black.
    canvas.camera->ClearTarget();
    // The target is still the card's texture from the last pass. The index is row 100, column 100.
    EXPECT_EQ(canvas.camera->targetTexture->ReadPixels().pixels[CanvasPixels * 100 + 100], (Color32{0, 0, 0, 0}));
    canvas.root->DestroyNow();
}

TEST(PaintBrush, DragsFollowTheSidesCameraAndTwistsTakeTheShortWayRound) {
    // What the same drag of 10 to the right becomes on each side. On the hood the canvas is turned
    // a quarter, with +y toward the texture's left, so a move to the right is -y. On the left it
    // is turned half round and the sign of x flips.
    const std::pair<DecalCameraMode, Vector2> pans[] = {{DecalCameraMode::Hood, {0, -10}},
                                                        {DecalCameraMode::Back, {0, 10}},
                                                        {DecalCameraMode::Left, {-10, 0}},
                                                        {DecalCameraMode::Top, {-10, 0}},
                                                        {DecalCameraMode::Right, {10, 0}}};
    for (const auto& [side, pan] : pans) EXPECT_EQ(PaintBrush::PanOnSide(side, {10, 0}), pan) << EnumName(side);

    // From 359 to 1 the plain difference is -358, which is really a turn of 2 forward; the other
    // way round gives -2. Without the wrapping, a decal would spin almost a full turn as the
    // fingers cross zero.
    EXPECT_FLOAT_EQ(PaintBrush::WrappedTurn(1.f - 359.f), 2);
    EXPECT_FLOAT_EQ(PaintBrush::WrappedTurn(359.f - 1.f), -2);
    // Straight down is 270 and not -90. Two points in the same place have no direction and give 0.
    EXPECT_FLOAT_EQ(PaintBrush::DirectionAngle({0, 0}, {0, -1}), 270);
    EXPECT_FLOAT_EQ(PaintBrush::DirectionAngle({0, 0}, {0, 0}), 0);
}

TEST(PaintBrush, ScalingKeepsTheShapeAndNeverShrinksBelowATenth) {
    const Vector2 base{1, 1};
    // Uniform growth by 0.5 turns (2, 1) into (3, 1.5) and keeps two to one. The other modes add
    // 0.5 to their own axis and take the other axis from the third argument, hence the 0.7 and the
    // 1.8 that come through unchanged.
    EXPECT_EQ(PaintBrush::ScaleStep(ScaleMode::Uniform, {2, 1}, {2, 1}, 0.5f, base), Vector2(3, 1.5f));
    EXPECT_EQ(PaintBrush::ScaleStep(ScaleMode::Horizontal, {2, 1}, {2, 0.7f}, 0.5f, base), Vector2(2.5f, 0.7f));
    EXPECT_EQ(PaintBrush::ScaleStep(ScaleMode::Vertical, {2, 1}, {1.8f, 1}, 0.5f, base), Vector2(1.8f, 1.5f));
    // The results are held between 0.1 and 1000. The last case also shows that uniform growth
    // starts from the second argument: from the third, (1, 1), a step of 500 would not reach the
    // upper limit.
    EXPECT_EQ(PaintBrush::ScaleStep(ScaleMode::Uniform, {1, 1}, {1, 1}, -5, base), Vector2(0.1f, 0.1f));
    EXPECT_EQ(PaintBrush::ScaleStep(ScaleMode::Uniform, {900, 900}, {1, 1}, 500, base), Vector2(1000, 1000));
}

DecalLayerPtr Layer(DecalCameraMode side, int order) {
    auto layer = std::make_shared<SpriteDecalLayer>();
    layer->SetLayerAndLayerOrder(side, order);
    return layer;
}

TEST(DecalManager, TheTopHoodAndBackShareOneStackingWhileEachDoorHasItsOwn) {
    // A new layer gets the highest order in its group plus one. The hood's 5 and 3 give 6 for the
    // top and the back too, the right's 9 gives 10, and the left has no layer and starts at 1. The
    // 5 stands before the 3, so taking the last layer's order would fail.
    const DecalDesign design{
        {DecalCameraMode::Hood, {Layer(DecalCameraMode::Hood, 5), Layer(DecalCameraMode::Hood, 3)}},
        {DecalCameraMode::Right, {Layer(DecalCameraMode::Right, 9)}}};
    EXPECT_EQ(CarDecalManager::GetLayerOrder(DecalCameraMode::Top, design), 6);
    EXPECT_EQ(CarDecalManager::GetLayerOrder(DecalCameraMode::Back, design), 6);
    EXPECT_EQ(CarDecalManager::GetLayerOrder(DecalCameraMode::Left, design), 1);
    EXPECT_EQ(CarDecalManager::GetLayerOrder(DecalCameraMode::Right, design), 10);
}

TEST(DecalManager, AnyChangeOfWhatIsStoredCountsButPayingDoesNot) {
    const auto saved = std::make_shared<TextDecalLayer>();
    saved->decalId = "Star";
    saved->SetTransform(1, 2, 30, 1, 1);
    saved->SetTextProperties("Velkor", false, false, false, 0, 0);
    const DecalDesign stored{{DecalCameraMode::Left, {saved}}};

    // Each change is made to a deep copy, so the stored design stays as it was for the next one.
    // The cast relies on the only layer being a text layer.
    const auto changed = [&](const std::function<void(TextDecalLayer&)>& change) {
        DecalDesign edited = stored.DeepCopy();
        change(static_cast<TextDecalLayer&>(*edited[DecalCameraMode::Left].front()));
        return CarDecalManager::CheckForMismatchInSpecifiedLayers(edited, stored);
    };
    EXPECT_FALSE(changed([](TextDecalLayer& layer) { layer.isApplied = true; }));
    // A shift this small is still a different float, so an exact comparison would report it. The
    // tolerance lies somewhere between it and the 0.001 of the next line.
    EXPECT_FALSE(changed([](TextDecalLayer& layer) { layer.decalPos.x += 0.000005f; }));
    EXPECT_TRUE(changed([](TextDecalLayer& layer) { layer.decalPos.x += 0.001f; }));
    EXPECT_TRUE(changed([](TextDecalLayer& layer) { layer.decalId = "Ring"; }));
    EXPECT_TRUE(changed([](TextDecalLayer& layer) { layer.decalColor = "#FF0000"; }));
    EXPECT_TRUE(changed([](TextDecalLayer& layer) { layer.decalAngle = 45; }));
    EXPECT_TRUE(changed([](TextDecalLayer& layer) { layer.textContent = "Drift"; }));
    EXPECT_TRUE(changed([](TextDecalLayer& layer) { layer.flipY = true; }));

    // Only sides present in the first design are compared. An emptied left differs from the stored
    // one, but a design that names just the top says nothing about the left, so its missing layer
    // is no change.
    EXPECT_TRUE(CarDecalManager::CheckForMismatchInSpecifiedLayers({{DecalCameraMode::Left, {}}}, stored));
    EXPECT_FALSE(CarDecalManager::CheckForMismatchInSpecifiedLayers({{DecalCameraMode::Top, {}}}, stored));
}

/// The manager with the garage's canvas, and a shown car whose saved design is `body` and `window`.
class DecalManagerTest : public testing::Test {
protected:
    // The order matters. The holder and the canvas are created inactive so that they are fully set
    // up before they are switched on, and the car is put into the shared data only once both
    // stand.
    DecalManagerTest() {
        VelkorManager::SetGameInitialized(true);
        RegisterDecalContent();
        // The data asset is shared between tests, so it is reset first. The textures are cleared
        // as well, because the tests wait for them to appear and an old one would end the wait at
        // once.
        CarDecalData& data = *Asset<CarDecalData>();
        data.ResetToDefault();
        data.decalTexture = data.windowDecalTexture = nullptr;
        const Ref<SceneObject> holder = SceneObject::Create("Decals", false);
        manager = holder->AddComponent<CarDecalManager>();
        SetUpDecalManager(*manager);
        holder->SetActive(true);
        canvas = SceneObject::Create("PaintSystem", false);
        BuildDecalPaintSystem(*canvas);
        canvas->SetActive(true);
        Asset<CarConfigurationData>()->Value() = &car;
    }
    ~DecalManagerTest() override {
        canvas->DestroyNow();
        manager->Object().DestroyNow();
        // The car is a member of the fixture and dies with it, so the shared pointer to it must
        // not stay behind.
        Asset<CarConfigurationData>()->Value() = nullptr;
        VelkorManager::SetGameInitialized(false);
    }

    static DecalLayerPtr Saved(const std::string& decalId, DecalCameraMode side, int order,
                               DecalSystemType system = DecalSystemType::CarBody) {
        auto layer = std::make_shared<SpriteDecalLayer>();
        layer->decalId = decalId;
        layer->decalCategoryId = "Shapes";
        layer->decalSystemType = system;
        layer->SetTransform(DecalCanvas::CanvasCentre(side).x, DecalCanvas::CanvasCentre(side).y, 0, 1, 1);
        layer->SetLayerAndLayerOrder(side, order);
        // Counts as paid for already. The purchase test sets this back to false on the layers it
        // wants to buy.
        layer->isApplied = true;
        return layer;
    }

    CarConfiguration car;
    Ref<CarDecalManager> manager;
    Ref<SceneObject> canvas;
    LogCapture log;
};

TEST_F(DecalManagerTest, ShowingACarDrawsAndKeepsBothTexturesEvenWithTheWindowsEdited) {
    car.selectedDecals = {{DecalCameraMode::Left, {Saved("Star", DecalCameraMode::Left, 2)}}};
    car.selectedWindowDecals = {
        {DecalCameraMode::Top, {Saved("Diamond", DecalCameraMode::Top, 1, DecalSystemType::Window)}}};
    // Starts from the window system on purpose: showing a car has to draw both systems and end on
    // the body, whichever was being edited.
    manager->Data().decalSystemType = DecalSystemType::Window;
    manager->InitializeAppliedDecals();
    // Pictures load over several frames, so the textures are waited for, with 5 seconds as the
    // limit.
    ASSERT_TRUE(RunUntil([&] { return manager->Data().decalTexture && manager->Data().windowDecalTexture; }, 5));

    EXPECT_TRUE(log.Contains("Everything completed"));
    EXPECT_EQ(manager->Data().decalSystemType, DecalSystemType::CarBody);
    EXPECT_GT(PixelAt(DecalCameraMode::Left, Vector2{0, 0}, *manager->Data().decalTexture).a, 200);
    EXPECT_GT(PixelAt(DecalCameraMode::Top, Vector2{0, 0}, *manager->Data().windowDecalTexture).a, 200);
    EXPECT_EQ(manager->Data().decalTexture->Width(), 1024);
}

TEST_F(DecalManagerTest, ASecondRebuildLetsTheFirstOnesLoadsGoUncounted) {
    car.selectedDecals = {
        {DecalCameraMode::Right, {Saved("Star", DecalCameraMode::Right, 1), Saved("Bolt", DecalCameraMode::Right, 2)}}};
    // The second starts while the first one's pictures are still loading.
    manager->InitializeAppliedDecals();
    manager->InitializeAppliedDecals();
    ASSERT_TRUE(RunUntil([&] { return manager->Data().decalTexture != nullptr; }, 5));
    // If loads from the first rebuild were counted in the second, this would miss zero, or the
    // second would finish before its own sprites had arrived. The loop below rules out the latter,
    // layer by layer.
    EXPECT_EQ(manager->PendingSpriteLoads(), 0);
    for (const DecalLayerPtr& layer : manager->Data().decalLayers.at(DecalCameraMode::Right)) {
        const Ref<SpriteDecalObject> placed = layer->decalObject.As<SpriteDecalObject>();
        ASSERT_TRUE(placed);
        EXPECT_TRUE(placed->renderer->sprite) << layer->decalId;
    }
    EXPECT_EQ(log.Count("Everything completed"), 1);
}

TEST(DecalUpgrade, OtherPlayersPicturesComeOnlyFromTheUploadService) {
    BackendClient& client = BackendClient::Instance();
    // The client is a single shared instance, so its address is kept and put back at the end.
    const std::string before = client.Address();
    client.SetAddress("http://127.0.0.1:4100");
    // The client's address must be followed directly by the files path. A longer port or host name
    // that merely begins with the same characters is refused, and so are other folders, paths that
    // climb up, queries, other schemes and an empty string.
    const std::pair<const char*, bool> addresses[] = {
        {"http://127.0.0.1:4100/files/player/Velkor/Users/Decals/id-0a1b.png", true},
        {"http://127.0.0.1:4100/pictures/items/key.png", false},
        {"http://127.0.0.1:4100/files/../secrets.json", false},
        {"http://127.0.0.1:41000/files/a.png", false},
        {"http://127.0.0.1:4100.evil.example/files/a.png", false},
        {"file:///etc/passwd", false},
        {"http://127.0.0.1:4100/files/a.png?x=1", false},
        {"", false},
    };
    for (const auto& [address, isAccepted] : addresses)
        EXPECT_EQ(DecalUpgrade::IsAcceptedAddress(address), isAccepted) << address;
    client.SetAddress(before);
}

/// Catches the cloud-function calls, to answer them by hand.
struct FunctionCatcher {
    // The listener keeps a pointer to this object, so the catcher has to stay where it was made.
    FunctionCatcher() {
        Asset<BackendExecuteFunctionScriptableEvent>()->AddListener(
            &owner, [this](const CloudFunctionRequest& request) { calls.push_back(request); });
    }
    // The outcome lives on the stack, so the pointer to it is good only while the response action
    // runs. Asking for a call that was not made throws and fails the test.
    void Answer(size_t call, const PurchaseDecalResult& result) {
        const ExecuteFunctionResult outcome{.FunctionName = calls.at(call).FunctionName,
                                            .FunctionResult = ToJsonTree(result)};
        calls.at(call).responseAction(&outcome, nullptr);
    }
    Owner owner;
    std::vector<CloudFunctionRequest> calls;
};

TEST_F(DecalManagerTest, APurchasePaysForWhatWasSentOnTheCarItWasSentForAndAnswersItsCheckoutOnce) {
    FunctionCatcher backend;
    car.characterId = "first";
    const DecalLayerPtr sent = Saved("Bolt", DecalCameraMode::Right, 1);
    sent->isApplied = false;
    manager->Data().decalLayers = {{DecalCameraMode::Right, {sent}}};
    int answers = 0;
    auto& events = *Asset<CarDecalEventCollection>();
    // The checkout's callback adds the success flag to the count, so a refusal would leave it at 0
    // and a second successful answer would make it 2.
    events.OnPurchaseDecals.Raise({&backend.owner, [&](bool succeeded, const std::string&) { answers += succeeded; }});
    ASSERT_EQ(backend.calls.size(), 1u);

    // Before the answer the player adds a layer and another car is shown.
    CarConfiguration other;
    other.characterId = "second";
    Asset<CarConfigurationData>()->Value() = &other;
    const DecalLayerPtr later = Saved("Star", DecalCameraMode::Right, 2);
    later->isApplied = false;
    manager->Data().decalLayers[DecalCameraMode::Right].push_back(later);
    backend.Answer(0, {});

    EXPECT_TRUE(sent->isApplied);
    EXPECT_FALSE(later->isApplied);
    // The design saved on the car is the one that was sent, so it holds one layer even though the
    // canvas has two by now. The car shown in the meantime gets none of it.
    EXPECT_EQ(car.selectedDecals.at(DecalCameraMode::Right).size(), 1u);
    EXPECT_FALSE(other.selectedDecals.HasAnyLayer());
    EXPECT_EQ(answers, 1);

    // Leaving saves the changed design; the checkout that has had its answer hears nothing more.
    events.UpdateDecalsData.Raise();
    ASSERT_EQ(backend.calls.size(), 2u);
    backend.Answer(1, {});
    EXPECT_EQ(answers, 1);
    // The second car is a local of this test, so the shared pointer goes back to the fixture's car
    // before that one is gone.
    Asset<CarConfigurationData>()->Value() = &car;
}

}  // namespace
}  // namespace NORV::Testing
