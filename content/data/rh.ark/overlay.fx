// Overlay textures, images and glyphs on a quad, alpha blended by the render
// state. The "Color" forms multiply by the vertex colour: images come with
// colour 0 and show their own texels, glyphs (white, alpha = coverage) show
// in the text colour.
parameter matrix worldViewProj;
parameter texture rgb { MinFilter = Linear; MagFilter = Linear; MipFilter = None; AddressU = Clamp; AddressV = Clamp; }

vertexshader vsOverlay model 2.0 <<<
out vec2 vTex;
out vec4 vColor;
void main() { gl_Position = worldViewProj * vec4(inPosition.xyz, 1.0); vTex = inTexCoord0; vColor = inColor; }
>>>
vertexshader vsOverlayNoVS model 2.0 <<<
out vec2 vTex;
out vec4 vColor;
void main() { gl_Position = vec4(inPosition.xyz, 1.0); vTex = inTexCoord0; vColor = inColor; }
>>>
pixelshader psOverlay model 2.0 <<<
in vec2 vTex;
in vec4 vColor;
void main() { outColor = texture(rgb, vTex); }
>>>
pixelshader psOverlayColor model 2.0 <<<
in vec2 vTex;
in vec4 vColor;
void main() {
  vec4 t = texture(rgb, vTex);
  outColor = vColor == vec4(0.0) ? t : vec4(vColor.rgb, vColor.a * t.a);
}
>>>

technique OverlayBlend { pass p0 { VertexShader = vsOverlay; PixelShader = psOverlay; ZEnable = false; CullMode = None; } }
technique OverlayBlendNoVS { pass p0 { VertexShader = vsOverlayNoVS; PixelShader = psOverlay; ZEnable = false; CullMode = None; } }
technique OverlayBlendColor { pass p0 { VertexShader = vsOverlay; PixelShader = psOverlayColor; ZEnable = false; CullMode = None; } }
technique OverlayBlendColorNoVS { pass p0 { VertexShader = vsOverlayNoVS; PixelShader = psOverlayColor; ZEnable = false; CullMode = None; } }
