/*
 * Renders random dirt decals into the six faces of a ball's cube map and stores each face as a DDS
 * file, from which a map can be filled again without painting. One routine does all painting: it
 * loads the decals with their alpha scaled for the condition, scatters splats over the sphere,
 * draws them face by face and caches a ball before it moves to the next. The cache folder, the
 * last painted condition and the statistics are shared state. Painting takes over the device's
 * target, depth surface and viewport and puts them back at the end.
 */
#include "render/balls/DirtMaps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geFile.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxSurface.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexBuffer.h"
#include "platform/sys/PlatformFolders.h"
#include "render/balls/BallD3D.h"
#include "render/balls/CubeFaces.h"
#include "render/balls/DdsFile.h"
#include "render/camera/ViewMath.h"

// Row order is also drawing order, so later rows are blended over earlier ones. The two counts are
// factors, not numbers of splats; a zero keeps the decal off that kind of ball, as the third row's
// objectCount does.
const DirtDecal kDirtDecals[kDirtDecalCount] = {
    {"Dirt_Small_01.tga", 0.4f, 0.7f, 1, 1, 0.94f, 0.9f, 0.8f},
    {"Dirt_Small_02.tga", 0.06f, 0.3f, 1, 0, 0, 0, 2},
    {"Dirt_Small_03.tga", 0.1f, 0, 1, 0.1f, 0.53f, 1, 0.8f},
    {"Dirt_Small_04.tga", 0.2f, 0.1f, 1, 0.5f, 0.2f, 0.1f, 1.5f},
    {"Dirt_Small_05.tga", 0.25f, 0.1f, 1, 0.1f, 0.53f, 1, 2},
    {"Dirt_Small_06.tga", 0.2f, 0.2f, 1, 0, 0, 0, 3},
    {"Dirt_Small_07.tga", 0.2f, 0.05f, 1, 0.1f, 0.53f, 1, 1.25f},
    {"Dirt_Small_08.tga", 0.3f, 0.4f, 1, 1, 0.8f, 0.7f, 3},
    {"Dirt_Small_09.tga", 0.2f, 0.03f, 1, 0.1f, 0.53f, 1, 1.5f},
    {"Dirt_Small_10.tga", 0.2f, 0.04f, 1, 0.1f, 0.53f, 1, 2},
    {"Dirt_Small_11.tga", 0.2f, 0.8f, 1, 1, 0.94f, 0.85f, 2},
    {"Dirt_Small_12.tga", 0.1f, 0.1f, 1, 0, 0, 0, 3},
    {"Dirt_Small_13.tga", 0.1f, 0.1f, 1, 0.8f, 0.5f, 0.7f, 1.5f},
    {"Dirt_Small_14.tga", 0.6f, 0.6f, 1, 0, 0, 0, 2.5f},
    {"Dirt_Small_15.tga", 0.2f, 0.2f, 1, 1, 0.94f, 0.85f, 1},
    {"Dirt_Small_16.tga", 0.03f, 0.03f, 1, 0.8f, 0.6f, 0.9f, 1},
    {"Dirt_Small_17.tga", 0.1f, 0.1f, 1, 0, 0, 0, 2},
    {"Dirt_Small_18.tga", 0.1f, 0.1f, 1, 0, 0, 0, 1.5f},
    {"Dirt_Small_19.tga", 0.02f, 0.05f, 1, 0, 0, 0, 2.5f},
    {"Dirt_Small_20.tga", 0.1f, 0.3f, 2, 0.8f, 0.6f, 0.5f, 2.5f},
    {"Dirt_Small_21.tga", 0.2f, 0.2f, 1, 0, 0, 0, 4},
    {"Dirt_Small_22.tga", 0.1f, 0.1f, 1, 0, 0, 0, 2},
};
const float kDirtCountFactor[4] = {300, 170, 75, 50};
const float kDirtAlphaFactor[4] = {2.0f, 1.8f, 1.5f, 1.0f};

