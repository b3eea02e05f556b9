/*
 * Reads effect text into a gfxEffectDesc in one forward pass with a single token of lookahead.
 * Parse builds each declaration in a local object and appends it to desc once it is read;
 * ParseValue and the tables turn state names and values into device constants. An error adds a
 * message to err and ends the parse, and desc then still holds what was read before it, so it is
 * complete only when Parse returns true. The shader names in passes are stored as written and
 * resolved later by the linker.
 */
#include "platform/gfx/gfxEffectParser.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxEffectLexer.h"

namespace {

// Says how a state's value may be written and which rows of kValues can supply its word. The kind
// is needed because one word can stand for different constants: Zero is a blend factor or a
// stencil operation, and Point a fill mode or a filter.
enum ValueKind {
  VK_BOOL,
  VK_NUMBER,
  VK_FLOATBITS,
  VK_BLEND,
  VK_BLENDOP,
  VK_CMP,
  VK_CULL,
  VK_FILL,
  VK_STENCILOP,
  VK_FILTER,
  VK_ADDRESS
};

struct StateName {
  const char* name;
  uint32_t id;
  ValueKind kind;
};

// The render states a pass may set; a name not listed is an error in the text. A new state needs a
// row here, and rows in kValues too if its kind has words of its own.
const StateName kRenderStates[] = {
    {"ZEnable", GFXRS_ZENABLE, VK_BOOL},
    {"ZWriteEnable", GFXRS_ZWRITEENABLE, VK_BOOL},
    {"ZFunc", GFXRS_ZFUNC, VK_CMP},
    {"AlphaBlendEnable", GFXRS_ALPHABLENDENABLE, VK_BOOL},
    {"SrcBlend", GFXRS_SRCBLEND, VK_BLEND},
    {"DestBlend", GFXRS_DESTBLEND, VK_BLEND},
    {"BlendOp", GFXRS_BLENDOP, VK_BLENDOP},
    {"SeparateAlphaBlendEnable", GFXRS_SEPARATEALPHABLENDENABLE, VK_BOOL},
    {"SrcBlendAlpha", GFXRS_SRCBLENDALPHA, VK_BLEND},
    {"DestBlendAlpha", GFXRS_DESTBLENDALPHA, VK_BLEND},
    {"BlendOpAlpha", GFXRS_BLENDOPALPHA, VK_BLENDOP},
    {"CullMode", GFXRS_CULLMODE, VK_CULL},
    {"FillMode", GFXRS_FILLMODE, VK_FILL},
    {"AlphaTestEnable", GFXRS_ALPHATESTENABLE, VK_BOOL},
    {"AlphaRef", GFXRS_ALPHAREF, VK_NUMBER},
    {"AlphaFunc", GFXRS_ALPHAFUNC, VK_CMP},
    {"StencilEnable", GFXRS_STENCILENABLE, VK_BOOL},
    {"StencilFunc", GFXRS_STENCILFUNC, VK_CMP},
    {"StencilRef", GFXRS_STENCILREF, VK_NUMBER},
    {"StencilMask", GFXRS_STENCILMASK, VK_NUMBER},
    {"StencilWriteMask", GFXRS_STENCILWRITEMASK, VK_NUMBER},
    {"StencilFail", GFXRS_STENCILFAIL, VK_STENCILOP},
    {"StencilZFail", GFXRS_STENCILZFAIL, VK_STENCILOP},
    {"StencilPass", GFXRS_STENCILPASS, VK_STENCILOP},
    {"ScissorTestEnable", GFXRS_SCISSORTESTENABLE, VK_BOOL},
    {"ColorWriteEnable", GFXRS_COLORWRITEENABLE, VK_NUMBER},
    {"Lighting", GFXRS_LIGHTING, VK_BOOL},
    {"TextureFactor", GFXRS_TEXTUREFACTOR, VK_NUMBER},
    {"DepthBias", GFXRS_DEPTHBIAS, VK_FLOATBITS},
    {"SlopeScaleDepthBias", GFXRS_SLOPESCALEDEPTHBIAS, VK_FLOATBITS},
};

const StateName kSamplerStates[] = {
    {"MinFilter", GFXSAMP_MINFILTER, VK_FILTER},         {"MagFilter", GFXSAMP_MAGFILTER, VK_FILTER},
    {"MipFilter", GFXSAMP_MIPFILTER, VK_FILTER},         {"AddressU", GFXSAMP_ADDRESSU, VK_ADDRESS},
    {"AddressV", GFXSAMP_ADDRESSV, VK_ADDRESS},          {"AddressW", GFXSAMP_ADDRESSW, VK_ADDRESS},
    {"MaxAnisotropy", GFXSAMP_MAXANISOTROPY, VK_NUMBER}, {"BorderColor", GFXSAMP_BORDERCOLOR, VK_NUMBER},
};

struct ValueName {
  ValueKind kind;
  const char* name;
  uint32_t value;
};

const ValueName kValues[] = {
    {VK_BOOL, "true", 1},
    {VK_BOOL, "false", 0},
    {VK_BLEND, "Zero", GFXBLEND_ZERO},
    {VK_BLEND, "One", GFXBLEND_ONE},
    {VK_BLEND, "SrcColor", GFXBLEND_SRCCOLOR},
    {VK_BLEND, "InvSrcColor", GFXBLEND_INVSRCCOLOR},
    {VK_BLEND, "SrcAlpha", GFXBLEND_SRCALPHA},
    {VK_BLEND, "InvSrcAlpha", GFXBLEND_INVSRCALPHA},
    {VK_BLEND, "DestAlpha", GFXBLEND_DESTALPHA},
    {VK_BLEND, "InvDestAlpha", GFXBLEND_INVDESTALPHA},
    {VK_BLEND, "DestColor", GFXBLEND_DESTCOLOR},
    {VK_BLEND, "InvDestColor", GFXBLEND_INVDESTCOLOR},
    {VK_BLEND, "SrcAlphaSat", GFXBLEND_SRCALPHASAT},
    {VK_BLENDOP, "Add", GFXBLENDOP_ADD},
    {VK_BLENDOP, "Subtract", GFXBLENDOP_SUBTRACT},
    {VK_BLENDOP, "RevSubtract", GFXBLENDOP_REVSUBTRACT},
    {VK_BLENDOP, "Min", GFXBLENDOP_MIN},
    {VK_BLENDOP, "Max", GFXBLENDOP_MAX},
    {VK_CMP, "Never", GFXCMP_NEVER},
    {VK_CMP, "Less", GFXCMP_LESS},
    {VK_CMP, "Equal", GFXCMP_EQUAL},
    {VK_CMP, "LessEqual", GFXCMP_LESSEQUAL},
    {VK_CMP, "Greater", GFXCMP_GREATER},
    {VK_CMP, "NotEqual", GFXCMP_NOTEQUAL},
    {VK_CMP, "GreaterEqual", GFXCMP_GREATEREQUAL},
    {VK_CMP, "Always", GFXCMP_ALWAYS},
    {VK_CULL, "None", GFXCULL_NONE},
    {VK_CULL, "CW", GFXCULL_CW},
    {VK_CULL, "CCW", GFXCULL_CCW},
    {VK_FILL, "Point", GFXFILL_POINT},
    {VK_FILL, "Wireframe", GFXFILL_WIREFRAME},
    {VK_FILL, "Solid", GFXFILL_SOLID},
    {VK_STENCILOP, "Keep", GFXSTENCILOP_KEEP},
    {VK_STENCILOP, "Zero", GFXSTENCILOP_ZERO},
    {VK_STENCILOP, "Replace", GFXSTENCILOP_REPLACE},
    {VK_STENCILOP, "IncrSat", GFXSTENCILOP_INCRSAT},
    {VK_STENCILOP, "DecrSat", GFXSTENCILOP_DECRSAT},
    {VK_STENCILOP, "Invert", GFXSTENCILOP_INVERT},
    {VK_STENCILOP, "Incr", GFXSTENCILOP_INCR},
    {VK_STENCILOP, "Decr", GFXSTENCILOP_DECR},
    {VK_FILTER, "None", GFXTEXF_NONE},
    {VK_FILTER, "Point", GFXTEXF_POINT},
    {VK_FILTER, "Linear", GFXTEXF_LINEAR},
    {VK_FILTER, "Anisotropic", GFXTEXF_ANISOTROPIC},
    {VK_ADDRESS, "Wrap", GFXTADDRESS_WRAP},
    {VK_ADDRESS, "Mirror", GFXTADDRESS_MIRROR},
    {VK_ADDRESS, "Clamp", GFXTADDRESS_CLAMP},
    {VK_ADDRESS, "Border", GFXTADDRESS_BORDER},
};

// Used for state names and their values, so zenable and ZENABLE both find ZEnable. The casts
// matter because tolower is undefined for negative char values.
bool EqualNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

// Base 0 lets the prefix choose the base: 0x08 is 8, 10 is ten, and 010 is octal, so 8. Reading
// into a long long lets 0xFFFFFFFF through whole, and the cast keeps the low 32 bits, so -1
// becomes 0xFFFFFFFF. A decimal point or trailing letters make it fail, with out left untouched.
bool ParseNumber(const std::string& s, uint32_t* out) {
  char* end = nullptr;
  if (s.find('.') != std::string::npos) return false;
  long long v = std::strtoll(s.c_str(), &end, 0);
  if (!end || *end) return false;
  *out = (uint32_t)v;
  return true;
}

bool ParseValue(ValueKind kind, const gfxEffectToken& t, uint32_t* out) {
  // The result is the float's bit pattern, not its rounded value: 1.0 gives 0x3F800000. The whole
  // token must convert, so 1.0f is refused for its suffix.
  if (kind == VK_FLOATBITS) {
    char* end = nullptr;
    float f = std::strtof(t.text.c_str(), &end);
    if (t.kind != gfxEffectToken::NUMBER || !end || *end) return false;
    std::memcpy(out, &f, 4);
    return true;
  }
  // A number is also accepted for the kinds that have words, and goes through as the raw constant.
  if (t.kind == gfxEffectToken::NUMBER) return ParseNumber(t.text, out);
  if (t.kind != gfxEffectToken::WORD) return false;
  // States that take a number also accept true and false, as 1 and 0. Otherwise a word counts only
  // under the state's own kind.
  for (const ValueName& v : kValues)
    if ((v.kind == kind || (v.kind == VK_BOOL && kind == VK_NUMBER)) && EqualNoCase(t.text, v.name)) {
      *out = v.value;
      return true;
    }
  return false;
}

}  // namespace

