#pragma once
// The engine's abstract display: window and back-buffer geometry, the font
// and texture caches, the clip ring, the scissor rectangle, the 2-D transform
// and projection of all flat drawing, display-list recording and the archive
// manager all art is read through. Most operations are empty here and do
// their work in the device display (geDisplayD3D). The class spans files by
// concern: geDisplay.cpp, _Math, _SoftVertex, _Caches, _DisplayLists, _Text.
#include <cstdint>

#include "engine/display/geDisplayTypes.h"
#include "engine/image/gePixelType.h"
#include "engine/math/Matrix44.h"
#include "platform/gfx/gfxTypes.h"

class geARKMan;
class geFile;
class geFont;
class geTexture;
class geDisplayList;
class gfxVertexBuffer;
class gfxIndexBuffer;
class gfxBaseTexture;

// Last error after an asset failed to open.
constexpr uint32_t GE_DISPLAY_ERR_ASSET = 0x80000005u;

// Values (32 bits each) of one transformed vertex of the software path.
constexpr int GE_SOFT_VERTEX_VALUES = 15;

// One record of the software vertex path.
struct geSoftVertexBuffer {
  int32_t vertexCount;
  uint32_t format;
  uint32_t flags;
  uint32_t* data;  // vertexCount transformed vertices of 15 values
};

class geDisplay {
 public:
  geDisplay();
  virtual ~geDisplay();
  geDisplay(const geDisplay&) = delete;
  geDisplay& operator=(const geDisplay&) = delete;

