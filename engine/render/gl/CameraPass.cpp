/*
 * Draws one camera's view of the scene with OpenGL in a fixed order: clear, skies, opaque meshes
 * with outlines, blob shadows, transparent meshes, particles and trails, shapes, sprites and last
 * the full-view covers. The order carries meaning: the shadows read the depth the opaque meshes
 * wrote, and the passes after them up to the sprites test that depth without writing it. Several
 * passes share the scratch list order_, which each clears, fills and sorts for itself. Create must
 * succeed before Draw or DrawOverlay, all with the GL context current, and Destroy releases what
 * Create made.
 */
#include "engine/render/gl/CameraPass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/DigitFont.h"
#include "engine/render/gl/Frustum.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/TextureCache.h"

namespace engine::gl {
namespace {

// This and the colours below are the fallbacks handed to the material's getters.
constexpr Color kDefaultRim{1, 1, 1, 0.35f};  // alpha: strength
constexpr float kDefaultRimPower = 3;
constexpr Color kDefaultOutline{0.1f, 0.1f, 0.14f, 1};
constexpr Color kDefaultSkyTop{0.35f, 0.62f, 0.95f, 1};
constexpr Color kDefaultSkyMid{0.78f, 0.9f, 1.0f, 1};
constexpr float kShadowStrength = 0.45f;  // darkest blob alpha, right under a resting caster
constexpr float kShadowSpread = 1.25f;    // blob radius: this times the caster's half extent,
constexpr float kShadowMargin = 0.1f;     // plus this, world units
constexpr float kShadowRise = 0.25f;      // most ground above a caster's bottom that is shaded
constexpr float kShapeMargin = 0.1f;      // extra quad around a shape for its AA ramp, per unit

enum class Blend { Off, Alpha, Additive };

// Sets the fixed-function state of one drawing phase.
void SetState(bool depthTest, bool depthWrite, Blend blend, GLenum cull) {
    // Every switch is set both ways, so a phase does not depend on what the phase before it left
    // behind.
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // With less-or-equal, a surface at exactly the stored depth still passes, so of two coplanar
    // draws the later one shows.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    if (blend == Blend::Off) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Destination alpha stays opaque so that screenshots are too.
        if (blend == Blend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    if (cull == GL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull);
    }
}

void CountDraw(RenderStats& stats, GLsizei indices) {
    ++stats.drawCalls;
    stats.triangles += indices / 3;
}

// With an index buffer bound, GL reads the pointer argument as a byte offset: firstIndex 6 becomes
// 24 bytes. An empty range returns early, so callers may pass a count of 0, and it adds nothing to
// the statistics.
void DrawIndexed(RenderStats& stats, GLsizei count, uint32_t firstIndex) {
    if (count <= 0) return;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(firstIndex) * sizeof(uint32_t)));
    CountDraw(stats, count);
}

}  // namespace

// One camera's matrices and what follows from them, worked out once per Draw and shared by all its
// passes.
struct CameraPass::View {
    // glm matrices are indexed [column][row], so view[0][0], view[1][0], view[2][0] is the first
    // row, which holds the camera's right axis in world space; the second row is up. View space
    // looks along -Z, hence the negated third row for forward.
    explicit View(const Camera& camera)
        : view(camera.ViewMatrix()),
          projection(camera.ProjectionMatrix()),
          viewProj(projection * view),
          frustum(viewProj),
          eye(camera.Owner().Position()),
          right(view[0][0], view[1][0], view[2][0]),
          up(view[0][1], view[1][1], view[2][1]),
          forward(-view[0][2], -view[1][2], -view[2][2]),
          mask(camera.CullingMask()),
          orthographic(camera.Orthographic()),
          mirrored(glm::determinant(glm::mat3(view)) < 0) {}

    // Members are initialised in the order they are declared, so viewProj must stay after view and
    // projection, frustum after viewProj, and the axes after view; moving them would read values
    // not yet set.
    Matrix4 view, projection, viewProj;
    Frustum frustum;
    Vector3 eye, right, up, forward;
    uint32_t mask;
    bool orthographic;
    bool mirrored;  // the view flips handedness (a camera whose +X is screen right looking +Z)

    /// The winding of front faces on screen for a model that is or is not mirrored itself.
    GLenum FrontFace(bool modelMirrored) const {
        // Two mirrorings cancel out: a mirrored model in a mirrored view is counter-clockwise
        // again, while just one of the two turns the winding clockwise.
        return modelMirrored != mirrored ? GL_CW : GL_CCW;
    }
    // The determinant's sign tells an odd number of flipped axes from an even one: scale (-1, 1,
    // 1) gives -1 and is mirrored, scale (-1, -1, 1) gives +1 and is only a rotation.
    GLenum FrontFace(const Matrix4& model) const {
        return FrontFace(glm::determinant(glm::mat3(model)) < 0);
    }

    // The range test comes before the shift, which is undefined for 32 and above; a layer outside
    // 0..31 is seen by no camera. For mask 5 (binary 101), layers 0 and 2 pass and layer 1 does
    // not.
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (mask >> layer & 1u); }
};

