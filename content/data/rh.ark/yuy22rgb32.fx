// Video pictures to RGB: packed YUY2 (two pixels per texel: Y0 U Y1 V) and
// planar 4:2:0 in one L8 texture (the Y rows, then one row per chroma row
// with V in the left half and U in the right). BT.601 studio range. The
// "_key" forms make pixels near the key colour transparent.
parameter matrix worldViewProj;
parameter texture yuy2 { MinFilter = Linear; MagFilter = Linear; MipFilter = None; AddressU = Clamp; AddressV = Clamp; }
parameter float4 texnorm;
parameter float xoffset;
parameter float yoffset;
parameter float4 colorkeyYUV;
parameter float4 coloradjust;
parameter float4 distThresh2;

vertexshader vsVideo model 2.0 <<<
out vec2 vTex;
void main() { gl_Position = worldViewProj * vec4(inPosition.xyz, 1.0); vTex = inTexCoord0; }
>>>
vertexshader vsVideoNoVS model 2.0 <<<
out vec2 vTex;
void main() { gl_Position = vec4(inPosition.xyz, 1.0); vTex = inTexCoord0; }
>>>

pixelshader psYuy2 model 2.0 <<<
in vec2 vTex;
vec3 toRgb(float y, float u, float v) {
  float c = 1.164 * (y - 0.0627);
  return clamp(vec3(c + 1.596 * (v - 0.5), c - 0.813 * (v - 0.5) - 0.391 * (u - 0.5), c + 2.018 * (u - 0.5)), 0.0, 1.0);
}
void main() {
  vec4 t = texture(yuy2, vTex);
  float odd = fract(vTex.x * texnorm.x) >= 0.5 ? 1.0 : 0.0;
  float y = mix(t.b, t.r, odd);
  outColor = vec4(toRgb(y, t.g, t.a), 1.0);
}
>>>
pixelshader ps420 model 2.0 <<<
in vec2 vTex;
// Where the chroma of a luma position is read: kept half a texel inside its
// own block, so that filtering never mixes in the luma rows above it or the
// other chroma half beside it.
vec2 chroma(vec2 t) {
  vec2 texel = 1.0 / vec2(textureSize(yuy2, 0));
  return vec2(clamp(t.x * 0.5, 0.5 * texel.x, xoffset - 0.5 * texel.x),
              clamp(yoffset + t.y * 0.5, yoffset + 0.5 * texel.y, yoffset * 1.5 - 0.5 * texel.y));
}
vec3 toRgb(float y, float u, float v) {
  float c = 1.164 * (y - 0.0627);
  return clamp(vec3(c + 1.596 * (v - 0.5), c - 0.813 * (v - 0.5) - 0.391 * (u - 0.5), c + 2.018 * (u - 0.5)), 0.0, 1.0);
}
void main() {
  vec2 texel = 1.0 / vec2(textureSize(yuy2, 0));
  float y = texture(yuy2, min(vTex, vec2(2.0 * xoffset, yoffset) - 0.5 * texel)).r;
  vec2 ch = chroma(vTex);
  float v = texture(yuy2, ch).r;
  float u = texture(yuy2, vec2(xoffset + ch.x, ch.y)).r;
  outColor = vec4(toRgb(y, u, v), 1.0);
}
>>>
pixelshader psYuy2Key model 2.0 <<<
in vec2 vTex;
void main() {
  vec4 t = texture(yuy2, vTex);
  float odd = fract(vTex.x * texnorm.x) >= 0.5 ? 1.0 : 0.0;
  float y = mix(t.b, t.r, odd);
  float c = 1.164 * (y - 0.0627);
  vec3 rgb = clamp(vec3(c + 1.596 * (t.a - 0.5), c - 0.813 * (t.a - 0.5) - 0.391 * (t.g - 0.5), c + 2.018 * (t.g - 0.5)), 0.0, 1.0);
  vec2 d = vec2(t.g, t.a) - colorkeyYUV.yz;
  float dist = dot(d, d);
  outColor = vec4(rgb, smoothstep(distThresh2.x * distThresh2.x, distThresh2.y * distThresh2.y, dist));
}
>>>
pixelshader ps420Key model 2.0 <<<
in vec2 vTex;
// Where the chroma of a luma position is read: kept half a texel inside its
// own block, so that filtering never mixes in the luma rows above it or the
// other chroma half beside it.
vec2 chroma(vec2 t) {
  vec2 texel = 1.0 / vec2(textureSize(yuy2, 0));
  return vec2(clamp(t.x * 0.5, 0.5 * texel.x, xoffset - 0.5 * texel.x),
              clamp(yoffset + t.y * 0.5, yoffset + 0.5 * texel.y, yoffset * 1.5 - 0.5 * texel.y));
}
void main() {
  vec2 texel = 1.0 / vec2(textureSize(yuy2, 0));
  float y = texture(yuy2, min(vTex, vec2(2.0 * xoffset, yoffset) - 0.5 * texel)).r;
  vec2 ch = chroma(vTex);
  float v = texture(yuy2, ch).r;
  float u = texture(yuy2, vec2(xoffset + ch.x, ch.y)).r;
  float c = 1.164 * (y - 0.0627);
  vec3 rgb = clamp(vec3(c + 1.596 * (v - 0.5), c - 0.813 * (v - 0.5) - 0.391 * (u - 0.5), c + 2.018 * (u - 0.5)), 0.0, 1.0);
  vec2 d = vec2(u, v) - colorkeyYUV.yz;
  float dist = dot(d, d);
  outColor = vec4(rgb, smoothstep(distThresh2.x * distThresh2.x, distThresh2.y * distThresh2.y, dist));
}
>>>

technique YUY22RGB32 { pass p0 { VertexShader = vsVideo; PixelShader = psYuy2; ZEnable = false; CullMode = None; } }
technique YUY22RGB32NoVS { pass p0 { VertexShader = vsVideoNoVS; PixelShader = psYuy2; ZEnable = false; CullMode = None; } }
technique YUV4202RGB32 { pass p0 { VertexShader = vsVideo; PixelShader = ps420; ZEnable = false; CullMode = None; } }
technique YUV4202RGB32NoVS { pass p0 { VertexShader = vsVideoNoVS; PixelShader = ps420; ZEnable = false; CullMode = None; } }
technique YUY22RGB32_key { pass p0 { VertexShader = vsVideo; PixelShader = psYuy2Key; ZEnable = false; CullMode = None; } }
technique YUY22RGB32_keyNoVS { pass p0 { VertexShader = vsVideoNoVS; PixelShader = psYuy2Key; ZEnable = false; CullMode = None; } }
technique YUV4202RGB32_key { pass p0 { VertexShader = vsVideo; PixelShader = ps420Key; ZEnable = false; CullMode = None; } }
technique YUV4202RGB32_keyNoVS { pass p0 { VertexShader = vsVideoNoVS; PixelShader = ps420Key; ZEnable = false; CullMode = None; } }
