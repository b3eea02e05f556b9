parameter matrix world;
parameter matrix proj;
parameter float4 tint = {1, 1, 1, 1};
parameter texture diffuse { MinFilter = Linear; MagFilter = Linear; MipFilter = Point; AddressU = Wrap; AddressV = Clamp; }
vertexshader vsPT model 2.0 <<<
out vec2 vTex;
void main() { gl_Position = inPosition * world * proj; vTex = inTexCoord0; }
>>>
pixelshader psTex model 2.0 <<<
in vec2 vTex;
void main() { outColor = texture(diffuse, vTex) * tint; }
>>>
technique textured { pass p0 { VertexShader = vsPT; PixelShader = psTex;
  ZEnable = true; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; CullMode = CCW; FillMode = Solid; } }
technique flat { pass p0 { VertexShader = vsPT; PixelShader = psTex; ZEnable = false; } pass p1 { CullMode = None; } }
