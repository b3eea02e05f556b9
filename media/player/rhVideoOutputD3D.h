#pragma once
// The window part and the GL output ("Direct3D output" in the library's
// kinds): pictures uploaded once per update into an L8 (4:2:0) or A8R8G8B8
// (YUY2) texture and turned into RGB on the graphics card by
// "yuy22rgb32.fx" from the library's archive "rh.ark".
//
// With the host's device there is one GL context and one thread: the decode
// thread writes a picture into the back buffer and ReleaseBuffer swaps it
// whole with the front buffer under a lock; RequestDraw only marks that a
// pass is wanted; the host runs DrawPass on its own thread (inside its
// render), which makes the textures, uploads the front buffer, draws the
// picture and calls the draw callback for the host's dialogs, then presents.
//
// Without a host device (own-device mode) Open makes an SDL window and a GL
// device of its own on the calling thread, and whoever drives the output
// runs the passes there through DrawDisplay.
//
// Overlay slots 1 to 7 are composed over the picture, blended: overlay
// textures (type 0) from their surface's buffer, render targets (type 1)
// drawn by their surface, and video (type 2) converted with the colour key.
// Their textures, the images' and the fonts' are made in the pass.
#include <atomic>
#include <mutex>
#include <vector>

#include "media/player/rhBaseOutput.h"
#include "media/player/rhWindowPos.h"
#include "platform/window/rhWindowRoute.h"

class gfxDevice;
class gfxDirect;
class gfxEffect;
class gfxVertexBuffer;
class rhFontD3D;
class rhImage;
class gfxTexture;
class gfxVertexDeclaration;
class rhWindow;
struct rhMsg;

// The window part: the output's window and its geometry.
class rhVideoOutputW32 : public rhBaseOutput {
 public:
  explicit rhVideoOutputW32(rhARKMan* ark);
  int SetDevice(void* device, void* window, const bool* presentWhole) override;
  int SetWindowRect(int x, int y, int width, int height) override;
  int SetFullscreen(bool on) override;
  void* GetWindowHandle() override { return m_Window; }
  rhRect GetClientArea() const override;
  void GetClientOrigin(int* x, int* y) const override;
  void GetParentOrigin(int* x, int* y) const override;
  // The system pointer's shape (an SDL cursor; none leaves it).
  int SetCursor(void* cursor) override;
  // The pointer in the window's client coordinates.
  void GetCursorClientPos(int* x, int* y) const;
  // The window procedure of the output's window and of the host's movie
  // window (the host passes its messages on).
  static int64_t WindowProcD3D(rhVideoOutputW32* output, const rhMsg& msg);

 protected:
  rhWindow* m_Window = nullptr;
};

// What became of the pictures the producer handed over: shown by a pass, or
// replaced by the next before any pass took them; late when shown more than
// a 24 fps picture's time after their hand-over, or never shown.
struct rhPictureStats {
  int released = 0, shown = 0, replaced = 0, late = 0;
};

// How a picture of width x height is held in a texture.
struct rhVideoTextureSize {
  int texWidth = 0, texHeight = 0;
  float tcu = 1.0f, tcv = 1.0f, tc2pc = 1.0f;
  int rgbWidth = 0, rgbHeight = 0;  // the RGB picture's texture
};

class rhVideoOutputD3D : public rhVideoOutputW32 {
 public:
  explicit rhVideoOutputD3D(rhARKMan* ark);
  ~rhVideoOutputD3D() override;

  // Raises to powers of two (pow2) and makes square (square) as the device
  // needs.
  static void SizeTexture(int* width, int* height, bool pow2, bool square);
  static rhVideoTextureSize VideoTextureSize(int width, int height, bool planar, bool pow2, bool square);

  // The colour key of the "_key" techniques (Y, U, V of 166, 35, 48), the
  // adjustment and the two distance thresholds.
  static constexpr float kColorKeyYUV[3] = {166.0f / 255.0f, 35.0f / 255.0f, 48.0f / 255.0f};
  static constexpr float kDistThresh2[2] = {0.08f, 0.16f};

