/*
 * Surrounds a real CueManager with a small game, so that its catalogue, cue choice and stick
 * measurement run without a table, a renderer or art files. A test constructs CueWorld, adds
 * archives and shapes, and then calls Open(), which builds the manager over the temporary folder;
 * archives have to be there by then. After that the manager reaches the fakes through the
 * installed links, and a test steers it by writing their public fields. The game, control,
 * clearance and manager are published through globals, so a second world built while one is alive
 * takes those globals over.
 */
#pragma once
// Shared set-up of the cue tests: cue archives written into a temporary
// program folder, stick meshes as plain vertex arrays (a turned stick with a
// domed tip), and link fakes for the scene, the players and their cue cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match/control/Control.h"
#include "match/cues/CueCaseLink.h"
#include "match/cues/CueIntersect.h"
#include "match/cues/CueManager.h"
#include "match/cues/CueStickMeshes.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/links/PlayersLink.h"
#include "match/links/SceneLink.h"
#include "match/links/ShellLink.h"
#include "tests/support/ArkWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace cuetest {

using rhtest::WriteArk;

// A description in the element order the catalogue reads; an element named in
// drop is left out, one in rename is written as "misnamed".
struct Desc {
  // The defaults describe a plain play cue whose deflection of 22 comes out as a ratio of 1.0. The
  // extra text is raw XML placed before the closing tag, for optional elements such as
  // strokeBoost.
  Desc(std::string b, std::string t = "CUE_TYPE_PLAY", std::string d = "22", std::string e = "")
      : base(std::move(b)), type(std::move(t)), deflect(std::move(d)), extra(std::move(e)) {}
  std::string base, type, deflect, extra;
  std::string drop, rename;
  // Values go in unescaped, so they must not contain markup characters. A renamed element keeps
  // its place and value and changes both its tags, so the document stays well formed.
  std::string Xml() const {
    const std::pair<const char*, std::string> e[] = {
        {"cueName", "Cue " + base}, {"baseName", base}, {"logoName", base + ".tga"}, {"price", "150"},
        {"rotation", "0.5"},        {"cueType", type},  {"cueDesc", "A cue."},       {"cueDeflect", deflect}};
    std::string x = "<RH4CueDesc>";
    for (const auto& [name, value] : e) {
      if (drop == name) continue;
      const std::string n = rename == name ? "misnamed" : name;
      x += "<" + n + ">" + value + "</" + n + ">";
    }
    return x + extra + "</RH4CueDesc>";
  }
};

// A program folder with art/cues; archives are added by title.
struct CueFolder {
  rhtest::TempDir dir;
  CueFolder() { std::filesystem::create_directories(dir.path() / "art" / "cues"); }
  std::string Cues() const { return (dir.path() / "art" / "cues").string(); }
  // The archive's title and the file name inside it can be set apart; without a member name the
  // description is stored as title.xml.
  void Add(const std::string& title, const std::string& xml, const std::string& member = "") {
    WriteArk(Cues() + "/" + title + ".ark", {{member.empty() ? title + ".xml" : member, xml}});
  }
  // Lets a test write folder.Add({"c100"}): the braces build a Desc, and the base name becomes the
  // archive's title.
  void Add(const Desc& d) { Add(d.base, d.Xml()); }
};

// Stick dimensions in ball radii for the vertex arrays.
struct StickShape {
  // The tip half width must not exceed the tip radius, or the dome's square root and arcsine have
  // no real value.
  float buttLength = 25.0f, shaftLength = 25.0f, buttRadius = 0.55f, tipHalfWidth = 0.2f, tipRadius = 0.3f;
  bool flatTip = false;
  int shadowVertices = 5;
};

// Turns a profile of (radius, z) pairs about the z axis, appending eight vertices per pair at 45
// degree steps. A radius of 0 gives eight vertices at one point. No triangles are made, as the
// measurements read positions alone.
inline void Lathe(std::vector<float>& out, const std::vector<std::pair<float, float>>& profile) {
  for (const auto& [r, z] : profile)
    for (int s = 0; s < 8; ++s) {
      const float a = 6.2831853f * float(s) / 8.0f;
      out.insert(out.end(), {r * std::cos(a), r * std::sin(a), z});
    }
}

