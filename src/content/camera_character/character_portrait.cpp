/*
 * Paints a character into a bitmap on the processor. The outfit's finest model is skinned to a
 * pose straight into picture space, its triangles are filled pixel by pixel against a depth
 * buffer, and each visible point is lit and written. The painter fixes the pose and the framing
 * when it is made, and the parts drawn afterwards share its picture and depths. The finished
 * picture is halved in size.
 */
#include "content/camera_character/character_portrait.h"

#include "content/camera_character/character_model.h"
#include "content/camera_character/human_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {
namespace {

/// In the picture: x and y are pixels, and z grows away from the viewer.
struct Corner {
    Vector3 position;
    Vector3 normal;
    Vector3 color;
    Vector2 uv;
};

Vector3 ToVector(Color32 color) {
    return Vector3(color.r, color.g, color.b) / 255.0f;
}

// The normal must have length 1. Both directions point towards their light: the key stands above
// on the viewer's side at low x, the rim at high x and a little behind the figure.
Color32 Light(Vector3 color, Vector3 normal) {
    constexpr Vector3 Key{1, 0.96f, 0.88f}, Fill{0.3f, 0.32f, 0.38f}, Rim{0.55f, 0.42f, 0.25f};
    // A normal pointing away from the viewer belongs to the inside of an open sleeve or hem, and
    // is lit as if it faced the viewer.
    if (normal.z > 0) normal = -normal;
    const float lit = Clamp01(Dot(normal, Normalized(Vector3(-0.5f, 0.55f, -0.7f))));
    // The cube keeps the rim narrow: a cosine of 0.5 leaves 0.125.
    const float edge = std::pow(Clamp01(Dot(normal, Normalized(Vector3(0.9f, 0.3f, 0.25f)))), 3.0f);
    // The fill factor runs from 0.5 for a normal pointing down to 1.1 for one pointing up, so the
    // root never gets a negative number.
    const Vector3 shade = glm::sqrt(Fill * (0.8f + 0.3f * normal.y) + Key * lit * 0.75f);
    // Clamped before the cast, since a value above 255 would not fit the byte.
    const Vector3 bytes = glm::clamp(color * shade + Rim * edge * 0.5f, 0.0f, 1.0f) * 255.0f;
    return {static_cast<uint8_t>(bytes.r), static_cast<uint8_t>(bytes.g), static_cast<uint8_t>(bytes.b), 255};
}

class PortraitPainter {
public:
    PortraitPainter(const HumanPose& pose, const PortraitFraming& framing, int pixels)
        : m_Picture(pixels, pixels), m_Depths(m_Picture.pixels.size(), Infinity) {
        // Pixels per metre. With HalfLength and 768 pixels this is about 853, which puts the feet
        // at y = -811 and the height of 1.4 m at the middle, 384.
        const float scale = static_cast<float>(pixels) / framing.span;
        const Vector3 feet(static_cast<float>(pixels) / 2,
                           static_cast<float>(pixels) / 2 - framing.centerHeight * scale, 0);
        // The half turn makes the figure face the viewer, as z grows away from the viewer. The
        // scale is uniform, so normals keep their direction.
        const Matrix4 view = ComposeMatrix(feet, Euler(0, 180 + framing.turn, 0), Vector3(scale));
        for (int bone = 0; bone < HumanBoneCount; ++bone) {
            const Pose place = StandardAvatar()->BonePose(pose, static_cast<HumanBone>(bone));
            m_Bones[bone] = view * ComposeMatrix(place.position, place.rotation, Vector3(1));
        }
    }

    void Draw(const CharacterModel::Part& part) {
        if (!part.mesh) return;
        const std::vector<Corner> corners = Skin(*part.mesh);
        for (size_t slot = 0; slot < part.mesh->subMeshes.size(); ++slot) {
            const Material& material = *part.materials.at(slot);
            // A material without a texture gets one white pixel, which leaves the tint and the
            // vertex colour as they are.
            m_Pattern =
                material.MainTexture() ? material.MainTexture()->ReadPixels() : Bitmap(1, 1, {255, 255, 255, 255});
            m_PatternScale = material.GetTextureScale("_BaseMap");
            m_Tint = Vector3(material.MainColor().ToVector());
            const std::vector<uint32_t>& indices = part.mesh->subMeshes[slot];
            for (size_t first = 0; first < indices.size(); first += 3)
                Fill(corners[indices[first]], corners[indices[first + 1]], corners[indices[first + 2]]);
        }
    }

