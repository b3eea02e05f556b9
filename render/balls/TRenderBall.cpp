/*
 * Holds what is needed to draw the balls: meshes at five levels of detail in a standard and a
 * pro-cue set, a shadow mesh, and a texture and colour for each ball. SetBallInfo stores style,
 * condition and pro-cue flag, and SetBallColors then uses them, so it has to come second.
 * SetBallColors reloads the textures and has the dirt maps painted only when style, colour set or
 * ball count has changed. The remaining functions answer questions for the drawing code: which
 * texture, which level, which mesh and how strong a shadow.
 */
#include "render/balls/TRenderBall.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/mesh/geMeshDX.h"
#include "match/game/Game.h"
#include "physics/table/TableParameters.h"
#include "render/balls/DirtMaps.h"
#include "render/scene/MeshFactory.h"

TRenderBall* g_RenderBall = nullptr;

// Indexed by the ball style, 0 to 7; styles 0 and 4 share a folder.
const char* const TRenderBall::kStyleFolders[8] = {
    "Futura", "OldCentury_Standard", "Chord",         "DellaRobbia",
    "Futura", "ArrusBLKBT",          "OldCentury_TV", "BrunswickCentennial_TV"};
// The index is the level of detail, and 0 is for the nearest balls, as in MainPassLevel.
const char* const TRenderBall::kBallFiles[5] = {"Template/Ball_5040.DAE", "Template/Ball_2600.DAE",
                                                "Template/Ball_1224.DAE", "Template/Ball_528.DAE",
                                                "Template/Ball_224.DAE"};
const char* const TRenderBall::kProCueFiles[5] = {"ProCue/procue_5040.DAE", "ProCue/procue_2600.DAE",
                                                  "ProCue/procue_1224.DAE", "ProCue/procue_528.DAE",
                                                  "ProCue/procue_224.DAE"};

namespace {
constexpr uint32_t kCueBallColour = 0x00E5E5D5u;
constexpr float kBallScale = 0.8888889f;
}  // namespace

TRenderBall::TRenderBall(geDisplayD3D* display) : m_display(display) {
  // SetBallColors starts at ball 1, so this colour stays until a texture loaded for ball 0
  // replaces it.
  m_ballColor[0] = kCueBallColour;
  // The dirt painting gets its device through BallD3D's display, so this must be set before any
  // dirt map is made.
  BallD3D::SetDisplay(display);
}

TRenderBall::~TRenderBall() {
  Release();
  // Cleared only if it still points here, so destroying an old object does not cut off a newer
  // one.
  if (g_RenderBall == this) g_RenderBall = nullptr;
}

void TRenderBall::Release() {
  if (m_ballMesh[0] == nullptr) return;
  for (int l = 0; l < 5; ++l) {
    delete m_ballMesh[l];
    delete m_proCueMesh[l];
    m_ballMesh[l] = m_proCueMesh[l] = nullptr;
  }
  delete m_shadowMesh;
  m_shadowMesh = nullptr;
  for (geTexture*& t : m_ballTexture) {
    if (t && m_display) m_display->ReleaseTexture(t);
    t = nullptr;
  }
}

int TRenderBall::BallCount() const {
  // Held to 0 to kBallCount - 1, whatever the game reports. Without a game the count of the last
  // texture load is used.
  if (g_Game) return std::min<int>(std::max<int>(g_Game->h_BallCount, 0), kBallCount - 1);
  return m_loadedBallCount > 0 ? m_loadedBallCount : 0;
}

// ---- meshes