// Starts with Destroy so that a second call does not leak the objects of the first. The build
// chain stops at the first program that fails and returns false before any buffer is made;
// programs built until then stay until the next Destroy or Create.
bool CameraPass::Create(bool es, std::string* error) {
    Destroy();
    const bool ok = lit_.Build("lit", es, kMeshVertex, kLitFragment, error) &&
                    unlit_.Build("unlit", es, kMeshVertex, kUnlitFragment, error) &&
                    outline_.Build("outline", es, kMeshVertex, kOutlineFragment, error) &&
                    sky_.Build("sky", es, kFullViewVertex, kSkyFragment, error) &&
                    sprite_.Build("sprite", es, kQuadVertex, kSpriteFragment, error) &&
                    cover_.Build("cover", es, kFullViewVertex, kSpriteFragment, error) &&
                    shape_.Build("shape", es, kQuadVertex, kShapeFragment, error) &&
                    stream_.Build("stream", es, kStreamVertex, kStreamFragment, error) &&
                    shadow_.Build("shadow", es, kShadowVertex, kShadowFragment, error);
    if (!ok) return false;

    streamBuffer_.Create(sizeof(StreamVertex),
                         {{kAttribPosition, 3, GL_FLOAT, offsetof(StreamVertex, position)},
                          {kAttribUv, 2, GL_FLOAT, offsetof(StreamVertex, uv)},
                          {kAttribColor, 4, GL_UNSIGNED_BYTE, offsetof(StreamVertex, color)}});
    // The shadow vertex borrows the normal and uv slots for the blob's centre and its four
    // parameters, so the layout here has to agree with what AddShadowVolume writes and the shadow
    // shader reads.
    shadowBuffer_.Create(sizeof(ShadowVertex),
                         {{kAttribPosition, 3, GL_FLOAT, offsetof(ShadowVertex, position)},
                          {kAttribNormal, 3, GL_FLOAT, offsetof(ShadowVertex, center)},
                          {kAttribUv, 4, GL_FLOAT, offsetof(ShadowVertex, params)}});

    // The unit quad: corners -0.5..0.5 in XY, uv 0..1 (0 at the bottom left).
    const float quad[] = {-0.5f, -0.5f, 0, 0, 0, 0.5f,  -0.5f, 0, 1, 0,
                          0.5f,  0.5f,  0, 1, 1, -0.5f, 0.5f,  0, 0, 1};
    // Two triangles, both counter-clockwise, that share the diagonal from bottom left to top
    // right.
    const uint32_t quadIndices[] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so this has to happen while quadVao_
    // is bound; draws of the quad then need only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIndices), quadIndices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kAttribUv);
    // The stride is five floats, three of position and two of uv, so the uv starts 12 bytes into
    // each vertex.
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glGenVertexArrays(1, &emptyVao_);  // core profiles draw only with a vertex array bound
    glGenBuffers(1, &instanceVbo_);
    // Unbinding keeps later index buffer binds from changing the last vertex array by accident.
    glBindVertexArray(0);
    return true;
}

// Names are set back to 0 after deletion, so a second call deletes none of them again.
void CameraPass::Destroy() {
    for (ShaderProgram* p :
         {&lit_, &unlit_, &outline_, &sky_, &sprite_, &cover_, &shape_, &stream_, &shadow_})
        p->Destroy();
    streamBuffer_.Destroy();
    shadowBuffer_.Destroy();
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (quadIbo_) glDeleteBuffers(1, &quadIbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    quadVao_ = emptyVao_ = quadVbo_ = quadIbo_ = instanceVbo_ = 0;
    // The next instance buffer starts without storage; a stale capacity would send UploadInstances
    // to glBufferSubData, which cannot write into a buffer that was never allocated.
    instanceCapacity_ = 0;
}

// Runs the phases for one camera. Item visibility is only ever switched on here, never off, so
// calls for several cameras add up to "seen by at least one" and the caller has to reset it
// between frames. With coverMayHide, a view under an opaque cover skips all phases but the covers.
void CameraPass::Draw(const Camera& camera, std::vector<MeshItem>& items, const RenderWorld& world,
                      const FrameLight& light, TextureCache& textures, const RenderTarget& target,
                      RenderStats& stats, bool coverMayHide) {
    const View v(camera);
    Clear(camera);
    SetCameraUniforms(v, light);
    // BindTexture acts on the active unit and expects it to be unit 0 for the whole call.
    glActiveTexture(GL_TEXTURE0);
    // What is bound at this point is unknown, so the remembered id is dropped and the first real
    // texture gets bound.
    boundTexture_ = 0;

    const bool hidden = coverMayHide && HiddenByCover(v, world);
    if (hidden) {
        // Skipping the drawing must not change which renderers count as visible, so the marks are
        // still made.
        MarkSeen(v, items);
    } else {
        DrawSkies(v, items, stats);
        DrawOpaque(v, items, textures, stats);
        DrawShadows(v, items, target, stats);
        DrawTransparent(v, items, textures, stats);
        DrawStreams(v, world, textures, stats);
        DrawShapes(v, world, stats);
        DrawSprites(v, world, textures, false, stats);
    }
    DrawSprites(v, world, textures, true, stats, hidden);
    glBindVertexArray(0);
}

// An untextured full-view sprite of full alpha paints every pixel of the view with its own
// colour (the blend keeps nothing of what is under it): the screen shows the same without the
// rest, and the first frames behind the start-up fade cost little.
bool CameraPass::HiddenByCover(const View& v, const RenderWorld& world) {
    for (const SpriteRenderer* s : world.Sprites())
        if (OpaqueCover(*s) && v.Sees(s->Owner().Layer())) return true;
    return false;
}

// A textured cover never qualifies, as its pixels may be transparent even when the sprite's colour
// has full alpha. DrawSprites uses the same test, so it finds the cover that HiddenByCover saw.
bool CameraPass::OpaqueCover(const SpriteRenderer& s) {
    return s.fullView && s.color.a >= 1 && !s.sprite;
}

// The items the skipped passes would have marked visible, by the same tests.
void CameraPass::MarkSeen(const View& v, std::vector<MeshItem>& items) {
    for (MeshItem& item : items) {
        if (!(item.layerBit & v.mask)) continue;
        if (item.sky || (item.gpu && v.frustum.Intersects(item.world))) item.visible = true;
    }
}

void CameraPass::Clear(const Camera& camera) {
    const Color& bg = camera.BackgroundColor();
    // glClear obeys the depth mask, and the blended passes of the previous camera leave it off;
    // without this line the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    switch (camera.ClearFlags()) {
        case CameraClearFlags::SolidColor:
        case CameraClearFlags::Skybox:  // the sky itself is a mesh renderer with a Sky material
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours of the cameras drawn before and lets this one draw over them
        // regardless of their depth.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps both colour and depth, so this camera's meshes are hidden by nearer surfaces
        // already in the target.
        case CameraClearFlags::Nothing:
            break;
    }
}

