/*
 * Checks how character shells load and switch models, play emotes, hold their limbs on targets and
 * walk in the garage. A test usually instantiates a shell, asks its visual controller for a
 * configuration and runs frames until the model has arrived. The shared counter callback records
 * completions, so a request that never reports back shows up as a wrong total. Pose checks read
 * bone positions after the animator and the limb rig have run.
 */
#include "camera_character/character/character_emote_controller.h"
#include "camera_character/character/character_rigs.h"
#include "camera_character/character/garage_character.h"
#include "camera_character/data/character_configuration.h"
#include "camera_character/data/character_parameters.h"
#include "camera_character/player_fixture.h"
#include "content/camera_character/character_shells.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

struct CharacterTest : PlayerTest {
    // Dereferences the new instance directly, so the key must name a registered template whose
    // root has a visual controller.
    Ref<CharacterVisualController> AddShell(const char* key = CharacterTemplates::Npc) {
        return Instantiate(key)->GetComponent<CharacterVisualController>();
    }

    Asset<CharacterContainer> characters;
    int completions = 0;
    // Passed to loads and switches alike, so completions is a running total for the whole test and
    // not a count per request.
    Action<> count{this, [this] { ++completions; }};
};

TEST_F(CharacterTest, TheContainerFindsDriftersByIdAndPoliceByRank) {
    // Drifters are found by exact id, and a police id under the drifter career falls back to the
    // default. Police ids are read as rank numbers: 6 and 7 lie on either side of a step from
    // sergeant to captain, and a word that is no number falls back too.
    const std::tuple<const char*, CareerType, const char*> cases[] = {
        {"character-racer", CareerType::None, "character-racer"},
        {"police-patrol", CareerType::Drifter, DefaultCharacterId},
        {"0", CareerType::Police, "police-patrol"},
        {"6", CareerType::Police, "police-sergeant"},
        {"7", CareerType::Police, "police-captain"},
        {"chief", CareerType::Police, DefaultCharacterId},
    };
    for (const auto& [id, career, expected] : cases)
        EXPECT_EQ(characters->FindCharacterByCharacterId(id, career)->characterId, expected);

    characters->characterConfigurations.back()->isEquipped = true;
    EXPECT_EQ(characters->GetEquippedCharacterConfiguration(false), characters->characterConfigurations.back());
    // The drifter's equipped flag must not affect the lookup made with true, which still yields
    // the default.
    EXPECT_EQ(characters->GetEquippedCharacterConfiguration(true)->characterId, DefaultCharacterId);
}

TEST_F(CharacterTest, LevelsSwitchAfterTheCoolDownAndKeepTheBadge) {
    const auto visuals = AddShell();
    visuals->LoadCharacterConfiguration(characters->policeConfigurations.at(1), LodLevel::Main, count);
    RunSeconds(2);
    const TexturePtr badge = characters->GetPoliceBadgeTexture(3);
    // Set while the first level is loaded, so it has to be carried over to the meshes of the level
    // that replaces it.
    visuals->SetMaterialTexture("Badge", "_BaseMap", badge);
    visuals->SwitchLOD(LodLevel::Level1, count);
    RunSeconds(4);
    // One completion in total after both the load and a switch asked for two seconds later. The
    // same request, made again after four more seconds, has to complete within three frames.
    EXPECT_EQ(completions, 1);

    visuals->SwitchLOD(LodLevel::Level1, count);
    RunFrames(3);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(visuals->characterRigComponentData->rigBuilder->IsEnabled());
    const auto meshes = visuals->GetComponentsInChildren<SkinnedMeshRenderer>(Search::IncludeInactive);
    // Stops the test here on a wrong count, since calling back() on an empty vector would be
    // undefined behaviour.
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes.back()->Properties().GetTexture("_BaseMap"), badge);
}

TEST_F(CharacterTest, AMissingOrBrokenModelStillCompletesAndAnotherCanFollow) {
    Catalogue::RegisterTemplate("Empty", [](SceneObject&) {});
    const Ref<CharacterConfiguration> broken = characters->CreateConfiguration("broken");
    // Only the main level gets a reference, and it leads to a template without any content. The
    // requests below thus cover a level with no model assigned and a model with nothing usable in
    // it.
    broken->characterLODAssetRefs[LodLevel::Main] = "Empty";
    const auto visuals = AddShell();
    visuals->LoadCharacterConfiguration(broken, LodLevel::Level2, count);
    visuals->LoadCharacterConfiguration(broken, LodLevel::Main, count);
    RunFrames(3);
    // A good configuration on the same shell shows that the failed loads left it usable; its own
    // completion makes the third.
    visuals->LoadCharacterConfiguration(characters->defaultFallbackCharacter, LodLevel::Main, count);
    RunFrames(3);
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(visuals->HandMeshRenderer());
}

