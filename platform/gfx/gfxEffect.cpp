// Effects: gfxCreateEffect runs the compiler's steps (gfxEffectLexer,
// gfxEffectParser, gfxEffectLinker) and gfxEffect plays the passes on the
// device.
#include "platform/gfx/gfxEffect.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gfxBaseTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxEffectData.h"
#include "platform/gfx/gfxEffectLinker.h"
#include "platform/gfx/gfxEffectParser.h"

// The compiled effect plus what playing it needs: the chosen technique, the pass in progress and
// the device state to put back. activePass is -1 between passes, and begun is true from Begin to
// End.
struct gfxEffectData : gfxEffectDesc {
  int current = 0;
  bool begun = false;
  int activePass = -1;
  bool hasBools = false;  // programs are made per set of bool values
  bool saveState = true;
  std::vector<std::pair<uint32_t, uint32_t>> savedRS;
  // What a texture parameter's stage held before Begin. The texture is a bare pointer, which
  // ForgetTexture clears when that texture goes away.
  struct SavedStage {
    uint32_t stage;
    gfxBaseTexture* texture;
    uint32_t ss[GFXSAMP_MAX];
  };
  std::vector<SavedStage> savedStages;
};

// Parses the text, links it and only then makes the effect, so a failure leaves the output null
// and nothing to free. The errors string is written only when parsing or linking fails.
GFXRESULT gfxCreateEffect(gfxDevice* device, const char* text, uint32_t length, uint32_t, gfxEffect** out,
                          std::string* errors) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (!device || !text) return GFXERR_INVALIDCALL;
  std::string err;
  gfxEffectDesc desc;
  // Linking is skipped when parsing fails, so err then holds the parser's message.
  bool ok = gfxEffectParser::Parse(text, length, &desc, err) && gfxEffectLinker::Link(device, &desc, err);
  if (!ok) {
    if (errors) *errors = err;
    return GFXERR_COMPILEFAILED;
  }
  gfxEffect* e = new gfxEffect(device);
  // Moves into the base part only; the playing state in gfxEffectData keeps its initial values.
  static_cast<gfxEffectDesc&>(*e->m_d) = std::move(desc);
  // Noted once here so that ApplyParameters can skip the search for variants in effects without
  // bools.
  for (const gfxEffectParam& p : e->m_d->params)
    e->m_d->hasBools = e->m_d->hasBools || p.kind == gfxEffectParam::BOOL;
  *out = e;
  return GFX_OK;
}

gfxEffect::gfxEffect(gfxDevice* device) : gfxResource(device, GFXPOOL_MANAGED), m_d(new gfxEffectData) {}

// Needs the context current to delete programs. The device must forget each one first: otherwise
// it could draw with a deleted program, and since GL may hand out the same name again, old
// programInfo could be taken for a new program's.
gfxEffect::~gfxEffect() {
  m_device->MakeCurrent();
  gfxDeviceImpl* d = m_device->Impl();
  auto drop = [&](GLuint program) {
    if (!program) return;
    if (d->effectProgram == program) d->effectProgram = 0, d->effectOwner = nullptr;
    d->programInfo.erase(program);
    glDeleteProgram(program);
  };
  // Passes share programs made from the same sources: each is dropped once.
  for (const auto& linked : m_d->programsBySource) drop(linked.second);
  delete m_d;
}

// Selects by exact name; an unknown name leaves the current technique as it was.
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

uint32_t gfxEffect::GetTechniqueCount() const { return (uint32_t)m_d->techniques.size(); }

namespace {
// One bit for each kind, so that Find can accept several kinds in one mask.
constexpr unsigned Bit(gfxEffectParam::Kind k) { return 1u << (unsigned)k; }

const char* KindName(gfxEffectParam::Kind k) {
  // Indexed by the value of the kind, so the order must follow the enum.
  static const char* const names[] = {"matrix", "float4", "float", "int", "bool", "texture", "cube texture"};
  const unsigned i = (unsigned)k;
  return i < sizeof names / sizeof names[0] ? names[i] : "unknown";
}

// The parameter of that name whose kind is one of `kinds` (a mask of Bit()); a name held by a
// parameter of another kind is refused with a log line.
gfxEffectParam* Find(gfxEffectData* d, const char* name, unsigned kinds, const char* wanted) {
  if (!name) return nullptr;
  const gfxEffectParam* other = nullptr;
  for (gfxEffectParam& p : d->params) {
    // A match of the wrong kind does not end the search, as a later parameter of the same name may
    // still fit.
    if (p.name != name) continue;
    if (Bit(p.kind) & kinds) return &p;
    other = &p;
  }
  if (other)
    std::fprintf(stderr, "gfxEffect: parameter %s is a %s, not a %s: not set\n", name, KindName(other->kind),
                 wanted);
  return nullptr;
}
}  // namespace

