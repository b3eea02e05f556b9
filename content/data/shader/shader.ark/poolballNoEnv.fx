// Balls seen in another ball's reflection: lit, no environment.
parameter matrix worldViewProj;
parameter matrix modelToWorld;
parameter float4 lightAmbient;
parameter float4 lightAtten;
parameter float4 lightPosition;
parameter float lightLength;
parameter texture diffuse { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Wrap; AddressV = Clamp; }

vertexshader vsNoEnv model 2.0 <<<
out vec3 vWorld;
out vec3 vNormal;
out vec2 vTex;
void main() {
  gl_Position = inPosition * worldViewProj;
  vWorld = (inPosition * modelToWorld).xyz;
  vNormal = normalize(inNormal * mat3(modelToWorld));
  vTex = inTexCoord0;
}
>>>
pixelshader psNoEnv model 2.0 <<<
in vec3 vWorld;
in vec3 vNormal;
in vec2 vTex;
void main() {
  vec3 l = lightPosition.xyz;
  l.x += clamp(vWorld.x - l.x, -lightLength * 0.5, lightLength * 0.5);
  vec3 toLight = l - vWorld;
  float dist = length(toLight);
  float atten = min(1.0 / max(lightAtten.x + lightAtten.y * dist + lightAtten.z * dist * dist, 1e-4), 1.5);
  float nl = max(dot(normalize(vNormal), toLight / max(dist, 1e-4)), 0.0);
  vec4 base = texture(diffuse, vTex);
  outColor = vec4(base.rgb * (lightAmbient.rgb + vec3(nl * atten)), 1.0);
}
>>>
technique PoolBallNoEnv { pass p0 { VertexShader = vsNoEnv; PixelShader = psNoEnv;
  ZEnable = true; ZWriteEnable = true; CullMode = None; } }