    const Bitmap& Picture() const { return m_Picture; }

private:
    // Each bind pose takes a vertex into its bone's space, and the bone's matrix takes it on into
    // the picture. The blend is a weighted sum and therefore starts from a zero matrix. Normals
    // use a fourth component of 0, which drops the translation, and are normalized to remove the
    // scale.
    std::vector<Corner> Skin(const Mesh& mesh) const {
        std::vector<Corner> corners;
        for (size_t vertex = 0; vertex < mesh.positions.size(); ++vertex) {
            const auto& [bones, weights] = mesh.boneWeights[vertex];
            Matrix4 matrix(0);
            for (size_t index = 0; index < bones.size(); ++index)
                matrix += m_Bones[bones[index]] * mesh.bindPoses[bones[index]] * weights[index];
            corners.push_back({Vector3(matrix * Vector4(mesh.positions[vertex], 1)),
                               Normalized(Vector3(matrix * Vector4(mesh.normals[vertex], 0))),
                               ToVector(mesh.colors[vertex]), mesh.uv[vertex]});
        }
        return corners;
    }

    // The shares are the corners' weights at the pixel's centre. For corners (0,0), (4,0) and
    // (0,4), whole is 16, and pixel (1,1) gives 0.25, 0.375 and 0.375. Dividing by the signed area
    // makes them positive inside for either winding, so both sides of a surface are drawn.
    void Fill(const Corner& a, const Corner& b, const Corner& c) {
        const auto area = [](Vector2 p, Vector2 q, Vector2 r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        const float whole = area(a.position, b.position, c.position);
        // A triangle seen edge-on covers nothing and would divide by zero.
        if (whole == 0) return;
        // A triangle wholly outside the picture covers no pixel. The width bounds both axes, so
        // the picture must be square.
        const Vector2Int low = glm::max(Vector2Int(glm::min(a.position, glm::min(b.position, c.position))), 0);
        const Vector2Int high =
            glm::min(Vector2Int(glm::max(a.position, glm::max(b.position, c.position))), m_Picture.width - 1);
        for (int y = low.y; y <= high.y; ++y) {
            for (int x = low.x; x <= high.x; ++x) {
                const Vector2 pixel = Vector2(x, y) + 0.5f;
                const Vector3 shares = Vector3(area(pixel, b.position, c.position), area(a.position, pixel, c.position),
                                               area(a.position, b.position, pixel)) /
                                       whole;
                if (std::min({shares.x, shares.y, shares.z}) < 0) continue;
                const auto mix = [&](auto Corner::* member) {
                    return a.*member * shares.x + b.*member * shares.y + c.*member * shares.z;
                };
                // Plain linear mixing is right here because the view has no perspective.
                Plot(x, y, {mix(&Corner::position), mix(&Corner::normal), mix(&Corner::color), mix(&Corner::uv)});
            }
        }
    }

    void Plot(int x, int y, const Corner& point) {
        float& depth = m_Depths[static_cast<size_t>(y) * m_Picture.width + x];
        // The fraction repeats the pattern: uv 0.03 at scale 50 is 1.5, which leaves 0.5 and gives
        // texel 15 of 32.
        const Vector2Int texel =
            glm::fract(point.uv * m_PatternScale) * Vector2(m_Pattern.width - 1, m_Pattern.height - 1);
        const Color32 pattern = m_Pattern.At(texel.x, texel.y);
        // Must come before the depth is written, or a cut-out pixel would hide what lies behind
        // it. At equal depth the earlier point stays.
        if (point.position.z >= depth || pattern.a < 128) return;
        depth = point.position.z;
        m_Picture.At(x, y) = Light(point.color * m_Tint * ToVector(pattern), Normalized(point.normal));
    }

    // Must be declared before the depths, whose size is read from it during construction.
    Bitmap m_Picture;
    std::vector<float> m_Depths;
    PerBone<Matrix4> m_Bones;
    Bitmap m_Pattern;
    Vector2 m_PatternScale;
    Vector3 m_Tint;
};

}  // namespace

Bitmap PaintPortrait(const Outfit& outfit, const HumanPose& pose, const PortraitFraming& framing, int pixels) {
    const CharacterModel model = MakeCharacterModel(outfit, LodLevel::Main);
    // Painted twice as large, for smooth edges.
    PortraitPainter painter(pose, framing, 2 * pixels);
    // The arms are left out because the body already has them. An outfit without a badge has a
    // null mesh, which Draw skips.
    painter.Draw(model.body);
    painter.Draw(model.badge);
    return painter.Picture().Halved();
}

Bitmap PaintPortrait(const Outfit& outfit) {
    constexpr int Pixels = 384;
    return PaintPortrait(outfit, Poser().Head({0, -10, 0}), HalfLength, Pixels);
}

}  // namespace NORV::Velkor
