// The effect compiler: reads our effect text (parameters, GLSL stages,
// techniques with passes and their states), links one program per pass and
// plays the passes on the device.
#include "platform/gfx/gfxEffect.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"

namespace {

enum ParamKind { PK_MATRIX, PK_FLOAT4, PK_FLOAT, PK_INT, PK_BOOL, PK_TEXTURE, PK_TEXTURECUBE };
enum ValueKind { VK_BOOL, VK_NUMBER, VK_FLOATBITS, VK_BLEND, VK_BLENDOP, VK_CMP, VK_CULL, VK_FILL, VK_STENCILOP,
                 VK_FILTER, VK_ADDRESS };

struct StateName {
  const char* name;
  uint32_t id;
  ValueKind kind;
};

const StateName kRenderStates[] = {
    {"ZEnable", GFXRS_ZENABLE, VK_BOOL}, {"ZWriteEnable", GFXRS_ZWRITEENABLE, VK_BOOL},
    {"ZFunc", GFXRS_ZFUNC, VK_CMP}, {"AlphaBlendEnable", GFXRS_ALPHABLENDENABLE, VK_BOOL},
    {"SrcBlend", GFXRS_SRCBLEND, VK_BLEND}, {"DestBlend", GFXRS_DESTBLEND, VK_BLEND},
    {"BlendOp", GFXRS_BLENDOP, VK_BLENDOP}, {"SeparateAlphaBlendEnable", GFXRS_SEPARATEALPHABLENDENABLE, VK_BOOL},
    {"SrcBlendAlpha", GFXRS_SRCBLENDALPHA, VK_BLEND}, {"DestBlendAlpha", GFXRS_DESTBLENDALPHA, VK_BLEND},
    {"BlendOpAlpha", GFXRS_BLENDOPALPHA, VK_BLENDOP}, {"CullMode", GFXRS_CULLMODE, VK_CULL},
    {"FillMode", GFXRS_FILLMODE, VK_FILL}, {"AlphaTestEnable", GFXRS_ALPHATESTENABLE, VK_BOOL},
    {"AlphaRef", GFXRS_ALPHAREF, VK_NUMBER}, {"AlphaFunc", GFXRS_ALPHAFUNC, VK_CMP},
    {"StencilEnable", GFXRS_STENCILENABLE, VK_BOOL}, {"StencilFunc", GFXRS_STENCILFUNC, VK_CMP},
    {"StencilRef", GFXRS_STENCILREF, VK_NUMBER}, {"StencilMask", GFXRS_STENCILMASK, VK_NUMBER},
    {"StencilWriteMask", GFXRS_STENCILWRITEMASK, VK_NUMBER}, {"StencilFail", GFXRS_STENCILFAIL, VK_STENCILOP},
    {"StencilZFail", GFXRS_STENCILZFAIL, VK_STENCILOP}, {"StencilPass", GFXRS_STENCILPASS, VK_STENCILOP},
    {"ScissorTestEnable", GFXRS_SCISSORTESTENABLE, VK_BOOL}, {"ColorWriteEnable", GFXRS_COLORWRITEENABLE, VK_NUMBER},
    {"Lighting", GFXRS_LIGHTING, VK_BOOL}, {"TextureFactor", GFXRS_TEXTUREFACTOR, VK_NUMBER},
    {"DepthBias", GFXRS_DEPTHBIAS, VK_FLOATBITS}, {"SlopeScaleDepthBias", GFXRS_SLOPESCALEDEPTHBIAS, VK_FLOATBITS},
};

const StateName kSamplerStates[] = {
    {"MinFilter", GFXSAMP_MINFILTER, VK_FILTER}, {"MagFilter", GFXSAMP_MAGFILTER, VK_FILTER},
    {"MipFilter", GFXSAMP_MIPFILTER, VK_FILTER}, {"AddressU", GFXSAMP_ADDRESSU, VK_ADDRESS},
    {"AddressV", GFXSAMP_ADDRESSV, VK_ADDRESS}, {"AddressW", GFXSAMP_ADDRESSW, VK_ADDRESS},
    {"MaxAnisotropy", GFXSAMP_MAXANISOTROPY, VK_NUMBER}, {"BorderColor", GFXSAMP_BORDERCOLOR, VK_NUMBER},
};

struct ValueName {
  ValueKind kind;
  const char* name;
  uint32_t value;
};

const ValueName kValues[] = {
    {VK_BOOL, "true", 1}, {VK_BOOL, "false", 0},
    {VK_BLEND, "Zero", GFXBLEND_ZERO}, {VK_BLEND, "One", GFXBLEND_ONE}, {VK_BLEND, "SrcColor", GFXBLEND_SRCCOLOR},
    {VK_BLEND, "InvSrcColor", GFXBLEND_INVSRCCOLOR}, {VK_BLEND, "SrcAlpha", GFXBLEND_SRCALPHA},
    {VK_BLEND, "InvSrcAlpha", GFXBLEND_INVSRCALPHA}, {VK_BLEND, "DestAlpha", GFXBLEND_DESTALPHA},
    {VK_BLEND, "InvDestAlpha", GFXBLEND_INVDESTALPHA}, {VK_BLEND, "DestColor", GFXBLEND_DESTCOLOR},
    {VK_BLEND, "InvDestColor", GFXBLEND_INVDESTCOLOR}, {VK_BLEND, "SrcAlphaSat", GFXBLEND_SRCALPHASAT},
    {VK_BLENDOP, "Add", GFXBLENDOP_ADD}, {VK_BLENDOP, "Subtract", GFXBLENDOP_SUBTRACT},
    {VK_BLENDOP, "RevSubtract", GFXBLENDOP_REVSUBTRACT}, {VK_BLENDOP, "Min", GFXBLENDOP_MIN},
    {VK_BLENDOP, "Max", GFXBLENDOP_MAX},
    {VK_CMP, "Never", GFXCMP_NEVER}, {VK_CMP, "Less", GFXCMP_LESS}, {VK_CMP, "Equal", GFXCMP_EQUAL},
    {VK_CMP, "LessEqual", GFXCMP_LESSEQUAL}, {VK_CMP, "Greater", GFXCMP_GREATER}, {VK_CMP, "NotEqual", GFXCMP_NOTEQUAL},
    {VK_CMP, "GreaterEqual", GFXCMP_GREATEREQUAL}, {VK_CMP, "Always", GFXCMP_ALWAYS},
    {VK_CULL, "None", GFXCULL_NONE}, {VK_CULL, "CW", GFXCULL_CW}, {VK_CULL, "CCW", GFXCULL_CCW},
    {VK_FILL, "Point", GFXFILL_POINT}, {VK_FILL, "Wireframe", GFXFILL_WIREFRAME}, {VK_FILL, "Solid", GFXFILL_SOLID},
    {VK_STENCILOP, "Keep", GFXSTENCILOP_KEEP}, {VK_STENCILOP, "Zero", GFXSTENCILOP_ZERO},
    {VK_STENCILOP, "Replace", GFXSTENCILOP_REPLACE}, {VK_STENCILOP, "IncrSat", GFXSTENCILOP_INCRSAT},
    {VK_STENCILOP, "DecrSat", GFXSTENCILOP_DECRSAT}, {VK_STENCILOP, "Invert", GFXSTENCILOP_INVERT},
    {VK_STENCILOP, "Incr", GFXSTENCILOP_INCR}, {VK_STENCILOP, "Decr", GFXSTENCILOP_DECR},
    {VK_FILTER, "None", GFXTEXF_NONE}, {VK_FILTER, "Point", GFXTEXF_POINT}, {VK_FILTER, "Linear", GFXTEXF_LINEAR},
    {VK_FILTER, "Anisotropic", GFXTEXF_ANISOTROPIC},
    {VK_ADDRESS, "Wrap", GFXTADDRESS_WRAP}, {VK_ADDRESS, "Mirror", GFXTADDRESS_MIRROR},
    {VK_ADDRESS, "Clamp", GFXTADDRESS_CLAMP}, {VK_ADDRESS, "Border", GFXTADDRESS_BORDER},
};

bool EqualNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

struct Token {
  enum Kind { END, WORD, NUMBER, PUNCT, CODE } kind = END;
  std::string text;
  int line = 0;
};

class Lexer {
public:
  Lexer(const char* text, size_t len) : m_p(text), m_end(text + len) {}
  Token Next() {
    Skip();
    Token t;
    t.line = m_line;
    if (m_p >= m_end) return t;
    char c = *m_p;
    if (c == '<' && m_end - m_p >= 3 && m_p[1] == '<' && m_p[2] == '<') {
      m_p += 3;
      const char* start = m_p;
      while (m_p < m_end && !(m_end - m_p >= 3 && m_p[0] == '>' && m_p[1] == '>' && m_p[2] == '>')) {
        if (*m_p == '\n') ++m_line;
        ++m_p;
      }
      if (m_p >= m_end) {
        t.kind = Token::END;
        m_unterminated = true;
        return t;
      }
      t.kind = Token::CODE;
      t.text.assign(start, m_p);
      m_p += 3;
      return t;
    }
    if (std::isalpha((unsigned char)c) || c == '_') {
      const char* s = m_p;
      while (m_p < m_end && (std::isalnum((unsigned char)*m_p) || *m_p == '_')) ++m_p;
      t.kind = Token::WORD;
      t.text.assign(s, m_p);
      return t;
    }
    if (std::isdigit((unsigned char)c) || c == '-' || c == '.') {
      const char* s = m_p;
      ++m_p;
      while (m_p < m_end && (std::isalnum((unsigned char)*m_p) || *m_p == '.')) ++m_p;
      t.kind = Token::NUMBER;
      t.text.assign(s, m_p);
      return t;
    }
    t.kind = Token::PUNCT;
    t.text.assign(1, c);
    ++m_p;
    return t;
  }
  bool Unterminated() const { return m_unterminated; }

private:
  void Skip() {
    while (m_p < m_end) {
      if (*m_p == '\n') {
        ++m_line;
        ++m_p;
      } else if (std::isspace((unsigned char)*m_p)) {
        ++m_p;
      } else if (m_end - m_p >= 2 && m_p[0] == '/' && m_p[1] == '/') {
        while (m_p < m_end && *m_p != '\n') ++m_p;
      } else if (m_end - m_p >= 2 && m_p[0] == '/' && m_p[1] == '*') {
        m_p += 2;
        while (m_p < m_end && !(m_end - m_p >= 2 && m_p[0] == '*' && m_p[1] == '/')) {
          if (*m_p == '\n') ++m_line;
          ++m_p;
        }
        m_p = m_p < m_end ? m_p + 2 : m_end;
      } else {
        break;
      }
    }
  }
  const char* m_p;
  const char* m_end;
  int m_line = 1;
  bool m_unterminated = false;
};

struct Param {
  std::string name;
  ParamKind kind;
  float v[16] = {};
  int32_t i = 0;
  gfxBaseTexture* texture = nullptr;
  uint32_t stage = 0;
  std::vector<std::pair<uint32_t, uint32_t>> samplerStates;
};

struct Shader {
  std::string name;
  bool vertex;
  std::string code;
  int line;
  int model;  // major version
};

struct Pass {
  std::string name;
  std::string vs, ps;
  GLuint program = 0;
  std::vector<GLint> locations;  // per parameter
  std::vector<std::pair<uint32_t, uint32_t>> states;
};

struct Technique {
  std::string name;
  std::vector<Pass> passes;
};

}  // namespace

