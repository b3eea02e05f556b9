// Dirt decals splatted onto the faces of a ball's dirt cube map: the decal's
// alpha carries the mark, the colour tints it.
parameter matrix worldViewProj;
parameter float4 color;
parameter texture diffuse { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Wrap; AddressV = Wrap; }

vertexshader vsDirt model 2.0 <<<
out vec2 vTex;
void main() {
  gl_Position = inPosition * worldViewProj;
  vTex = inTexCoord0;
}
>>>
pixelshader psDirt model 2.0 <<<
in vec2 vTex;
void main() {
  vec4 t = texture(diffuse, vTex);
  outColor = vec4(t.rgb * color.rgb, t.a);
}
>>>
technique PoolBallDirt { pass p0 { VertexShader = vsDirt; PixelShader = psDirt;
  ZEnable = false; ZWriteEnable = false; CullMode = None; AlphaBlendEnable = true;
  SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
