// Program linking shared by the fixed-function, present and effect programs:
// every program binds the same attribute locations and fragment output.
#include <string>

#include "platform/gfx/gfxDeviceImpl.h"

// Returns the shader, owned by the caller, or 0 after appending the driver's log to errors. Both
// errors and name may be null. A GL context must be current.
GLuint gfxCompileShader(GLenum kind, const char* src, std::string* errors, const char* name) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero-filled, so the text stays terminated even if the driver writes nothing; a longer log is
    // cut to fit.
    char log[4096] = {};
    glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
    if (errors)
      *errors += std::string(name ? name : "") + " (" + (kind == GL_VERTEX_SHADER ? "vertex" : "pixel") +
                 "): " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint gfxLinkProgram(const char* vs, const char* fs, std::string* errors, const char* name) {
  // Both stages are compiled before either result is checked, so one call reports the errors of
  // both. If just one succeeds, it is deleted below.
  GLuint v = gfxCompileShader(GL_VERTEX_SHADER, vs, errors, name);
  GLuint f = gfxCompileShader(GL_FRAGMENT_SHADER, fs, errors, name);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  static const char* names[GFXATTR_COUNT] = {"inPosition",     "inNormal",  "inColor",    "inTexCoord0",
                                             "inTexCoord1",    "inTangent", "inBinormal", "inBlendWeight",
                                             "inBlendIndices", "inColor1"};
  // Locations take effect at link time, so they must be bound before glLinkProgram. The order of
  // names is the order of the attribute indices, and the two must change together.
  for (GLuint i = 0; i < GFXATTR_COUNT; ++i) glBindAttribLocation(p, i, names[i]);
  glBindFragDataLocation(p, 0, "rh_FragColor");
  glLinkProgram(p);
  // Detached, the compiled stages are freed now rather than with the program.
  glDetachShader(p, v);
  glDetachShader(p, f);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // The shaders are already gone here, so on a failed link the program is all that is left to
  // delete.
  if (!ok) {
    char log[4096] = {};
    glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
    if (errors) *errors += std::string(name ? name : "") + " (link): " + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}
