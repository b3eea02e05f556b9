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
#include <atomic>
#include <mutex>
#include <vector>

#include "video/player/rhBaseOutput.h"

class gfxDevice;
class gfxEffect;
class gfxTexture;
class gfxVertexDeclaration;
class rhWindow;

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

 protected:
  rhWindow* m_Window = nullptr;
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

  int SetDevice(void* device, void* window, const bool* presentWhole) override;
  int SetVideoFormat(const rhPictureFormat& format) override;
  int Open() override;
  int Close() override;
  int GetBuffer(uint8_t** buffer, int* pitch) override;
  int ReleaseBuffer() override;
  int RequestDraw(bool draw) override;
  int RestoreDeviceObjects() override;
  int InvalidateDeviceObjects() override;
  // Without a window of its own the host device's back buffer is the client
  // area.
  rhRect GetClientArea() const override;

  // The host's pass (on the host's thread): draws the last picture, the
  // draw callback over it, and presents. -1 when nothing was drawn (not
  // active, device lost, no effect). present false leaves presenting to the
  // caller.
  int DrawPass(bool present = true);
  // A pass has been asked for since the last one.
  bool PassWanted() const { return m_PassWanted.load(); }
  const rhVideoTextureSize& TextureSize() const { return m_TexSize; }
  bool HasEffect() const { return m_Effect != nullptr; }

 private:
  bool LoadEffects();
  void ReleaseTextures();
  bool Upload();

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