bool gfxEffectParser::Parse(const char* text, uint32_t length, gfxEffectDesc* desc, std::string& err) {
  auto fail = [&](int line, const std::string& msg) {
    err += "effect(" + std::to_string(line) + "): " + msg + "\n";
  };
  gfxEffectLexer lex(text, length);
  gfxEffectToken t = lex.Next();
  // Moves on only when the token matches. On a mismatch t stays where it is, so the message shows
  // the token found and its line.
  auto expect = [&](const char* p) -> bool {
    if (t.kind == gfxEffectToken::PUNCT && t.text == p) {
      t = lex.Next();
      return true;
    }
    fail(t.line, std::string("expected '") + p + "' near '" + t.text + "'");
    return false;
  };
  bool ok = true;
  // Here t is the first token of a declaration, so each branch that succeeds must leave t just
  // past its own last token.
  while (ok && t.kind != gfxEffectToken::END) {
    if (t.kind != gfxEffectToken::WORD) {
      fail(t.line, "unexpected '" + t.text + "'");
      ok = false;
      break;
    }
    if (t.text == "parameter") {
      gfxEffectToken kind = lex.Next();
      gfxEffectToken name = lex.Next();
      // In the order of gfxEffectParam::Kind, since the index found is cast to that enum below.
      // Unlike state names, these must match in case.
      static const char* kinds[] = {"matrix", "float4", "float", "int", "bool", "texture", "texturecube"};
      int k = -1;
      for (int i = 0; i < 7; ++i)
        if (kind.text == kinds[i]) k = i;
      if (k < 0 || name.kind != gfxEffectToken::WORD) {
        fail(kind.line, "bad parameter declaration '" + kind.text + " " + name.text + "'");
        ok = false;
        break;
      }
      // Each parameter becomes a GLSL declaration of its name in both stages, so two of one name
      // could not stand together.
      for (const gfxEffectParam& p : desc->params)
        if (p.name == name.text) {
          fail(name.line, "parameter '" + name.text + "' declared twice");
          ok = false;
        }
      gfxEffectParam p;
      p.name = name.text;
      p.kind = (gfxEffectParam::Kind)k;
      t = lex.Next();
      if (p.kind == gfxEffectParam::TEXTURE || p.kind == gfxEffectParam::TEXTURECUBE) {
        // The stage is the number of textures declared before this one: with matrix, texture,
        // float, texturecube, the two textures get stages 0 and 1. Both texture kinds draw on the
        // same GFX_MAX_STAGES stages.
        uint32_t stages = 0;
        for (const gfxEffectParam& q : desc->params)
          if (q.kind == gfxEffectParam::TEXTURE || q.kind == gfxEffectParam::TEXTURECUBE) ++stages;
        if (stages >= GFX_MAX_STAGES) {
          fail(name.line, "too many textures");
          ok = false;
          break;
        }
        p.stage = stages;
        if (t.kind == gfxEffectToken::PUNCT && t.text == "{") {
          t = lex.Next();
          // A block left open cannot loop forever: at the end of the text the lexer keeps giving
          // END, and the expect for '=' fails.
          while (ok && !(t.kind == gfxEffectToken::PUNCT && t.text == "}")) {
            gfxEffectToken key = t;
            t = lex.Next();
            if (!expect("=")) {
              ok = false;
              break;
            }
            gfxEffectToken val = t;
            t = lex.Next();
            const StateName* sn = nullptr;
            for (const StateName& s : kSamplerStates)
              if (EqualNoCase(key.text, s.name)) sn = &s;
            uint32_t v = 0;
            if (!sn) {
              fail(key.line, "unknown sampler state '" + key.text + "'");
              ok = false;
              break;
            }
            if (!ParseValue(sn->kind, val, &v)) {
              fail(val.line, "bad value '" + val.text + "' for " + key.text);
              ok = false;
              break;
            }
            p.samplerStates.push_back({sn->id, v});
            if (!expect(";")) ok = false;
          }
          if (!ok) break;
          t = lex.Next();
        }
      }
      // The semicolon is optional, so a sampler block may end the declaration with its brace
      // alone.
      if (t.kind == gfxEffectToken::PUNCT && t.text == ";") t = lex.Next();
      desc->params.push_back(p);
    } else if (t.text == "vertexshader" || t.text == "pixelshader") {
      gfxEffectShader s;
      s.vertex = t.text == "vertexshader";
      gfxEffectToken name = lex.Next();
      if (name.kind != gfxEffectToken::WORD) {
        fail(name.line, "shader without a name");
        ok = false;
        break;
      }
      s.name = name.text;
      // Used when the text gives no model. Otherwise atoi reads up to the point, so 2.0 gives 2,
      // and text that is no number gives 0, which the range check refuses.
      s.model = 2;
      t = lex.Next();
      if (t.kind == gfxEffectToken::WORD && t.text == "model") {
        gfxEffectToken m = lex.Next();
        s.model = std::atoi(m.text.c_str());
        if (s.model < 1 || s.model > 3) {
          fail(m.line, "shader model '" + m.text + "' not supported");
          ok = false;
          break;
        }
        t = lex.Next();
      }
      // Shader code without its >>> arrives as END, not CODE, so the lexer's flag picks the
      // message that fits.
      if (t.kind != gfxEffectToken::CODE) {
        fail(t.line, lex.Unterminated() ? "shader code not closed with >>>" : "expected <<< shader code >>>");
        ok = false;
        break;
      }
      s.code = t.text;
      s.line = t.line;  // the code starts on the line of its <<<
      desc->shaders.push_back(s);
      t = lex.Next();
    } else if (t.text == "technique") {
      gfxEffectTechnique tech;
      gfxEffectToken name = lex.Next();
      if (name.kind != gfxEffectToken::WORD) {
        fail(name.line, "technique without a name");
        ok = false;
        break;
      }
      tech.name = name.text;
      // A repeated name does not leave at once: the cleared ok skips the pass loop, and the check
      // after that loop ends the parse.
      for (const gfxEffectTechnique& q : desc->techniques)
        if (q.name == tech.name) {
          fail(name.line, "technique '" + tech.name + "' declared twice");
          ok = false;
        }
      t = lex.Next();
      if (!expect("{")) {
        ok = false;
        break;
      }
      while (ok && t.kind == gfxEffectToken::WORD && t.text == "pass") {
        gfxEffectPass pass;
        gfxEffectToken pn = lex.Next();
        // The token's kind is not checked. When the name is left out, the brace is taken as the
        // name and the expect below fails on the token after it.
        pass.name = pn.text;
        t = lex.Next();
        if (!expect("{")) {
          ok = false;
          break;
        }
        while (ok && !(t.kind == gfxEffectToken::PUNCT && t.text == "}")) {
          if (t.kind == gfxEffectToken::END) {
            fail(t.line, "pass not closed");
            ok = false;
            break;
          }
          gfxEffectToken key = t;
          t = lex.Next();
          if (!expect("=")) {
            ok = false;
            break;
          }
          gfxEffectToken val = t;
          t = lex.Next();
          // These two entries name shaders and are not device states. As nothing is looked up
          // here, a technique may stand before the shaders it uses.
          if (EqualNoCase(key.text, "VertexShader")) {
            pass.vs = val.text;
          } else if (EqualNoCase(key.text, "PixelShader")) {
            pass.ps = val.text;
          } else {
            const StateName* sn = nullptr;
            for (const StateName& s : kRenderStates)
              if (EqualNoCase(key.text, s.name)) sn = &s;
            uint32_t v = 0;
            if (!sn) {
              fail(key.line, "unknown render state '" + key.text + "'");
              ok = false;
              break;
            }
            if (!ParseValue(sn->kind, val, &v)) {
              fail(val.line, "bad value '" + val.text + "' for " + key.text);
              ok = false;
              break;
            }
            // Repeats are kept, so a state given twice is in the list twice, in text order.
            pass.states.push_back({sn->id, v});
          }
          if (!expect(";")) ok = false;
        }
        if (!ok) break;
        t = lex.Next();
        tech.passes.push_back(pass);
      }
      if (!ok) break;
      // Tested before the closing brace, so a technique whose first word is not pass is reported
      // as having no pass, whatever stands there instead.
      if (tech.passes.empty()) {
        fail(name.line, "technique '" + tech.name + "' has no pass");
        ok = false;
        break;
      }
      if (!expect("}")) {
        ok = false;
        break;
      }
      desc->techniques.push_back(tech);
    } else {
      fail(t.line, "unknown declaration '" + t.text + "'");
      ok = false;
    }
  }
  // An unclosed <<< where a declaration should start also yields END, which stops the loop as if
  // the text were finished. Only the flag tells the two apart.
  if (ok && lex.Unterminated()) {
    fail(t.line, "shader code not closed with >>>");
    ok = false;
  }
  // Empty text, or text with only parameters and shaders, is an error: there would be nothing to
  // draw with.
  if (ok && desc->techniques.empty()) {
    fail(t.line, "no technique");
    ok = false;
  }
  return ok;
}