namespace {

const char* const kFaceNames[6] = {"px", "nx", "py", "ny", "pz", "nz"};
DirtStats g_stats;

// Keeps the index into the two four-entry condition tables in range: 7 and -1 both give 1.
int Condition(int c) { return c >= 0 && c <= 3 ? c : 1; }

// A function-local static is built on first use, so the folder can be read or set at any point of
// start-up.
std::string& CacheFolder() {
  static std::string folder;
  return folder;
}

gfxDevice* Device() { return BallD3D::Display() ? BallD3D::Display()->GetDevice() : nullptr; }

// One decal as a texture; none (logged) when its file is missing or unsound.
gfxTexture* LoadDecal(gfxDevice* device, int k, int condition, std::vector<uint8_t>& buffer) {
  char name[96];
  std::snprintf(name, sizeof(name), "dirt/%s", kDirtDecals[k].file);
  geFile* file = BallD3D::Display()
                     ? BallD3D::Display()->OpenFile(name, "art/balls", "balls.ark", 0x80000000u)
                     : nullptr;
  if (!file) {
    geLogPrintf(g_MessageLogger, 0, 0, "*** ERROR - dirt file %s not found in ark file", name);
    return nullptr;
  }
  const int size = file->Size();
  // The buffer belongs to the caller and is reused from decal to decal. An empty file leaves got
  // at 0, which turns into offset -1 and ends in the error branch below.
  buffer.resize(size > 0 ? (size_t)size : 0);
  const int got = size > 0 ? file->Read(buffer.data(), size) : 0;
  // The file is closed and deleted before the checks, so none of the early returns below has to do
  // it.
  file->Close();
  delete file;
  const int offset = got > 0 ? DirtDecalImageOffset(buffer.data(), (size_t)got) : -1;
  geTexture image;
  if (offset < 0 ||
      image.LoadFromMemory(buffer.data() + offset, (size_t)got - (size_t)offset, GE_PIXEL_BGRA32) != 0 ||
      image.m_pixels == nullptr) {
    geLogPrintf(
        g_MessageLogger, 0, 0,
        offset < 0 ? "*** ERROR - dirt file %s not found in ark file" : "Create smudge texture failed", name);
    return nullptr;
  }
  gfxTexture* tex = nullptr;
  const uint32_t w = image.m_width, h = image.m_height;
  if (GFX_FAILED(device->CreateTexture(w, h, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &tex))) {
    geLogPrintf(g_MessageLogger, 0, 0, "Create smudge texture failed");
    return nullptr;
  }
  gfxLockedRect rect;
  if (GFX_SUCCEEDED(tex->LockRect(0, &rect, nullptr, 0))) {
    for (uint32_t y = 0; y < h; ++y) {
      // Source rows are packed at w * 4 bytes while locked rows start Pitch bytes apart, so the
      // copy must go row by row.
      const uint8_t* src = image.m_pixels + (size_t)y * w * 4;
      uint8_t* dst = static_cast<uint8_t*>(rect.pBits) + (size_t)y * (size_t)rect.Pitch;
      for (uint32_t x = 0; x < w; ++x) {
        for (int c = 0; c < 3; ++c) dst[4 * x + c] = src[4 * x + c];
        // Alpha is baked in for this condition, which is why the textures are loaded anew for each
        // painting instead of being kept.
        dst[4 * x + 3] = DirtScaleAlpha(src[4 * x + 3], k, condition);
      }
    }
    tex->UnlockRect(0);
  }
  return tex;
}

}  // namespace

// Ball 0 takes the cue factor. The product is truncated: decal 0 on the cue ball at condition 0
// gives 0.4 * 300 = 120 splats, and decal 1 at condition 2 gives 0.06 * 75 = 4.5, so 4. An unknown
// decal gives 0.
int DirtSplatCount(int ball, int decal, int condition) {
  if (decal < 0 || decal >= kDirtDecalCount) return 0;
  const float factor = ball == 0 ? kDirtDecals[decal].cueCount : kDirtDecals[decal].objectCount;
  return (int)(factor * kDirtCountFactor[Condition(condition)]);
}

// The cap stops strong decals from wrapping round in the byte: alpha 200 with decal 1 at condition
// 0 is 200 * 2 * 2 = 800 and becomes 255. The decal index is not checked here, so the caller must
// keep it below kDirtDecalCount.
uint8_t DirtScaleAlpha(uint8_t alpha, int decal, int condition) {
  const float a = (float)alpha * kDirtDecals[decal].alphaScale * kDirtAlphaFactor[Condition(condition)];
  return (uint8_t)std::min(255, (int)a);
}

