// The effect compiler: parameters, techniques, passes with their states,
// state restore at End, alpha test, and errors with their lines.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxTexture.h"
#include "tests/platform/gfx/GfxFixture.h"

namespace {

// Both techniques use the same two shaders, and Tested adds the alpha test and blending states.
// Plain is declared first, which makes it the current technique until another is chosen. The
// position is multiplied by scale, so a scale of 0 would draw nothing.
const char* kEffect = R"FX(
// one parameter of each kind
parameter float4 tint;
parameter float scale;
vertexshader vs <<<
void main() { gl_Position = vec4(inPosition.x * scale, inPosition.y * scale, 0.0, 1.0); }
>>>
pixelshader ps <<<
void main() { outColor = tint; }
>>>
technique Plain { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = None; ZEnable = false; } }
technique Tested { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = None; ZEnable = false;
  AlphaTestEnable = true; AlphaRef = 0x80; AlphaFunc = GreaterEqual; AlphaBlendEnable = true; } }
)FX";

// Four floats, the layout GFXFVF_XYZRHW describes. The effects' vertex shaders read them as
// inPosition and output clip space, so a quad from -1 to 1 fills the target.
struct V {
  float x, y, z, w;
};

}  // namespace

// Takes one effect through refused calls, a plain draw, an alpha-tested technique and state
// changes within a pass. The order matters: later parts draw with the scale of 0.5 set in the
// first one.
TEST_F(GfxFixture, EffectDrawsItsTechniqueAndRestoresStates) {
  gfxEffect* fx = nullptr;
  std::string errors;
  ASSERT_EQ(gfxCreateEffect(dev, kEffect, (uint32_t)std::strlen(kEffect), 0, &fx, &errors), GFX_OK) << errors;
  EXPECT_EQ(fx->SetTechnique("Missing"), GFXERR_INVALIDCALL);
  // The refused name left the current technique as it was, which is the first one declared.
  EXPECT_STREQ(fx->GetCurrentTechnique(), "Plain");
  // A name held by a parameter of another kind is refused with a log line; an unknown name quietly.
  testing::internal::CaptureStderr();
  gfxMatrix identity{};
  gfxVector4 one{1, 1, 1, 1};
  EXPECT_EQ(fx->SetFloat("tint", 1.0f), GFXERR_INVALIDCALL);
  EXPECT_EQ(fx->SetMatrix("tint", &identity), GFXERR_INVALIDCALL);
  EXPECT_EQ(fx->SetVector("scale", &one), GFXERR_INVALIDCALL);
  EXPECT_EQ(fx->SetFloat("nothing", 1.0f), GFXERR_INVALIDCALL);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("gfxEffect: parameter tint is a float4, not a float: not set"), std::string::npos)
      << log;
  EXPECT_NE(log.find("gfxEffect: parameter tint is a float4, not a matrix: not set"), std::string::npos);
  EXPECT_NE(log.find("gfxEffect: parameter scale is a float, not a vector: not set"), std::string::npos);
  // An unknown name returns the same error as a wrong kind, so the log is what tells them apart.
  EXPECT_EQ(log.find("nothing"), std::string::npos);
  gfxVector4 red{1, 0, 0, 1};
  ASSERT_EQ(fx->SetVector("tint", &red), GFX_OK);
  ASSERT_EQ(fx->SetFloat("scale", 0.5f), GFX_OK);
  // Turned on beforehand because the pass turns it off. With both values equal, neither the pass's
  // effect nor the restore at End could be seen.
  dev->SetRenderState(GFXRS_ZENABLE, 1);
  dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  dev->SetFVF(GFXFVF_XYZRHW);
  // A triangle strip over the whole clip space, wound bottom-left, top-left, bottom-right,
  // top-right. The scale of 0.5 shrinks it to -0.5 to 0.5.
  V quad[4] = {{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}};
  uint32_t passes = 0;
  ASSERT_EQ(fx->Begin(&passes, 0), GFX_OK);
  EXPECT_EQ(passes, 1u);
  ASSERT_EQ(fx->BeginPass(0), GFX_OK);
  // Starts at a value that is neither on nor off, so a GetRenderState that wrote nothing would be
  // noticed.
  uint32_t z = 9;
  dev->GetRenderState(GFXRS_ZENABLE, &z);
  EXPECT_EQ(z, 0u);
  ASSERT_EQ(dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V)), GFX_OK);
  fx->EndPass();
  fx->End();
  dev->GetRenderState(GFXRS_ZENABLE, &z);
  EXPECT_EQ(z, 1u);  // restored by End
  auto px = Back();
  EXPECT_EQ(At(px, kW / 2, kH / 2), 0xFFFF0000u);  // scale 0.5: the middle half
  EXPECT_EQ(At(px, 2, 2), 0xFF000000u);

  // Alpha test: an alpha below the reference is discarded.
  ASSERT_EQ(fx->SetTechnique("Tested"), GFX_OK);
  // The reference is 0x80 = 128. Alpha 0.25 is about 64 and is discarded, leaving black; alpha
  // 0.75 is about 191 and passes.
  for (float a : {0.25f, 0.75f}) {
    dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    gfxVector4 c{0, 1, 0, a};
    fx->SetVector("tint", &c);
    fx->Begin(&passes, 0);
    fx->BeginPass(0);
    dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V));
    fx->EndPass();
    fx->End();
    // Blend factors are the device defaults (one, zero): a kept pixel is the full colour.
    EXPECT_EQ((At(Back(), kW / 2, kH / 2) >> 8) & 255, a < 0.5f ? 0u : 255u) << a;
  }
  // The alpha test turned on and off by the device inside a pass of a
  // technique without it: each draw discards as the states stand.
  ASSERT_EQ(fx->SetTechnique("Plain"), GFX_OK);
  // Alpha 0.25 again, about 64: gone when the test is on, drawn when it is off.
  gfxVector4 faint{0, 0, 1, 0.25f};
  fx->SetVector("tint", &faint);
  fx->Begin(&passes, 0);
  fx->BeginPass(0);
  // On, off and on again within one BeginPass, so a test fixed when the pass began would fail at
  // least one round.
  for (bool test : {true, false, true}) {
    dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    dev->SetRenderState(GFXRS_ALPHATESTENABLE, test ? 1 : 0);
    dev->SetRenderState(GFXRS_ALPHAREF, 0x80);
    dev->SetRenderState(GFXRS_ALPHAFUNC, GFXCMP_GREATEREQUAL);
    dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V));
    // The low byte is blue, the one colour this tint has.
    EXPECT_EQ(At(Back(), kW / 2, kH / 2) & 255, test ? 0u : 255u) << test;
  }
  fx->EndPass();
  fx->End();
  // Plain does not name the alpha test among its states, so the test turns it off by hand here.
  dev->SetRenderState(GFXRS_ALPHATESTENABLE, 0);
  fx->Release();
}