// A uniform belongs to its program and keeps its value while other programs are in use, so the
// camera's values are set once here and not per draw. Sprite and shape programs are left out
// because each of their draws sets its own combined matrix.
void CameraPass::SetCameraUniforms(const View& v, const FrameLight& light) {
    for (const ShaderProgram* p : {&lit_, &unlit_, &outline_}) {
        p->Use();
        p->Set(Uniform::ViewProj, v.viewProj);
        p->Set(Uniform::LightDir, light.direction);
        p->Set(Uniform::LightColor, light.color);
        p->Set(Uniform::Ambient, light.ambient);
        p->Set(Uniform::CameraPos, v.eye);
    }
    stream_.Use();
    // DrawOverlay puts a pixel projection into the same uniform, so it has to be set again for
    // every camera.
    stream_.Set(Uniform::ViewProj, v.viewProj);
    shadow_.Use();
    shadow_.Set(Uniform::ViewProj, v.viewProj);
}

// Anything that is not Lit falls to the unlit program; sky items never get here because the mesh
// passes skip them.
const ShaderProgram& CameraPass::ProgramFor(const Material& m) const {
    return m.Shader() == ShaderKind::Lit ? lit_ : unlit_;
}

// Skips binds that would change nothing. The memory holds only while every bind on unit 0 during a
// Draw goes through here; DrawShadows binds its depth texture on unit 1 and so does not upset it.
void CameraPass::BindTexture(GLuint id) {
    if (id == boundTexture_) return;
    glBindTexture(GL_TEXTURE_2D, id);
    boundTexture_ = id;
}

// The sky fills the view behind everything: no depth test, no depth write.
void CameraPass::DrawSkies(const View& v, std::vector<MeshItem>& items, RenderStats& stats) {
    bool first = true;
    for (MeshItem& item : items) {
        if (!item.sky || !(item.layerBit & v.mask)) continue;
        item.visible = true;
        // State is set at the first sky found, so a view without one pays nothing. Where several
        // skies share the view, the later covers the earlier, as there is neither depth test nor
        // blending.
        if (first) {
            SetState(false, false, Blend::Off, GL_NONE);
            sky_.Use();
            glBindVertexArray(emptyVao_);
            first = false;
        }
        const Material& m = *item.material;
        const Color mid = m.GetColor("_MidColor", kDefaultSkyMid);
        sky_.Set(Uniform::TopColor, m.GetColor("_TopColor", kDefaultSkyTop));
        sky_.Set(Uniform::MidColor, mid);
        // Without a bottom colour the lower half takes the middle one, whether that came from the
        // material or from the default.
        sky_.Set(Uniform::BottomColor, m.GetColor("_BottomColor", mid));
        // Three vertices and no vertex data: the vertex shader has to make the view-filling
        // triangle by itself, which is why an empty vertex array is enough.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        CountDraw(stats, 3);
    }
}

// The program must already be in use, because GL sets uniforms on the current program.
void CameraPass::SetMaterialUniforms(const ShaderProgram& program, const Material& m,
                                     TextureCache& textures) {
    // The outline program shares this vertex shader; a width of 0 keeps the surface itself from
    // being pushed out.
    program.Set(Uniform::OutlineWidth, 0.0f);
    program.Set(Uniform::BaseColor, m.GetColor("_BaseColor"));
    if (&program == &lit_) {
        program.Set(Uniform::RimColor, m.GetColor("_RimColor", kDefaultRim));
        program.Set(Uniform::RimPower, m.GetFloat("_RimPower", kDefaultRimPower));
    }
    BindTexture(textures.Get(m.GetTexture("_MainTex").get()));
}