struct gfxEffectData {
  std::vector<Param> params;
  std::vector<Shader> shaders;
  std::vector<Technique> techniques;
  int current = 0;
  bool begun = false;
  int activePass = -1;
  bool saveState = true;
  std::vector<std::pair<uint32_t, uint32_t>> savedRS;
  struct SavedStage {
    uint32_t stage;
    gfxBaseTexture* texture;
    uint32_t ss[GFXSAMP_MAX];
  };
  std::vector<SavedStage> savedStages;
};

namespace {

bool ParseNumber(const std::string& s, uint32_t* out) {
  char* end = nullptr;
  if (s.find('.') != std::string::npos) return false;
  long long v = std::strtoll(s.c_str(), &end, 0);
  if (!end || *end) return false;
  *out = (uint32_t)v;
  return true;
}

bool ParseValue(ValueKind kind, const Token& t, uint32_t* out) {
  if (kind == VK_FLOATBITS) {
    char* end = nullptr;
    float f = std::strtof(t.text.c_str(), &end);
    if (t.kind != Token::NUMBER || !end || *end) return false;
    std::memcpy(out, &f, 4);
    return true;
  }
  if (t.kind == Token::NUMBER) return ParseNumber(t.text, out);
  if (t.kind != Token::WORD) return false;
  for (const ValueName& v : kValues)
    if ((v.kind == kind || (v.kind == VK_BOOL && kind == VK_NUMBER)) && EqualNoCase(t.text, v.name)) {
      *out = v.value;
      return true;
    }
  return false;
}

std::string Uniforms(const std::vector<Param>& params) {
  std::string s;
  for (const Param& p : params) {
    static const char* types[] = {"mat4", "vec4", "float", "int", "bool", "sampler2D", "samplerCube"};
    s += "uniform " + std::string(types[p.kind]) + " " + p.name + ";\n";
  }
  return s;
}

const char* kVSPrelude =
    "#version 330 core\n"
    "in vec4 inPosition;\nin vec3 inNormal;\nin vec4 inColor;\nin vec2 inTexCoord0;\nin vec2 inTexCoord1;\n"
    "in vec4 inColor1;\nin vec3 inTangent;\nin vec3 inBinormal;\nin vec4 inBlendWeight;\nin vec4 inBlendIndices;\n"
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
const char* kPSEpilogue =
    "\n#undef main\n"
    "bool rh_Compare(int f, float a, float r) {\n"
    "  if (f == 1) return false; if (f == 2) return a < r; if (f == 3) return a == r; if (f == 4) return a <= r;\n"
    "  if (f == 5) return a > r; if (f == 6) return a != r; if (f == 7) return a >= r; return true;\n}\n"
    "void main() {\n  outColor = vec4(0.0);\n  rh_main();\n"
    "  if (rh_AlphaTest.x != 0 && !rh_Compare(rh_AlphaTest.y, floor(clamp(outColor.a, 0.0, 1.0) * 255.0 + 0.5), "
    "rh_AlphaRef)) discard;\n"
    "  rh_FragColor = outColor;\n}\n";

}  // namespace