// Each text has one mistake, and the message must contain the expected fragment. The last part
// compiles a correct effect, which shows that the same shader layout is accepted once the mistake
// is gone.
TEST_F(GfxFixture, EffectErrorsNameTheirLine) {
  // Lines are counted from 1 over the whole effect text, not from the start of a shader. In the
  // last case the undeclared name is on the third line of the text but the second line of shader
  // code, and the message must say 0:3.
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"technique t {\n pass p0 { Bogus = 1; } }", "effect(2): unknown render state 'Bogus'"},
      {"parameter matrix m;\nparameter float m;", "effect(2): parameter 'm' declared twice"},
      {"vertexshader v <<< void main() {}", "shader code not closed"},
      {"parameter float f;", "no technique"},
      {"technique t { pass p0 { VertexShader = a; PixelShader = b; } }", "needs a vertex and a pixel shader"},
      {"technique t { pass p0 { CullMode = Sideways; } }", "bad value 'Sideways' for CullMode"},
      {"vertexshader v <<<\nvoid main() { gl_Position = undeclared; }\n>>>\npixelshader p <<< void main() { "
       "outColor = vec4(1.0); } >>>\n"
       "technique t { pass p0 { VertexShader = v; PixelShader = p; } }",
       "t.p0 (vertex)"},
      // The compiler counts the lines of the effect text, also in a stage with more lines than the line it
      // starts on.
      {"vertexshader v <<<\nvoid main() {\n  gl_Position = undeclared;\n}\n>>>\n"
       "pixelshader p <<< void main() { outColor = vec4(1.0); } >>>\n"
       "technique t { pass p0 { VertexShader = v; PixelShader = p; } }",
       "t.p0 (vertex): 0:3("},
  };
  for (const Case& c : cases) {
    // A non-null marker that is never dereferenced. Finding null afterwards proves that a failed
    // compile writes the output pointer and does not leave a stale one behind.
    gfxEffect* fx = reinterpret_cast<gfxEffect*>(1);
    std::string errors;
    EXPECT_EQ(gfxCreateEffect(dev, c.text, (uint32_t)std::strlen(c.text), 0, &fx, &errors),
              GFXERR_COMPILEFAILED)
        << c.text;
    EXPECT_EQ(fx, nullptr);
    EXPECT_NE(errors.find(c.expect), std::string::npos) << errors;
  }
  const char* fine =
      "vertexshader v <<<\nvoid main() {\n  gl_Position = inPosition;\n}\n>>>\n"
      "pixelshader p <<< void main() { outColor = vec4(1.0); } >>>\n"
      "technique t { pass p0 { VertexShader = v; PixelShader = p; } }";
  gfxEffect* fx = nullptr;
  std::string errors;
  ASSERT_EQ(gfxCreateEffect(dev, fine, (uint32_t)std::strlen(fine), 0, &fx, &errors), GFX_OK) << errors;
  fx->Release();
}

