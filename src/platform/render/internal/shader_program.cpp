/*
 * Turns a material into OpenGL state: it picks or compiles the fitting program, then sends that
 * program's uniforms and textures. A shader's text is read once and scanned for features and
 * default values; each combination of settings, switches and features becomes a program cached
 * under a numeric key. UseMaterial runs the whole path for a draw, CompileProgram runs only the
 * compiling part ahead of time, and HasProgram just looks up the key. Values come from the draw's
 * overrides, the material, the globals and the shader's defaults, in that order.
 */
#include "platform/render/internal/shader_program.h"

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/render/graphics.h"
#include "platform/render/internal/gpu_mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"

namespace NORV {
namespace {

// GLSL ES gives fragment shaders no default precision for floats, nor either stage one for shadow
// array samplers, so without these lines such declarations would not compile.
constexpr std::string_view Preamble = R"(
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp samplerCube;
precision highp sampler2DArrayShadow;
)";
constexpr std::string_view FeaturePrefix = "HAS_";
constexpr std::string_view DefaultMark = "// = ";
/// Begins a line that names the values, one or more, which play sets on a material that has been drawn without them.
constexpr std::string_view LateFeatureMark = "// Set in play: ";

struct Uniform {
    PropertyId id;
    GLint location = -1;
    GLenum type = 0;
    GLint count = 1;
    GLuint textureUnit = 0;
    // The value last sent to this program. OpenGL sets uniforms to zero when a program is linked,
    // so starting at zero matches and a first zero need not be sent.
    Vector4 current{0};
};

// A name of 0 marks a program that failed to link. It stays in the cache, so the failure is
// reported once and not tried again at each draw.
struct Program {
    GLuint name = 0;
    GLint bonesLocation = -1;
    std::vector<Uniform> uniforms;
};

struct Shader {
    std::string source;
    std::vector<PropertyId> features;
    /// Of the features, those that play switches on: a program is compiled with them whenever it is without.
    std::vector<PropertyId> lateFeatures;
    PropertyBlock defaults;
    /// Whether it reads the sun's shadows at all: one that does not has a single program for any cascade count.
    bool readsShadows = false;
    // Keys are only comparable within one shader, because their low bits follow that shader's own
    // list of features.
    std::unordered_map<uint64_t, Program> programs;
};

/// The file's text, with that of the files it includes in their place.
std::string ReadSource(const std::string& fileName) {
    std::ifstream file(Files::AssetsFolder() / "shaders" / fileName);
    if (!file) Log::Missing("shader", fileName);
    constexpr std::string_view Include = "#include \"";
    std::string source;
    for (std::string line; std::getline(file, line);) {
        // The file name lies between the prefix and the line's last quote: for noise.glsl the
        // prefix is 10 characters and the quote is at 20, which leaves 10 characters.
        source += line.starts_with(Include) ? ReadSource(line.substr(Include.size(), line.rfind('"') - Include.size()))
                                            : line + '\n';
    }
    return source;
}

// Collects each name once, in order of first appearance. That order fixes the feature's bit in the
// program key, so it must not change while programs are cached.
void FindFeatures(Shader& shader) {
    const std::string& source = shader.source;
    for (size_t at = source.find(FeaturePrefix); at != std::string::npos; at = source.find(FeaturePrefix, at)) {
        // The id keeps the underscore, as property names do: HAS_BumpMap gives _BumpMap. Defines
        // puts HAS in front again to get the same macro back.
        const size_t underscore = at + FeaturePrefix.size() - 1;
        for (at = underscore; std::isalnum(source[at]) || source[at] == '_';) ++at;
        const PropertyId id = source.substr(underscore, at - underscore);
        if (std::ranges::find(shader.features, id) == shader.features.end()) shader.features.push_back(id);
    }
}

void FindLateFeatures(Shader& shader) {
    std::istringstream lines(shader.source);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(LateFeatureMark)) continue;
        std::istringstream names(line.substr(LateFeatureMark.size()));
        for (std::string name; names >> name;) {
            // Names that the source does not test with the feature prefix are dropped, as they
            // could not change the program. This is why FindFeatures has to run first.
            if (std::ranges::find(shader.features, PropertyId(name)) != shader.features.end())
                shader.lateFeatures.emplace_back(name);
        }
    }
}