// Draws one item with its matrices as uniforms. The program must be in use and its Instanced
// uniform 0, which DrawOpaque restores after each instanced run.
void CameraPass::DrawMesh(const View& v, const ShaderProgram& program, const MeshItem& item,
                          TextureCache& textures, RenderStats& stats) {
    const Matrix4& model = *item.model;
    const glm::mat3 linear(model);
    program.Set(Uniform::Model, model);
    // The inverse transpose keeps normals perpendicular under uneven scale: for scale (2, 1, 1) it
    // is (0.5, 1, 1), where the model matrix itself would tilt them towards X.
    program.Set(Uniform::NormalMatrix, glm::inverseTranspose(linear));
    SetMaterialUniforms(program, *item.material, textures);
    // Winding is set per mesh because one mirrored object among normal ones would otherwise lose
    // its front faces to culling instead of its back faces.
    glFrontFace(v.FrontFace(model));
    glBindVertexArray(item.gpu->vao);
    DrawIndexed(stats, item.gpu->indexCount, 0);
}

// Runs over the sorted opaque list: neighbours with the same material, geometry and winding.
void CameraPass::FindRuns(const View& v, const std::vector<MeshItem>& items) {
    runs_.clear();
    for (uint32_t k = 0; k < order_.size();) {
        const MeshItem& a = items[order_[k].index];
        const GLenum front = v.FrontFace(*a.model);
        uint32_t end = k + 1;
        for (; end < order_.size(); ++end) {
            const MeshItem& b = items[order_[end].index];
            if (b.material != a.material || !b.gpu->SameGeometry(*a.gpu) ||
                v.FrontFace(*b.model) != front)
                break;
        }
        runs_.push_back({k, end});
        k = end;
    }
}

// The instance attributes of every sorted opaque mesh, in order_'s order, into instanceVbo_.
void CameraPass::UploadInstances(const std::vector<MeshItem>& items) {
    instances_.clear();
    for (const Ordered& o : order_) {
        const Matrix4& model = *items[o.index].model;
        instances_.push_back({model, glm::inverseTranspose(glm::mat3(model))});
    }
    const size_t bytes = instances_.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Storage grows to the largest list so far and is then reused: with room for 100 instances, a
    // list of 60 overwrites the front part and only one of 101 or more allocates anew.
    if (bytes > instanceCapacity_) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), instances_.data(), GL_STREAM_DRAW);
        instanceCapacity_ = bytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());
    }
}

