#pragma once

// One mesh made of pieces that lie side by side and never move, such as a streamed cell's buildings by chunk of ground.
// Each piece is culled by its own bounds and shown up to `maxDistance` from them, as a renderer of its own would be,
// while the pieces in sight that follow one another in the mesh go out as one item, and so in one call, per material.
// The pieces are joined on any thread; the renderer holds the one mesh, which is sent ahead as any other.
//
//     const MeshPieces pieces = JoinPieces(chunks, "Buildings");  // on a worker
//     const Ref<PieceMeshRenderer> renderer = object.AddComponent<PieceMeshRenderer>();
//     renderer->SetPieces(pieces);
//     renderer->materials = {walls, signs};
//
// A run of pieces is culled, sorted and lit as one thing. Its shadow is best cast by a second renderer of the same
// pieces with `shadowsOnly` and `joinsPieces` off, which leaves out each piece that casts into no map.

#include "platform/render/renderer.h"

namespace NORV {

/// Pieces joined into one mesh: slot s of piece p is its sub-mesh s * piece count + p.
struct MeshPieces {
    MeshPtr mesh;
    /// Around each piece, in the mesh's space.
    std::vector<Bounds> bounds;
};

/// Joins the pieces as they are, in their order; empty ones are left out. A list of the vertices that only some pieces
/// have is filled with its default for the others.
MeshPieces JoinPieces(std::span<const MeshPtr> pieces, std::string name);

class PieceMeshRenderer : public MeshRenderer {
public:
    void SetPieces(MeshPieces pieces);
    int PieceCount() const { return static_cast<int>(m_Pieces.size()); }

    void Submit(const Camera& camera, std::vector<DrawItem>& items) override;

    /// Whether the pieces in sight that follow one another go out as one item. Off, each is an item of its own.
    bool joinsPieces = true;

private:
    /// In the object's space.
    std::vector<Bounds> m_Pieces;
    /// For the last camera that was handed items: each piece in the world, whether it is drawn, and the bounds that
    /// the items point at.
    std::vector<Bounds> m_WorldPieces;
    std::vector<bool> m_Drawn;
    std::vector<Bounds> m_Runs;
};

}  // namespace NORV