void FindDefaults(Shader& shader) {
    std::istringstream lines(shader.source);
    for (std::string line; std::getline(lines, line);) {
        const size_t mark = line.find(DefaultMark);
        if (!line.starts_with("uniform ") || mark == std::string::npos) continue;
        const std::string declaration = line.substr(0, line.find(';'));
        // Numbers left out stay zero: "uniform vec3 _Tint; // = 1 0.5" stores 1, 0.5, 0, 0 under
        // _Tint.
        Vector4 value(0);
        std::istringstream(line.substr(mark + DefaultMark.size())) >> value.x >> value.y >> value.z >> value.w;
        shader.defaults.SetVector(declaration.substr(declaration.rfind(' ') + 1), value);
    }
}

// Reads and scans a shader at its first use only. The returned reference stays valid as more
// shaders are added, because the map does not move its elements.
Shader& FindShader(const std::string& name) {
    static std::unordered_map<std::string, Shader> shaders;
    const auto [entry, isNew] = shaders.try_emplace(name);
    if (isNew) {
        entry->second.source = ReadSource(name + ".glsl");
        FindFeatures(entry->second);
        FindLateFeatures(entry->second);
        FindDefaults(entry->second);
        entry->second.readsShadows = entry->second.source.find("SHADOW_CASCADES") != std::string::npos;
    }
    return entry->second;
}

int programsCompiled = 0;

// Builds both stages from the same text, told apart by VERTEX and FRAGMENT, with VARYING becoming
// out in one and in in the other. Returns 0 on failure, after logging what the compiler and linker
// said.
GLuint Link(const std::string& name, const std::string& defines, const std::string& source) {
    ++programsCompiled;
    const GLuint program = glCreateProgram();
    std::string problems;
    std::array<char, 2048> text{};
    for (const auto& [stage, stageDefines] :
         {std::pair{GL_VERTEX_SHADER, "#define VERTEX\n#define VARYING out\n"},
          std::pair{GL_FRAGMENT_SHADER, "#define FRAGMENT\n#define VARYING in\n"}}) {
        // The version has to be the first line. The line directive restarts the count, so that
        // compiler messages give line numbers of the joined source without the text put before it.
        const std::string whole =
            fmt::format("#version 300 es\n{}{}{}#line 1\n{}", stageDefines, defines, Preamble, source);
        const char* pointer = whole.c_str();
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &pointer, nullptr);
        glCompileShader(shader);
        glGetShaderInfoLog(shader, text.size(), nullptr, text.data());
        problems += text.data();
        glAttachShader(program, shader);
        // An attached shader is only marked here and goes away together with the program.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
    if (isLinked) return program;
    glGetProgramInfoLog(program, text.size(), nullptr, text.data());
    glDeleteProgram(program);
    Log::Exception(std::runtime_error(problems + text.data()), "shader " + name);
    return 0;
}

// Lists the uniforms that each draw has to set and gives every 2D sampler among them its own
// texture unit. Bones and the shared samplers are kept out of the list, since they are supplied by
// other means.
void FindUniforms(Program& program) {
    static const std::map<std::string, GLint> sharedUnits = {
        {"uShadowMap", ShadowMapUnit}, {"uReflection", ReflectionUnit}, {"uNoise", NoiseUnit}};
    // Setting a uniform acts on the program in use, so this must precede the sampler assignments
    // below.
    glUseProgram(program.name);
    GLint count = 0;
    glGetProgramiv(program.name, GL_ACTIVE_UNIFORMS, &count);
    GLuint nextUnit = 0;
    for (GLint index = 0; index < count; ++index) {
        std::array<char, 128> text{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.name, index, text.size(), nullptr, &size, &type, text.data());
        // Arrays are reported with an index, such as uBones[0], which is cut off to match the
        // plain name.
        const std::string name(text.data(), std::strcspn(text.data(), "["));
        const GLint location = glGetUniformLocation(program.name, name.c_str());
        // Members of a uniform block have no location of their own; they arrive through the
        // block's buffer.
        if (location < 0) continue;
        if (name == "uBones") {
            program.bonesLocation = location;
        } else if (sharedUnits.contains(name)) {
            glUniform1i(location, sharedUnits.at(name));
        } else {
            program.uniforms.push_back({name, location, type, size, nextUnit});
            // A sampler's unit is part of the program's state, so it is set once here and draws
            // only bind textures to it.
            if (type == GL_SAMPLER_2D) glUniform1i(location, nextUnit++);
        }
    }
    // Binding point 0 is where FrameUniforms::Upload puts its buffer.
    if (const GLuint block = glGetUniformBlockIndex(program.name, "Frame"); block != GL_INVALID_INDEX) {
        glUniformBlockBinding(program.name, block, 0);
    }
}

