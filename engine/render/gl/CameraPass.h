// CameraPass: draws what one camera sees into the bound render target, in this order: clear,
// skies, opaque meshes (sorted by program, material and mesh; a run of renderers that share the
// material and the mesh is one instanced draw) and their outlines, blob shadows,
// transparent meshes back to front, particles (alpha, then additive; the plain ones in one draw,
// each textured system in one draw of its own), trails, shapes and sprites
// by sorting order, and full-view covers last. It owns the programs, the shared quad and the
// per-frame streams; every list it sorts is a member reused from frame to frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/StreamBuffer.h"
#include "engine/render/gl/StreamBuilder.h"

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class RenderWorld;
class SpriteRenderer;
class Texture;
struct RenderStats;
}  // namespace engine

namespace engine::gl {

class RenderTarget;
class TextureCache;
struct GpuMesh;

/// One mesh renderer as the frame sees it: resolved once per frame, shared by every camera.
struct MeshItem {
    MeshRenderer* renderer = nullptr;
    const GpuMesh* gpu = nullptr;  // null: nothing to draw
    const Material* material = nullptr;
    const Matrix4* model = nullptr;  // the object's local-to-world, valid for the frame
    Bounds world;                    // the mesh's box in world space
    uint32_t layerBit = 0;
    bool sky = false, transparent = false, castsShadow = false;
    bool visible = false;  // set when some camera's view contains it
};

/// The frame's light: the first Light of the render world, or a default sun.
struct FrameLight {
    Vector3 direction{0, -1, 0};  // the way light travels, unit length
    Vector3 color{1, 1, 1};       // colour times intensity
    Vector3 ambient{0.45f, 0.47f, 0.52f};
};

class CameraPass {
public:
    CameraPass() = default;
    ~CameraPass() { Destroy(); }
    CameraPass(const CameraPass&) = delete;
    CameraPass& operator=(const CameraPass&) = delete;

    /// Builds the programs for GLSL ES (`es`) or desktop GLSL; false with `error` on failure.
    bool Create(bool es, std::string* error);
    void Destroy();

    /// Draws `camera`'s view; marks the items it sees visible. With `coverMayHide`, a cover that
    /// hides the whole view (a full-view sprite of full alpha and no texture: the fade to black)
    /// is drawn alone, the items under it only marked; pass false when a later camera keeps
    /// this one's depth.
    void Draw(const Camera& camera, std::vector<MeshItem>& items, const RenderWorld& world,
              const FrameLight& light, TextureCache& textures, const RenderTarget& target,
              RenderStats& stats, bool coverMayHide = true);
    /// Lines of overlay text in the top-left corner of a width x height pixel target.
    void DrawOverlay(const char* const* lines, int count, int width, int height,
                     RenderStats& stats);

private:
    struct View;
    struct ShadowVertex {
        Vector3 position;
        Vector3 center;
        Vector4 params;  // half extent x, half extent z, bottom y, longest drop
    };
    // The indices of one textured particle system in the frame's stream.
    struct TexturedRange {
        const Texture* texture;
        uint32_t first, count;
        bool additive;
    };
    struct Ordered {
        float key;
        int order;
        uint32_t index;
        const void* item;
    };
    // One opaque mesh's instance attributes: its model matrix and normal matrix.
    struct Instance {
        Matrix4 model;
        glm::mat3 normal;
    };
    // Entries [first, end) of the sorted opaque list that draw as one: same material, mesh and
    // winding.
    struct Run {
        uint32_t first, end;
    };

    void Clear(const Camera& camera);
    static bool HiddenByCover(const View& v, const RenderWorld& world);
    static bool OpaqueCover(const SpriteRenderer& s);
    static void MarkSeen(const View& v, std::vector<MeshItem>& items);
    void DrawSkies(const View& v, std::vector<MeshItem>& items, RenderStats& stats);
    void DrawOpaque(const View& v, std::vector<MeshItem>& items, TextureCache& textures,
                    RenderStats& stats);
    void DrawShadows(const View& v, std::vector<MeshItem>& items, const RenderTarget& target,
                     RenderStats& stats);
    void DrawTransparent(const View& v, std::vector<MeshItem>& items, TextureCache& textures,
                         RenderStats& stats);
    void DrawStreams(const View& v, const RenderWorld& world, TextureCache& textures,
                     RenderStats& stats);
    void AddParticleStreams(const View& v, const RenderWorld& world, bool additive);
    void DrawParticleStreams(uint32_t plainFirst, uint32_t plainEnd, bool additive,
                             TextureCache& textures, RenderStats& stats);
    void DrawShapes(const View& v, const RenderWorld& world, RenderStats& stats);
    /// `hidden` (covers only): the view is hidden by a cover, whose last opaque one clears.
    void DrawSprites(const View& v, const RenderWorld& world, TextureCache& textures, bool covers,
                     RenderStats& stats, bool hidden = false);
    void DrawMesh(const View& v, const ShaderProgram& program, const MeshItem& item,
                  TextureCache& textures, RenderStats& stats);
    void SetMaterialUniforms(const ShaderProgram& program, const Material& m,
                             TextureCache& textures);
    void FindRuns(const View& v, const std::vector<MeshItem>& items);
    void UploadInstances(const std::vector<MeshItem>& items);
    void DrawInstanced(const GpuMesh& gpu, const Run& run, RenderStats& stats);
    void SetCameraUniforms(const View& v, const FrameLight& light);
    const ShaderProgram& ProgramFor(const Material& m) const;
    void BindTexture(GLuint id);
    void AddShadowVolume(const MeshItem& item);

    ShaderProgram lit_, unlit_, outline_, sky_, sprite_, cover_, shape_, stream_, shadow_;
    StreamBuffer streamBuffer_, shadowBuffer_;
    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0, emptyVao_ = 0;
    GLuint boundTexture_ = 0;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;  // bytes

    StreamBuilder builder_;
    std::vector<ShadowVertex> shadowVertices_;
    std::vector<uint32_t> shadowIndices_;
    std::vector<Ordered> order_;
    std::vector<TexturedRange> textured_;
    std::vector<Instance> instances_;  // parallel to order_ while the opaque meshes draw
    std::vector<Run> runs_;
};

}  // namespace engine::gl
