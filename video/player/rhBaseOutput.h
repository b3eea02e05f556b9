#pragma once
// What the input and the video decoder need of a video output: the picture
// format, a surface to copy pictures into and its kind. The outputs that draw
// derive from it.
#include <cstdint>

struct rhPictureFormat {
  int width = 0;
  int height = 0;
  float aspect = 1.0f;  // sample aspect ratio
  int planar = 1;
};

class rhBaseOutput {
 public:
  // 0 null, 1 window only, 3 Direct3D; pictures are copied for these.
  static constexpr int kNull = 0, kWindow = 1, kDirect3D = 3;

  virtual ~rhBaseOutput() = default;
  virtual int GetKind() const { return kNull; }
  virtual int SetFormat(const rhPictureFormat& format) {
    m_format = format;
    return 0;
  }
  const rhPictureFormat& GetFormat() const { return m_format; }
  // The surface to write a picture into and its pitch in bytes; null when
  // there is none.
  virtual uint8_t* LockSurface(int* pitch) {
    if (pitch) *pitch = 0;
    return nullptr;
  }
  virtual void UnlockSurface(bool /*changed*/) {}
  virtual void Refresh() {}

 protected:
  rhPictureFormat m_format;
};