int DirtDecalImageOffset(const uint8_t* data, size_t length) {
  if (data == nullptr || length < 3) return -1;
  if (data[2] == 2 || data[2] == 10) return 0;
  // The strict comparison leaves at least one byte after the 52 skipped: a length of 53 passes, 52
  // gives -1. LoadDecal relies on this when it subtracts the offset from the length.
  return length > 52 ? 52 : -1;
}

// The default folder is looked up on the first call and then kept. A folder set beforehand wins,
// and after a failed lookup the name is cleared, so the next call tries again.
const std::string& DirtCacheFolder() {
  std::string& f = CacheFolder();
  if (f.empty() &&
      platform::GetUserFolder(platform::kFolderLocalData, "Rackhall 4/dezoriv/local/balls", true, &f) != 0)
    f.clear();
  return f;
}

void SetDirtCacheFolder(const std::string& folder) { CacheFolder() = folder; }

// Ball 3, face 2 gives "3cmpy.dds" in the cache folder. Storing and loading both build their paths
// here, so they stay in step; a face outside 0 to 5 reads as px.
std::string DirtCacheFile(int ball, int face) {
  char base[512];
  std::snprintf(base, sizeof(base), "%s/%dcm", DirtCacheFolder().c_str(), ball);
  char name[600];
  std::snprintf(name, sizeof(name), "%s%s.dds", base, kFaceNames[face < 0 || face > 5 ? 0 : face]);
  return name;
}

const DirtStats& LastDirtStats() { return g_stats; }

// Reads each face back from the device and writes it to its cache file. The checks are chained
// through ok, so a failed step skips the rest for that face only; the face surface is released
// either way and the next face is still tried.
void StoreDirtCubeMapDDS(gfxCubeTexture* cube, int ball) {
  gfxDevice* device = Device();
  std::vector<uint32_t> pixels((size_t)kDirtMapSize * kDirtMapSize);
  for (int f = 0; f < 6; ++f) {
    gfxSurface* face = nullptr;
    bool ok = cube && device && GFX_SUCCEEDED(cube->GetCubeMapSurface((uint32_t)f, 0, &face));
    ok = ok && GFX_SUCCEEDED(device->GetRenderTargetData(face, pixels.data(), (uint32_t)pixels.size()));
    ok = ok && WriteDdsArgb(DirtCacheFile(ball, f), pixels.data(), kDirtMapSize, kDirtMapSize);
    if (face) face->Release();
    if (!ok) geLogPrintf(g_MessageLogger, 0, 0, "*** ERROR - StoreDirtCubeMapDDS");
  }
}

// Fills the cube face by face from the cache. One bad face makes the result false but does not
// stop the others, so a false return can still leave some faces freshly loaded.
bool LoadDirtCubeMapDDS(gfxCubeTexture* cube, int ball) {
  if (!cube) return false;
  std::vector<uint32_t> pixels;
  bool all = true;
  for (int f = 0; f < 6; ++f) {
    const std::string path = DirtCacheFile(ball, f);
    if (!ReadDdsArgb(path, kDirtMapSize, kDirtMapSize, &pixels)) {
      geLogPrintf(g_MessageLogger, 0, 1, "LoadDirtCubeMapDDS - %s missing or damaged", path.c_str());
      all = false;
      continue;
    }
    gfxLockedRect rect;
    if (GFX_FAILED(cube->LockRect((uint32_t)f, 0, &rect, nullptr, 0))) {
      all = false;
      continue;
    }
    // Rows of the locked face are Pitch bytes apart, which need not equal 128 * 4, hence a copy
    // for each row.
    for (int y = 0; y < kDirtMapSize; ++y)
      std::copy_n(
          pixels.data() + (size_t)y * kDirtMapSize, kDirtMapSize,
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rect.pBits) + (size_t)y * (size_t)rect.Pitch));
    cube->UnlockRect((uint32_t)f, 0);
  }
  return all;
}