GFXRESULT gfxCreateEffect(gfxDevice* device, const char* text, uint32_t length, uint32_t, gfxEffect** out,
                          std::string* errors) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (!device || !text) return GFXERR_INVALIDCALL;
  std::string err;
  auto fail = [&](int line, const std::string& msg) {
    err += "effect(" + std::to_string(line) + "): " + msg + "\n";
  };
  gfxEffectData data;
  Lexer lex(text, length);
  Token t = lex.Next();
  auto expect = [&](const char* p) -> bool {
    if (t.kind == Token::PUNCT && t.text == p) {
      t = lex.Next();
      return true;
    }
    fail(t.line, std::string("expected '") + p + "' near '" + t.text + "'");
    return false;
  };
  bool ok = true;
  while (ok && t.kind != Token::END) {
    if (t.kind != Token::WORD) {
      fail(t.line, "unexpected '" + t.text + "'");
      ok = false;
      break;
    }
    if (t.text == "parameter") {
      Token kind = lex.Next();
      Token name = lex.Next();
      static const char* kinds[] = {"matrix", "float4", "float", "int", "bool", "texture", "texturecube"};
      int k = -1;
      for (int i = 0; i < 7; ++i)
        if (kind.text == kinds[i]) k = i;
      if (k < 0 || name.kind != Token::WORD) {
        fail(kind.line, "bad parameter declaration '" + kind.text + " " + name.text + "'");
        ok = false;
        break;
      }
      for (const Param& p : data.params)
        if (p.name == name.text) {
          fail(name.line, "parameter '" + name.text + "' declared twice");
          ok = false;
        }
      Param p;
      p.name = name.text;
      p.kind = (ParamKind)k;
      t = lex.Next();
      if (p.kind == PK_TEXTURE || p.kind == PK_TEXTURECUBE) {
        uint32_t stages = 0;
        for (const Param& q : data.params)
          if (q.kind == PK_TEXTURE || q.kind == PK_TEXTURECUBE) ++stages;
        if (stages >= GFX_MAX_STAGES) {
          fail(name.line, "too many textures");
          ok = false;
          break;
        }
        p.stage = stages;
        if (t.kind == Token::PUNCT && t.text == "{") {
          t = lex.Next();
          while (ok && !(t.kind == Token::PUNCT && t.text == "}")) {
            Token key = t;
            t = lex.Next();
            if (!expect("=")) { ok = false; break; }
            Token val = t;
            t = lex.Next();
            const StateName* sn = nullptr;
            for (const StateName& s : kSamplerStates)
              if (EqualNoCase(key.text, s.name)) sn = &s;
            uint32_t v = 0;
            if (!sn) { fail(key.line, "unknown sampler state '" + key.text + "'"); ok = false; break; }
            if (!ParseValue(sn->kind, val, &v)) { fail(val.line, "bad value '" + val.text + "' for " + key.text); ok = false; break; }
            p.samplerStates.push_back({sn->id, v});
            if (!expect(";")) ok = false;
          }
          if (!ok) break;
          t = lex.Next();
        }
      }
      if (t.kind == Token::PUNCT && t.text == ";") t = lex.Next();
      data.params.push_back(p);
    } else if (t.text == "vertexshader" || t.text == "pixelshader") {
      Shader s;
      s.vertex = t.text == "vertexshader";
      Token name = lex.Next();
      if (name.kind != Token::WORD) { fail(name.line, "shader without a name"); ok = false; break; }
      s.name = name.text;
      s.model = 2;
      t = lex.Next();
      if (t.kind == Token::WORD && t.text == "model") {
        Token m = lex.Next();
        s.model = std::atoi(m.text.c_str());
        if (s.model < 1 || s.model > 3) { fail(m.line, "shader model '" + m.text + "' not supported"); ok = false; break; }
        t = lex.Next();
      }
      if (t.kind != Token::CODE) {
        fail(t.line, lex.Unterminated() ? "shader code not closed with >>>" : "expected <<< shader code >>>");
        ok = false;
        break;
      }
      s.code = t.text;
      s.line = t.line;
      // The code token's line is where it ends; count back to where it starts.
      for (char c : s.code)
        if (c == '\n') --s.line;
      data.shaders.push_back(s);
      t = lex.Next();
    } else if (t.text == "technique") {
      Technique tech;
      Token name = lex.Next();
      if (name.kind != Token::WORD) { fail(name.line, "technique without a name"); ok = false; break; }
      tech.name = name.text;
      for (const Technique& q : data.techniques)
        if (q.name == tech.name) { fail(name.line, "technique '" + tech.name + "' declared twice"); ok = false; }
      t = lex.Next();
      if (!expect("{")) { ok = false; break; }
      while (ok && t.kind == Token::WORD && t.text == "pass") {
        Pass pass;
        Token pn = lex.Next();
        pass.name = pn.text;
        t = lex.Next();
        if (!expect("{")) { ok = false; break; }
        while (ok && !(t.kind == Token::PUNCT && t.text == "}")) {
          if (t.kind == Token::END) { fail(t.line, "pass not closed"); ok = false; break; }
          Token key = t;
          t = lex.Next();
          if (!expect("=")) { ok = false; break; }
          Token val = t;
          t = lex.Next();
          if (EqualNoCase(key.text, "VertexShader")) {
            pass.vs = val.text;
          } else if (EqualNoCase(key.text, "PixelShader")) {
            pass.ps = val.text;
          } else {
            const StateName* sn = nullptr;
            for (const StateName& s : kRenderStates)
              if (EqualNoCase(key.text, s.name)) sn = &s;
            uint32_t v = 0;
            if (!sn) { fail(key.line, "unknown render state '" + key.text + "'"); ok = false; break; }
            if (!ParseValue(sn->kind, val, &v)) { fail(val.line, "bad value '" + val.text + "' for " + key.text); ok = false; break; }
            pass.states.push_back({sn->id, v});
          }
          if (!expect(";")) ok = false;
        }
        if (!ok) break;
        t = lex.Next();
        tech.passes.push_back(pass);
      }
      if (!ok) break;
      if (tech.passes.empty()) { fail(name.line, "technique '" + tech.name + "' has no pass"); ok = false; break; }
      if (!expect("}")) { ok = false; break; }
      data.techniques.push_back(tech);
    } else {
      fail(t.line, "unknown declaration '" + t.text + "'");
      ok = false;
    }
  }
  if (ok && lex.Unterminated()) { fail(t.line, "shader code not closed with >>>"); ok = false; }
  if (ok && data.techniques.empty()) { fail(t.line, "no technique"); ok = false; }

  // Link every pass.
  if (ok) {
    device->MakeCurrent();
    std::string uniforms = Uniforms(data.params);
    for (Technique& tech : data.techniques)
      for (Pass& pass : tech.passes) {
        const Shader* vs = nullptr;
        const Shader* ps = nullptr;
        for (const Shader& s : data.shaders) {
          if (s.vertex && s.name == pass.vs) vs = &s;
          if (!s.vertex && s.name == pass.ps) ps = &s;
        }
        if (!vs || !ps) {
          fail(0, "pass " + tech.name + "." + pass.name + " needs a vertex and a pixel shader ('" + pass.vs + "', '" +
                      pass.ps + "')");
          ok = false;
          continue;
        }
        std::string vsrc = std::string(kVSPrelude) + uniforms + "#define main rh_main\n#line " +
                           std::to_string(vs->line) + "\n" + vs->code + kVSEpilogue;
        std::string psrc = std::string(kPSPrelude) + uniforms + "#define main rh_main\n#line " +
                           std::to_string(ps->line) + "\n" + ps->code + kPSEpilogue;
        std::string linkErr;
        pass.program = gfxLinkProgram(vsrc.c_str(), psrc.c_str(), &linkErr, (tech.name + "." + pass.name).c_str());
        if (!pass.program) {
          err += linkErr;
          ok = false;
          continue;
        }
        for (const Param& p : data.params) pass.locations.push_back(glGetUniformLocation(pass.program, p.name.c_str()));
      }
    if (!ok)
      for (Technique& tech : data.techniques)
        for (Pass& pass : tech.passes)
          if (pass.program) glDeleteProgram(pass.program);
  }
  if (!ok) {
    if (errors) *errors = err;
    return GFXERR_COMPILEFAILED;
  }
  gfxEffect* e = new gfxEffect(device);
  *e->m_d = std::move(data);
  *out = e;
  return GFX_OK;
}