// One draw of the run's instances with the mesh's vertex array and the instance attributes
// pointed at the run's part of instanceVbo_; the attributes are turned off again afterwards, so
// the vertex array draws single meshes as before.
void CameraPass::DrawInstanced(const GpuMesh& gpu, const Run& run, RenderStats& stats) {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The run's start goes into the attribute pointers, so no base-instance draw call is needed: a
    // run starting at 40 skips 40 whole Instance records.
    const size_t base = size_t(run.first) * sizeof(Instance);
    // A 4x4 matrix attribute takes four consecutive locations of one column each; the normal
    // matrix below takes three in the same way.
    for (GLuint c = 0; c < 4; ++c) {
        const GLuint at = kAttribModel + c;
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(
            at, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
            reinterpret_cast<const void*>(base + offsetof(Instance, model) + c * sizeof(Vector4)));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(at, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
        const GLuint at = kAttribNormalMatrix + c;
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(
            at, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
            reinterpret_cast<const void*>(base + offsetof(Instance, normal) + c * sizeof(Vector3)));
        glVertexAttribDivisor(at, 1);
    }
    const auto count = GLsizei(run.end - run.first);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    // Ten instances of a 36-index mesh count as 1 draw call and 120 triangles.
    stats.triangles += gpu.indexCount / 3 * count;
    // Walks from the first model slot to the last normal matrix slot in one go, so the normal
    // matrix locations have to follow the model's directly; anything placed between them would be
    // switched off too.
    for (GLuint at = kAttribModel; at < kAttribNormalMatrix + 3; ++at) {
        glVertexAttribDivisor(at, 0);
        glDisableVertexAttribArray(at);
    }
}

// Collects the opaque items in view, sorts them into runs and draws each run plainly or instanced,
// then adds outlines in a second pass over the same runs. An item with gpu data must also have a
// material, as it is read without a check.
void CameraPass::DrawOpaque(const View& v, std::vector<MeshItem>& items, TextureCache& textures,
                            RenderStats& stats) {
    order_.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        MeshItem& item = items[i];
        if (item.sky || item.transparent || !item.gpu || !(item.layerBit & v.mask)) continue;
        if (!v.frustum.Intersects(item.world)) continue;
        item.visible = true;
        const int program = item.material->Shader() == ShaderKind::Lit ? 0 : 1;
        // Ordered's fields change meaning from pass to pass: here order is the program (0 lit, 1
        // unlit) and item the material, while the shape and sprite passes store the sorting order
        // and the renderer.
        order_.push_back({0, program, i, item.material});
    }
    if (order_.empty()) return;
    // Fewer state changes: group by program, then material, then geometry (meshes of equal
    // content together, then by mesh), so that equal geometry forms one instanced run.
    std::sort(order_.begin(), order_.end(), [&](const Ordered& a, const Ordered& b) {
        if (a.order != b.order) return a.order < b.order;
        // std::less gives unrelated pointers a consistent total order, which the plain < operator
        // does not promise and std::sort needs.
        if (a.item != b.item) return std::less<const void*>()(a.item, b.item);
        const GpuMesh* ga = items[a.index].gpu;
        const GpuMesh* gb = items[b.index].gpu;
        if (ga->content != gb->content) return ga->content < gb->content;
        // Content 0 says nothing about equality, so such meshes are kept apart by their address;
        // the index at the end settles what is left and makes the order total.
        if (ga->content == 0 && ga != gb) return std::less<const GpuMesh*>()(ga, gb);
        return a.index < b.index;
    });

    FindRuns(v, items);
    // Fewer runs than items means at least one run holds two or more; if every run is single, the
    // instance buffer is not touched.
    if (runs_.size() < order_.size()) UploadInstances(items);

    SetState(true, true, Blend::Off, GL_BACK);
    const ShaderProgram* current = nullptr;
    bool outlines = false;
    for (const Run& run : runs_) {
        const MeshItem& item = items[order_[run.first].index];
        const ShaderProgram& program = ProgramFor(*item.material);
        if (&program != current) {
            program.Use();
            current = &program;
        }
        // A single mesh skips the attribute setup of an instanced draw and takes its matrices from
        // uniforms.
        if (run.end - run.first == 1) {
            DrawMesh(v, program, item, textures, stats);
        } else {
            SetMaterialUniforms(program, *item.material, textures);
            glFrontFace(v.FrontFace(*item.model));
            program.Set(Uniform::Instanced, 1);
            DrawInstanced(*item.gpu, run, stats);
            // Set back at once, because DrawMesh relies on 0, both later in this loop and in the
            // transparent pass.
            program.Set(Uniform::Instanced, 0);
        }
        // All items of a run share one material, so its first item answers for the whole run.
        outlines = outlines || item.material->GetFloat("_OutlineWidth") > 0;
    }
    if (!outlines) return;

    // Inverted hull: the back faces of the mesh pushed out along its normals.
    glCullFace(GL_FRONT);
    // The depth state from the surface pass still holds. Inside the silhouette the hull's back
    // faces lie behind the surface and fail the depth test, so only the rim beyond it shows.
    outline_.Use();
    for (const Run& run : runs_) {
        const MeshItem& item = items[order_[run.first].index];
        const Material& m = *item.material;
        // "_OutlineWidthScale" turns the material's own width unit into world units.
        const float width = m.GetFloat("_OutlineWidth") * m.GetFloat("_OutlineWidthScale", 1);
        // Runs without an outline share this list with those that have one and are passed over;
        // written this way, the test also drops a NaN width.
        if (!(width > 0)) continue;
        outline_.Set(Uniform::OutlineWidth, width);
        outline_.Set(Uniform::OutlineColor, m.GetColor("_OutlineColor", kDefaultOutline));
        outline_.Set(Uniform::OutlineVertexColor, m.GetFloat("_OutlineColorVertex"));
        glFrontFace(v.FrontFace(*item.model));
        if (run.end - run.first == 1) {
            // The matrices are set here rather than through DrawMesh, which would put the outline
            // width back to 0.
            const glm::mat3 linear(*item.model);
            outline_.Set(Uniform::Model, *item.model);
            outline_.Set(Uniform::NormalMatrix, glm::inverseTranspose(linear));
            glBindVertexArray(item.gpu->vao);
            DrawIndexed(stats, item.gpu->indexCount, 0);
        } else {
            outline_.Set(Uniform::Instanced, 1);
            // Reads the instance data uploaded before the surface pass, which still matches
            // because neither order_ nor runs_ has changed since.
            DrawInstanced(*item.gpu, run, stats);
            outline_.Set(Uniform::Instanced, 0);
        }
    }
}