namespace {

// Remembered for RepaintDirtCubeMap. It changes only once the device has been found ready, so a
// skipped painting leaves the old value.
int g_paintedCondition = 1;

// Paints the dirt maps of balls first to end - 1 and caches each.
void PaintDirtCubeMaps(int first, int end, int condition) {
  gfxDevice* device = Device();
  // Cleared before the device check, so a painting that could not run reports zeros and not the
  // figures of the one before.
  g_stats = DirtStats{};
  if (!device || !BallD3D::Display()->IsDeviceReady()) return;
  condition = Condition(condition);
  g_paintedCondition = condition;
  // The current target and depth surface are fetched with a reference each, which is given back
  // after they are restored at the end.
  gfxSurface *oldTarget = nullptr, *oldDepth = nullptr;
  device->GetRenderTarget(0, &oldTarget);
  device->GetDepthStencilSurface(&oldDepth);
  gfxViewport savedViewport{};
  device->GetViewport(&savedViewport);
  // No depth surface is bound while painting: splats are layered by drawing order alone.
  device->SetDepthStencilSurface(nullptr);

  gfxTexture* decals[kDirtDecalCount] = {};
  {
    std::vector<uint8_t> buffer;
    for (int k = 0; k < kDirtDecalCount; ++k) decals[k] = LoadDecal(device, k, condition, buffer);
  }
  // The splat quad: a 2 x 2 square facing the origin 10 along +x (position, uv).
  const float quad[4][5] = {{10, 1, -1, 0, 0}, {10, -1, -1, 0, 1}, {10, 1, 1, 1, 0}, {10, -1, 1, 1, 1}};
  gfxVertexBuffer* vb = nullptr;
  if (GFX_SUCCEEDED(
          device->CreateVertexBuffer(sizeof(quad), GFXUSAGE_WRITEONLY, 0x102, GFXPOOL_MANAGED, &vb))) {
    void* p = nullptr;
    if (GFX_SUCCEEDED(vb->Lock(0, sizeof(quad), &p, 0))) {
      std::memcpy(p, quad, sizeof(quad));
      vb->Unlock();
    }
  }
  gfxEffect* fx = BallD3D::DirtEffect();
  if (fx && vb) {
    fx->SetTechnique("PoolBallDirt");
    device->SetVertexDeclaration(BallD3D::DirtDeclaration());
    uint32_t passes = 0;
    // With this flag the effect does not save and restore device state around its passes, so the
    // clean-up at the end has to unbind the shaders and texture and reset blending and culling
    // itself.
    fx->Begin(&passes, GFXFX_DONOTSAVESTATE);
    fx->BeginPass(0);
    gfxMatrix proj;
    // A right angle of view with aspect 1 makes each view cover exactly one cube face, so the six
    // faces meet without gap or overlap.
    gfxMatrixPerspectiveFovLH(&proj, 3.14159265f / 2.0f, 1.0f, 0.1f, 100.0f);
    gfxMatrix faceView[6];
    for (int f = 0; f < 6; ++f) CubeFaceView(f, &faceView[f]);
    std::vector<float> vertices;  // a ball's runs: position and uv
    for (int i = std::max(first, 0); i < end && i < kBallCount; ++i) {
      gfxCubeTexture* cube = BallD3D::MakeDirtCube(i);
      // A ball without a cube is passed over before any random number is drawn for it.
      if (!cube) continue;
      gfxSurface* faces[6] = {};
      for (int f = 0; f < 6; ++f)
        if (GFX_FAILED(cube->GetCubeMapSurface((uint32_t)f, 0, &faces[f]))) faces[f] = nullptr;
      // The ball's splats first (their random draws in the same order), then
      // each face drawn with them in turn: one target switch a face, not a draw.
      struct Splat {
        int decal;
        Vec3 centre;
        gfxMatrix world;
      };
      std::vector<Splat> splats;
      for (int k = 0; k < kDirtDecalCount; ++k) {
        const int count = DirtSplatCount(i, k, condition);
        for (int n = 0; n < count; ++n) {
          // Three uniform numbers make a uniformly random rotation, so splats do not crowd at
          // poles. u1 shares the unit length between two sine and cosine pairs, whose squares sum
          // to (1 - u1) + u1 = 1. With u1 = 0.25 and u2 = u3 = 0 the terms are 0, 0.866, 0 and
          // 0.5. The method expects numbers from 0 to 1; a larger u1 would put a negative value
          // under the root.
          const float u1 = RandomFloat(), u2 = RandomFloat(), u3 = RandomFloat();
          const Quat q{std::sin(2 * M_PI * u2) * std::sqrt(1 - u1),
                       std::cos(2 * M_PI * u2) * std::sqrt(1 - u1), std::sin(2 * M_PI * u3) * std::sqrt(u1),
                       std::cos(2 * M_PI * u3) * std::sqrt(u1)};
          const Vec3 a1 = viewmath::AxisX(q), a2 = viewmath::AxisY(q), a3 = viewmath::AxisZ(q);
          // The splat grows by coming nearer, not by a wider quad. With size 1 and a random 0.5,
          // scale is 1.5 and the quad moves from distance 10 to 6.67, so its half angle goes from
          // about 5.7 to 8.5 degrees.
          const float scale = (RandomFloat() + 1.0f) * kDirtDecals[k].size;
          // world = S x M: M has rows A1, A2, -A3; S scales x by 1 / s.
          Splat splat{k, a1, {}};
          // Points are row vectors here, so the quad's centre (10, 0, 0) lands on A1 * 10 / scale.
          // That is why A1 alone is kept as the splat's centre: only its direction matters to the
          // facing test.
          gfxMatrixIdentity(&splat.world);
          const Vec3 rows[3] = {a1 * (1.0 / scale), a2, -a3};
          for (int r = 0; r < 3; ++r) {
            splat.world.m[r][0] = (float)rows[r].x;
            splat.world.m[r][1] = (float)rows[r].y;
            splat.world.m[r][2] = (float)rows[r].z;
          }
          // The random numbers are drawn and the splat counted even when its decal failed to load,
          // so a missing file does not shift the places of the other decals.
          ++g_stats.splats;
          if (decals[k]) splats.push_back(splat);
        }
      }
      // Each face draws its splats in their order, a run of one decal's
      // splats in one draw: their quads placed in the face's view here, the
      // projection left to the shader (the blend sees the same sequence).
      // The ball's runs share one upload: a draw of its own vertices each
      // would leave the rasteriser holding memory for every one of them.
      struct Run {
        int face, decal;
        uint32_t first, count;  // vertices
      };
      // Runs are added in rising face order, and the drawing loop further down depends on that to
      // walk them with a single index.
      std::vector<Run> runs;
      vertices.clear();
      for (int f = 0; f < 6; ++f) {
        // A face without a surface adds no runs, and all the splats kept for the ball count as
        // skipped on it.
        if (!faces[f]) {
          g_stats.skips += (int)splats.size();
          continue;
        }
        float dir[3];
        CubeFaceDirection(f, dir);
        // There is no step in this loop head: the inner loop moves the index on, and always by at
        // least one, since the first splat matches its own decal. Splats were gathered decal by
        // decal, so a decal gives at most one run per face.
        for (size_t at = 0; at < splats.size();) {
          const int decal = splats[at].decal;
          const uint32_t first = (uint32_t)(vertices.size() / 5);
          for (; at < splats.size() && splats[at].decal == decal; ++at) {
            const Splat& splat = splats[at];
            // Testing only the centre is enough at the present sizes. A face's corners lie 54.7
            // degrees off its axis, and the largest splat (size 2, scale up to 4, distance 2.5)
            // reaches about 29.5 degrees from its centre, together less than 90. A decal size
            // above about 2.5 would break this and cut splats off at face edges.
            const Vec3& a1 = splat.centre;
            // The splat lies about A1 (its quad's centre); faces turned away cannot show it.
            if (dir[0] * a1.x + dir[1] * a1.y + dir[2] * a1.z < 0.0) {
              ++g_stats.skips;
              continue;
            }
            gfxMatrix worldView;
            gfxMatrixMultiply(&worldView, &splat.world, &faceView[f]);
            // The strip's two triangles as a list: 0 1 2 and 2 1 3.
            for (int v : {0, 1, 2, 2, 1, 3}) {
              gfxVector3 p{quad[v][0], quad[v][1], quad[v][2]}, out;
              gfxVec3TransformCoord(&out, &p, &worldView);
              vertices.insert(vertices.end(), {out.x, out.y, out.z, quad[v][3], quad[v][4]});
            }
            // Counts a splat once for each face it is placed on, not device draw calls, so one
            // splat can add several.
            ++g_stats.draws;
          }
          const uint32_t count = (uint32_t)(vertices.size() / 5) - first;
          // A run whose splats were all turned away is dropped, so no draw of zero triangles is
          // issued.
          if (count > 0) runs.push_back({f, decal, first, count});
        }
      }
      gfxVertexBuffer* splatVb = nullptr;
      const uint32_t bytes = (uint32_t)(vertices.size() * sizeof(float));
      void* p = nullptr;
      // With no vertices there is nothing to upload and nothing to report; the faces are still
      // cleared and cached as plain grey.
      if (bytes > 0 &&
          GFX_SUCCEEDED(
              device->CreateVertexBuffer(bytes, GFXUSAGE_WRITEONLY, 0x102, GFXPOOL_MANAGED, &splatVb)) &&
          GFX_SUCCEEDED(splatVb->Lock(0, bytes, &p, 0))) {
        std::memcpy(p, vertices.data(), bytes);
        splatVb->Unlock();
      } else if (bytes > 0) {
        geLogPrintf(g_MessageLogger, 0, 0, "GenerateDirtCubeMaps - no vertex buffer for ball %d", i);
        // Without a filled buffer the runs must go, because drawing them would read vertices that
        // were never uploaded. The faces are then only cleared.
        runs.clear();
      }
      const auto drawRun = [&](const Run& run) {
        device->BeginScene();
        fx->SetTexture("diffuse", decals[run.decal]);
        const gfxVector4 colour{kDirtDecals[run.decal].r, kDirtDecals[run.decal].g, kDirtDecals[run.decal].b,
                                0.0f};
        fx->SetVector("color", &colour);
        // The parameters change inside an open pass, so they reach the device only through this
        // call. It also carries the projection matrix set before the face loop.
        fx->CommitChanges();
        // The stride of 20 bytes is five floats, position and uv, and must match how the vertices
        // were packed above.
        device->SetStreamSource(0, splatVb, 0, 20);
        device->DrawPrimitive(GFXPT_TRIANGLELIST, run.first, run.count / 3);
        device->EndScene();
      };
      fx->SetMatrix("worldViewProj", &proj);
      // Face by face: cleared to grey without alpha, its runs drawn, and the
      // drawing waited for before the next target. A rasteriser that draws
      // behind the caller would otherwise queue a scene for every face and
      // keep the memory of that many for the rest of the run.
      size_t next = 0;
      for (int f = 0; f < 6; ++f) {
        if (!faces[f]) continue;
        device->SetRenderTarget(0, faces[f]);
        device->Clear(0, nullptr, GFXCLEAR_TARGET, 0x00B0B0B0u, 1.0f, 0);
        const gfxViewport vp{0, 0, kDirtMapSize, kDirtMapSize, 0.0f, 1.0f};
        device->SetViewport(&vp);
        // The index carries over from face to face, taking up each face's runs where the last face
        // stopped.
        for (; next < runs.size() && runs[next].face == f; ++next) drawRun(runs[next]);
        device->WaitForDrawing();
      }
      // The buffer is unbound before it is released, so the device does not keep hold of it.
      device->SetStreamSource(0, nullptr, 0, 0);
      if (splatVb) splatVb->Release();
      StoreDirtCubeMapDDS(cube, i);
      for (gfxSurface* s : faces)
        if (s) s->Release();
    }
    fx->EndPass();
    fx->End();
  }
  geLogPrintf(g_MessageLogger, 0, 5, "dirt draws = %d, skips = %d", g_stats.draws, g_stats.skips);
  // Target and depth surface go back before the viewport, since in Direct3D 9 setting a target
  // resets the viewport.
  device->SetRenderTarget(0, oldTarget);
  device->SetDepthStencilSurface(oldDepth);
  if (oldTarget) oldTarget->Release();
  if (oldDepth) oldDepth->Release();
  device->SetViewport(&savedViewport);
  device->SetStreamSource(0, nullptr, 0, 0);
  device->SetTexture(0, nullptr);
  device->SetVertexShader(nullptr);
  device->SetPixelShader(nullptr);
  if (vb) vb->Release();
  for (gfxTexture* t : decals)
    if (t) t->Release();
  // These two states are set to fixed values, not to what they were on entry; a caller that needs
  // others must set them again.
  device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(GFXRS_CULLMODE, GFXCULL_CW);
}

}  // namespace

void GenerateDirtCubeMaps(int ballCount, int condition) {
  if (BallD3D::Display() && BallD3D::Display()->IsDeviceReady()) BallD3D::KeepDirtCubes(ballCount);
  PaintDirtCubeMaps(0, ballCount, condition);
}

// Draws new random numbers, so the ball gets a new pattern and not its old one, and the statistics
// afterwards cover this ball alone.
void RepaintDirtCubeMap(int ball) { PaintDirtCubeMaps(ball, ball + 1, g_paintedCondition); }