/// The places where a draw's values are looked for, nearest first.
class ValueSources {
public:
    ValueSources(const PropertyBlock* overrides, const Material& material, const Shader& shader)
        : m_Blocks{overrides, &material, &ShaderGlobals(), &shader.defaults} {}

    // The first block that has the property wins, even with a zero: an override of 0 hides a
    // material's 1 and so can switch a feature off. Null means that no block has it, and
    // SetUniform then falls back to zero or a white texture.
    const PropertyBlock::Value* Find(PropertyId id) const {
        for (const PropertyBlock* block : m_Blocks) {
            if (const PropertyBlock::Value* value = block ? block->Find(id) : nullptr) return value;
        }
        return nullptr;
    }

private:
    std::array<const PropertyBlock*, 4> m_Blocks;
};

/// What decides which of a shader's programs a draw needs.
struct ProgramChoice {
    ProgramChoice(const Shader& shader, const Material& material, const ValueSources& values, ShaderVariant variant,
                  bool withLateFeatures)
        : quality(static_cast<int>(GraphicsSettings().quality)),
          cascades(shader.readsShadows ? variant.shadowCascades : 0),
          switches{{{"SKINNED", variant.skinned},
                    {"POINT_LIGHTS", variant.pointLights},
                    {"MIRRORED", variant.mirrored},
                    {"TWO_SIDED", material.twoSided},
                    {"BLENDED", material.blend != BlendMode::Opaque}}} {
        // Cascades get two bits, so they must stay within 0 to 3. Quality 2 with 1 cascade gives
        // 9; five switches with only SKINNED on give 9 * 32 + 16 = 304; two features with the
        // first on give 304 * 4 + 2 = 1218. Everything has to fit in 64 bits, which limits how
        // many features a shader can have.
        key = quality << 2 | cascades;
        for (const auto& [name, isOn] : switches) key = key << 1 | isOn;
        for (const PropertyId id : shader.features) {
            const PropertyBlock::Value* value = values.Find(id);
            const bool isOn =
                (value && !value->IsZero()) ||
                (withLateFeatures && std::ranges::find(shader.lateFeatures, id) != shader.lateFeatures.end());
            if (isOn) features.push_back(id);
            key = key << 1 | isOn;
        }
    }

    std::string Defines() const {
        std::string defines = fmt::format("#define QUALITY {}\n#define SHADOW_CASCADES {}\n", quality, cascades);
        for (const auto& [name, isOn] : switches) defines += isOn ? fmt::format("#define {}\n", name) : "";
        for (const PropertyId id : features) defines += fmt::format("#define HAS{}\n", id.Name());
        return defines;
    }

    int quality;
    int cascades;
    std::array<std::pair<const char*, bool>, 5> switches;
    std::vector<PropertyId> features;
    uint64_t key = 0;
};

Shader& ShaderFor(const Material& material, ShaderVariant variant) {
    static const std::string shadowCaster = "shadow_caster";
    // Shadow casting swaps the shader but not the values, which still come from the material being
    // drawn.
    return FindShader(variant.shadowCaster ? shadowCaster : material.shaderName);
}