gfxEffect::gfxEffect(gfxDevice* device) : gfxResource(device, GFXPOOL_MANAGED), m_d(new gfxEffectData) {}

gfxEffect::~gfxEffect() {
  m_device->MakeCurrent();
  gfxDeviceImpl* d = m_device->Impl();
  for (Technique& tech : m_d->techniques)
    for (Pass& pass : tech.passes) {
      if (d->effectProgram == pass.program) d->effectProgram = 0;
      d->programInfo.erase(pass.program);
      glDeleteProgram(pass.program);
    }
  delete m_d;
}

GFXRESULT gfxEffect::SetTechnique(const char* name) {
  if (!name) return GFXERR_INVALIDCALL;
  for (size_t i = 0; i < m_d->techniques.size(); ++i)
    if (m_d->techniques[i].name == name) {
      m_d->current = (int)i;
      return GFX_OK;
    }
  return GFXERR_INVALIDCALL;
}

const char* gfxEffect::GetCurrentTechnique() const { return m_d->techniques[m_d->current].name.c_str(); }

bool gfxEffect::HasTechnique(const char* name) const {
  for (const Technique& t : m_d->techniques)
    if (name && t.name == name) return true;
  return false;
}

uint32_t gfxEffect::GetTechniqueCount() const { return (uint32_t)m_d->techniques.size(); }

