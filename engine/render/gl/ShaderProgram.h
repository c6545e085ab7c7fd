// ShaderProgram: one linked GL program and the locations of the uniforms the renderer sets,
// looked up once at link time (a uniform the program lacks has location -1, which GL ignores).
// Owns the GL program; destroy it while its context is current.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <string>

#include "engine/core/Math.h"

namespace engine::gl {

enum class Uniform {
    Model,
    ViewProj,
    NormalMatrix,
    Mvp,
    Size,
    BaseColor,
    RimColor,
    RimPower,
    LightDir,
    LightColor,
    Ambient,
    CameraPos,
    MainTex,
    OutlineWidth,
    OutlineColor,
    OutlineVertexColor,
    TopColor,
    MidColor,
    BottomColor,
    Color,
    Kind,
    Params,
    Mode,
    Depth,
    InvViewProj,
    ViewportSize,
    Strength,
    Instanced,
    Count
};

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram() { Destroy(); }
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles both stages behind the version header and links them. On failure returns false
    /// with `error` naming the program and carrying the driver's log.
    bool Build(const char* name, bool es, const char* vertexBody, const char* fragmentBody,
               std::string* error);
    void Destroy();
    void Use() const { glUseProgram(program_); }
    GLuint Id() const { return program_; }

    void Set(Uniform u, float v) const { glUniform1f(Loc(u), v); }
    void Set(Uniform u, int v) const { glUniform1i(Loc(u), v); }
    void Set(Uniform u, const Vector2& v) const { glUniform2f(Loc(u), v.x, v.y); }
    void Set(Uniform u, const Vector3& v) const { glUniform3f(Loc(u), v.x, v.y, v.z); }
    void Set(Uniform u, const Vector4& v) const { glUniform4f(Loc(u), v.x, v.y, v.z, v.w); }
    void Set(Uniform u, const ::engine::Color& c) const { glUniform4f(Loc(u), c.r, c.g, c.b, c.a); }
    void Set(Uniform u, const glm::mat3& m) const;
    void Set(Uniform u, const Matrix4& m) const;

private:
    GLint Loc(Uniform u) const { return locations_[static_cast<size_t>(u)]; }

    GLuint program_ = 0;
    std::array<GLint, static_cast<size_t>(Uniform::Count)> locations_{};
};

}  // namespace engine::gl
