// A blank plate with a row of characters on it, taken from an atlas of ten by ten glyphs.
#define SHEEN
#include "surface.glsl"

#ifdef FRAGMENT
uniform sampler2D _BaseMap;
uniform sampler2D _GlyphAtlas;
uniform vec4 _InkColor; // = 0 0 0 1
uniform float _CustomFloatArray[8];
uniform float _CharacterCount;

// The share of the plate's width beside the country's band.
const vec2 Field = vec2(0.14, 0.98);

void Describe(inout Surface surface) {
    float cells = max(_CharacterCount, 7.0);
    vec2 along = vec2((vUv.x - Field.x) / (Field.y - Field.x) * cells - (cells - _CharacterCount) * 0.5, vUv.y);
    float glyph = _CustomFloatArray[clamp(int(along.x), 0, 7)];
    vec2 cell = vec2(glyph - floor((glyph + 0.5) / 10.0) * 10.0, floor((glyph + 0.5) / 10.0));
    float ink = textureGrad(_GlyphAtlas, (cell + vec2(fract(along.x), along.y)) * 0.1, dFdx(along) * 0.1, dFdy(along) * 0.1).a;
    ink *= step(0.0, along.x) * step(along.x, _CharacterCount);

    surface.albedo = ToLinear(mix(texture(_BaseMap, vUv).rgb, _InkColor.rgb, ink));
    // Plates are reflective, and so stay legible in the shade.
    surface.emission = surface.albedo * 0.3;
    surface.smoothness = 0.5;
}
#endif
