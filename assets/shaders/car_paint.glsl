// Three colours blended by view angle under a clear coat. The livery uses the first coordinate set, decals the
// second, the damage map the third. The vertex colour darkens creases; its alpha falls from 1 to 0 across the strip
// on either side of a shut line, and is 0 on the line itself.
// The damage map comes with the first crash.
// Set in play: _DirtMap
#define GLOSSY
#define CLEAR_COAT
#include "surface.glsl"

#ifdef FRAGMENT
uniform vec4 _BaseColor;         // = 1 1 1 1
uniform vec4 _FresnelColor2;     // half way to the silhouette
uniform vec4 _FresnelColor;      // at the silhouette
uniform float _FresnelGap;       // = 0.5
uniform float _FresnelIntensity;
uniform vec4 _DirtColor;         // = 0.35 0.33 0.31 1
uniform float _Smoothness;       // = 0.85
uniform float _Metallic;
uniform sampler2D _BaseMap;
uniform sampler2D _DecalMap;
uniform sampler2D _DirtMap;
uniform sampler2D _DirtBumpMap;
uniform sampler2D _OcclusionMap;
uniform sampler2D uNoise;

// A picture on the paint, sharp however slanted the panel is seen: taps along the pixel's longer footprint, each as
// sharp as its shorter one, do the work of anisotropic filtering, which not every device has.
vec4 Slanted(sampler2D map, vec2 uv) {
#if QUALITY >= 2
    const int Taps = 4;
#else
    const int Taps = 2;
#endif
    vec2 across = dFdx(uv);
    vec2 down = dFdy(uv);
    bool isAcrossLonger = dot(across, across) > dot(down, down);
    vec2 step = (isAcrossLonger ? across : down) / float(Taps);
    vec2 shorter = isAcrossLonger ? down : across;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < Taps; ++i) {
        sum += textureGrad(map, uv + step * (float(i) - 0.5 * float(Taps - 1)), step, shorter);
    }
    return sum / float(Taps);
}

// How much of the pixel a shut line covers. A line narrower than a pixel is drawn a pixel wide and as much fainter,
// so that it never breaks up into dots; once its whole strip is narrower than a pixel it is left out.
float ShutLine() {
    const float Share = 0.16; // of the strip's half width that the groove takes
    float fromLine = vColor.a;
    float pixel = max(fwidth(fromLine), 1e-4);
    float halfWidth = max(Share, pixel * 0.5);
    float line = Share / halfWidth * (1.0 - smoothstep(halfWidth - pixel * 0.5, halfWidth + pixel * 0.5, fromLine));
    // The panels' edges roll into the groove.
    float shoulder = 0.35 * (1.0 - smoothstep(0.0, 0.55, fromLine));
    return max(line, shoulder) * (1.0 - smoothstep(1.0, 2.0, pixel));
}

void Describe(inout Surface surface) {
    float away = 1.0 - clamp(dot(surface.normal, surface.view), 0.0, 1.0);
    float gap = clamp(_FresnelGap, 0.05, 0.95);
    vec3 paint = mix(_BaseColor.rgb, _FresnelColor2.rgb, smoothstep(0.0, gap, away));
    paint = mix(paint, _FresnelColor.rgb, smoothstep(gap, 1.0, away));
    paint = mix(_BaseColor.rgb, paint, clamp(_FresnelIntensity, 0.0, 1.0));
    surface.smoothness = _Smoothness;
    surface.metallic = _Metallic;
    surface.clearCoat = smoothstep(0.2, 0.8, _Smoothness);
#ifdef HAS_BaseMap
    vec4 livery = Slanted(_BaseMap, vUv);
    paint = mix(paint, livery.rgb, livery.a);
    surface.metallic *= 1.0 - livery.a;
#endif
#if defined(HAS_DecalMap) && defined(HAS_DecalMapEnable)
    vec4 decal = Slanted(_DecalMap, vUv2);
    paint = mix(paint, decal.rgb, decal.a);
    surface.metallic *= 1.0 - decal.a;
#endif
#ifdef HAS_DirtMap
    float damage = texture(_DirtMap, vUv3).r;
#ifdef HAS_DirtBumpMap
    vec3 crumple = texture(_DirtBumpMap, vUv3 * 6.0).rgb - 0.5;
#else
    vec3 crumple = texture(uNoise, vUv3 * vec2(2.0, 5.0)).rgb - 0.5;
#endif
    float scrape = smoothstep(0.45, 0.8, damage * (0.7 + crumple.b * 1.6));
    surface.normal = normalize(surface.normal + crumple * damage * 1.2);
    paint = mix(paint, _DirtColor.rgb, scrape);
    surface.smoothness *= 1.0 - 0.6 * scrape;
    surface.clearCoat *= 1.0 - scrape;
#endif
    surface.occlusion = vColor.g;
#ifdef HAS_OcclusionMap
    surface.occlusion *= texture(_OcclusionMap, vUv).r;
#endif
    float groove = ShutLine();
    paint *= 1.0 - 0.6 * groove;
    surface.occlusion *= 1.0 - 0.75 * groove;
    surface.clearCoat *= 1.0 - groove;
    surface.albedo *= ToLinear(paint);
}
#endif