// Appends a world-space box around the region that the caster's blob may darken. For a caster 2
// wide, 1 high and 2 deep, hx and hz are 1 * 1.25 + 0.1 = 1.35, drop is 4.7 and rise is 0.25, so
// the box reaches 2.025 to each side, 4.7 below the caster's bottom and 0.3 above it.
void CameraPass::AddShadowVolume(const MeshItem& item) {
    const Bounds& b = item.world;
    const Vector3 c = b.Center();
    // Wider than the caster, so a resting box still shows a soft contact shadow around it.
    const float hx = (b.max.x - b.min.x) * 0.5f * kShadowSpread + kShadowMargin;
    const float hz = (b.max.z - b.min.z) * 0.5f * kShadowSpread + kShadowMargin;
    const float drop = 2.0f + 2.0f * std::max(hx, hz);  // the blob is gone this far below
    const Vector3 lo(c.x - 1.5f * hx, b.min.y - drop, c.z - 1.5f * hz);
    // Ground up to `rise` above the bottom (a ramp beside the body) still gets a fading blob;
    // kept under a road slab's thickness so that a road never shades its own surface, and under
    // half the caster's height so that a flat caster's top is never shaded by its own blob.
    const float rise = std::min({0.5f * std::max(hx, hz), kShadowRise, 0.5f * (b.max.y - b.min.y)});
    const Vector3 hi(c.x + 1.5f * hx, b.min.y + rise + 0.05f, c.z + 1.5f * hz);
    const Vector4 params(hx, hz, b.min.y, drop);
    // All volumes share one vertex list, so the indices of this box are shifted by the vertices
    // already there.
    const auto first = static_cast<uint32_t>(shadowVertices_.size());
    // The bits of i choose low or high per axis, which makes corner 0 the minimum and corner 7 the
    // maximum; DrawShadows reads exactly these two as the box's bounds.
    for (int i = 0; i < 8; ++i) {
        const Vector3 p(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        shadowVertices_.push_back({p, Vector3(c.x, rise, c.z), params});
    }
    // Corner i has x from bit 0, y from bit 1, z from bit 2; faces wind counter-clockwise.
    static constexpr uint8_t kBox[36] = {1, 3, 7, 1, 7, 5, 0, 4, 6, 0, 6, 2, 2, 6, 7, 2, 7, 3,
                                         0, 1, 5, 0, 5, 4, 4, 5, 7, 4, 7, 6, 0, 2, 3, 0, 3, 1};
    for (uint8_t k : kBox)
        shadowIndices_.push_back(first + k);
}

// Builds all volumes on the CPU and draws them in one call. It must run after DrawOpaque, as the
// blobs are laid on the depth found there.
void CameraPass::DrawShadows(const View& v, std::vector<MeshItem>& items,
                             const RenderTarget& target, RenderStats& stats) {
    shadowVertices_.clear();
    shadowIndices_.clear();
    for (const MeshItem& item : items) {
        if (!item.castsShadow || item.sky || item.transparent || !item.gpu ||
            !(item.layerBit & v.mask))
            continue;
        const size_t before = shadowVertices_.size();
        AddShadowVolume(item);
        Bounds volume{shadowVertices_[before].position, shadowVertices_[before + 7].position};
        // The volume is tested and not the caster: an object just above the view can still darken
        // ground inside it. Casters are not marked visible here for the same reason, since only
        // their shadow may be in view.
        if (!v.frustum.Intersects(volume)) {
            shadowVertices_.resize(before);
            // Takes back the 36 indices that AddShadowVolume has just added; the number has to
            // match the length of its kBox.
            shadowIndices_.resize(shadowIndices_.size() - 36);
        }
    }
    if (shadowIndices_.empty()) return;

    // The shader needs the scene's depth as a texture, so it is copied first. Coming after the
    // early return, the copy is spared when no shadow is in view.
    target.CopyDepth();
    shadowBuffer_.Upload(shadowVertices_.data(), shadowVertices_.size() * sizeof(ShadowVertex),
                         shadowIndices_.data(), shadowIndices_.size());
    shadow_.Use();
    // The inverse matrix, the viewport size and the depth copy together are what it takes to get
    // from a screen pixel back to a world point.
    shadow_.Set(Uniform::InvViewProj, glm::inverse(v.viewProj));
    shadow_.Set(Uniform::ViewportSize, Vector2(float(target.Width()), float(target.Height())));
    shadow_.Set(Uniform::Strength, kShadowStrength);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, target.DepthTexture());
    // Back to unit 0, where BindTexture expects to work.
    glActiveTexture(GL_TEXTURE0);
    // Back faces only, so each pixel is shaded once per volume even with the eye inside it.
    SetState(false, false, Blend::Alpha, GL_FRONT);
    // The volumes are already in world space, so only the view can mirror them. The depth test is
    // off because their back faces mostly lie below the ground and would be rejected.
    glFrontFace(v.FrontFace(false));
    DrawIndexed(stats, static_cast<GLsizei>(shadowIndices_.size()), 0);
}

// Draws far objects first so that nearer ones blend over them. The order goes by the centre of
// each object's bounds, not by triangle, and it rules out grouping by material or instancing.
void CameraPass::DrawTransparent(const View& v, std::vector<MeshItem>& items,
                                 TextureCache& textures, RenderStats& stats) {
    order_.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        MeshItem& item = items[i];
        if (item.sky || !item.transparent || !item.gpu || !(item.layerBit & v.mask)) continue;
        if (!v.frustum.Intersects(item.world)) continue;
        item.visible = true;
        const Vector3 d = item.world.Center() - v.eye;
        // The squared distance sorts the same as the distance and saves the root: objects 2 and 5
        // away get 4 and 25, and 25 is drawn first.
        order_.push_back({glm::dot(d, d), 0, i, nullptr});
    }
    if (order_.empty()) return;
    std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
        return a.key != b.key ? a.key > b.key : a.index < b.index;  // far first
    });
    // Depth is tested so that opaque surfaces still hide these meshes, but not written, so one
    // transparent object never cuts away another.
    SetState(true, false, Blend::Alpha, GL_BACK);
    const ShaderProgram* current = nullptr;
    for (const Ordered& o : order_) {
        const MeshItem& item = items[o.index];
        const ShaderProgram& program = ProgramFor(*item.material);
        if (&program != current) {
            program.Use();
            current = &program;
        }
        DrawMesh(v, program, item, textures, stats);
    }
}

// Particles and trails share one stream per camera: alpha particles, additive particles, trails.
// Plain particles of one blend are one draw; each textured system is one draw with its texture.
void CameraPass::DrawStreams(const View& v, const RenderWorld& world, TextureCache& textures,
                             RenderStats& stats) {
    builder_.Clear();
    // Cleared here and not in AddParticleStreams, which runs twice and adds to the same list.
    textured_.clear();
    AddParticleStreams(v, world, false);
    const uint32_t alphaEnd = builder_.IndexCount();
    AddParticleStreams(v, world, true);
    const uint32_t additiveEnd = builder_.IndexCount();
    for (const TrailRenderer* t : world.Trails())
        if (v.Sees(t->Owner().Layer())) builder_.AddTrail(*t, v.eye, v.forward, v.orthographic);
    const uint32_t trailEnd = builder_.IndexCount();
    if (trailEnd == 0) return;

    // Nothing below binds a vertex array, so the draws rely on Upload leaving the stream buffer's
    // own bound.
    streamBuffer_.Upload(builder_.vertices.data(), builder_.vertices.size() * sizeof(StreamVertex),
                         builder_.indices.data(), builder_.indices.size());
    stream_.Use();
    DrawParticleStreams(0, alphaEnd, false, textures, stats);
    DrawParticleStreams(alphaEnd, additiveEnd, true, textures, stats);
    // The stream shader's modes as used here: 0 for trails, 1 for plain particles, 2 for the
    // overlay and 3 for textured particles.
    stream_.Set(Uniform::Mode, 0);
    SetState(true, false, Blend::Alpha, GL_NONE);
    DrawIndexed(stats, GLsizei(trailEnd - additiveEnd), additiveEnd);
}