// Like the other setters, this only stores the value. It reaches GL through ApplyParameters, so a
// change made inside a pass needs CommitChanges before the next draw.
GFXRESULT gfxEffect::SetMatrix(const char* name, const gfxMatrix* m) {
  gfxEffectParam* p = Find(m_d, name, Bit(gfxEffectParam::MATRIX), "matrix");
  if (!p || !m) return GFXERR_INVALIDCALL;
  std::memcpy(p->v, m->m, sizeof(p->v));
  return GFX_OK;
}

GFXRESULT gfxEffect::SetVector(const char* name, const gfxVector4* v) {
  gfxEffectParam* p = Find(m_d, name, Bit(gfxEffectParam::FLOAT4), "vector");
  if (!p || !v) return GFXERR_INVALIDCALL;
  p->v[0] = v->x;
  p->v[1] = v->y;
  p->v[2] = v->z;
  p->v[3] = v->w;
  return GFX_OK;
}

GFXRESULT gfxEffect::SetFloat(const char* name, float f) {
  gfxEffectParam* p = Find(m_d, name, Bit(gfxEffectParam::FLOAT), "float");
  if (!p) return GFXERR_INVALIDCALL;
  p->v[0] = f;
  return GFX_OK;
}

// Ints and bools share the field i, so either setter works on both. On a bool any value but 0
// counts as true when the program is chosen.
GFXRESULT gfxEffect::SetInt(const char* name, int32_t i) {
  gfxEffectParam* p = Find(m_d, name, Bit(gfxEffectParam::INT) | Bit(gfxEffectParam::BOOL), "int");
  if (!p) return GFXERR_INVALIDCALL;
  p->i = i;
  return GFX_OK;
}

// Writes exactly 0 or 1, also into an int parameter.
GFXRESULT gfxEffect::SetBool(const char* name, bool b) {
  gfxEffectParam* p = Find(m_d, name, Bit(gfxEffectParam::BOOL) | Bit(gfxEffectParam::INT), "bool");
  if (!p) return GFXERR_INVALIDCALL;
  p->i = b ? 1 : 0;
  return GFX_OK;
}

// Stores the pointer without taking a reference; null is allowed and empties the stage when the
// parameters are applied.
GFXRESULT gfxEffect::SetTexture(const char* name, gfxBaseTexture* texture) {
  gfxEffectParam* p =
      Find(m_d, name, Bit(gfxEffectParam::TEXTURE) | Bit(gfxEffectParam::TEXTURECUBE), "texture");
  if (!p) return GFXERR_INVALIDCALL;
  p->texture = texture;
  return GFX_OK;
}

// Keeps one entry for each state: a repeated state overwrites its value, so the list does not grow
// when it is set every frame.
GFXRESULT gfxEffect::SetSamplerState(const char* name, uint32_t state, uint32_t value) {
  gfxEffectParam* p =
      Find(m_d, name, Bit(gfxEffectParam::TEXTURE) | Bit(gfxEffectParam::TEXTURECUBE), "texture");
  if (!p || state >= GFXSAMP_MAX) return GFXERR_INVALIDCALL;
  for (auto& s : p->samplerStates)
    if (s.first == state) {
      s.second = value;
      return GFX_OK;
    }
  p->samplerStates.push_back({state, value});
  return GFX_OK;
}