int TRenderBall::CreateBallMesh() {
  if (m_ballMesh[0]) return 1;
  for (int kind = 0; kind < 2; ++kind)
    for (int l = 0; l < 5; ++l) {
      BallD3D*& slot = kind == 0 ? m_ballMesh[l] : m_proCueMesh[l];
      const char* file = kind == 0 ? kBallFiles[l] : kProCueFiles[l];
      // The mesh enters its slot only after it has loaded, so a failed one is deleted here and
      // Release never meets it.
      BallD3D* mesh = new BallD3D(m_display);
      if (!mesh->Load(file, "art/balls/", "balls.ark", kBallScale)) {
        geLogPrintf(g_MessageLogger, 0, 0, "Error creating ball '%s'", file);
        delete mesh;
        return 0;
      }
      if (kind == 0 && mesh->SubmeshCount() > 0) {
        // The standard ball's texture is mirrored in u.
        geSubmesh& sm = mesh->Submesh(0);
        const int stride = mesh->StrideOf(sm);
        for (int v = 0, n = mesh->UsableVertices(sm); v < n; ++v) {
          float* uv = reinterpret_cast<float*>(sm.vertices.data() + (size_t)v * stride + 24);
          uv[0] = -uv[0];
        }
        // The device copy was made with the old coordinates, so it is dropped and built again. The
        // qualified call runs geMeshDX's own version of the restore.
        mesh->InvalidateDeviceObjects();
        mesh->geMeshDX::RestoreDeviceObjects();
      }
      mesh->m_visible = true;
      mesh->m_useMeshTransform = true;
      slot = mesh;
    }
  geMeshDX* shadow = nullptr;
  if (g_MeshFactory) {
    shadow = g_MeshFactory->CreateInstance("ballshadow.ase", "art/balls", "balls.ark",
                                           MeshFactory::kAnyVertexType, 4, 1, shadowScale, nullptr);
  } else {
    shadow = new geMeshDX(m_display);
    if (!shadow->Load("ballshadow.ase", "art/balls", "balls.ark", 4, true, shadowScale, nullptr)) {
      delete shadow;
      shadow = nullptr;
    }
  }
  if (!shadow) {
    geLogPrintf(g_MessageLogger, 0, 0, "TRenderBall::CreateBallMesh - failed to load ball shadow");
    return 0;
  }
  shadow->m_visible = true;
  shadow->SetLighting(false);
  shadow->m_useMeshTransform = true;
  m_shadowMesh = shadow;
  return 1;
}

// Shininess and friction take effect at once; style and pro-cue flag wait for the next
// SetBallColors.
int TRenderBall::SetBallInfo(const TableBallInfo& info) {
  m_ballInfo = info;
  BallD3D::SetReflectivity(info.shinyness);
  SetBallFriction(info.condition);
  return 1;
}

void TRenderBall::RestoreDeviceObjects() {
  if (!m_ballMesh[0]) return;
  for (int l = 0; l < 5; ++l) {
    m_ballMesh[l]->RestoreDeviceObjects();
    m_proCueMesh[l]->RestoreDeviceObjects();
  }
  if (m_shadowMesh) m_shadowMesh->RestoreDeviceObjects();
}

void TRenderBall::InvalidateDeviceObjects() {
  if (!m_ballMesh[0]) return;
  for (int l = 0; l < 5; ++l) {
    m_ballMesh[l]->InvalidateDeviceObjects();
    m_proCueMesh[l]->InvalidateDeviceObjects();
  }
  if (m_shadowMesh) m_shadowMesh->InvalidateDeviceObjects();
}

void TRenderBall::DeleteDeviceObjects() { InvalidateDeviceObjects(); }

// ---- colours and textures

uint32_t TRenderBall::PackColor(const float rgb[3]) {
  // Red lands in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, with full alpha: (1, 0.5, 0)
  // gives 0xFFFF8000. The mask wraps and does not clamp, so components should lie between 0 and 1.
  uint32_t c = 0xFF000000u;
  for (int i = 0; i < 3; ++i) c += (uint32_t)((int)std::lround(rgb[i] * 255.0f) & 0xFF) << (16 - 8 * i);
  return c;
}

// Maps a ball to its entry in the colour record. In snooker, balls 1 to 6 use entries 0 to 5 and
// all from 7 on share entry 6. A result of -1 means the record has no colour for the ball.
int TRenderBall::ColorIndexFor(int colorSet, int ball) {
  switch (colorSet) {
    case COLORSET_PUB:
      return ball == 8 ? 0 : ball >= 1 && ball <= 7 ? 1 : ball >= 9 ? 2 : -1;
    case COLORSET_SNOOKER:
      return ball >= 1 && ball <= 6 ? ball - 1 : ball >= 7 ? 6 : -1;
    case COLORSET_CAROM:
      return ball >= 1 && ball <= 3 ? ball - 1 : -1;
    case COLORSET_ENGLISH:
      return ball == 1 ? 0 : ball == 2 ? 6 : -1;
    default:
      return -1;
  }
}