// The plain systems of one blend first, then each textured one, recorded as a range.
void CameraPass::AddParticleStreams(const View& v, const RenderWorld& world, bool additive) {
    for (const ParticleSystem* p : world.Particles())
        if (p->settings.additive == additive && !p->settings.texture && v.Sees(p->Owner().Layer()))
            builder_.AddParticles(*p, v.right, v.up);
    for (const ParticleSystem* p : world.Particles()) {
        if (p->settings.additive != additive || !p->settings.texture || !v.Sees(p->Owner().Layer()))
            continue;
        const uint32_t first = builder_.IndexCount();
        builder_.AddParticles(*p, v.right, v.up);
        // A system that added no indices gets no range, which saves a texture bind and an empty
        // draw.
        if (builder_.IndexCount() > first)
            textured_.push_back(
                {p->settings.texture.get(), first, builder_.IndexCount() - first, additive});
    }
}

// Draws the indices from plainFirst to plainEnd of one blend: the plain dots up to the first
// textured range of that blend, then the textured ranges.
void CameraPass::DrawParticleStreams(uint32_t plainFirst, uint32_t plainEnd, bool additive,
                                     TextureCache& textures, RenderStats& stats) {
    uint32_t plainCount = plainEnd - plainFirst;
    for (const TexturedRange& r : textured_)
        if (r.additive == additive) {
            plainCount = r.first - plainFirst;
            break;
        }
    SetState(true, false, additive ? Blend::Additive : Blend::Alpha, GL_NONE);
    stream_.Set(Uniform::Mode, 1);
    DrawIndexed(stats, GLsizei(plainCount), plainFirst);
    bool textureMode = false;
    for (const TexturedRange& r : textured_) {
        if (r.additive != additive) continue;
        // The mode is switched once, at the first textured range, and stays for the others.
        if (!textureMode) stream_.Set(Uniform::Mode, 3);
        textureMode = true;
        BindTexture(textures.Get(r.texture));
        DrawIndexed(stats, GLsizei(r.count), r.first);
    }
}

namespace {

// The side lengths of the quad a shape draws on, in its object's units, and its kind for the
// shader (0 disc, 1 rectangle); false for a shape kind this renderer does not know.
bool ShapeQuad(const ShapeRenderer& s, Vector2& size, int& kind) {
    if (const auto* disc = dynamic_cast<const DiscShape*>(&s)) {
        // The ring's thickness is centred on the radius, so half of it lies outside: radius 1 with
        // thickness 0.2 reaches 1.1, and the quad is 2.42 wide with the margin.
        const float outer = disc->radius + disc->thickness * 0.5f;
        size = Vector2(2 * outer * (1 + kShapeMargin));
        kind = 0;
        return true;
    }
    if (const auto* rect = dynamic_cast<const RectangleShape*>(&s)) {
        // The longer side sets the margin for both axes: a 2 by 1 rectangle gets a quad of 2.2 by
        // 1.2.
        const float margin = kShapeMargin * std::max(rect->width, rect->height);
        size = Vector2(rect->width + margin, rect->height + margin);
        kind = 1;
        return true;
    }
    return false;
}

}  // namespace

// Shapes out of the view are not drawn; the rest draw in sorting order.
void CameraPass::DrawShapes(const View& v, const RenderWorld& world, RenderStats& stats) {
    order_.clear();
    const auto& shapes = world.Shapes();
    for (uint32_t i = 0; i < shapes.size(); ++i) {
        const ShapeRenderer& s = *shapes[i];
        Vector2 size(0);
        int kind = 0;
        // Fully transparent shapes and unknown kinds are dropped here, so the drawing loop can
        // ignore ShapeQuad's result.
        if (!(s.color.a > 0) || !v.Sees(s.Owner().Layer()) || !ShapeQuad(s, size, kind)) continue;
        const Bounds quad{Vector3(-0.5f * size, 0), Vector3(0.5f * size, 0)};
        if (!v.frustum.Intersects(TransformBounds(quad, s.Owner().LocalToWorld()))) continue;
        order_.push_back({0, s.sortingOrder, i, &s});
    }
    if (order_.empty()) return;
    // Equal sorting orders fall back to the place in the world's list, so overlapping shapes do
    // not swap from frame to frame while that list stays the same.
    std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    SetState(true, false, Blend::Alpha, GL_NONE);
    shape_.Use();
    glBindVertexArray(quadVao_);
    for (const Ordered& o : order_) {
        // item is an untyped pointer and has to be cast back to the very type stored above, the
        // base class; the dynamic casts then find the concrete shape.
        const auto* s = static_cast<const ShapeRenderer*>(o.item);
        Vector2 size(0);
        int kind = 0;
        ShapeQuad(*s, size, kind);
        if (const auto* disc = dynamic_cast<const DiscShape*>(s)) {
            float start = disc->angleStart, end = disc->angleEnd;
            // Reversed angles are put in order rather than wrapped around: a start of 300 and an
            // end of 60 give the arc from 60 to 300.
            if (end < start) std::swap(start, end);
            shape_.Set(Uniform::Params, Vector4(disc->radius, disc->thickness, glm::radians(start),
                                                glm::radians(end)));
        } else if (const auto* rect = dynamic_cast<const RectangleShape*>(s)) {
            shape_.Set(Uniform::Params, Vector4(rect->width * 0.5f, rect->height * 0.5f,
                                                rect->thickness, rect->cornerRadius));
        }
        shape_.Set(Uniform::Kind, kind);
        shape_.Set(Uniform::Mvp, v.viewProj * s->Owner().LocalToWorld());
        shape_.Set(Uniform::Size, size);
        shape_.Set(Uniform::Color, s->color);
        DrawIndexed(stats, 6, 0);
    }
}

