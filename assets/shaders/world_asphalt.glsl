// Roads and squares. The first coordinates are metres across and along; the second hold the road's half width.
// Vertex colour: red is how marked a square is by tyres, green is 1 in town, alpha is 0 where roads overlap. All that
// follows the road fades with alpha, and the rest is mapped from the world, so overlapping pieces look the same.
#define SHEEN
#include "surface.glsl"

#ifdef FRAGMENT
uniform sampler2D _Asphalt_Albedo;
uniform vec4 _Asphalt_Albedo_ST; // = 1 1 0 0
uniform sampler2D _Wear;         // blotches, circles of rubber, cracks

const float LaneWidth = 3.7;
const float ShoulderWidth = 1.8;
const vec3 Sand = vec3(0.56, 0.41, 0.24);

// How much of a pixel, `blur` metres wide, a line covers at this distance from its middle.
float Line(float offset, float halfWidth, float blur) {
    return clamp((min(offset + halfWidth, blur * 0.5) - max(offset - halfWidth, blur * -0.5)) / blur, 0.0, 1.0);
}

#if QUALITY == 0
// The sine to within 0.0011 in a few steps: a processor that draws pays for every step of the built-in one.
float Wave(float x) {
    float t = fract(x * 0.15915494 + 0.5) * 2.0 - 1.0;
    float y = 4.0 * t * (1.0 - abs(t));
    return 0.225 * (y * abs(y) - y) + y;
}
#define SINE(x) Wave(x)
#define COSINE(x) Wave((x) + 1.5707963)
#else
#define SINE(x) sin(x)
#define COSINE(x) cos(x)
#endif

// The two tracks of a car that swung from side to side.
float Swerve(float halfWidth, float pace, float phase, float blur) {
    float turn = vUv.y * pace + phase;
    float offset = vUv.x - SINE(turn) * SINE(turn * 0.23 + phase) * halfWidth * 0.8;
    return Line(abs(offset) - 0.78, 0.13, blur + 0.1) * smoothstep(-0.2, 0.7, SINE(turn * 0.37 + phase * 3.0));
}

void Describe(inout Surface surface) {
    float grain = texture(_Asphalt_Albedo, vWorld.xz * 0.31 * _Asphalt_Albedo_ST.xy).g;
    vec3 wear = texture(_Wear, vWorld.xz / 72.0).rgb;
    vec3 color = vec3(0.118, 0.112, 0.11) * (0.45 + 1.1 * grain) * (0.7 + 0.6 * wear.r) * (1.0 - 0.45 * wear.b);

    float across = abs(vUv.x);
    float halfWidth = vUv2.x;
    float onRoad = smoothstep(0.75, 1.0, vColor.a);
    vec2 blur = fwidth(vUv) + 1e-3;
    float toEdgeLine = halfWidth - ShoulderWidth - across;
    color *= 1.0 + vColor.a * 0.09 * COSINE(across * 6.2832 / (LaneWidth * 0.5)) * step(0.0, toEdgeLine) / (1.0 + blur.x);

    float toLaneLine = (fract(across / LaneWidth + 0.5) - 0.5) * LaneWidth;
    float white = Line(toLaneLine, 0.09, blur.x) * Line((fract(vUv.y / 12.0) - 0.5) * 12.0, 2.0, min(blur.y, 12.0)) *
                  step(1.0, across) * step(1.0, toEdgeLine) + Line(toEdgeLine, 0.1, blur.x);
    float crossing = Line(fract(across) - 0.5, 0.27, min(blur.x, 1.0)) * step(0.08, vColor.a) * step(vColor.a, 0.72) *
                     step(0.0, toEdgeLine) * vColor.g;
    float paint = 0.55 + 0.5 * wear.r + (grain - 0.5) * 0.6;
    color = mix(color, vec3(0.72, 0.7, 0.66), (white * onRoad + crossing) * paint);
    color = mix(color, vec3(0.78, 0.48, 0.05), Line(across - 0.17, 0.075, blur.x) * onRoad * paint);

    float swerves = Swerve(halfWidth, 0.052, 0.0, blur.x) + Swerve(halfWidth, 0.037, 2.3, blur.x);
#if QUALITY >= 1
    swerves += Swerve(halfWidth, 0.068, 4.1, blur.x);
#endif
    color *= 1.0 - min(swerves * vColor.a * (0.2 + 0.5 * wear.r) + wear.g * vColor.r * 0.8, 0.8);

    float drift = across - halfWidth + wear.r * 5.0 + grain * 1.2 - 2.0;
    surface.albedo = mix(color, Sand, smoothstep(-0.4, 1.2, drift) * smoothstep(-2.6, -0.6, across - halfWidth) * vColor.a * (1.0 - vColor.g));
    surface.smoothness = 0.3;
}
#endif