class ArrayMeshes : public CueStickMeshes {
 public:
  explicit ArrayMeshes(const StickShape& s) {
    // Butt from -Lb to 0 away from the file's origin, so the load's translation shows.
    Lathe(m_pos[BUTT], {{0.4f, 3.0f - s.buttLength}, {s.buttRadius, 3.0f}});
    std::vector<std::pair<float, float>> shaft;
    // The tip is the far end, at -shaftLength, and the shaft's back is at 0.
    const float w = s.tipHalfWidth, r = s.tipRadius, z0 = -s.shaftLength;
    if (s.flatTip) {
      shaft.push_back({w, z0});
    } else {
      // Height of the dome from its top to its rim. For a half width of 0.2 and radius of 0.3 it
      // is 0.3 - sqrt(0.05), about 0.076.
      const float h = r - std::sqrt(r * r - w * w);
      for (int i = 0; i <= 4; ++i) {
        // Five rings run from the tip's centre to the angle whose sine is w / r, so the last one
        // has radius w exactly.
        const float phi = std::asin(w / r) * float(i) / 4.0f;
        shaft.push_back({r * std::sin(phi), z0 + r * (1.0f - std::cos(phi))});
      }
      // Slightly narrower than the rim, which leaves the rim as the widest ring near the tip.
      shaft.push_back({w * 0.99f, z0 + h + 0.1f});
    }
    shaft.push_back({w * 0.99f, z0 + 0.4f});
    shaft.push_back({0.4f, 0.0f});
    Lathe(m_pos[SHAFT], shaft);
    m_shadow = s.shadowVertices;
  }
  int VertexCount(int part) const override { return int(m_pos[part].size() / 3); }
  void GetPosition(int part, int i, float out[3]) const override {
    std::memcpy(out, &m_pos[part][size_t(i) * 3], 12);
  }
  int ShadowVertexCount() const override { return m_shadow; }
  void TranslateZ(int part, float dz) override {
    // Positions are packed as x, y, z, so every third float starting at 2 is a z.
    for (size_t i = 2; i < m_pos[part].size(); i += 3) m_pos[part][i] += dz;
  }
  void WriteShadow(const float p[5][3]) override {
    // The last shadow and the number of writes are kept, so a test can check both the geometry and
    // that an unchanged placement writes nothing.
    std::memcpy(written, p, sizeof(written));
    ++writes;
  }
  void Draw(const CueStick&, bool) override {}
  void DrawShadow(const CueStick&, bool) override {}
  float written[5][3] = {};
  int writes = 0;

 private:
  std::vector<float> m_pos[3];
  int m_shadow;
};

struct FakeMeshLoader : CueMeshLink {
  // A cue with the default shaft is loaded under its own base name as the shaft, so its shape is
  // keyed by that name, such as "c100", and not by "standard".
  std::map<std::string, StickShape> shapes;  // by shaft name; default shape otherwise
  std::vector<std::string> loads;            // "butt/shaft"
  std::string missing;                       // a base name whose meshes are absent
  CueStickMeshes* Load(const char* butt, const char* shaft, char* failed, int size) override {
    // Recorded before the failure check, so failed attempts count as loads too.
    loads.push_back(std::string(butt) + "/" + shaft);
    if (missing == butt || missing == shaft) {
      // Names the butt's file even when the shaft is the missing part.
      std::snprintf(failed, (size_t)size, "%s_butt.DAE", butt);
      return nullptr;
    }
    auto it = shapes.find(shaft);
    return new ArrayMeshes(it != shapes.end() ? it->second : StickShape{});
  }
  double LightHeight() override { return 60.0; }
};

struct FakeScene : SceneLink {
  bool loaded = true;
  bool IsTableLoaded() override { return loaded; }
};

struct FakePlayers : PlayersLink {
  int kinds[8] = {};
  int Kind(int slot) override { return slot >= 0 && slot < 8 ? kinds[slot] : PLAYER_LOCAL; }
};

