/*
 * Puts the graphics device into the states that each kind of drawing expects, and supplies its
 * matrices. RenderSetup picks a set by number; a mode writes just the states named in its case, so
 * the others carry over from the mode before. Modes 3 and 4 also set the screen projection and
 * m_cursorScale. Mode 1 takes its minifying filter from the user's anisotropy preference, read
 * afresh at each call.
 */
#include <algorithm>
#include <cstring>

#include "app/FrameD3DApp.h"
#include "app/RenderHelpers.h"
#include "engine/input/geCursor.h"
#include "engine/prefs/UserPrefs.h"
#include "platform/gfx/gfxDevice.h"
#include "render/scene/BumpMesh.h"

// With no application yet, out is left untouched, so the caller should fill it beforehand.
void GetDisplayWorldFrame(Matrix43* out) {
  geDisplayD3D* d = g_FrmApp;
  if (!d) return;
  Matrix44To43(*d->GetWorldMatrix(), out);
}

// Settings 1 and 2 cap the scale at 1.5 and 2. Other values, or no preferences, give 10, which a
// client reaches only from 10240 x 7680.
float MenuScaleLimit() {
  const int v = g_UserPrefs ? g_UserPrefs->Get(UP_SCALE_MENUS) : 0;
  return v == 1 ? 1.5f : v == 2 ? 2.0f : 10.0f;
}

// The tighter axis decides, so the nominal 1024 x 768 area fits. A 1920 x 1080 client gives
// min(1.875, 1.40625) = 1.40625 if the limit allows it. The cursor grows half as fast, here to
// about 1.2, and doesn't shrink below 1 in small windows.
void MenuScaleFor(int clientWidth, int clientHeight, float* scale, float* cursorScale) {
  float s = std::min(clientWidth / 1024.0f, clientHeight / 768.0f);
  s = std::min(s, MenuScaleLimit());
  *scale = s;
  *cursorScale = s > 1.0f ? (s - 1.0f) * 0.5f + 1.0f : 1.0f;
}

namespace {

void SetDeviceTransform(gfxDevice* d, uint32_t state, const Matrix44& m) {
  gfxMatrix g;
  // The copy below is byte for byte between two separate types; this stops the build if their
  // sizes drift apart.
  static_assert(sizeof g == sizeof m);
  std::memcpy(&g, &m, sizeof m);
  d->SetTransform(state, &g);
}

// The states modes 3 and 4 share: alpha blending with no depth test, so what is drawn later covers
// what came before. Culling is off, so the winding of a quad doesn't matter.
void Common2D(FrameD3DApp* app, gfxDevice* d) {
  d->SetRenderState(GFXRS_FILLMODE, GFXFILL_SOLID);
  d->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  d->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  d->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  d->SetRenderState(GFXRS_LIGHTING, 0);
  d->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  d->SetRenderState(GFXRS_SPECULARENABLE, 0);
  d->SetRenderState(GFXRS_MULTISAMPLEANTIALIAS, 0);
  d->SetRenderState(GFXRS_ZENABLE, 0);
  d->SetPixelShader(nullptr);
  d->SetVertexShader(nullptr);
  d->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_LINEAR);
  // Clears the camera left by scene drawing, which would otherwise shift the 2D output.
  Matrix44 id = Matrix44::Identity();
  app->SetViewMatrix(&id);
}

}  // namespace

