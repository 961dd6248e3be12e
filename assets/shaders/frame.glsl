// What every shader may read about the camera and the light. Mirrors FrameUniforms in internal/frame_uniforms.h.
layout(std140) uniform Frame {
    mat4 uViewProjection;
    mat4 uShadowMatrix[2];
    vec4 uCamera;        // position, seconds
    vec4 uSunDirection;  // towards the sun, shadow strength
    vec4 uSunColor;
    vec4 uAmbientSky;
    vec4 uAmbientGround; // colour, reflection strength
    vec4 uHazeColor;     // colour, density per metre
    vec4 uHazeSunColor;  // colour, start distance
    vec4 uShadow;        // normal offset of each cascade, texel size, unused
    vec4 uScreen;        // 1 / width, 1 / height, tone-map knee, exposure
    vec4 uClip;          // near plane, far plane, lowest height drawn, detail scale
    vec4 uLightPosition[4]; // position, 1 / range squared
    vec4 uLightColor[4];
};

// Colours are stored with gamma 2, which is close to sRGB and costs one instruction each way.
vec3 ToLinear(vec3 stored) { return stored * stored; }

// Straight up to the knee, then a shoulder that never quite reaches white, so that bloom can undo it.
vec3 ToDisplay(vec3 light) {
    light = max(light * uScreen.w, 0.0);
    float room = 1.0 - uScreen.z;
    vec3 over = max(light - uScreen.z, 0.0);
    return sqrt(light - over + over * room / (over + room));
}

vec3 HazeColor(vec3 direction) {
    float towardsSun = max(dot(direction, uSunDirection.xyz), 0.0);
    towardsSun *= towardsSun;
    return mix(uHazeColor.rgb, uHazeSunColor.rgb, towardsSun * towardsSun);
}

float HazeAmount(float far) { return 1.0 - exp(-max(far - uHazeSunColor.w, 0.0) * uHazeColor.w); }