// An empty result is the signal for LoadTextures to make a plain coloured texture. Pool style 2,
// ball 7 gives "Chord/7.tga"; a style out of range uses folder 0.
const char* TRenderBall::TextureFile(int colorSet, int style, bool useProCue, int ball, char* out, int size) {
  out[0] = 0;
  if (colorSet == COLORSET_PUB && ball == 8)
    std::snprintf(out, (size_t)size, "%s.tga", "pub/8");
  else if (colorSet == COLORSET_CAROM && useProCue && (ball == 0 || ball == 1))
    std::snprintf(out, (size_t)size, "%s.tga", ball == 0 ? "procue/procue" : "procue/procue_yellow");
  else if (colorSet == COLORSET_POOL)
    std::snprintf(out, (size_t)size, "%s/%1d.tga", kStyleFolders[style < 0 || style > 7 ? 0 : style], ball);
  return out;
}

int TRenderBall::SetBallColors(const BallColorSetRecord& record) {
  const int ballCount = BallCount();
  const int set = record.colorSet;
  if (set >= COLORSET_PUB && set <= COLORSET_ENGLISH)
    for (int i = 1; i < ballCount && i < kBallCount; ++i) {
      const int k = ColorIndexFor(set, i);
      // A ball without an entry takes the colour of the ball before it, so the loop must run
      // upwards: carom balls from 4 on all end up with ball 3's colour.
      m_ballColor[i] = k >= 0 ? PackColor(record.colors[k]) : m_ballColor[i - 1];
    }
  // Reset before the early return, so a call that loads nothing still undoes a swap.
  m_cueBallSwap = 0;
  if (m_ballInfo.type == m_loadedStyle && set == m_loadedColorSet && ballCount == m_loadedBallCount) return 1;
  if (set == COLORSET_POOL && (m_ballInfo.type < 0 || m_ballInfo.type > 7)) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "TRenderBall::SetBallColors - Whut Whoa - invalid textureDirName index = %d",
                m_ballInfo.type);
    m_ballInfo.type = 0;
  }
  // LoadTextures reads the set from this member, so it is stored first. The balls' colours must be
  // ready by now too, as plain textures are made from them.
  m_loadedColorSet = set;
  LoadTextures(ballCount);
  m_loadedStyle = m_ballInfo.type;
  m_loadedBallCount = ballCount;
  ++m_dirtPaints;
  GenerateDirtCubeMaps(ballCount, m_ballInfo.condition);
  if (advanceLoadingDialog) advanceLoadingDialog();
  return 1;
}

void TRenderBall::LoadTextures(int ballCount) {
  ++m_textureLoads;
  if (!m_display) return;
  const int set = m_loadedColorSet;
  const bool proCue = m_ballInfo.useProCue != 0;
  // A switch on the shared display: it is on for these loads only and turned off again at the end.
  m_display->m_mipmaps = true;
  for (int i = 0; i < ballCount && i < kBallCount; ++i) {
    if (m_ballTexture[i]) m_display->ReleaseTexture(m_ballTexture[i]);
    m_ballTexture[i] = nullptr;
    char file[96];
    TextureFile(set, m_ballInfo.type, proCue, i, file, sizeof(file));
    if (file[0] == 0) {
      // A plain colour: one pixel of it.
      const uint32_t c = m_ballColor[i] | 0xFF000000u;
      char name[32];
      std::snprintf(name, sizeof(name), "ballcolor%d", i);
      m_ballTexture[i] =
          m_display->CreateTexture(GE_PIXEL_BGRA32, GE_PIXEL_BGRA32, &c, nullptr, 1, 1, 4, 0, name, false);
      continue;
    }
    // The shift belongs to the display, so it is set just for this load and put back before
    // anything else is loaded.
    if (!highResTextures) m_display->SetTextureShift(1);
    m_ballTexture[i] = m_display->LoadTexture(file, "art/balls", "balls.ark", GE_PIXEL_BGRA32, false, false);
    if (!highResTextures) m_display->SetTextureShift(0);
    if (m_ballTexture[i] && i <= 8) {
      uint32_t first = 0;
      if (m_ballTexture[i]->m_pixels && m_ballTexture[i]->m_pixelType == GE_PIXEL_BGRA32) {
        std::memcpy(&first, m_ballTexture[i]->m_pixels, 4);
      } else {
        int pitch = 0;
        if (void* p = m_display->LockTexture(m_ballTexture[i], &pitch)) {
          std::memcpy(&first, p, 4);
          m_display->UnlockTexture(m_ballTexture[i]);
        }
      }
      // The first pixel of the texture stands for the ball's colour. Balls 1 to 7 pass theirs on
      // to the ball eight higher, so ball 3 also sets ball 11; balls from 9 on never set their own
      // here.
      m_ballColor[i] = first;
      if (i >= 1 && i <= 7) m_ballColor[i + 8] = first;
    }
    if (ballCount > 6 && (i == 5 || i == 11 || i == 17) && advanceLoadingDialog) advanceLoadingDialog();
  }
  if (ballCount > 6 && advanceLoadingDialog) advanceLoadingDialog();
  m_display->m_mipmaps = false;
}

