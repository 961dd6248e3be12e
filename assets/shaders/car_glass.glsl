// Tinted glass with window decals (second coordinate set), police lettering (first) and cracks.
// The cracks come with the first crash.
// Set in play: _WindShieldDamage
#define GLOSSY
#include "surface.glsl"

#ifdef FRAGMENT
uniform vec4 _BaseColor; // = 0.05 0.07 0.09 0.7
uniform sampler2D _MainTex;
uniform sampler2D _DecalTexture;
uniform sampler2D _OcclusionMap;
uniform float _WindShieldDamage;
uniform sampler2D uNoise;

void Cover(inout Surface surface, vec3 color, float amount) {
    surface.albedo = mix(surface.albedo, ToLinear(color), amount);
    surface.alpha = mix(surface.alpha, 1.0, amount);
    surface.metallic *= 1.0 - amount;
}

void Describe(inout Surface surface) {
    surface.albedo = ToLinear(_BaseColor.rgb) + 0.04;
    surface.alpha = _BaseColor.a;
    surface.smoothness = 0.95;
    surface.metallic = 0.8;
#if defined(HAS_MainTex) && defined(HAS_ENABLE_COP_TEXTURE)
    vec4 lettering = texture(_MainTex, vUv);
    Cover(surface, lettering.rgb, lettering.a);
#endif
#ifdef HAS_DecalTexture
    vec4 decal = texture(_DecalTexture, vUv2);
    Cover(surface, decal.rgb, decal.a);
#endif
#ifdef HAS_OcclusionMap
    surface.occlusion = texture(_OcclusionMap, vUv).r;
#endif
#ifdef HAS_WindShieldDamage
    vec3 noise = texture(uNoise, (vLocal.xz + vLocal.yy) * 0.45).rgb;
    float crack = 1.0 - smoothstep(0.0, 0.012, min(abs(noise.r - 0.5), abs(noise.g - 0.5)));
    Cover(surface, vec3(0.85), crack * 0.7 * step(noise.b * 1.6 - 0.45, _WindShieldDamage));
#endif
}
#endif
