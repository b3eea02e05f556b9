#pragma once
// One event's bracket: the header with the event's name, the career game's
// icon, the format and the field; every match's boxes with the connectors
// between rounds in a scrolled area; once the event is over the trophy by
// the champion and the results panel. Play (or OK) hands back to the career.
#include <cstdint>
#include <string>
#include <vector>

#include "careers/protour/dialogs/ProTourBracketLayout.h"
#include "ui/toolkit/uiDlg.h"

class RHEvent;
class gwProTourMatch;
class geFont;
class uiListBox;
class uiPicture;
class uiPictureButton;
class uiScrollBar;
class uiText;

class gwProTourBrackets : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1058;
  enum : int32_t {
    ID_NAME = 2,
    ID_FORMAT = 3,
    ID_PLAYERS = 5,
    ID_AREA = 11,
    ID_HOLD = 14,
    ID_HSCROLL = 15,
    ID_VSCROLL = 16,
    ID_HEADER = 17,
    ID_TROPHY = 18,
    ID_PLAY = 20,
    ID_RESULTS_FRAME = 21,
    ID_RESULTS_TITLE = 22,
    ID_RESULTS_LIST = 23,
    ID_PLAYER_HEADER = 24,
    ID_MONEY_HEADER = 25,
    ID_DIVIDER = 26,
    ID_PLACE_HEADER = 28,
    ID_ICON = 30,
    ID_FIRST_BOX = 256,
  };
  static constexpr int kUnplaced = -999999;

  explicit gwProTourBrackets(RHEvent* event) : m_event(event) {}
  ~gwProTourBrackets() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void DisplayResize() override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  bool OnPaint(const geRect* update, bool erase) override;

  virtual void OnInitDialog();
  virtual void OnCareerOnHold();
  virtual void OnPlay();
  // A match box clicked at the command's point (low 16 bits x, high y): its popup.
  void OnMatchClick(uint32_t wParam, uint32_t lParam);
  // Takes the popup away; it is deleted on the next tick, as its own OK may be asking.
  void ClosePopup();
  gwProTourMatch* Popup() const { return m_popup; }

  // The format line of an event, the field line ("%d Players" or, for a
  // qualifier, "%d Players for %d Spots").
  static std::string FormatLine(const RHEvent& event, int careerGame);
  static std::string FieldLine(const RHEvent& event);

  // Bracket operations.
  uiPictureButton* CreateBracketBox(int id, const char* text);
  void SetBoxText(uiPictureButton* box, const std::string& text, int score, bool human);
  bool BuildBracketBoxes();
  void LayoutBracket(int ox, int oy);
  void DrawConnectors();
  void ComputeExtents();
  // Brings the human's own match (his latest of the event) into the middle of
  // the area; false when he has none in it.
  bool ScrollToHumansMatch();
  // The box of the human's latest match, -1 when he is not in the bracket.
  int HumansBox() const;
  // The scroll steps: a row of first-round boxes, a round's column.
  int RowStep() const { return m_boxH + 7; }
  int RoundStep() const { return m_boxW + protourbracket::kColumnGap; }
  void FillResults(bool finished);
  void PlaceResultsPanel(int x, int y);

  bool IsFinished() const;
  int BoxCount() const { return static_cast<int>(m_boxes.size()); }
  uiPictureButton* Box(int i) const {
    return i >= 0 && i < BoxCount() ? m_boxes[static_cast<size_t>(i)] : nullptr;
  }
  const protourbracket::Shape& Shape() const { return m_shape; }
  const protourbracket::Layout& LastLayout() const { return m_layout; }
  uiPicture* Area() const { return m_area; }
  uiListBox* Results() const { return m_resultsList; }
  uiPictureButton* PlayButton() const { return m_play; }
  uiPictureButton* HoldButton() const { return m_hold; }
  uiPicture* Trophy() const { return m_trophy; }
  uiScrollBar* HBar() const { return m_hscroll; }
  uiScrollBar* VBar() const { return m_vscroll; }
  int BoxesDrawn() const { return m_boxesDrawn; }

 private:
  std::string PlayerText(int id) const;
  void AddMatchBoxes(const protourbracket::BoxSlot& slot);
  void AddChampionBox(int match);
  void ScaleControls();
  void OnWheel(int notches);
  std::vector<uiWnd*> ResultsControls() const;

  RHEvent* m_event = nullptr;
  uiText* m_players = nullptr;
  uiText* m_format = nullptr;
  uiText* m_name = nullptr;
  uiPicture* m_area = nullptr;
  uiPictureButton* m_hold = nullptr;
  uiScrollBar* m_vscroll = nullptr;
  uiScrollBar* m_hscroll = nullptr;
  uiPicture* m_header = nullptr;
  uiPicture* m_trophy = nullptr;
  uiPictureButton* m_play = nullptr;
  uiPicture* m_resultsFrame = nullptr;
  uiText* m_resultsTitle = nullptr;
  uiListBox* m_resultsList = nullptr;
  uiText* m_playerHeader = nullptr;
  uiText* m_moneyHeader = nullptr;
  uiPicture* m_divider = nullptr;
  uiText* m_placeHeader = nullptr;
  uiPicture* m_icon = nullptr;

  int m_lastV = 0;
  int m_lastH = kUnplaced;
  protourbracket::Shape m_shape;
  protourbracket::Layout m_layout;
  std::vector<uiPictureButton*> m_boxes;  // children of the area
  int m_boxW = 0, m_boxH = 0;
  geFont* m_resultsFont = nullptr;
  int m_headerLineHeight = 0;
  gwProTourMatch* m_popup = nullptr;    // a child of the area while open
  gwProTourMatch* m_closing = nullptr;  // taken off, deleted on the next tick
  bool m_dirty = true;
  bool m_built = false;
  int m_boxesDrawn = 0;
};