TEST_F(CharacterTest, APeersNextEmoteOutlivesTheDisposalOfTheLast) {
    const auto puppet = AddShell();
    const auto emotes = puppet->GetComponent<CharacterEmoteController>();
    const auto limbs = puppet->GetComponent<CharacterIKController>();
    puppet->animator->SetInteger(AnimatorParameters::EmoteLayerIndex, static_cast<int>(EmoteMask::UpperBody));
    // The second emote starts while the first is being replaced, so late cleanup of the first
    // could remove the clip or restore the limb weight too early. The raised hand and the
    // near-zero weight rule out both.
    for (const char* id : {"emote-clap", "emote-hands-up"}) {
        emotes->SetEmoteId(id);
        RunSeconds(1.5);
    }
    EXPECT_GT(puppet->animator->GetBoneTransform(HumanBone::LeftHand)->Position().y, 1.7f);
    EXPECT_LT(limbs->GetWeight(HumanBone::LeftHand), 0.01f);

    emotes->SetEmoteId("");
    RunSeconds(0.8);
    EXPECT_FALSE(puppet->animator->OverridingClip("Emote Upper Body"));
    EXPECT_EQ(limbs->GetWeight(HumanBone::LeftHand), 1);
}

TEST_F(CharacterTest, APuppetsLimbsAreHeldOnTheCarsTargets) {
    car = AddCar({}, CarControl::Other);
    const auto puppet = AddShell();
    CharacterCarRigTransforms& targets = *car->characterCarRigTransforms;
    targets.SetRigTransforms(*model.characterCarRigData.seatRigsData[2].Find(CharacterRigType::HangoutOnWindow));
    // Keeping the local pose makes the puppet move along with the hips target instead of staying
    // at its old world position.
    puppet->Object().SetParent(targets.GetCharacterRigTransform(HumanBone::Hips), Keep::Local);
    puppet->animator->SetInteger(AnimatorParameters::AbilityIndex, GameAbilityIndex::VehicleHangout);
    puppet->animator->SetInteger(AnimatorParameters::AbilityIntData, static_cast<int>(HangoutState::OnWindow));
    const auto limbs = puppet->GetComponent<CharacterIKController>();
    // The targets are handed over before the rig is enabled, so it has something to reach for from
    // its first frame.
    limbs->SetCarRigTransforms(targets);
    limbs->EnableRig(true);
    RunFrames(3);
    for (const HumanBone tip : LimbTips) {
        EXPECT_LT(Distance(puppet->animator->GetBoneTransform(tip)->Position(),
                           targets.GetCharacterRigTransform(tip)->Position()),
                  0.01f);
    }
}

TEST_F(CharacterTest, TheGarageCharacterWalksRoundAnObstacleSitsAndComesBack) {
    // The first box has its top at y = 0. The second covers x from -2 to 2 and z from 2 to 4,
    // which blocks the straight way from the origin to the home point at z = 6.
    const MeshPtr floor = MeshBuilder().Box({0, -0.5f, 0}, {20, 1, 20}).Box({0, 0.6f, 3}, {4, 1.2f, 2}).Build();
    SceneObject::Create("Floor")->AddComponent<NavMeshSurface>(NavMesh::Build(floor->positions, floor->AllIndices()));
    const Ref<SceneObject> home = SceneObject::Create("Home");
    home->SetPosition({0.5f, 0, 6});
    const auto visuals = AddShell(CharacterTemplates::Garage);
    const auto walker = visuals->GetComponent<GarageCharacterController>();
    walker->SetInitialTarget(home);
    for (int frame = 0; frame < 600; ++frame) {
        RunFrames();
        // Checked on each of the 600 frames, because the end position alone would not reveal a
        // walk through the obstacle.
        ASSERT_FALSE(Bounds::FromSize({0, 0, 3}, {4, 2, 2}).Contains(walker->Object().Position()));
    }
    EXPECT_LT(Distance(walker->Object().Position(), home->Position()), 0.35f);
    EXPECT_NEAR(walker->Object().Position().y, 0, 0.01f);
    EXPECT_FALSE(visuals->animator->GetBool(AnimatorParameters::Moving));

    car = AddCar({5, 0, -5}, CarControl::Mine);
    walker->ToggleDrivingRig(true, car);
    RunFrames(3);
    EXPECT_LT(Distance(visuals->animator->GetBoneTransform(HumanBone::Hips)->Position(),
                       car->Settings().carDriverRigData.seatingTransform->Position()),
              0.01f);
    walker->ToggleDrivingRig(false);
    RunFrames(3);
    // Three frames are far too few to walk back from the car, so he has to be placed at home
    // directly; hence the tolerance is tighter than after the walk.
    EXPECT_LT(Distance(walker->Object().Position(), home->Position()), 0.01f);
}

}  // namespace
}  // namespace NORV::Velkor