// Opens the technique and records what its passes will change: the render states they name and the
// stages of the texture parameters. A second Begin before End is refused.
GFXRESULT gfxEffect::Begin(uint32_t* passes, uint32_t flags) {
  if (m_d->begun) return GFXERR_INVALIDCALL;
  gfxEffectTechnique& tech = m_d->techniques[m_d->current];
  if (passes) *passes = (uint32_t)tech.passes.size();
  m_d->begun = true;
  m_d->saveState = !(flags & GFXFX_DONOTSAVESTATE);
  // Cleared even when nothing is to be saved, so that End does not put back values from an earlier
  // round.
  m_d->savedRS.clear();
  m_d->savedStages.clear();
  if (m_d->saveState) {
    for (const gfxEffectPass& pass : tech.passes)
      for (const auto& s : pass.states) {
        // Several passes may set the same state; it is saved once. Nothing has been changed yet,
        // so the value read is the one from before the effect.
        bool have = false;
        for (const auto& q : m_d->savedRS) have = have || q.first == s.first;
        if (have) continue;
        uint32_t v = 0;
        m_device->GetRenderState(s.first, &v);
        m_d->savedRS.push_back({s.first, v});
      }
    for (const gfxEffectParam& p : m_d->params) {
      if (p.kind != gfxEffectParam::TEXTURE && p.kind != gfxEffectParam::TEXTURECUBE) continue;
      gfxEffectData::SavedStage st{p.stage, m_device->GetTexture(p.stage), {}};
      for (uint32_t k = 0; k < GFXSAMP_MAX; ++k) m_device->GetSamplerState(p.stage, k, &st.ss[k]);
      m_d->savedStages.push_back(st);
    }
  }
  return GFX_OK;
}

// The bits of the bool parameters' values, in their order (see gfxEffectVariant).
uint32_t gfxEffect::BoolKey() const {
  // Parameters true, false, true set bits 0 and 2 and give key 5. Bools past the limit do not
  // enter the key, so they do not lead to separate variants.
  uint32_t key = 0;
  int bit = 0;
  for (const gfxEffectParam& p : m_d->params) {
    if (p.kind != gfxEffectParam::BOOL) continue;
    if (bit >= gfxEffectLinker::kMaxFixedBools) break;
    if (p.i != 0) key |= 1u << bit;
    ++bit;
  }
  return key;
}

