/*
 * Covers a material as a store of named colours, floats and textures: reading what was never set,
 * replacing values, and copying. Properties are looked up by name within their own kind, so a
 * colour and a float can share a name without touching each other.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/render/Texture.h"

namespace {

using engine::Color;
using engine::Material;
using engine::ShaderKind;

TEST(MaterialTest, UnsetPropertiesReadAsTheirFallbacks) {
    Material m(ShaderKind::Lit, "plain");
    EXPECT_FALSE(m.HasProperty("_BaseColor"));
    // Without an explicit fallback, an unset colour reads as white, a float as 0 and a texture as
    // null.
    EXPECT_EQ(m.GetColor("_BaseColor"), Color::White());
    EXPECT_EQ(m.GetColor("_BaseColor", Color(1, 0, 0)), Color(1, 0, 0));
    EXPECT_EQ(m.GetFloat("_OutlineWidth"), 0.0f);
    EXPECT_EQ(m.GetFloat("_OutlineWidth", 0.25f), 0.25f);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
}

TEST(MaterialTest, SetAddsOrReplacesEachKindByName) {
    Material m(ShaderKind::Sky);
    m.SetColor("_TopColor", Color(0, 0, 1));
    m.SetColor("_MidColor", Color(0, 1, 0));
    m.SetColor("_TopColor", Color(1, 1, 0));
    m.SetFloat("_TopColor", 3);  // a float of the same name is a separate property
    auto texture = std::make_shared<engine::Texture>(2, 2);
    m.SetTexture("_MainTex", texture);

    EXPECT_EQ(m.GetColor("_TopColor"), Color(1, 1, 0));
    EXPECT_EQ(m.GetColor("_MidColor"), Color(0, 1, 0));
    EXPECT_EQ(m.GetFloat("_TopColor"), 3.0f);
    EXPECT_EQ(m.GetTexture("_MainTex"), texture);
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_BottomColor"));

    m.SetTexture("_MainTex", nullptr);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
}

TEST(MaterialTest, ACopyIsIndependent) {
    Material original(ShaderKind::Unlit);
    original.SetColor("_BaseColor", Color(1, 0, 0));
    // The copy takes the values over but not the storage: neither a changed nor an added property
    // may show up in the original.
    Material copy = original;
    copy.SetColor("_BaseColor", Color(0, 0, 1));
    copy.SetFloat("_Extra", 1);
    EXPECT_EQ(original.GetColor("_BaseColor"), Color(1, 0, 0));
    EXPECT_FALSE(original.HasProperty("_Extra"));
}

}  // namespace