int TRenderBall::SetCueBallSwap(int swap) {
  m_cueBallSwap = swap;
  return 1;
}

bool TRenderBall::IsCaromFamily(int gameType) {
  return gameType == 16 || gameType == 17 || gameType == 22 || gameType == 23 || gameType == 24 ||
         gameType == 25;
}

geTexture* TRenderBall::DrawnTexture(int ball, uint32_t* colour) const {
  const int type = g_Game ? g_Game->h_GameType : -1;
  int from = ball;
  // The swap exchanges texture and colour of balls 0 and 1 at lookup only, so the stored arrays
  // stay as they were and clearing the flag undoes it.
  if (m_cueBallSwap == 1 && IsCaromFamily(type) && (ball == 0 || ball == 1)) from = 1 - ball;
  if (colour) *colour = m_ballColor[from];
  return m_ballTexture[from];
}

uint32_t TRenderBall::GetBallColor(int ball) const {
  // Checked here because DrawnTexture indexes its arrays without a check.
  if (ball < 0 || ball >= kBallCount) return 0;
  uint32_t c = 0;
  DrawnTexture(ball, &c);
  return c;
}

// ---- levels of detail

int TRenderBall::MainPassLevel(double distance, bool polyCountOn) {
  // With polyCountOn, distance 10 gives level 0 and 60 gives 2. Without it the result is one
  // coarser and at least 2: distance 10 gives 2 and 60 gives 3. Level 4 is not used in this pass.
  int level = (int)(distance / 28.0);
  if (polyCountOn) return std::min(level, 3);
  level += 1;
  if (level == 1) level = 2;
  return std::min(level, 3);
}

// Starts at 1 and reaches the coarsest level from distance 60: 45 gives 1 + 2 = 3.
int TRenderBall::DrawAtLevel(double distance) { return std::min(1 + (int)(distance / 20.0), 4); }

bool TRenderBall::UsesProCueMesh(int ball, int ballCount, int gameType, bool useProCue) {
  if (!useProCue) return false;
  if (ball == 0 || ball == ballCount) return true;
  // This list is IsCaromFamily without type 22, where ball 1 keeps the standard mesh.
  return ball == 1 &&
         (gameType == 16 || gameType == 17 || gameType == 23 || gameType == 24 || gameType == 25);
}

// ---- shadows

TRenderBall::Shadow TRenderBall::ShadowFor(float height, float strength, float lightHeight, float bedLevel) {
  Shadow s{1.0f, strength, true};
  if (height < 0.0f) {
    // Only a ball below zero height has its shadow scaled. With the light at 40, height -9 and bed
    // level 1 the scale is 40 / 30 = 1.33, and strength 1 fades to 0.1. The light must stay above
    // the sum's zero point, or the scale turns infinite or negative.
    s.scale = lightHeight / (lightHeight + height - bedLevel);
    s.strength = strength * 1.0f / (1.0f - height);
  }
  s.drawn = s.strength >= 0.02f;
  return s;
}