// Chooses the program for the active pass and sends it all parameters. It prefers a variant made
// for the present bool values, then the general program, and ends with 0 when neither links.
// BeginPass and CommitChanges both come through here, so changing a bool inside a pass may switch
// programs.
void gfxEffect::ApplyParameters() {
  if (m_d->activePass < 0) return;
  gfxEffectTechnique& tech = m_d->techniques[m_d->current];
  gfxEffectPass& pass = tech.passes[(size_t)m_d->activePass];
  m_device->MakeCurrent();
  // The software rasteriser runs both sides of every branch: a program made
  // for the bools' values runs only the side they choose.
  const bool alphaTested = m_device->AlphaTestDiscards();
  GLuint program = 0;
  // Two general programs exist for each pass, one for each answer about alpha testing.
  gfxEffectProgram& general = pass.general[alphaTested ? 1 : 0];
  // Points at the vector itself, so locations filled in by a later link in this call are seen.
  const std::vector<GLint>* locations = &general.locations;
  if (m_d->hasBools) {
    const uint32_t key = BoolKey();
    const gfxEffectVariant* v = nullptr;
    for (const gfxEffectVariant& known : pass.variants)
      if (known.key == key && known.alphaTested == alphaTested) v = &known;
    if (!v) {
      std::string err;
      // A failed variant is stored too, with program 0, so it is neither linked nor logged again
      // on the next draw.
      pass.variants.push_back(
          gfxEffectLinker::LinkVariant(m_device, *m_d, tech, pass, key, alphaTested, err));
      // Taken after the push, because growing the vector may move its elements; the pointer must
      // not outlive this call.
      v = &pass.variants.back();
      if (!v->program)
        std::fprintf(stderr,
                     "gfxEffect: pass %s.%s with bools %x does not link, the general program draws: %s\n",
                     tech.name.c_str(), pass.name.c_str(), key, err.c_str());
    }
    if (v->program) {
      program = v->program;
      locations = &v->locations;
    }
  }
  if (!program) {
    // Linked when first needed and tried once, so a failure costs one attempt and one log line.
    if (!general.linkTried) {
      general.linkTried = true;
      std::string err;
      if (!gfxEffectLinker::LinkPass(m_device, *m_d, tech, &pass, alphaTested, err))
        std::fprintf(stderr, "gfxEffect: pass %s.%s does not link, the fixed-function program draws: %s\n",
                     tech.name.c_str(), pass.name.c_str(), err.c_str());
    }
    program = general.program;
  }
  glUseProgram(program);
  m_device->BindEffectProgram(program, alphaTested, this);
  // Uniform values belong to a program, so all are sent again each time and not only the changed
  // ones. Locations run parallel to the parameters: entry i belongs to parameter i, and -1 means
  // the program does not use it.
  for (size_t i = 0; i < m_d->params.size(); ++i) {
    const gfxEffectParam& p = m_d->params[i];
    const GLint loc = i < locations->size() ? (*locations)[i] : -1;
    if (p.kind == gfxEffectParam::TEXTURE || p.kind == gfxEffectParam::TEXTURECUBE) {
      // Textures and samplers go through the device's own state, even where the program has no
      // location for them.
      m_device->SetTexture(p.stage, p.texture);
      for (const auto& s : p.samplerStates) m_device->SetSamplerState(p.stage, s.first, s.second);
    }
    if (loc < 0) continue;
    switch (p.kind) {
      case gfxEffectParam::MATRIX:
        // GL_TRUE has GL transpose the matrix as it is loaded.
        glUniformMatrix4fv(loc, 1, GL_TRUE, p.v);
        break;  // rows as stored: v * M in the shader
      case gfxEffectParam::FLOAT4:
        glUniform4fv(loc, 1, p.v);
        break;
      case gfxEffectParam::FLOAT:
        glUniform1f(loc, p.v[0]);
        break;
      case gfxEffectParam::INT:
      case gfxEffectParam::BOOL:
        glUniform1i(loc, p.i);
        break;
      case gfxEffectParam::TEXTURE:
      case gfxEffectParam::TEXTURECUBE:
        // A sampler uniform holds the number of its texture unit, not a texture name.
        glUniform1i(loc, (GLint)p.stage);
        break;
    }
  }
}

// Needs Begin first and no other pass open. The render states go in before ApplyParameters, which
// asks the device about alpha testing and so has to see this pass's states.
GFXRESULT gfxEffect::BeginPass(uint32_t pass) {
  gfxEffectTechnique& tech = m_d->techniques[m_d->current];
  if (!m_d->begun || m_d->activePass >= 0 || pass >= tech.passes.size()) return GFXERR_INVALIDCALL;
  gfxEffectPass& p = tech.passes[pass];
  for (const auto& s : p.states) m_device->SetRenderState(s.first, s.second);
  m_d->activePass = (int)pass;
  ApplyParameters();
  return GFX_OK;
}

GFXRESULT gfxEffect::CommitChanges() {
  if (m_d->activePass < 0) return GFXERR_INVALIDCALL;
  ApplyParameters();
  return GFX_OK;
}

// Only closes the pass. Its program, textures and render states stay on the device until the next
// pass or End.
GFXRESULT gfxEffect::EndPass() {
  if (m_d->activePass < 0) return GFXERR_INVALIDCALL;
  m_d->activePass = -1;
  return GFX_OK;
}

// Also closes a pass left open. The effect's program is unbound, then the saved render states and
// stages are set again; after a Begin that saved nothing, both lists are empty.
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

// Clears the pointers to a texture that is going away, both in the parameters and in the saved
// stages; otherwise the next pass or End would set a dead texture on the device.
void gfxEffect::ForgetTexture(const gfxResource* texture) {
  for (gfxEffectParam& p : m_d->params)
    if (static_cast<const gfxResource*>(p.texture) == texture) p.texture = nullptr;
  for (auto& st : m_d->savedStages)
    if (static_cast<const gfxResource*>(st.texture) == texture) st.texture = nullptr;
}

// Nothing is released or rebuilt on loss or reset: programs and parameter values stay as they are.
GFXRESULT gfxEffect::OnLostDevice() { return GFX_OK; }
GFXRESULT gfxEffect::OnResetDevice() { return GFX_OK; }
