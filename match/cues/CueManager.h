#pragma once
// The catalogue of every cue and shaft, the cue on the table for the current
// turn with its stick models, and the physics stick record that follows
// from it. Installed as the match's cue link.
#include <cstdint>
#include <memory>

#include "match/cues/CueStick.h"
#include "match/links/CueLink.h"
#include "physics/bdeRecords.h"

enum CueType : int32_t {
  CUE_TYPE_PLAY = 0,
  CUE_TYPE_BREAK = 1,
  CUE_TYPE_JUMP = 2,
  CUE_TYPE_SHAFT = 3,
  CUE_TYPE_PLAY_UK = 4,
};

struct CueEntry {
  char cueName[64];
  char baseName[32];
  std::unique_ptr<CueStick> model;
  char logoName[64];
  char description[128];
  char url[128];
  int16_t loadedShaft;
  int16_t price;
  float deflection;
  float strokeBoost;
  float rotation;
  CueType type;
};

struct CueOverrideBlock {
  char cueName[32];
  char shaftName[32];
  BDEStickSpec spec;
};

class CueManager : public CueLink {
 public:
  // Reads the catalogue from "<programFolder>/art/cues".
  explicit CueManager(const char* programFolder);
  ~CueManager() override;
  CueManager(const CueManager&) = delete;
  CueManager& operator=(const CueManager&) = delete;

  // ---- catalogue
  bool ReadCatalogue();
  bool ReadCueFile(const char* folder, const char* archiveName, int flag);
  bool IsKnownCueArchive(const char* archiveName) const;
  int FindCue(const char* baseName) const;
  const char* GetCueName(int index) const;
  const char* GetCueImageName(int index);
  CueType GetCueType(int index) const;
  int GetRandomCue(CueType type) const;
  // The cue's price; 0 for an index outside the catalogue.
  int GetCuePrice(int index) const;
  // The cue's description and the name the screens show ("" outside the catalogue).
  const char* GetCueDescription(int index) const;
  const char* GetCueDisplayName(int index) const;
  // The house cue of the current game: the default UK play cue in the games
  // played with UK cues, the default play cue in the others.
  bool IsHouseCue(int index) const;
  static bool GameUsesUKCue(int gameType);
  static bool GameUsesBreakCue(int gameType);
  static bool GameUsesJumpCue(int gameType) { return !GameUsesUKCue(gameType); }
  static bool GameUsesShaft(int gameType) { return !GameUsesUKCue(gameType); }
  int Count() const { return m_count; }
  const CueEntry& Entry(int index) const { return m_entries[index]; }
  int DefaultPlayCue() const { return m_defaultPlay; }
  int DefaultShaft() const { return m_defaultShaft; }
  int DefaultJumpCue() const { return m_defaultJump; }
  int DefaultUKCue() const { return m_defaultUK; }

  // ---- current cue and models
  bool LoadModel(int cue, int shaft);
  bool SelectCue(int cue, int shaft);
  void ClearCurrentCue();
  void ChangeTurn() override;
  void ReleaseModels();
  int RestoreDeviceObjects();
  int InvalidateDeviceObjects();
  int DeleteDeviceObjects();
  CueStick* GetCurrentStick() const;
  bool IsStickVisible() override;
  void ShowStick(bool show) override;
  void DrawCurrentStick(bool reflection);
  void DrawCurrentShadow(bool clipped);
  void PlaceCurrentStick(const double aim[3], const double tip[3], double buttAngle);
  void SetLagAims(const double aim[3], const double tip[3], double buttAngle, double value);
  void GetLagAims(double aim[3], double tip[3], double* buttAngle, double* value) const;
  // The second stick of a lag played by both sides at once: the current cue's
  // model at the lag pose behind the spare cue ball (the display slot after the
  // game's last ball). Shown only while the lag is played; the online lag shows
  // it, nothing else in this build does.
  void ShowLagStick(bool show) { m_lagStickShown = show; }
  bool IsLagStickShown() const;
  // Each draws the model at the lag pose and puts it back at the stroke. The
  // rail pass first tells the clearance the lag stick's pose (pivot flag).
  void DrawLagStick(bool reflection);
  void DrawLagShadow(bool clipped, bool pivot);
  int CurrentCue() const { return m_currentCue; }
  int CurrentShaft() const { return m_currentShaft; }
  // How often the clearance was told of a new stick.
  int stickPoseUpdates = 0;

