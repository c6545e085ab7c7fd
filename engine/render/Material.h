// Material: a shader and its named properties (colours, floats, textures). Renderers share a
// material through std::shared_ptr; a renderer's own instance is a copy
// (MeshRenderer::GetMaterial).
//
// Property names the shaders read:
//   Lit:      _BaseColor, _RimColor, _RimPower, _OutlineWidth (world units times
//             _OutlineWidthScale, default 1), _OutlineColor, _OutlineColorVertex (1: tint the
//             outline with vertex colours), _MainTex
//   Unlit:    _BaseColor, _MainTex
//   Sky:      _TopColor, _MidColor, _BottomColor (vertical gradient over the view)
//   Sprite:   _BaseColor, _MainTex (alpha blended)
//   Particle: _MainTex, _Additive (1: additive blending)
//   Shape:    set by the shape components
// Any other name can be declared and read back; unknown names read as their defaults.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

enum class ShaderKind { Lit, Unlit, Sky, Sprite, Particle, Shape };

class Material {
public:
    explicit Material(ShaderKind shader, std::string name = {})
        : shader_(shader), name_(std::move(name)) {}

    /// A lit material of `colour` ("_BaseColor"), as level props and templates use.
    static std::shared_ptr<Material> Lit(const Color& colour, std::string name = {});

    ShaderKind Shader() const { return shader_; }
    void SetShader(ShaderKind shader) { shader_ = shader; }
    const std::string& Name() const { return name_; }

    void SetColor(std::string_view property, const Color& value);
    /// The colour, or `fallback` when the property was never set.
    Color GetColor(std::string_view property, const Color& fallback = Color::White()) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    /// Alpha-blended materials draw after opaque ones, back to front.
    bool transparent = false;

private:
    struct ColorProperty {
        std::string name;
        Color value;
    };
    struct FloatProperty {
        std::string name;
        float value;
    };
    struct TextureProperty {
        std::string name;
        std::shared_ptr<Texture> value;
    };
    ShaderKind shader_;
    std::string name_;
    std::vector<ColorProperty> colors_;
    std::vector<FloatProperty> floats_;
    std::vector<TextureProperty> textures_;
};

}  // namespace engine