// Serves two phases: with covers false it draws the sprites placed in the world, with covers true
// the full-view ones. hidden is passed only for covers, when Draw has skipped everything beneath
// them.
void CameraPass::DrawSprites(const View& v, const RenderWorld& world, TextureCache& textures,
                             bool covers, RenderStats& stats, bool hidden) {
    order_.clear();
    const auto& sprites = world.Sprites();
    for (uint32_t i = 0; i < sprites.size(); ++i) {
        const SpriteRenderer* s = sprites[i];
        if (s->fullView == covers && s->color.a > 0 && v.Sees(s->Owner().Layer()))
            order_.push_back({0, s->sortingOrder, i, s});
    }
    if (order_.empty()) return;
    std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    // Over a hidden view the last opaque cover paints every pixel with its colour: a clear to
    // that colour gives the same pixels with no shader to prepare (the first frame's fade).
    size_t first = 0;
    // Searches from the top down, as only the last opaque cover matters. For covers of alpha 0.5,
    // 1 and 0.3 in drawing order, the middle one becomes the clear and only the last is still
    // drawn.
    for (size_t k = order_.size(); hidden && k-- > 0;) {
        const auto* s = static_cast<const SpriteRenderer*>(order_[k].item);
        if (!OpaqueCover(*s)) continue;
        glClearColor(s->color.r, s->color.g, s->color.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        first = k + 1;
        break;
    }
    // When the opaque cover was the topmost, the clear has done all the work and no program needs
    // to be used.
    if (first == order_.size()) return;
    const ShaderProgram& program = covers ? cover_ : sprite_;
    // World sprites are hidden by nearer opaque surfaces; covers ignore depth and so lie in front
    // of everything.
    SetState(!covers, false, Blend::Alpha, GL_NONE);
    program.Use();
    glBindVertexArray(covers ? emptyVao_ : quadVao_);
    for (size_t k = first; k < order_.size(); ++k) {
        const auto* s = static_cast<const SpriteRenderer*>(order_[k].item);
        program.Set(Uniform::Color, s->color);
        BindTexture(textures.Get(s->sprite.get()));
        if (covers) {
            glDrawArrays(GL_TRIANGLES, 0, 3);
            CountDraw(stats, 3);
        } else {
            program.Set(Uniform::Mvp, v.viewProj * s->Owner().LocalToWorld());
            program.Set(Uniform::Size, s->size);
            DrawIndexed(stats, 6, 0);
        }
    }
}

// Draws lines of text on a dark box in the top left corner, in pixels. It changes the stream
// program's projection, so it belongs before or after a camera's Draw, never within one.
void CameraPass::DrawOverlay(const char* const* lines, int count, int width, int height,
                             RenderStats& stats) {
    // Whole-number scales keep the font's pixels even: a height of 1080 gives 3, and 720 gives 2,
    // which is also the least.
    const float scale = std::max(2.0f, std::floor(float(height) / 300.0f));
    const float pad = 2 * scale, lineHeight = (DigitFont::kHeight + 2) * scale;
    size_t longest = 0;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, std::char_traits<char>::length(lines[i]));
    builder_.Clear();
    // The box goes in before the text because all of it is one draw without depth test, where
    // later triangles blend over earlier ones.
    builder_.AddRect(0, 0, 2 * pad + float(longest) * DigitFont::kAdvance * scale,
                     2 * pad + float(count) * lineHeight, PackColor({0, 0, 0, 0.55f}));
    const uint32_t ink = PackColor({1, 1, 0.6f, 1});
    for (int i = 0; i < count; ++i)
        builder_.AddText(lines[i], pad, pad + float(i) * lineHeight, scale, ink);

    streamBuffer_.Upload(builder_.vertices.data(), builder_.vertices.size() * sizeof(StreamVertex),
                         builder_.indices.data(), builder_.indices.size());
    stream_.Use();
    stream_.Set(Uniform::ViewProj,
                glm::ortho(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f));
    stream_.Set(Uniform::Mode, 2);
    SetState(false, false, Blend::Alpha, GL_NONE);
    DrawIndexed(stats, GLsizei(builder_.IndexCount()), 0);
    glBindVertexArray(0);
}

}  // namespace engine::gl