  // ---- physics stick record and cue response
  void SetBDEStickSpec(int cue, BDEStickSpec& spec);
  int GetActiveCueIndex() const;
  double GetStrokeBoost() override;
  double GetMaxStrokeSpeed(int cue, double buttAngle) const;
  void GetContactOffset(int cue, const double in[3], double out[3]) const;
  void SetOverride(const char* cue, const char* shaft, const BDEStickSpec& spec, int pivotMode);
  void SaveOverride() override;
  void RestoreOverride() override;
  void SetSavedOverride(const char* cue, const char* shaft, const BDEStickSpec& spec, int pivotMode);
  const CueOverrideBlock& Override() const { return m_override; }
  const CueOverrideBlock& Saved() const { return m_saved; }
  // The recorded shooter's "Center Head" value, for the preference copy.
  int OverridePivotMode() const { return m_overridePivotMode; }

  // ---- CueLink
  bool HasStick() override { return GetCurrentStick() != nullptr; }
  bool GetStickAxis(double* x, double* z) override;
  double GetStickLength() override;
  double GetFullLength() override { return GetStickLength(); }
  void PlaceCurrentStick() override;
  void SetLagAims(const double aim[3], double buttAngle, double value) override;
  // The link's form: the physics slot is the caller's; the stick record is the current cue's.
  bool SetBDEStickSpec(int slot, BDEStickSpec* spec) override;
  double GetMaxStrokeSpeed(double buttAngle) override { return GetMaxStrokeSpeed(-1, buttAngle); }
  void PlaceStickFor(const double aim[3], const double tip[3], double buttAngle) override {
    PlaceCurrentStick(aim, tip, buttAngle);
  }
  double AxialDistance(const double point[3], double axis[3], double tip[3]) override;
  // The readout's question: the tip of the cue in the player's hand.
  void GetContactOffset(const double in[3], double out[3]) override {
    GetContactOffset(m_currentCue, in, out);
  }
  void AdjustButtAngle(double record[5], double extraLength, const double* balls,
                       bool keepTipOffset) override;
  double NearestStickHit(bool pivot) override;

 private:
  bool OverrideActive() const;
  // The record of SetBDEStickSpec for cue c (active cue a), without its log
  // line; true when it is the recorded override.
  bool FillStickSpec(int c, int a, BDEStickSpec& spec) const;
  bool IsDefaultCue(int index) const {
    return index >= 0 && (index == m_defaultPlay || index == m_defaultUK);
  }
  void GrowIfFull();
  void TipOf(int cue, double* halfWidth, double* radius) const;

  char m_cueFolder[260];
  CueEntry* m_entries = nullptr;
  int m_count = 0, m_capacity = 0;
  int m_defaultPlay = -1, m_defaultShaft = -1, m_defaultJump = -1, m_defaultUK = -1;
  char m_imageName[260] = {};

  int m_currentCue = -1, m_currentShaft = -1;
  double m_lagAim[3] = {}, m_lagTip[3] = {}, m_lagButtAngle = 0.0, m_lagValue = 0.0;
  bool m_lagStickShown = false;
  // Places the current model at the lag pose; false without one.
  CueStick* PlaceLagStick();
  void RestoreStrokePlacement(CueStick* stick, bool visible);

  CueOverrideBlock m_override{}, m_saved{};
  int m_overridePivotMode = 0;
};

extern CueManager* g_CueManager;
