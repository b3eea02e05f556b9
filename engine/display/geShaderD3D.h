#pragma once
// The engine's built-in effects (the basic effect with its five techniques,
// the soft-text effect with its seven), their vertex declarations, and the
// loader that compiles an effect text on the display's device.
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxVertexDeclaration.h"

class geDisplayD3D;

// Compiles a zero-terminated effect text; true on success (errors are logged).
bool geShaderD3DLoadEffect(geDisplayD3D* display, const char* text, gfxEffect** out);
// Creates the soft-text declarations and effect unless the effect exists; true when it exists afterwards.
bool TextInitShaders(geDisplayD3D* display);
// Releases the soft-text effect and its declarations; true.
bool geShaderD3DReleaseText();
// Releases the basic effect and its declarations when the effect exists.
void geShaderD3DReleaseBasic();
void geShaderD3DReleaseBasicDeclarations();

// Shared by every drawing call between a restore and the next invalidate.
extern gfxEffect* g_BasicEffect;
extern gfxVertexDeclaration* g_BasicDeclPC;    // position float4, colour                      (20 bytes)
extern gfxVertexDeclaration* g_BasicDeclPCT;   // position float4, colour, uv                  (28)
extern gfxVertexDeclaration* g_BasicDeclPNCT;  // position float4, normal float3, colour, uv   (40)
extern gfxVertexDeclaration* g_BasicDeclPNT;   // position float4, normal float3, uv           (36)
extern gfxVertexDeclaration* g_BasicDeclPT;    // position float4, uv                          (24)
extern gfxEffect* g_SoftTextEffect;            // parameters world, view, proj, diffuse, offset
extern gfxVertexDeclaration* g_TextDeclT;      // pre-transformed position float4, colour, uv  (28)
extern gfxVertexDeclaration* g_TextDecl;       // position float4, colour, uv                  (28)

// The effect texts themselves.
extern const char* const g_BasicEffectText;
extern const char* const g_SoftTextEffectText;
