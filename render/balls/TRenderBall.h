#pragma once
// The ball renderer: the ball meshes (five levels of detail, standard and
// pro-cue), the shadow mesh, one texture and one colour per ball of the current
// set and the ball information of the loaded table. Positions come from the
// ball display states (g_BallStates) as they stand when a pass runs.
#include <cstdint>

#include "physics/table/TableDesc.h"
#include "render/balls/BallD3D.h"
#include "render/scene/BallRendererLink.h"

class geDisplayD3D;
class geMeshDX;
class geTexture;

// The set of colours GameSet hands over: the kind of set and up to eight colours.
enum BallColorSet : int32_t {
  COLORSET_POOL = 0,
  COLORSET_PUB = 1,
  COLORSET_SNOOKER = 2,
  COLORSET_CAROM = 3,
  COLORSET_ENGLISH = 4
};
struct BallColorSetRecord {
  int32_t colorSet = COLORSET_POOL;
  float colors[8][3] = {};
};

class TRenderBall : public BallRendererLink {
 public:
  explicit TRenderBall(geDisplayD3D* display);
  ~TRenderBall() override;
  TRenderBall(const TRenderBall&) = delete;
  TRenderBall& operator=(const TRenderBall&) = delete;

  // --- BallRendererLink
  int CreateBallMesh() override;
  int SetBallInfo(const TableBallInfo& info) override;
  int DrawShadows() override;
  int DrawSpareBallShadow() override;
  int DrawSpareCueBall() override;
  int DrawBallsInPockets() override;
  int DrawBalls() override;
  int DrawGhostBall() override;
  void RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  void DeleteDeviceObjects() override;

  int SetBallColors(const BallColorSetRecord& record);
  int SetCueBallSwap(int swap);
  uint32_t GetBallColor(int ball) const;
  void DrawBallAt(int ball, const double position[3]);
  int DrawBallForCubeMap(int ball);
  BallD3D* SelectBallMesh(int ball, const double eye[3]);
  int DrawBallShadow(int ball, float strength);
  int DrawPocketedBallShadow(int ball, float strength);
  void Release();

  // --- the rules the passes follow, for the passes and their tests
  static uint32_t PackColor(const float rgb[3]);
  // Colour index k of ball i in a colour set, or -1 when the ball takes the one before it.
  static int ColorIndexFor(int colorSet, int ball);
  // Main pass: level of detail for an eye distance.
  static int MainPassLevel(double distance, bool polyCount);
  // The coarsest level whose outline keeps within half a pixel of a ball of
  // that radius on screen.
  static int OutlineLevel(double radiusPixels);
  static int ReflectionLevel(bool polyCount) { return polyCount ? 4 : 3; }
  static int DrawAtLevel(double distance);
  static bool IsCaromFamily(int gameType);
  // Whether the ball is drawn with the pro-cue mesh in the main pass.
  static bool UsesProCueMesh(int ball, int ballCount, int gameType, bool useProCue);
  // The texture file of a ball ("" for a plain colour), "Futura/3.tga" and the like.
  static const char* TextureFile(int colorSet, int style, bool useProCue, int ball, char* out, int size);
  // A shadow for a ball at a height above the bed (negative: dropping): its scale and strength.
  struct Shadow {
    float scale, strength;
    bool drawn;
  };
  static Shadow ShadowFor(float height, float strength, float lightHeight, float bedLevel);
  static const char* const kStyleFolders[8];
  static const char* const kBallFiles[5];
  static const char* const kProCueFiles[5];

  // --- state
  int BallCount() const;
  int32_t LoadedStyle() const { return m_loadedStyle; }
  int32_t CueBallSwap() const { return m_cueBallSwap; }
  geTexture* BallTexture(int ball) const {
    return ball >= 0 && ball < kBallCount ? m_ballTexture[ball] : nullptr;
  }
  const TableBallInfo& BallInfo() const { return m_ballInfo; }
  BallD3D* Mesh(int level, bool proCue) const { return proCue ? m_proCueMesh[level] : m_ballMesh[level]; }
  // How many times the set's textures were loaded (a test's view of the reload rule).
  int TextureLoads() const { return m_textureLoads; }
  int DirtPaints() const { return m_dirtPaints; }
  // The ball scale LoadScene keeps for the loaded table (the shadow mesh's).
  float shadowScale = 0.8888889f;
  // Hooks of layers above: the ghost-ball aid, the loading dialog, the preferences
  // "Poly Count" and "High Resolution Textures". Unset: no ghost ball, no dialog,
  // the preference values below.
  bool (*ghostBallOn)() = nullptr;
  void (*advanceLoadingDialog)() = nullptr;
  bool polyCount = false;
  bool highResTextures = true;
  bool onlineMatch = false;

 private:
  void LoadTextures(int ballCount);
  geTexture* DrawnTexture(int ball, uint32_t* colour) const;
  void PlaceMesh(BallD3D* mesh, const double loc[3], const double orient[4]) const;
  void DrawShadowRecord(int index);

  geDisplayD3D* m_display;
  uint32_t m_ballColor[kBallCount] = {};
  int32_t m_loadedStyle = -1, m_loadedColorSet = -1, m_loadedBallCount = -1;
  int32_t m_cueBallSwap = 0;
  BallD3D* m_ballMesh[5] = {};
  BallD3D* m_proCueMesh[5] = {};
  geMeshDX* m_shadowMesh = nullptr;
  TableBallInfo m_ballInfo{};
  geTexture* m_ballTexture[kBallCount] = {};
  int m_textureLoads = 0;
  int m_dirtPaints = 0;
};

extern TRenderBall* g_RenderBall;
