/*
 * Turns the parsed shaders into GL programs. StageSource builds each stage as text: a prelude, the
 * parameter declarations, the effect's code with its main renamed, and an epilogue whose own main
 * calls it. Link compiles the stages that passes use, only to find errors early. LinkPass and
 * LinkVariant make the programs later, with the bools as uniforms or as constants of a key, and
 * both go through LinkStages, which shares programs through desc.programsBySource.
 */
#include "platform/gfx/gfxEffectLinker.h"

#include <map>
#include <string>

#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"

namespace {

// The parameters as uniforms; with a key, the first bools as constants of its bits.
std::string Uniforms(const std::vector<gfxEffectParam>& params, const uint32_t* key = nullptr) {
  std::string s;
  int bools = 0;
  for (const gfxEffectParam& p : params) {
    // Indexed by gfxEffectParam::Kind, so a change to that enum's order needs the same change
    // here.
    static const char* types[] = {"mat4", "vec4", "float", "int", "bool", "sampler2D", "samplerCube"};
    if (key && p.kind == gfxEffectParam::BOOL && bools < gfxEffectLinker::kMaxFixedBools) {
      // Bit n of the key is the n-th bool in declaration order: key 5 makes the first and third
      // true and the second false. Bools past the limit have no bit in the key and stay uniforms.
      s += "const bool " + p.name + ((*key >> bools) & 1u ? " = true;\n" : " = false;\n");
      ++bools;
      continue;
    }
    s += "uniform " + std::string(types[p.kind]) + " " + p.name + ";\n";
  }
  return s;
}

const char* kVSPrelude =
    "#version 330 core\n"
    "in vec4 inPosition;\nin vec3 inNormal;\nin vec4 inColor;\nin vec2 inTexCoord0;\nin vec2 inTexCoord1;\n"
    "in vec4 inColor1;\nin vec3 inTangent;\nin vec3 inBinormal;\nin vec4 inBlendWeight;\nin vec4 "
    "inBlendIndices;\n"
    "uniform vec4 rh_PixelFix;\n";
// Depth 0..1 to GL's -1..1, screen rows downwards, pixel centres on integers.
const char* kVSEpilogue =
    "\n#undef main\n"
    "void main() {\n  rh_main();\n"
    "  gl_Position = vec4(gl_Position.x + rh_PixelFix.x * gl_Position.w, -gl_Position.y + rh_PixelFix.y * "
    "gl_Position.w,\n                     2.0 * gl_Position.z - gl_Position.w, gl_Position.w);\n}\n";
const char* kPSPrelude =
    "#version 330 core\n"
    "uniform ivec2 rh_AlphaTest;\nuniform float rh_AlphaRef;\nout vec4 rh_FragColor;\nvec4 outColor;\n";
// The alpha test's discard only in the programs drawn with it on: a discard
// anywhere in a shader stops the software rasteriser's early depth test.
const char* kPSEpilogue =
    "\n#undef main\n"
    "void main() {\n  outColor = vec4(0.0);\n  rh_main();\n  rh_FragColor = outColor;\n}\n";
// Alpha is clamped and rounded to 0..255 before the comparison, so rh_AlphaRef is on that scale:
// 0.5 gives floor(127.5 + 0.5) = 128. The fragment is dropped when the comparison fails. An
// rh_AlphaTest.x of 0 turns the test off, and a function number outside 1 to 7 passes.
const char* kPSEpilogueAlphaTested =
    "\n#undef main\n"
    "bool rh_Compare(int f, float a, float r) {\n"
    "  if (f == 1) return false; if (f == 2) return a < r; if (f == 3) return a == r; if (f == 4) return a "
    "<= r;\n"
    "  if (f == 5) return a > r; if (f == 6) return a != r; if (f == 7) return a >= r; return true;\n}\n"
    "void main() {\n  outColor = vec4(0.0);\n  rh_main();\n"
    "  if (rh_AlphaTest.x != 0 && !rh_Compare(rh_AlphaTest.y, floor(clamp(outColor.a, 0.0, 1.0) * 255.0 + "
    "0.5), "
    "rh_AlphaRef)) discard;\n"
    "  rh_FragColor = outColor;\n}\n";

void Fail(std::string& err, int line, const std::string& msg) {
  err += "effect(" + std::to_string(line) + "): " + msg + "\n";
}

}  // namespace