// Finds the program for a draw or compiles it on the spot. A new one also brings its counterpart
// with the late features on; that inner call passes true, which ends the recursion after one step.
Program& FindProgram(Shader& shader, const Material& material, const ValueSources& values, ShaderVariant variant,
                     bool withLateFeatures = false) {
    const ProgramChoice choice(shader, material, values, variant, withLateFeatures);
    const auto [entry, isNew] = shader.programs.try_emplace(choice.key);
    if (!isNew) return entry->second;
    entry->second.name = Link(material.shaderName, choice.Defines(), shader.source);
    if (entry->second.name != 0) FindUniforms(entry->second);
    // What play sets later, such as the marks of a first crash, is compiled now, which is mostly behind a loading
    // screen, rather than in the frame of the crash.
    if (!withLateFeatures && !shader.lateFeatures.empty()) FindProgram(shader, material, values, variant, true);
    return entry->second;
}

void SetArray(const Uniform& uniform, const PropertyBlock::Value* value) {
    const size_t components = uniform.type == GL_FLOAT_MAT4 ? 16 : uniform.type == GL_FLOAT_VEC4 ? 4 : 1;
    // Four vec4 elements need 16 floats, so a list of 8 is followed by 8 zeros. With no value at
    // all the whole array is zero, and floats beyond the uniform's size are ignored.
    const size_t size = components * uniform.count;
    const float* floats = value ? value->array.data() : nullptr;
    // A list shorter than the uniform is padded with zeros, in a copy that is kept from draw to draw.
    if (!value || value->array.size() < size) {
        static std::vector<float> padded;
        padded.assign(size, 0);
        if (value) std::ranges::copy(value->array, padded.begin());
        floats = padded.data();
    }
    switch (uniform.type) {
        case GL_FLOAT_MAT4:
            return glUniformMatrix4fv(uniform.location, uniform.count, GL_FALSE, floats);
        case GL_FLOAT_VEC4:
            return glUniform4fv(uniform.location, uniform.count, floats);
        default:
            return glUniform1fv(uniform.location, uniform.count, floats);
    }
}

/// Naming a picture sends it first if it is new, which binds it to the active unit: so the unit is chosen first.
void BindTexture(GLuint unit, Texture& texture, BoundState* bound) {
    if (!bound || unit >= bound->textures.size()) {
        glActiveTexture(GL_TEXTURE0 + unit);
        return glBindTexture(GL_TEXTURE_2D, texture.GlName());
    }
    // The record is updated together with OpenGL. If other code binds behind its back, a bind that
    // is needed would be skipped here.
    if (std::exchange(bound->activeUnit, unit) != unit) glActiveTexture(GL_TEXTURE0 + unit);
    const GLuint name = texture.GlName();
    if (std::exchange(bound->textures[unit], name) != name) glBindTexture(GL_TEXTURE_2D, name);
}

void SetUniform(Uniform& uniform, const PropertyBlock::Value* value, BoundState* bound) {
    // White leaves a colour unchanged when multiplied with it, so a material without a picture
    // shows its plain colour in shaders that multiply the two.
    if (uniform.type == GL_SAMPLER_2D)
        return BindTexture(uniform.textureUnit, value && value->texture ? *value->texture : *Texture::White(), bound);
    if (uniform.count > 1 || uniform.type == GL_FLOAT_MAT4) return SetArray(uniform, value);
    const Vector4 vector = value ? value->vector : Vector4(0);
    // Skips values this program already has. The record belongs to the program's uniform, so it
    // holds even after other programs have been used.
    if (std::exchange(uniform.current, vector) == vector) return;
    switch (uniform.type) {
        case GL_FLOAT:
            return glUniform1f(uniform.location, vector.x);
        case GL_FLOAT_VEC2:
            return glUniform2fv(uniform.location, 1, &vector.x);
        case GL_FLOAT_VEC3:
            return glUniform3fv(uniform.location, 1, &vector.x);
        case GL_FLOAT_VEC4:
            return glUniform4fv(uniform.location, 1, &vector.x);
        default:
            // Integers and booleans are stored as floats too, and rounding keeps 2.9999 from
            // becoming 2.
            return glUniform1i(uniform.location, RoundToInt(vector.x));
    }
}