// Gives each cube face its own colour and looks it up with a direction along one axis, which fixes
// the order of the faces.
TEST_F(GfxFixture, CubeTextureFacesSampleByDirection) {
  const char* text = R"FX(
parameter texturecube env { MinFilter = Point; MagFilter = Point; }
parameter float4 dir;
vertexshader vs <<< void main() { gl_Position = vec4(inPosition.xy, 0.0, 1.0); } >>>
pixelshader ps <<< void main() { outColor = texture(env, dir.xyz); } >>>
technique t { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = None; ZEnable = false; } }
)FX";
  gfxEffect* fx = nullptr;
  std::string errors;
  ASSERT_EQ(gfxCreateEffect(dev, text, (uint32_t)std::strlen(text), 0, &fx, &errors), GFX_OK) << errors;
  gfxCubeTexture* cube = nullptr;
  ASSERT_EQ(dev->CreateCubeTexture(4, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &cube), GFX_OK);
  // One colour per face in the order +X, -X, +Y, -Y, +Z, -Z, the same order as dirs below. If two
  // faces were swapped, two rounds would show each other's colour.
  const uint32_t colours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  for (uint32_t f = 0; f < 6; ++f) {
    gfxLockedRect lr;
    ASSERT_EQ(cube->LockRect(f, 0, &lr, nullptr, 0), GFX_OK);
    // Writes the 4 x 4 face as one run of 16 texels, which relies on rows lying 16 bytes apart
    // with no padding.
    for (int i = 0; i < 16; ++i) static_cast<uint32_t*>(lr.pBits)[i] = colours[f];
    cube->UnlockRect(f, 0);
  }
  // Faces are numbered 0 to 5.
  EXPECT_EQ(cube->LockRect(6, 0, nullptr, nullptr, 0), GFXERR_INVALIDCALL);
  fx->SetTexture("env", cube);
  dev->SetFVF(GFXFVF_XYZRHW);
  V quad[4] = {{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}};
  // Each vector points straight at the middle of a face. The shader reads just xyz, so the fourth
  // component is left at 0.
  const gfxVector4 dirs[6] = {{1, 0, 0, 0},  {-1, 0, 0, 0}, {0, 1, 0, 0},
                              {0, -1, 0, 0}, {0, 0, 1, 0},  {0, 0, -1, 0}};
  // No clear is needed between rounds: the opaque quad covers the whole target with depth testing
  // off and replaces the previous colour.
  for (int f = 0; f < 6; ++f) {
    fx->SetVector("dir", &dirs[f]);
    uint32_t passes = 0;
    fx->Begin(&passes, 0);
    fx->BeginPass(0);
    dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V));
    fx->EndPass();
    fx->End();
    EXPECT_EQ(At(Back(), kW / 2, kH / 2), colours[f]) << "face " << f;
  }
  cube->Release();
  fx->Release();
}

// Releases a texture while an effect parameter and a device stage still name it. Both must drop
// it, or the next BeginPass would touch freed memory.
TEST_F(GfxFixture, AnEffectForgetsATextureFreedWhileItIsAParameter) {
  // The pixel shader never samples tex and writes plain green, so the draw has a known result
  // although the parameter has lost its texture.
  const char* text = R"FX(
parameter texture tex { MinFilter = Point; MagFilter = Point; }
vertexshader vs <<< void main() { gl_Position = vec4(inPosition.xy, 0.0, 1.0); } >>>
pixelshader ps <<< void main() { outColor = vec4(0.0, 1.0, 0.0, 1.0); } >>>
technique t { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = None; ZEnable = false; } }
)FX";
  gfxEffect* fx = nullptr;
  std::string errors;
  ASSERT_EQ(gfxCreateEffect(dev, text, (uint32_t)std::strlen(text), 0, &fx, &errors), GFX_OK) << errors;
  gfxTexture* tex = nullptr;
  ASSERT_EQ(dev->CreateTexture(2, 2, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &tex), GFX_OK);
  fx->SetTexture("tex", tex);
  // Stage 2 is a second place holding the same texture, set directly on the device and independent
  // of the effect.
  dev->SetTexture(2, tex);
  tex->Release();  // a dialog's picture deleted while the effect still names it
  EXPECT_EQ(dev->GetTexture(2), nullptr);
  dev->SetFVF(GFXFVF_XYZRHW);
  V quad[4] = {{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}};
  uint32_t passes = 0;
  fx->Begin(&passes, 0);
  fx->BeginPass(0);  // binds the parameters: nothing freed (the sanitizers watch)
  EXPECT_EQ(dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V)), GFX_OK);
  fx->EndPass();
  fx->End();
  EXPECT_EQ(At(Back(), kW / 2, kH / 2), 0xFF00FF00u);
  fx->Release();
}