// Fails without touching m_renderMode when the device isn't ready. A number with no case changes
// no device state, yet it is remembered and returns 0.
int FrameD3DApp::RenderSetup(int mode) {
  if (!IsDeviceReady()) return GE_E_FAIL;
  // DrawGameCursor reads this to return to the caller's mode after drawing in mode 3.
  m_renderMode = mode;
  gfxDevice* d = GetDevice();
  geRect client{};
  switch (mode) {
    case 0:
      d->SetRenderState(GFXRS_FILLMODE, GFXFILL_SOLID);
      d->SetRenderState(GFXRS_STENCILENABLE, 0);
      d->SetRenderState(GFXRS_FOGENABLE, 0);
      d->SetRenderState(GFXRS_ALPHAFUNC, GFXCMP_ALWAYS);
      d->SetRenderState(GFXRS_ALPHATESTENABLE, 0);
      d->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
      d->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
      d->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
      d->SetRenderState(GFXRS_MULTISAMPLEANTIALIAS, 0);
      d->SetSamplerState(0, GFXSAMP_ADDRESSU, GFXTADDRESS_WRAP);
      d->SetSamplerState(0, GFXSAMP_ADDRESSV, GFXTADDRESS_WRAP);
      d->SetSamplerState(0, GFXSAMP_MAGFILTER, GFXTEXF_LINEAR);
      d->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_LINEAR);
      d->SetSamplerState(0, GFXSAMP_MIPFILTER, GFXTEXF_LINEAR);
      // Gives each texture stage its own coordinate set, untransformed, undoing what earlier
      // drawing may have chosen.
      for (uint32_t s = 0; s < 8; ++s) {
        d->SetTextureStageState(s, GFXTSS_TEXTURETRANSFORMFLAGS, 0);
        d->SetTextureStageState(s, GFXTSS_TEXCOORDINDEX, s);
      }
      // Texture times vertex colour: a texel of 0.5 under a diffuse of 0.8 comes out as 0.4. Alpha
      // is combined the same way.
      d->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_MODULATE);
      d->SetTextureStageState(0, GFXTSS_COLORARG1, GFXTA_TEXTURE);
      d->SetTextureStageState(0, GFXTSS_COLORARG2, GFXTA_DIFFUSE);
      d->SetTextureStageState(0, GFXTSS_ALPHAOP, GFXTOP_MODULATE);
      d->SetTextureStageState(0, GFXTSS_ALPHAARG1, GFXTA_TEXTURE);
      d->SetTextureStageState(0, GFXTSS_ALPHAARG2, GFXTA_DIFFUSE);
      // A disabled colour stage ends the fixed-function chain, so just stage 0 adds to the result.
      d->SetTextureStageState(1, GFXTSS_COLOROP, GFXTOP_DISABLE);
      d->SetTextureStageState(2, GFXTSS_COLOROP, GFXTOP_DISABLE);
      d->SetPixelShader(nullptr);
      break;
    case 1: {
      d->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
      d->SetRenderState(GFXRS_ALPHATESTENABLE, 0);
      d->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
      d->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
      // Takes the texture alone; the vertex colour has no effect here, unlike in mode 0.
      d->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_SELECTARG1);
      d->SetTextureStageState(0, GFXTSS_COLORARG1, GFXTA_TEXTURE);
      d->SetTextureStageState(0, GFXTSS_ALPHAOP, GFXTOP_SELECTARG1);
      d->SetTextureStageState(0, GFXTSS_ALPHAARG1, GFXTA_TEXTURE);
      d->SetRenderState(GFXRS_SPECULARENABLE, 0);
      d->SetRenderState(GFXRS_MULTISAMPLEANTIALIAS, 1);
      // Depth and culling have to be switched on again here, because the 2D modes turn them off.
      d->SetRenderState(GFXRS_ZENABLE, 1);
      d->SetRenderState(GFXRS_CULLMODE, GFXCULL_CW);
      d->SetRenderState(GFXRS_DITHERENABLE, 0);
      d->SetSamplerState(0, GFXSAMP_ADDRESSU, GFXTADDRESS_WRAP);
      d->SetSamplerState(0, GFXSAMP_ADDRESSV, GFXTADDRESS_WRAP);
      d->SetSamplerState(0, GFXSAMP_ADDRESSW, GFXTADDRESS_WRAP);
      // Sets the minifying filter of sampler 0, which is why this case doesn't name it. Without
      // the call the 2D modes' linear filter would stay in force.
      SetAnisotropicFilter();
      d->SetSamplerState(0, GFXSAMP_MAGFILTER, GFXTEXF_LINEAR);
      d->SetSamplerState(0, GFXSAMP_MIPFILTER, GFXTEXF_LINEAR);
      Matrix44 id = Matrix44::Identity();
      SetWorldMatrix(&id);
      d->SetVertexShader(nullptr);
      d->SetPixelShader(nullptr);
      break;
    }
    case 3: {
      Common2D(this, d);
      GetClientSize(&client);
      // Client pixel (x, y) to (2x/w - 1, 1 - 2y/h): nominal pixel size.
      SetScreenProjection(client.right - client.left, client.bottom - client.top, 1.0f, 1.0f, 1.0f);
      Matrix44 id = Matrix44::Identity();
      SetTransform2D(&id);
      // Mode 3 draws in true client pixels, so the scale that mode 4 may have left is dropped.
      m_cursorScale = 1.0f;
      break;
    }
    case 4: {
      Common2D(this, d);
      GetClientSize(&client);
      float s = 1, cs = 1;
      // At 1280 x 720 the axis ratios are 1.25 and 0.9375, and the scale is the smaller, 0.9375.
      MenuScaleFor(client.right - client.left, client.bottom - client.top, &s, &cs);
      const int w = client.right - client.left, h = client.bottom - client.top;
      // The axis ratios centre the nominal 1024 x 768 area in a smaller window.
      SetScreenProjection(w, h, s, w / 1024.0f, h / 768.0f);
      Matrix44 id = Matrix44::Identity();
      SetTransform2D(&id);
      m_cursorScale = cs;
      break;
    }
    case 6: {
      d->SetPixelShader(nullptr);
      d->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_LINEAR);
      d->SetRenderState(GFXRS_LIGHTING, 0);
      // Clears the material and, below, the world matrix, so neither is inherited from the object
      // drawn before.
      SetMaterial(nullptr);
      Matrix44 id = Matrix44::Identity();
      SetWorldMatrix(&id);
      break;
    }
    default:
      break;
  }
  return 0;
}