GLuint ScreenTriangle() {
    static const GLuint vertexArray = [] {
        // The corners are (-1, -1), (-1, 3) and (3, -1). The long edge runs through (1, 1), so
        // this one triangle covers the screen without the diagonal seam that two would have.
        constexpr float Corners[] = {-1, -1, -1, 3, 3, -1};
        GLuint array = 0, buffer = 0;
        glGenVertexArrays(1, &array);
        glGenBuffers(1, &buffer);
        glBindVertexArray(array);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(Corners), Corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(PositionInput);
        glVertexAttribPointer(PositionInput, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        return array;
    }();
    return vertexArray;
}

}  // namespace

// Makes the material current for the next draw. On false its program could not be built and the
// caller must not draw, as an earlier program may still be in use.
bool UseMaterial(const Material& material, const PropertyBlock* overrides, ShaderVariant variant,
                 std::span<const Vector4> boneRows, BoundState* bound) {
    Shader& shader = ShaderFor(material, variant);
    const ValueSources values(overrides, material, shader);
    Program& program = FindProgram(shader, material, values, variant);
    if (program.name == 0) return false;
    // Compiling can leave the late-feature program in use. A program compiled just now is not yet
    // the recorded one, so it is still made current here.
    if (!bound || std::exchange(bound->program, program.name) != program.name) glUseProgram(program.name);
    for (Uniform& uniform : program.uniforms) SetUniform(uniform, values.Find(uniform.id), bound);
    // One vec4 is sent per row. A program without bones has location -1, which OpenGL ignores.
    if (!boneRows.empty()) glUniform4fv(program.bonesLocation, boneRows.size(), &boneRows.front().x);
    // The noise sampler is not in the program's uniform list, so it is bound separately. The
    // shadow map and reflection units are not touched here.
    BindTexture(NoiseUnit, *Textures::Noise(), bound);
    // Without a record, unit 0 is left active for code that binds textures without choosing a
    // unit.
    if (!bound) glActiveTexture(GL_TEXTURE0);
    return true;
}

// Only looks, without compiling. A program that failed to link counts as present, since compiling
// it again would not be attempted.
bool HasProgram(const Material& material, const PropertyBlock* overrides, ShaderVariant variant) {
    Shader& shader = ShaderFor(material, variant);
    return shader.programs.contains(
        ProgramChoice(shader, material, ValueSources(overrides, material, shader), variant, false).key);
}

// Spares a later draw the compile, provided that the draw comes to the same key: same variant,
// quality and set of features.
void CompileProgram(const Material& material, const PropertyBlock* overrides, ShaderVariant variant) {
    Shader& shader = ShaderFor(material, variant);
    FindProgram(shader, material, ValueSources(overrides, material, shader), variant);
}

// Includes the programs compiled ahead for late features and those that failed to link.
int ProgramsCompiled() {
    return programsCompiled;
}

void SetBlending(BlendMode mode) {
    if (mode == BlendMode::Opaque) return glDisable(GL_BLEND);
    glEnable(GL_BLEND);
    switch (mode) {
        case BlendMode::Additive:
            // The target's own alpha is kept, as it is for Multiply. A source of 0.4 with alpha
            // 0.5 over 0.2 gives 0.4.
            return glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        case BlendMode::Multiply:
            return glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        default:
            // Alpha has factors of its own so that coverage builds up: 0.5 drawn over 0.5 gives
            // 0.5 + 0.5 * 0.5 = 0.75.
            return glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Depth testing, culling and masks are used as the caller left them, while blending is off
// afterwards. It changes program and textures without a BoundState, so a record kept by the caller
// no longer matches.
void DrawScreenTriangle(const Material& material, const PropertyBlock* overrides) {
    if (!UseMaterial(material, overrides, {})) return;
    SetBlending(material.blend);
    glBindVertexArray(ScreenTriangle());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    Graphics::CountDrawCall(1);
}

// Gives passes a known starting point. The masks and the scissor test matter even before the first
// draw, because they also restrict clearing.
void ResetDrawState() {
    for (const GLenum feature :
         {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_POLYGON_OFFSET_FILL}) {
        glDisable(feature);
    }
    glDepthMask(GL_TRUE);
    // Equal depth passes, so geometry drawn again at the same place is not rejected.
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace NORV