namespace {
Param* Find(gfxEffectData* d, const char* name, ParamKind kind, ParamKind alt = (ParamKind)-1) {
  if (!name) return nullptr;
  for (Param& p : d->params)
    if (p.name == name && (p.kind == kind || p.kind == alt)) return &p;
  return nullptr;
}
}  // namespace

GFXRESULT gfxEffect::SetMatrix(const char* name, const gfxMatrix* m) {
  Param* p = Find(m_d, name, PK_MATRIX);
  if (!p || !m) return GFXERR_INVALIDCALL;
  std::memcpy(p->v, m->m, sizeof(p->v));
  return GFX_OK;
}

GFXRESULT gfxEffect::SetVector(const char* name, const gfxVector4* v) {
  Param* p = Find(m_d, name, PK_FLOAT4);
  if (!p || !v) return GFXERR_INVALIDCALL;
  p->v[0] = v->x;
  p->v[1] = v->y;
  p->v[2] = v->z;
  p->v[3] = v->w;
  return GFX_OK;
}

GFXRESULT gfxEffect::SetFloat(const char* name, float f) {
  Param* p = Find(m_d, name, PK_FLOAT);
  if (!p) return GFXERR_INVALIDCALL;
  p->v[0] = f;
  return GFX_OK;
}

GFXRESULT gfxEffect::SetInt(const char* name, int32_t i) {
  Param* p = Find(m_d, name, PK_INT, PK_BOOL);
  if (!p) return GFXERR_INVALIDCALL;
  p->i = i;
  return GFX_OK;
}