// Needs both the capability bit and a maximum above 1, since a maximum of 1 is no anisotropy at
// all.
bool FrameD3DApp::CanFilterAnisotropic() const {
  return (m_caps.RasterCaps & GFXPRASTERCAPS_ANISOTROPY) != 0 && m_caps.MaxAnisotropy > 1;
}

// Both branches set the minifying filter, so a preference turned down to 0 also takes effect at
// the next mode 1.
void FrameD3DApp::SetAnisotropicFilter() {
  if (!IsDeviceReady()) return;
  const int a = g_UserPrefs ? g_UserPrefs->Get(UP_ANISOTROPIC) : 0;
  gfxDevice* d = GetDevice();
  if (a > 0 && CanFilterAnisotropic()) {
    d->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_ANISOTROPIC);
    d->SetSamplerState(0, GFXSAMP_MAXANISOTROPY, (uint32_t)a);
  } else {
    d->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_LINEAR);
  }
  // The cloth and the rails draw through their own effect's samplers.
  BumpMesh::SetAnisotropy(a > 0 && CanFilterAnisotropic() ? std::min(a, (int)m_caps.MaxAnisotropy) : 0);
}

// Doubles the preference up to the device's maximum: with a maximum of 16, 4 becomes 8 and 12
// becomes 16. A preference already at the maximum leaves the sampler as it was, and 0 or 1 gives
// linear filtering.
void FrameD3DApp::SetAnisotropicFilterHigh() {
  if (!IsDeviceReady()) return;
  const int a = g_UserPrefs ? g_UserPrefs->Get(UP_ANISOTROPIC) : 0;
  gfxDevice* d = GetDevice();
  if (a > 1 && CanFilterAnisotropic()) {
    const int maxA = (int)m_caps.MaxAnisotropy;
    if (a < maxA) {
      d->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_ANISOTROPIC);
      d->SetSamplerState(0, GFXSAMP_MAXANISOTROPY, (uint32_t)std::min(2 * a, maxA));
    }
  } else {
    d->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_LINEAR);
  }
}

// Updates the display's stored matrix and the device together, so GetDisplayWorldFrame reports
// what was set. Without a ready device just the stored one changes.
void FrameD3DApp::SetWorldTransform(const Matrix43& frame) {
  Matrix44 m;
  Matrix43To44(frame, &m);
  SetWorldMatrix(&m);
  if (IsDeviceReady()) SetDeviceTransform(GetDevice(), GFXTS_WORLD, m);
}

// Takes the camera as a frame, hence the conversion to a view matrix, where SetWorldTransform
// merely widens its frame.
void FrameD3DApp::SetViewTransform(const Matrix43& frame) {
  Matrix44 m;
  FrameToViewMatrix(frame, &m);
  SetViewMatrix(&m);
  if (IsDeviceReady()) SetDeviceTransform(GetDevice(), GFXTS_VIEW, m);
}
