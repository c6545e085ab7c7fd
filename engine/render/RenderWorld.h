// RenderWorld: what there is to draw in one engine: the enabled cameras, lights, mesh renderers,
// sprites, shapes, particle systems and trails (each registers itself while enabled), the source
// of the UI's draw data, the ambient light, and the frame: the window's size in pixels and the
// play area inside it that is the scene's screen (cameras and canvases see only the play area;
// the sides of a wide window are filled with `sidesColor`). An engine module
// (Engine::Module<RenderWorld>()); the GL renderer reads it, and simulation works without any
// renderer.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/PlayArea.h"

namespace engine {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;
class ShapeRenderer;
class SpriteRenderer;
class TrailRenderer;
class UiDrawSource;

class RenderWorld {
public:
    explicit RenderWorld(Engine&) {}

    Color ambient{0.45f, 0.47f, 0.52f, 1};
    /// Fills the frame outside the play area (the sides of a window wider than the game).
    Color sidesColor{0, 0, 0, 1};

    /// The screen the scene draws to: the play area's size, pixels.
    int ScreenWidth() const { return area_.width; }
    int ScreenHeight() const { return area_.height; }
    /// A frame of width x height pixels that is all screen.
    void SetScreenSize(int width, int height);
    float Aspect() const { return float(area_.width) / float(area_.height); }

    /// A frame of frameWidth x frameHeight pixels with the screen at `area`, which must lie
    /// inside it. Sizes below 1 are an argument error.
    void SetFrame(int frameWidth, int frameHeight, const PlayArea& area);
    int FrameWidth() const { return frameWidth_; }
    int FrameHeight() const { return frameHeight_; }
    const PlayArea& GetPlayArea() const { return area_; }

    // Registration (components call these from OnEnable / OnDisable).
    void Add(Camera* c) { Insert(cameras_, c); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Add(Light* l) { Insert(lights_, l); }
    void Remove(Light* l) { Erase(lights_, l); }
    void Add(MeshRenderer* r) { Insert(meshes_, r); }
    void Remove(MeshRenderer* r) { Erase(meshes_, r); }
    void Add(SpriteRenderer* s) { Insert(sprites_, s); }
    void Remove(SpriteRenderer* s) { Erase(sprites_, s); }
    void Add(ShapeRenderer* s) { Insert(shapes_, s); }
    void Remove(ShapeRenderer* s) { Erase(shapes_, s); }
    void Add(ParticleSystem* p) { Insert(particles_, p); }
    void Remove(ParticleSystem* p) { Erase(particles_, p); }
    void Add(TrailRenderer* t) { Insert(trails_, t); }
    void Remove(TrailRenderer* t) { Erase(trails_, t); }

    /// What builds the frame's UI (the UI module registers itself when a canvas is enabled);
    /// null draws no UI. The source must outlive its registration.
    void SetUiSource(UiDrawSource* source) { uiSource_ = source; }
    UiDrawSource* UiSource() const { return uiSource_; }

    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<MeshRenderer*>& Meshes() const { return meshes_; }
    const std::vector<SpriteRenderer*>& Sprites() const { return sprites_; }
    const std::vector<ShapeRenderer*>& Shapes() const { return shapes_; }
    const std::vector<ParticleSystem*>& Particles() const { return particles_; }
    const std::vector<TrailRenderer*>& Trails() const { return trails_; }

private:
    UiDrawSource* uiSource_ = nullptr;
    template <class T>
    static void Insert(std::vector<T*>& list, T* item) {
        for (T* x : list)
            if (x == item) return;
        list.push_back(item);
    }
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == item) {
                list.erase(it);
                return;
            }
        }
    }

    int frameWidth_ = 540, frameHeight_ = 960;
    PlayArea area_{0, 0, 540, 960};
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<ShapeRenderer*> shapes_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
};

}  // namespace engine
