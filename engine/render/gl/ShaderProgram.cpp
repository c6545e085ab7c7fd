/*
 * Compiles a vertex and a fragment body behind a shared version header, links them and caches the
 * location of every listed uniform. Build() starts from an empty object and leaves it empty on
 * failure, so program_ is non-zero only after a successful link. The Set() overloads index the
 * cached locations by enum value and write to the program currently in use, so Use() has to come
 * before them.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <fmt/format.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {
namespace {

// GLSL names, in the order of the Uniform enum.
constexpr const char* kUniformNames[] = {
    "uModel",       "uViewProj",     "uNormalMatrix", "uMvp",
    "uSize",        "uBaseColor",    "uRimColor",     "uRimPower",
    "uLightDir",    "uLightColor",   "uAmbient",      "uCameraPos",
    "uMainTex",     "uOutlineWidth", "uOutlineColor", "uOutlineVertexColor",
    "uTopColor",    "uMidColor",     "uBottomColor",  "uColor",
    "uKind",        "uParams",       "uMode",         "uDepth",
    "uInvViewProj", "uViewportSize", "uStrength",     "uInstanced",
};
// Catches a name added without its enum value or the reverse, but not two names swapped, so both
// lists must be edited in the same order.
static_assert(std::size(kUniformNames) == static_cast<size_t>(Uniform::Count));

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating null: a 20-character log reports 21. The buffer keeps at
    // least one byte, and the loop below strips the null and trailing newlines, so a missing log
    // comes back empty.
    std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, bool es, const char* body, const char* name, std::string* error) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the two strings in order, which puts the #version line ahead of the body, where
    // GLSL requires it.
    const char* parts[] = {VersionHeader(es), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    if (error)
        *error =
            fmt::format("shader '{}' ({} stage) does not compile: {}", name,
                        stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
    // Deleted only after the message is built, because InfoLog() still reads from the shader.
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool ShaderProgram::Build(const char* name, bool es, const char* vertexBody,
                          const char* fragmentBody, std::string* error) {
    Destroy();
    const GLuint vs = Compile(GL_VERTEX_SHADER, es, vertexBody, name, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, es, fragmentBody, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL only marks attached shaders for deletion, so they live as long as the program and go away
    // with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error)
            *error = fmt::format("shader '{}' does not link: {}", name, InfoLog(program_, true));
        Destroy();
        return false;
    }
    for (size_t i = 0; i < locations_.size(); ++i)
        locations_[i] = glGetUniformLocation(program_, kUniformNames[i]);
    // Samplers have fixed units: the material's texture on 0, the depth copy on 1.
    glUseProgram(program_);
    // glUniform calls affect the program in use, hence the glUseProgram before these. The values
    // persist in the program, so they are set once here; a shader without the sampler has location
    // -1 and ignores the call.
    Set(Uniform::MainTex, 0);
    Set(Uniform::Depth, 1);
    glUseProgram(0);
    return true;
}

void ShaderProgram::Destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    locations_.fill(-1);
}

void ShaderProgram::Set(Uniform u, const glm::mat3& m) const {
    glUniformMatrix3fv(Loc(u), 1, GL_FALSE, glm::value_ptr(m));
}

void ShaderProgram::Set(Uniform u, const Matrix4& m) const {
    glUniformMatrix4fv(Loc(u), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::gl