// Bool parameters choose a program made for their values: each draw follows the values committed before it,
// in either stage, and the other parameters still reach the program.
TEST_F(GfxFixture, BoolParametersChooseTheirBranchPerDraw) {
  // With left set, x from -1 to 1 becomes -1 to 0, the left half; otherwise it becomes 0 to 1, the
  // right half. useTint chooses between the tint and fixed blue.
  const char* text = R"FX(
parameter bool left;
parameter float4 tint;
parameter bool useTint;
vertexshader vs <<<
void main() {
  float x = left ? inPosition.x * 0.5 - 0.5 : inPosition.x * 0.5 + 0.5;
  gl_Position = vec4(x, inPosition.y, 0.0, 1.0);
}
>>>
pixelshader ps <<<
void main() { outColor = useTint ? tint : vec4(0.0, 0.0, 1.0, 1.0); }
>>>
technique t { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = None; ZEnable = false; } }
)FX";
  gfxEffect* fx = nullptr;
  std::string errors;
  ASSERT_EQ(gfxCreateEffect(dev, text, (uint32_t)std::strlen(text), 0, &fx, &errors), GFX_OK) << errors;
  dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  dev->SetFVF(GFXFVF_XYZRHW);
  V quad[4] = {{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}};
  const gfxVector4 red{1, 0, 0, 1}, green{0, 1, 0, 1};
  uint32_t passes = 0;
  fx->SetBool("left", true);
  fx->SetBool("useTint", true);
  fx->SetVector("tint", &red);
  ASSERT_EQ(fx->Begin(&passes, 0), GFX_OK);
  ASSERT_EQ(fx->BeginPass(0), GFX_OK);
  ASSERT_EQ(dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V)), GFX_OK);
  // Values changed between BeginPass and EndPass need CommitChanges before the next draw can use
  // them. A bool may also be set through SetInt.
  fx->SetBool("left", false);
  fx->SetInt("useTint", 0);
  fx->CommitChanges();
  ASSERT_EQ(dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V)), GFX_OK);
  fx->EndPass();
  fx->End();
  auto px = Back();
  // A quarter of the width lies in the left half, drawn red by the first call; three quarters lies
  // in the right half, drawn blue by the second.
  EXPECT_EQ(At(px, kW / 4, kH / 2), 0xFFFF0000u);
  EXPECT_EQ(At(px, 3 * kW / 4, kH / 2), 0xFF0000FFu);
  // Values seen before come back to their own program; an int of any non-zero value is true.
  fx->SetVector("tint", &green);
  // left is still false from before, so this draw goes to the right half. There is no clear in
  // between, so the red on the left must remain from the earlier pass.
  fx->SetInt("useTint", 7);
  fx->Begin(&passes, 0);
  fx->BeginPass(0);
  dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V));
  fx->EndPass();
  fx->End();
  px = Back();
  EXPECT_EQ(At(px, kW / 4, kH / 2), 0xFFFF0000u);
  EXPECT_EQ(At(px, 3 * kW / 4, kH / 2), 0xFF00FF00u);
  fx->Release();
}