GFXRESULT gfxEffect::SetBool(const char* name, bool b) {
  Param* p = Find(m_d, name, PK_BOOL, PK_INT);
  if (!p) return GFXERR_INVALIDCALL;
  p->i = b ? 1 : 0;
  return GFX_OK;
}

GFXRESULT gfxEffect::SetTexture(const char* name, gfxBaseTexture* texture) {
  Param* p = Find(m_d, name, PK_TEXTURE, PK_TEXTURECUBE);
  if (!p) return GFXERR_INVALIDCALL;
  p->texture = texture;
  return GFX_OK;
}

GFXRESULT gfxEffect::Begin(uint32_t* passes, uint32_t flags) {
  if (m_d->begun) return GFXERR_INVALIDCALL;
  Technique& tech = m_d->techniques[m_d->current];
  if (passes) *passes = (uint32_t)tech.passes.size();
  m_d->begun = true;
  m_d->saveState = !(flags & GFXFX_DONOTSAVESTATE);
  m_d->savedRS.clear();
  m_d->savedStages.clear();
  if (m_d->saveState) {
    for (const Pass& pass : tech.passes)
      for (const auto& s : pass.states) {
        bool have = false;
        for (const auto& q : m_d->savedRS) have = have || q.first == s.first;
        if (have) continue;
        uint32_t v = 0;
        m_device->GetRenderState(s.first, &v);
        m_d->savedRS.push_back({s.first, v});
      }
    for (const Param& p : m_d->params) {
      if (p.kind != PK_TEXTURE && p.kind != PK_TEXTURECUBE) continue;
      gfxEffectData::SavedStage st{p.stage, m_device->GetTexture(p.stage), {}};
      for (uint32_t k = 0; k < GFXSAMP_MAX; ++k) m_device->GetSamplerState(p.stage, k, &st.ss[k]);
      m_d->savedStages.push_back(st);
    }
  }
  return GFX_OK;
}

