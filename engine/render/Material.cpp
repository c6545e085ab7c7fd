/*
 * Keeps a material's properties in three lists, one per value type, each searched linearly by
 * name. Setters overwrite or append through Set; getters look up through Find and return a
 * fallback when the name is absent. A name can therefore exist once in each list.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Material> Material::Lit(const Color& colour, std::string name) {
    auto m = std::make_shared<Material>(ShaderKind::Lit, std::move(name));
    m->SetColor("_BaseColor", colour);
    return m;
}
namespace {

// Lookups compare the stored names with the string_view directly, so reading a property never
// allocates; setting one allocates only when the name is new.
template <class P>
P* Find(std::vector<P>& list, std::string_view name) {
    for (P& p : list)
        if (p.name == name) return &p;
    return nullptr;
}
template <class P>
const P* Find(const std::vector<P>& list, std::string_view name) {
    for (const P& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

template <class P, class Value>
void Set(std::vector<P>& list, std::string_view name, Value&& value) {
    // Overwriting in place keeps each name unique within its list, so Find's first match is the
    // only one.
    if (auto* p = Find(list, name)) {
        p->value = std::forward<Value>(value);
        return;
    }
    // The braces fill name, then value, so the property structs must declare their members in that
    // order.
    list.push_back({std::string(name), std::forward<Value>(value)});
}

}  // namespace

void Material::SetColor(std::string_view property, const Color& value) {
    Set(colors_, property, value);
}

Color Material::GetColor(std::string_view property, const Color& fallback) const {
    const auto* p = Find(colors_, property);
    return p ? p->value : fallback;
}

void Material::SetFloat(std::string_view property, float value) {
    Set(floats_, property, value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const auto* p = Find(floats_, property);
    return p ? p->value : fallback;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Set(textures_, property, std::move(texture));
}

// The reference points into textures_, so copy the shared_ptr to keep it past a later SetTexture,
// which may reallocate the list.
const std::shared_ptr<Texture>& Material::GetTexture(std::string_view property) const {
    static const std::shared_ptr<Texture> none;  // immutable: the "no texture" answer
    const auto* p = Find(textures_, property);
    return p ? p->value : none;
}

// A texture set to null still counts, because only the name is looked up.
bool Material::HasProperty(std::string_view property) const {
    return Find(colors_, property) || Find(floats_, property) || Find(textures_, property);
}

}  // namespace engine