  // --- virtual operations, in slot order
  virtual void SetWireframe(bool on);
  virtual void SetTextScale(int flags, float x, float y);
  virtual bool IsDeviceReady();
  virtual int Init(gfxWindowHandle window, int width, int height, int depth,
                   const geDisplayInitRecord* record);
  virtual void ReleaseDeviceTexture(geTexture* texture);
  virtual void SetTextureShift(int n);
  virtual geFont* CreateFont();
  virtual int CreateDevice(const geDisplayInitRecord* record);
  virtual int Term();
  virtual int Clear();
  virtual int BeginScene();
  virtual int EndScene();
  virtual int RenderScene();
  virtual void FillRect(const geRect* rect, int flags, uint32_t colour);
  virtual void FillTriangle(const gePointF* points, int flags, uint32_t colour);
  virtual void DrawTexture(geTexture* texture, const geRect* target, const geRect* source, int ignored,
                           bool whole);
  virtual void DrawTextureEx(geTexture* texture, const geRect* target, const geRect* source, int ignored,
                             bool whole);
  virtual int DrawLine(const gePointF* points, int count, float width, int ignored, uint32_t colour);
  virtual int InitTexture(geTexture* texture);
  virtual void Vec4Transform(geVector4* out, const Matrix44* m, const geVector4* v);
  virtual void MatrixMultiply(Matrix44* out, const Matrix44* a, const Matrix44* b);
  virtual void Vec3Cross(geVector4* out, const geVector4* a, const geVector4* b);
  virtual float Vec3Dot(const geVector4* a, const geVector4* b);
  virtual void Vec3Normalize(geVector4* out, const geVector4* v);
  virtual void MatrixTranspose(Matrix44* out, const Matrix44* m);
  virtual void MatrixViewFromFrame(Matrix44* out, const Matrix44* m);
  virtual void Vec4Add(geVector4* out, const geVector4* a, const geVector4* b);
  virtual void Vec4Subtract(geVector4* out, const geVector4* a, const geVector4* b);
  virtual void Vec4Multiply(geVector4* out, const geVector4* a, const geVector4* b);
  virtual void Vec4Scale(geVector4* out, const geVector4* a, float factor);
  virtual void MatrixTranslate(Matrix44* out, const Matrix44* m, const geVector4* v);
  virtual void Vec4Copy(geVector4* out, const geVector4* in);
  virtual void MatrixCopy(Matrix44* out, const Matrix44* in);
  virtual void MatrixIdentity(Matrix44* out);
  virtual void MatrixRotateZ(Matrix44* out, const Matrix44* m, float angle);
  virtual void MatrixRotateX(Matrix44* out, const Matrix44* m, float angle);
  virtual void MatrixRotateY(Matrix44* out, const Matrix44* m, float angle);
  // out = Rz x Rx x Ry x m; m is left holding Rx x Ry x m.
  virtual void MatrixRotateYXZ(Matrix44* out, Matrix44* m, const geVector4* angles);
  virtual void Vec4Clamp(geVector4* out, const geVector4* v, float low, float high);
  virtual void LookAlong(Matrix44* out, const geVector4* eye, const geVector4* direction,
                         const geVector4* up);
  virtual void LookAlongRotated(Matrix44* out, const geVector4* eye, const geVector4* direction,
                                const geVector4* up, const geVector4* angles);
  virtual void SetProjectionParams(Matrix44* out, float focal, float xScale, float yScale, float xOffset,
                                   float yOffset, float depthLow, float depthHigh, float nearPlane,
                                   float farPlane);
  virtual void SetDefaultProjection(float fov, int* focalOut);
  virtual void PerspectiveFov(Matrix44* out, float fov, float aspect, float nearPlane, float farPlane,
                              int* focalOut);
  virtual float ProjectPoint(geVector4* out, const Matrix44* m, const geVector4* point);
  virtual void LookAt(Matrix44* out, const geVector4* eye, const geVector4* target, const geVector4* up);
  // Software vertex path.
  virtual geSoftVertexBuffer* CreateVertexBuffer(int vertexCount, int ignored, uint32_t format, int ignored2,
                                                 geSoftVertexBuffer** out);
  virtual uint32_t ResizeVertexBuffer(geSoftVertexBuffer* buffer, int vertexCount);
  virtual uint32_t* GetVertexBufferData(geSoftVertexBuffer* buffer);
  virtual void SetVertexBufferFlags(geSoftVertexBuffer* buffer, uint32_t flags);
  virtual void FreeVertexBuffers();
  virtual uint32_t* FindVertexBufferData(uint32_t format);
  virtual bool TransformVertices(const uint32_t* source, uint32_t* target, int count, const Matrix44* m);
  virtual bool TransformRange(int first, int count);
  virtual void SetFVF(uint32_t format);
  virtual void SetStreamSource(int stream, gfxVertexBuffer* buffer, int stride);
  virtual void SetIndices(gfxIndexBuffer* buffer, int ignored);
  virtual void SetTexture(int stage, gfxBaseTexture* texture);
  virtual int DrawIndexedPrimitive(int type, int firstVertex, int vertexCount, int startIndex,
                                   int triangleCount);
  virtual void SetTransform(int type, const Matrix44* m);
  virtual void UpdateTransforms();
  virtual void DrawTriangleHook(const uint32_t* a, const uint32_t* b, const uint32_t* c, int flag1, int flag2,
                                gfxBaseTexture* texture);
  // Clip a polygon of up to 24 transformed vertices (15 values each) in place; return the count left.
  virtual int ClipPolygonColor(uint32_t* vertices, int count);
  virtual int ClipPolygonDepth(uint32_t* vertices, int count);
  virtual int ClipPolygonTexture(uint32_t* vertices, int count);
  virtual uint32_t ClipCodeX(const float* v);
  virtual uint32_t ClipCodeY(const float* v);
  virtual uint32_t ClipCodeScreenX(const float* v);
  virtual uint32_t ClipCodeScreenY(const float* v);
  virtual uint32_t ClipCodeFar(const float* v);
  virtual uint32_t ClipCodeAll(const float* v);
  virtual uint32_t PackRGB(int r, int g, int b);
  virtual void* LockTexture(geTexture* texture, int* pitch);
  virtual void UnlockTexture(geTexture* texture);
  virtual geTexture* CreateBlankTexture(int width, int height, int pixelType, int ignored);
  virtual int ResizeDisplay(int width, int height);
  virtual void GetScreenRect(geRect* out);
  virtual void SetScissorRect(const geRect* rect);
  virtual void TransformPoint2D(const gePointF* point, gePoint* out);
  virtual void TransformRect2D(const geRect* rect, geRect* out);
  virtual void SetScissorRect2D(const geRect* rect);
  virtual void MapWindowPoint(const gePoint* point, gePoint* out, float zoom);
  virtual void GetScissorRect(geRect* out);
  virtual bool IsScissorOff();
  virtual bool IsRectUnset(const geRect* rect);
  virtual void ClearScissorRect();
  virtual void GetViewRect(geRect* out);
  virtual void SetMaterial(const geMaterial* material);
  virtual geDisplayList* CreateDisplayList(int primitiveType, uint32_t vertexFormat, int capacity,
                                           void* texture, int listValue);
  // The rectangle the display is shown in: the dialogs centre in it and the
  // ones that follow the display stretch to it. Here the display's own size.
  virtual void GetPresentRect(geRect* out);

