// Streaks the picture away from a vanishing point, sparing the car and the distance.
#include "frame.glsl"
#include "screen_pass.glsl"

#ifdef FRAGMENT
uniform sampler2D _DepthTexture;
uniform vec4 _SpeedBlurVanishingPoint;
uniform vec4 _SpeedBlurCarPos;
uniform float _Amount;
uniform float _BlurStrength;
uniform int _Samples;
uniform float _InnerRadius;
uniform float _OuterRadius;
uniform float _MaxDepth;

void main() {
    float depth = uClip.x * uClip.y / mix(uClip.y, uClip.x, texture(_DepthTexture, vUv).r);
    vec2 fromCar = (vUv - _SpeedBlurCarPos.xy) * vec2(_MainTex_TexelSize.z / _MainTex_TexelSize.w, 1.0);
    float blur = _Amount * _BlurStrength * smoothstep(_InnerRadius, _OuterRadius, length(fromCar)) * max(1.0 - depth / _MaxDepth, 0.0);
    vec2 streak = (clamp(_SpeedBlurVanishingPoint.xy, 0.0, 1.0) - vUv) * blur;
    // A streak shorter than a pixel would only sample this pixel again, and one of n pixels needs no more than n taps.
    float pixels = length(streak * _MainTex_TexelSize.zw);
    if (pixels < 0.5) {
        oColor = textureLod(_MainTex, vUv, 0.0);
        return;
    }
    int samples = min(_Samples, int(ceil(pixels)));
    vec2 stride = streak / float(samples);
    vec2 at = vUv + stride * fract(dot(gl_FragCoord.xy, vec2(0.7548777, 0.5698403)));
    vec4 sum = vec4(0.0);
    for (int i = 0; i < samples; ++i) {
        sum += textureLod(_MainTex, at + stride * float(i), 0.0);
    }
    oColor = sum / float(samples);
}
#endif