struct FakeCases : CueCaseLink {
  std::map<int, CueCase> cases;
  bool practice = false;
  CueCase practiceCase{};
  // The codes are in the order play, break, jump, shaft, UK. A shaft index of -1 leaves the shaft
  // field unset, and then the shaft code is not used.
  static CueCase Make(const char* play, const char* brk = "", const char* jump = "", const char* shaft = "",
                      const char* uk = "", int shaftIndex = -1) {
    CueCase c{};
    const char* codes[5] = {play, brk, jump, shaft, uk};
    // strncpy fills the rest of the 16 bytes with zeros, but a code of 16 characters gets no
    // terminator, as in the real fixed-width field.
    for (int t = 0; t < 5; ++t) std::strncpy(c.codes[t], codes[t], 16);
    c.shaft = shaftIndex;
    return c;
  }
  bool GetCase(int slot, CueCase* out) override {
    auto it = cases.find(slot);
    if (it == cases.end()) return false;
    *out = it->second;
    return true;
  }
  bool GetPracticeCase(CueCase* out) override {
    if (practice) *out = practiceCase;
    return practice;
  }
};

struct FakeShellPrefs : ShellLink {
  int prefs[64] = {};
  int GetPref(int slot, bool) override { return slot >= 0 && slot < 64 ? prefs[slot] : 0; }
};

// The game, the control and the installed fakes; the catalogue is read by Open().
struct CueWorld {
  rhtest::LogCapture log;
  CueFolder folder;
  FakeMeshLoader meshes;
  FakeScene scene;
  FakePlayers players;
  FakeCases cases;
  FakeShellPrefs shell;
  // The links are declared after the fakes they point to, so they are destroyed before them.
  ScopedLink<CueMeshLink> meshLink{&meshes};
  ScopedLink<SceneLink> sceneLink{&scene};
  ScopedLink<PlayersLink> playersLink{&players};
  ScopedLink<CueCaseLink> casesLink{&cases};
  ScopedLink<ShellLink> shellLink{&shell};
  std::unique_ptr<Game> game;
  std::unique_ptr<Control> control;
  std::unique_ptr<CueManager> cues;
  std::unique_ptr<CueIntersect> clearance;

  CueWorld() {
    log.Logger().SetDebugLevel(6);
    shell.prefs[UP_CENTER_HEAD] = 1;  // parallel mode unless a test asks for the pivot
    game = std::make_unique<Game>();
    g_Game = game.get();
    control = std::make_unique<Control>();
    g_Control = control.get();
    // The ball states are global and keep what the previous test left, so they are reset for each
    // world.
    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{}, b.d_orient[0] = 1.0;
    g_BallStates[0].d_status = BALL_AT_REST;
    game->h_GameType = 1;
    game->h_BallCount = 10;
    game->h_Stroke.aim[0] = 0.0, game->h_Stroke.aim[2] = 1.0;
    game->h_Stroke.stickDistance = 1.5;
    clearance = std::make_unique<CueIntersect>();
    g_CueIntersect = clearance.get();
  }
  // The clearance pointer is cleared before the manager goes, and the manager goes while the game
  // and the control still exist.
  ~CueWorld() {
    g_CueIntersect = nullptr;
    cues.reset();
    g_Control = nullptr;
    control.reset();
    g_Game = nullptr;
  }
  // The usual catalogue: defaults, a break, a jump, shafts, a UK cue.
  void AddStandardCues() {
    folder.Add({"c100"});
    folder.Add({"standard", "CUE_TYPE_SHAFT"});
    folder.Add({"c153", "CUE_TYPE_PLAY_UK"});
    folder.Add({"c120", "CUE_TYPE_PLAY", "33"});
    folder.Add({"b200", "CUE_TYPE_BREAK"});
    folder.Add({"j300", "CUE_TYPE_JUMP"});
    folder.Add({"s400", "CUE_TYPE_SHAFT", "11", "<strokeBoost>1.4</strokeBoost>"});
  }
  CueManager& Open() {
    cues = std::make_unique<CueManager>(folder.dir.str().c_str());
    g_CueManager = cues.get();
    return *cues;
  }
  int Index(const char* base) const { return cues->FindCue(base); }
};

}  // namespace cuetest