namespace {

// The pass's two stages, or a message naming the missing one.
bool FindStages(const gfxEffectDesc& desc, const gfxEffectTechnique& tech, const gfxEffectPass& pass,
                const gfxEffectShader** vs, const gfxEffectShader** ps, std::string& err) {
  *vs = *ps = nullptr;
  // Names are compared exactly, case included. When two shaders of one kind share a name, the one
  // declared last is used.
  for (const gfxEffectShader& s : desc.shaders) {
    if (s.vertex && s.name == pass.vs) *vs = &s;
    if (!s.vertex && s.name == pass.ps) *ps = &s;
  }
  if (*vs && *ps) return true;
  Fail(err, 0,
       "pass " + tech.name + "." + pass.name + " needs a vertex and a pixel shader ('" + pass.vs + "', '" +
           pass.ps + "')");
  return false;
}

std::string StageSource(const std::string& uniforms, const gfxEffectShader& shader,
                        bool alphaTested = false) {
  // The prelude comes first because GLSL wants #version before other code. The define follows the
  // uniforms and is undone by the epilogue, so only the effect's own main becomes rh_main. The
  // #line makes compiler messages count in lines of the effect text.
  return std::string(shader.vertex ? kVSPrelude : kPSPrelude) + uniforms + "#define main rh_main\n#line " +
         std::to_string(shader.line) + "\n" + shader.code +
         (shader.vertex ? kVSEpilogue
          : alphaTested ? kPSEpilogueAlphaTested
                        : kPSEpilogue);
}

// A program of the two stages: the one already linked from the same sources
// when there is one (under the software rasteriser each holds megabytes of
// compiled code, and techniques of an effect often share their shaders).
GLuint LinkStages(std::map<std::string, GLuint>& linked, const std::string& uniforms,
                  const gfxEffectShader& vs, const gfxEffectShader& ps, bool alphaTested,
                  const std::string& label, std::string& err) {
  const std::string vsSource = StageSource(uniforms, vs), psSource = StageSource(uniforms, ps, alphaTested);
  std::string key = vsSource;
  // The zero byte marks where the vertex source ends, so two pairs that merely join to the same
  // characters get different keys.
  key += '\0';
  key += psSource;
  const auto known = linked.find(key);
  // Several passes and variants may hold this same program, so it must not be deleted on behalf of
  // one of them.
  if (known != linked.end()) return known->second;
  std::string linkErr;
  const GLuint program = gfxLinkProgram(vsSource.c_str(), psSource.c_str(), &linkErr, label.c_str());
  // Only successes are remembered: asking again for sources that failed links them again and
  // repeats the messages.
  if (!program)
    err += linkErr;
  else
    linked.emplace(std::move(key), program);
  return program;
}

}  // namespace

bool gfxEffectLinker::Link(gfxDevice* device, gfxEffectDesc* desc, std::string& err) {
  // A failure clears ok but the loops go on, so one call also reports the errors of later passes.
  bool ok = true;
  device->MakeCurrent();
  const std::string uniforms = Uniforms(desc->params);
  std::vector<const gfxEffectShader*> checked;
  for (gfxEffectTechnique& tech : desc->techniques)
    for (gfxEffectPass& pass : tech.passes) {
      const gfxEffectShader *vs = nullptr, *ps = nullptr;
      if (!FindStages(*desc, tech, pass, &vs, &ps, err)) {
        ok = false;
        continue;
      }
      // Each stage compiled once, named by the first pass that uses it.
      for (const gfxEffectShader* stage : {vs, ps}) {
        bool seen = false;
        for (const gfxEffectShader* c : checked) seen = seen || c == stage;
        if (seen) continue;
        checked.push_back(stage);
        const std::string label = tech.name + "." + pass.name;
        // The shader object is wanted only for its messages and is deleted at once. Pixel stages
        // are compiled here without the alpha test's code.
        const GLuint shader = gfxCompileShader(stage->vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER,
                                               StageSource(uniforms, *stage).c_str(), &err, label.c_str());
        if (shader)
          glDeleteShader(shader);
        else
          ok = false;
      }
    }
  return ok;
}

bool gfxEffectLinker::LinkPass(gfxDevice* device, const gfxEffectDesc& desc, const gfxEffectTechnique& tech,
                               gfxEffectPass* pass, bool alphaTested, std::string& err) {
  const gfxEffectShader *vs = nullptr, *ps = nullptr;
  if (!FindStages(desc, tech, *pass, &vs, &ps, err)) return false;
  device->MakeCurrent();
  gfxEffectProgram& made = pass->general[alphaTested ? 1 : 0];
  made.program = LinkStages(desc.programsBySource, Uniforms(desc.params), *vs, *ps, alphaTested,
                            tech.name + "." + pass->name + (alphaTested ? " alpha-tested" : ""), err);
  // Cleared before the check, so a failed link leaves no locations of an earlier program behind.
  made.locations.clear();
  if (!made.program) return false;
  // locations[i] belongs to params[i]. A parameter the program does not use gets -1, which keeps
  // its place in the list and which GL ignores when a uniform is set.
  for (const gfxEffectParam& p : desc.params)
    made.locations.push_back(glGetUniformLocation(made.program, p.name.c_str()));
  return true;
}

std::string gfxEffectLinker::PixelSource(const gfxEffectDesc& desc, const gfxEffectTechnique& tech,
                                         const gfxEffectPass& pass, bool alphaTested) {
  std::string err;
  const gfxEffectShader *vs = nullptr, *ps = nullptr;
  // A missing stage gives an empty string, and its message is dropped.
  if (!FindStages(desc, tech, pass, &vs, &ps, err)) return std::string();
  return StageSource(Uniforms(desc.params), *ps, alphaTested);
}
gfxEffectVariant gfxEffectLinker::LinkVariant(gfxDevice* device, const gfxEffectDesc& desc,
                                              const gfxEffectTechnique& tech, const gfxEffectPass& pass,
                                              uint32_t key, bool alphaTested, std::string& err) {
  gfxEffectVariant v;
  v.key = key;
  v.alphaTested = alphaTested;
  const gfxEffectShader *vs = nullptr, *ps = nullptr;
  if (!FindStages(desc, tech, pass, &vs, &ps, err)) return v;
  device->MakeCurrent();
  v.program = LinkStages(
      desc.programsBySource, Uniforms(desc.params, &key), *vs, *ps, alphaTested,
      tech.name + "." + pass.name + " variant " + std::to_string(key) + (alphaTested ? " alpha-tested" : ""),
      err);
  // A bool fixed by the key is no uniform any more, so its location is -1, but it still takes a
  // slot to keep the indexes in step with desc.params. On failure the list stays empty while key
  // and alphaTested are still filled in.
  if (v.program)
    for (const gfxEffectParam& p : desc.params)
      v.locations.push_back(glGetUniformLocation(v.program, p.name.c_str()));
  return v;
}