  // --- fonts and textures
  geFont* LoadFont(const char* name, const char* folder, const char* archive);
  void ReleaseFont(geFont* font);
  geFont* GetDefaultFont();
  void ReleaseFontObject(geFont* font);
  geTexture* LoadTexture(const char* file, const char* folder, const char* archive, int pixelType,
                         bool rotate, bool rescale);
  geTexture* CreateTexture(int sourceKind, int pixelType, const void* pixels, const void* palette, int width,
                           int height, int pitch, int ignored, const char* name, bool dynamic);
  bool ReleaseTexture(geTexture* texture);
  // Reads a texture's file again into its pixels when the display dropped
  // them (sizes as first read); false when it has none and cannot read them.
  bool ReloadPixels(geTexture* texture);
  // The share of fully transparent pixels, read from the file again when the
  // display dropped the pixels.
  float TransparentFraction(geTexture* texture);
  int LoadAddressFile(const char* file, const char* folder, const char* archive, void* records,
                      int recordCount);
  uint32_t PackColor(uint32_t colour);
  uint32_t UnpackColor(uint32_t pixel);

  // --- clip ring, orientation, files
  void PushClipRect(const geRect* rect);
  const geRect* PopClipRect();
  const geRect* GetClipRect();
  void RotateRect(geRect* out, const geRect* rect);
  geFile* OpenFile(const char* name, const char* folder, const char* archive, uint32_t access);

  // --- display-list recording
  int BeginDisplayLists(DisplayListSet* set, float depth);
  geDisplayList* GetDisplayList(int primitiveType, uint32_t vertexFormat, int capacity, void* texture,
                                float depth, int listValue);
  DisplayListSet* EndDisplayLists();
  void DrawDisplayLists(DisplayListSet* set);
  void ResetDisplayLists(DisplayListSet* set);
  void DeleteDisplayLists(DisplayListSet* set);
  void SortDisplayLists(DisplayListSet* set);

  // --- 2-D transform and projection
  void SetTransform2D(const Matrix44* m);
  void SetScreenProjection(int windowWidth, int windowHeight, float scale, float xFactor, float yFactor);

