// Everything built. Its picture is a stack of facade strips, and v holds 100 times the strip's number plus the storey.
// The picture's alpha is 1 for wall, which takes the vertex colour, 0.5 for fittings and 0 for glass. A vertex alpha
// below 1 makes a lamp.
#include "surface.glsl"

#ifdef FRAGMENT
uniform sampler2D _Facades;

const float Strips = 12.0;

void Describe(inout Surface surface) {
    vec2 scale = vec2(0.25, 1.0 / Strips);
    vec2 at = vec2(vUv.x, floor(vUv.y * 0.01 + 0.005) + 0.015 + fract(vUv.y) * 0.97) * scale;
    vec4 facade = textureGrad(_Facades, at, min(abs(dFdx(vUv)), 0.2) * scale, min(abs(dFdy(vUv)), 0.2) * scale);
    float glass = clamp(1.0 - facade.a * 2.0, 0.0, 1.0);
    surface.albedo = ToLinear(facade.rgb) * mix(vec3(1.0), vColor.rgb, clamp(facade.a * 2.0 - 1.0, 0.0, 1.0));
    surface.occlusion = mix(0.72, 1.0, max(smoothstep(0.0, 3.0, vWorld.y), surface.normal.y));

    vec3 bounce = reflect(-surface.view, surface.normal);
    vec3 sky = mix(HazeColor(bounce), uAmbientSky.rgb * vec3(0.5, 0.8, 1.1), smoothstep(0.0, 0.45, bounce.y));
    float grazing = 1.0 - max(dot(surface.normal, surface.view), 0.0);
    surface.emission = sky * glass * (0.01 + facade.b * facade.b * 0.75 + 0.16 * grazing * grazing) + surface.albedo * (1.0 - vColor.a) * 4.0;
}
#endif
