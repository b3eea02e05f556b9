#pragma once

class geARKMan;
class gfxDevice;
class gfxEffect;

// Loads "shader/<name>" from the archive and compiles it; true with the effect in *out.
bool geLoadShaderEffect(geARKMan* arkMan, gfxDevice* device, const char* name, const char* archive,
                        gfxEffect** out);