// Techniques of the same shaders draw with one program (and each with its own
// parameter values); the effect frees it once.
TEST_F(GfxFixture, TechniquesOfTheSameShadersShareOneProgram) {
  const char* text = R"FX(
parameter float4 tint;
parameter float scale;
vertexshader vs <<<
void main() { gl_Position = vec4(inPosition.x * scale, inPosition.y * scale, 0.0, 1.0); }
>>>
pixelshader ps <<<
void main() { outColor = tint; }
>>>
pixelshader other <<<
void main() { outColor = tint.bgra; }
>>>
technique A { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = None; ZEnable = false; } }
technique B { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = None; ZEnable = false; AlphaBlendEnable = false; } }
technique C { pass p0 { VertexShader = vs; PixelShader = other; CullMode = None; ZEnable = false; } }
)FX";
  gfxEffect* fx = nullptr;
  std::string errors;
  ASSERT_EQ(gfxCreateEffect(dev, text, (uint32_t)std::strlen(text), 0, &fx, &errors), GFX_OK) << errors;
  dev->SetFVF(GFXFVF_XYZRHW);
  V quad[4] = {{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}};
  fx->SetFloat("scale", 1.0f);
  // Runs one pass and returns the GL program that was current in it, so the caller can compare
  // programs as well as pixels.
  auto draw = [&](const char* technique, const gfxVector4& tint) {
    fx->SetTechnique(technique);
    fx->SetVector("tint", &tint);
    uint32_t passes = 0;
    fx->Begin(&passes, 0);
    fx->BeginPass(0);
    GLint program = 0;
    // Read after BeginPass and before the draw, since the pass has its program bound by then and
    // End may change it.
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V));
    fx->EndPass();
    fx->End();
    return program;
  };
  const GLint a = draw("A", gfxVector4{1, 0, 0, 1});
  EXPECT_EQ(At(Back(), kW / 2, kH / 2), 0xFFFF0000u);
  const GLint b = draw("B", gfxVector4{0, 1, 0, 1});
  EXPECT_EQ(At(Back(), kW / 2, kH / 2), 0xFF00FF00u);
  // This shader swaps red and blue: the tint (1, 0, 0, 1) read as bgra is (0, 0, 1, 1), so a red
  // tint draws blue.
  const GLint c = draw("C", gfxVector4{1, 0, 0, 1});
  EXPECT_EQ(At(Back(), kW / 2, kH / 2), 0xFF0000FFu);
  EXPECT_NE(a, 0);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  fx->Release();
  // GL raises an error when asked to delete a program name that no longer exists, so freeing the
  // shared program twice would show up here.
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Programs are linked when their pass first draws. Stages that compile but do
// not link (the pixel stage calls a function it only declares)
// make an effect whose pass falls back to the fixed-function program, with
// and without bool parameters, and the other passes still draw.
TEST_F(GfxFixture, APassThatDoesNotLinkFallsBackWhenItDraws) {
  // The same effect is built without and with a bool parameter. No shader reads flag; declaring it
  // is enough to cover both ways of preparing a program.
  for (const char* bools : {"", "parameter bool flag;\n"}) {
    const std::string text = std::string(bools) + R"FX(
parameter float4 tint;
vertexshader vs <<< void main() { gl_Position = vec4(inPosition.xy, 0.0, 1.0); } >>>
pixelshader unfed <<<
vec4 neverDefined();
void main() { outColor = neverDefined(); }
>>>
pixelshader flat <<< void main() { outColor = tint; } >>>
technique broken { pass p0 { VertexShader = vs; PixelShader = unfed; CullMode = None; ZEnable = false; } }
technique fine { pass p0 { VertexShader = vs; PixelShader = flat; CullMode = None; ZEnable = false; } }
)FX";
    gfxEffect* fx = nullptr;
    std::string errors;
    // Creation must succeed even for the broken technique, because GLSL permits a call to a
    // function that is declared but not defined until the stages are linked.
    ASSERT_EQ(gfxCreateEffect(dev, text.c_str(), (uint32_t)text.size(), 0, &fx, &errors), GFX_OK) << errors;
    dev->SetFVF(GFXFVF_XYZRHW);
    V quad[4] = {{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}};
    const gfxVector4 blue{0, 0, 1, 1};
    fx->SetVector("tint", &blue);
    // The broken technique is drawn twice: the first draw meets the failed link, and the second
    // must cope with a pass already known to have failed. The working technique comes last, so its
    // colour is what stays on the target.
    for (const char* technique : {"broken", "broken", "fine"}) {
      ASSERT_EQ(fx->SetTechnique(technique), GFX_OK);
      uint32_t passes = 0;
      ASSERT_EQ(fx->Begin(&passes, 0), GFX_OK);
      ASSERT_EQ(fx->BeginPass(0), GFX_OK);
      // Falling back still counts as a successful draw. What it leaves on the target is not
      // checked, because the last quad covers it.
      EXPECT_EQ(dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V)), GFX_OK);
      fx->EndPass();
      fx->End();
    }
    EXPECT_EQ(At(Back(), kW / 2, kH / 2), 0xFF0000FFu) << bools;
    fx->Release();
  }
}