  int SetDevice(void* device, void* window, const bool* presentWhole) override;
  int SetVideoFormat(const rhPictureFormat& format) override;
  int Open() override;
  int Close() override;
  int GetBuffer(uint8_t** buffer, int* pitch) override;
  int ReleaseBuffer() override;
  int RequestDraw(bool draw) override;
  int RestoreDeviceObjects() override;
  int InvalidateDeviceObjects() override;
  // The layout reads the picture's format, which the decode thread sets
  // under the picture lock as its decoder opens.
  int UpdateLayout(bool force) override;
  // Without a window of its own the host device's back buffer is the client
  // area.
  rhRect GetClientArea() const override;
  int CreateSurface(int index, rhSurface* surface, int width, int height, int textureType) override;
  int SetSurfaceDisposition(int index, int disposition, const rhRect& placement) override;
  // On the drawing thread (the pass takes a surface's clear request).
  int ClearSurface(int index) override;
  uint8_t* LockSurface(int index, int* pitch) override;
  int UnlockSurface(int index) override;
  // Own-device mode: a pass when one is wanted (the owner's thread); with the
  // host's device the host runs DrawPass.
  int DrawDisplay() override;

  // Images: the texture's size and extents now, the texture itself in the
  // pass that first draws the image. 0, or -1 for an image without pixels.
  int CreateImageTexture(rhImage* image);
  void ReleaseImageTexture(rhImage* image);
  // Draws the image over rect in the current transform (in a pass).
  int DrawImage(const rhRect& rect, rhImage* image, uint32_t colour);
  int DrawQuad(int width, int height, int x, int y, float u, float v) override;
  int DrawColorQuad(int width, int height, int x, int y, float u, float v, uint32_t colour) override;
  // A font made from a ".fnt" file's bytes (the caller owns it), or null.
  rhFontD3D* CreateVideoFont(const uint8_t* data, size_t size);
  void ForgetFont(rhFontD3D* font);
  // One batch of a font's triangles: -1 when not active.
  int DrawFontBatch(gfxTexture* texture, gfxVertexBuffer* vertices, int triangles);
  // The transport bar over the picture: E_FAIL (-1) without one.
  int DrawControls();
  gfxDevice* Device() const { return m_Device; }
  bool OwnsDevice() const { return m_OwnDevice; }
  rhPictureStats PictureStats();

  // The host's pass (on the host's thread): draws the last picture, the
  // draw callback over it, and presents. -1 when nothing was drawn (not
  // active, device lost, no effect). present false leaves presenting to the
  // caller.
  int DrawPass(bool present = true);

 private:
  bool LoadEffects();
  void ReleaseTextures();
  bool Upload();
  bool OpenOwnDevice();
  void CloseOwnDevice();
  // The own window's events, on the pumping thread.
  static void OnWindowEvent(void* user, rhWindowRoute::Message message, const rhWindowRoute::Position& at);
  // Points p become p x scale + origin in pixels of a target of w x h.
  void SetPixelTransform(gfxEffect* effect, float w, float h, float scale, float ox, float oy);
  bool MakeSlotTextures(int index);
  void UpdateSurface(int index);
  void RenderSlot(int index);
  void ComposeSlot(int index);
  void DrawTexturedQuad(const rhRect& r, float u, float v, uint32_t colour);
  void ReleaseDeviceResources();

  bool m_OwnDevice = false;
  // A move of the own window that full screen turned back, made by the next
  // pass (not inside the event pump).
  std::mutex m_MoveLock;
  bool m_MovePending = false;
  rhWindowPos m_PendingMove;
  gfxDirect* m_Direct = nullptr;
  rhWindow* m_OwnWindow = nullptr;
  gfxVertexDeclaration* m_ColorDecl = nullptr;
  std::atomic<bool> m_SlotDirty[kSlots] = {};
  // The slots 1 to 7: made and placed by their producers (the overlay
  // stream's decode thread among them), read by the pass.
  std::recursive_mutex m_SlotsLock;
  std::mutex m_ObjectsLock;  // the image and font lists
  std::vector<rhImage*> m_Images;
  std::vector<rhFontD3D*> m_Fonts;
  bool m_InPass = false;
  rhPictureStats m_Stats;      // under m_PictureLock
  int64_t m_ReleasedAtUs = 0;  // the newest picture's hand-over

  gfxDevice* m_Device = nullptr;
  const bool* m_PresentWhole = nullptr;
  gfxEffect* m_Effect = nullptr;
  gfxEffect* m_OverlayEffect = nullptr;
  gfxVertexDeclaration* m_Decl = nullptr;
  gfxTexture* m_YuvTexture = nullptr;
  rhVideoTextureSize m_TexSize;
  bool m_Pow2 = false, m_Square = false;

  // Picture hand-over between the decode thread and the pass.
  std::mutex m_PictureLock;
  std::vector<uint8_t> m_Back, m_Front;
  int m_Pitch = 0, m_Rows = 0;
  bool m_NewPicture = false, m_HasPicture = false, m_FormatChanged = false;
  std::atomic<bool> m_PassWanted{false};
  bool m_Opened = false;
  std::atomic<bool> m_LayoutDirty{true};
};