void gfxEffect::ApplyParameters() {
  if (m_d->activePass < 0) return;
  Pass& pass = m_d->techniques[m_d->current].passes[(size_t)m_d->activePass];
  m_device->MakeCurrent();
  glUseProgram(pass.program);
  for (size_t i = 0; i < m_d->params.size(); ++i) {
    const Param& p = m_d->params[i];
    GLint loc = pass.locations[i];
    if (p.kind == PK_TEXTURE || p.kind == PK_TEXTURECUBE) {
      m_device->SetTexture(p.stage, p.texture);
      for (const auto& s : p.samplerStates) m_device->SetSamplerState(p.stage, s.first, s.second);
    }
    if (loc < 0) continue;
    switch (p.kind) {
      case PK_MATRIX: glUniformMatrix4fv(loc, 1, GL_TRUE, p.v); break;  // rows as stored: v * M in the shader
      case PK_FLOAT4: glUniform4fv(loc, 1, p.v); break;
      case PK_FLOAT: glUniform1f(loc, p.v[0]); break;
      case PK_INT:
      case PK_BOOL: glUniform1i(loc, p.i); break;
      case PK_TEXTURE:
      case PK_TEXTURECUBE: glUniform1i(loc, (GLint)p.stage); break;
    }
  }
}

GFXRESULT gfxEffect::BeginPass(uint32_t pass) {
  Technique& tech = m_d->techniques[m_d->current];
  if (!m_d->begun || m_d->activePass >= 0 || pass >= tech.passes.size()) return GFXERR_INVALIDCALL;
  Pass& p = tech.passes[pass];
  for (const auto& s : p.states) m_device->SetRenderState(s.first, s.second);
  m_d->activePass = (int)pass;
  m_device->BindEffectProgram(p.program);
  ApplyParameters();
  return GFX_OK;
}

GFXRESULT gfxEffect::CommitChanges() {
  if (m_d->activePass < 0) return GFXERR_INVALIDCALL;
  ApplyParameters();
  return GFX_OK;
}

GFXRESULT gfxEffect::EndPass() {
  if (m_d->activePass < 0) return GFXERR_INVALIDCALL;
  m_d->activePass = -1;
  return GFX_OK;
}

GFXRESULT gfxEffect::End() {
  if (!m_d->begun) return GFXERR_INVALIDCALL;
  m_d->activePass = -1;
  m_d->begun = false;
  m_device->BindEffectProgram(0);
  for (const auto& s : m_d->savedRS) m_device->SetRenderState(s.first, s.second);
  for (const auto& st : m_d->savedStages) {
    m_device->SetTexture(st.stage, st.texture);
    for (uint32_t k = 1; k < GFXSAMP_MAX; ++k) m_device->SetSamplerState(st.stage, k, st.ss[k]);
  }
  return GFX_OK;
}

GFXRESULT gfxEffect::OnLostDevice() { return GFX_OK; }
GFXRESULT gfxEffect::OnResetDevice() { return GFX_OK; }