  // --- text layout (geDisplay_Text.cpp). Inline codes: 2 colour (8 hex digits), 3 colour reset,
  // 4 hidden toggle, 9 tab, 10 new line, 13 ignored. Texts are UTF-8: measuring, cutting and
  // drawing all decode them through DecodeText.
  // Decodes text (length bytes, -1 up to its terminator) into the fonts' codes: code points 0 to
  // 127 and 160 to 255 stand for themselves, the Western characters the fonts keep at 128 to 159
  // come from their code points, any other code point becomes '?', and a byte that does not start
  // a well-formed UTF-8 sequence counts as the Western 8-bit character of that value. Stores at
  // most capacity - 1 codes and a terminating 0; returns the number stored. With byteStarts, the
  // byte offset where each stored code began is written there (capacity entries).
  static int DecodeText(const char* text, int length, uint32_t* out, int capacity, int* byteStarts = nullptr);
  int MeasureText(geFont* font, const char* text, int* width, int* height, bool wrap);
  int CountVisibleChars(const char* text);
  void MeasureTextNormalized(geFont* font, const char* text, int* width, int* height);
  geRect* NormalizedToScreenRect(geRect* out, const geRect* rect, bool round);
  geRect* ScreenToNormalizedRect(geRect* rect);
  char* TruncateText(geFont* font, char* out, const char* text, int ignored, int maxWidth, bool oneDot);
  int DrawText(const struct geTextRecord* record);
  int DrawTextNormalized(geFont* font, int x, int y, const char* text, int length, uint32_t colour,
                         uint32_t colour2, uint32_t shadowColour, const int* shadowOffsets, int value,
                         bool shadow, bool skip, int ignored, const geRect* clip, bool wrap, bool centre);
  int DrawRichText(geFont* font, int x, int y, const char* text, int length, uint32_t colour, uint32_t value1,
                   uint32_t value2, const geRect* clip, bool centre, int value3, int blur, int extraSpacing,
                   bool honourCodes, bool ignoreColourCodes, bool wrap, const int* tabStops, int tabCount,
                   int lastValue);
  int DrawWrappedText(geFont* font, int x, int y, const char* text, int length, uint32_t colour,
                      uint32_t colour2, int value, const geRect* rect, int flag, int direction);

  // --- state (public: the display is the engine's shared drawing context)
  uint32_t m_lastError = 0;
  int m_fontCount = 0;
  geFont** m_fonts = nullptr;
  int m_textureCount = 0;
  geTexture** m_textures = nullptr;
  const geDisplayInitRecord* m_initRecord = nullptr;
  int m_designWidth = 0;
  int m_designHeight = 0;
  gfxWindowHandle m_window = nullptr;
  int m_width = 0;
  int m_height = 0;
  int m_depth = 0;
  int m_orientation = 0;
  int m_viewWidth = 0;
  int m_viewHeight = 0;
  geRect m_viewRect{0, 0, 0, 0};
  float m_halfWidth = 0, m_halfHeight = 0, m_centreX = 0, m_centreY = 0;
  int m_pitch = 0;
  char m_baseFolder[260] = {};
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  float m_clipVolume[6] = {-1, 1, -1, 1, 0, 1};  // x low/high, y low/high, z low/high
  // Software vertex state.
  uint32_t* m_transformed = nullptr;
  geSoftVertexBuffer m_defaultBuffer{1, 0, 0, nullptr};
  geSoftVertexBuffer** m_vertexBuffers = nullptr;
  int m_vertexBufferCount = 0;
  uint32_t m_streamFormat = 0;
  gfxVertexBuffer* m_streamData = nullptr;
  int m_stream = 0;
  int m_streamStride = 0;
  gfxIndexBuffer* m_indexData = nullptr;
  int m_indexSize = 4;
  int m_transformedCount = 0;
  gfxBaseTexture* m_stageTextures[8] = {};
  Matrix44 m_world, m_view, m_projection, m_textureMatrix;
  Matrix44 m_worldViewProjection, m_viewProjection;
  bool m_transformsCurrent = false;
  geARKMan* m_arkMan = nullptr;
  int m_pixelType = GE_PIXEL_RGB565;
  int m_clipIndex = 0;
  geRect m_clipRects[16] = {};
  geRect m_clipRect{0, 0, 0, 0};  // 16.16 fixed point
  int m_textureShift = 0;
  int m_textScaleFlags = 0;
  float m_textScaleX = 1.0f;
  float m_textScaleY = 1.0f;
  geRect m_scissor{-1, -1, -1, -1};
  bool m_recording = false;
  DisplayListSet** m_sets = nullptr;
  int m_setCount = 0;
  float m_baseDepth = 0.0f;
  DisplayListSet* m_currentSet = nullptr;
  geMaterial m_material{};
  Matrix44 m_transform2D;
  Matrix44 m_projection2D;

 protected:
  void AppendTexture(geTexture* texture);
  void RemoveTexture(geTexture* texture);
};
