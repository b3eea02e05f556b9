#pragma once
// What the Pro Tour screens share: the full-display window, the header band
// with the screen's title picture, the list and button looks, the discipline
// pictures, the right alignment of money and points columns by text width,
// and the checks on names that become picture paths.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiWnd.h"

class geDisplay;
class geFont;
class geInput;
class geLang;
class geTexture;
class uiDlg;
class uiListBox;
class uiPicture;
class uiPictureButton;
class uiScrollBar;
class uiText;
class RHSeason;

namespace protourui {

constexpr const char* kArtFolder = "art/ui";
constexpr const char* kArtArchive = "res.ark";

// Layout rectangle (1/65,536 of the display) from pixels of the 1024 x 768 reference.
geRect Px(int left, int top, int right, int bottom);

// The screen's own window over the whole display: caption "Dialog", the font,
// the background picture and the text colour; Escape does not close it.
bool CreateScreen(uiDlg* dialog, geDisplay* display, geInput* input, geLang* lang, int32_t id,
                  const char* background, uint32_t textColour, const char* font = "Verdana11K0_AA");
// "HeaderDivider.tga", "HeaderBG.tga", "HeaderLogo.tga" and the title picture
// at the right; false when one cannot be created.
bool MakeHeader(geDisplay* display, uiWnd* parent, int dividerId, int bandId, const char* title);

uiPicture* MakePicture(geDisplay* display, uiWnd* parent, int id, const char* picture, const geRect& rect,
                       const char* caption = "");
// A frame or bar stretched over its rectangle (a pill keeps its round ends at
// the rectangle's height); no caption.
uiPicture* MakeFrame(geDisplay* display, uiWnd* parent, int id, const char* picture, const geRect& rect,
                     bool pill = false);
// A text without a box: style 0x10000200 left, 0x10000201 centred, 0x10000202 right.
uiText* MakeText(geDisplay* display, uiWnd* parent, int id, const char* caption, const geRect& rect,
                 uint32_t colour, const char* font = "Verdana11K0_AA", uint32_t style = 0x10000200,
                 uint32_t exStyle = 0);
// Column header text of the lists, in "Verdana10K0_AA" (colour FF80E377) unless told.
uiText* MakeHeaderText(geDisplay* display, uiWnd* parent, int id, const char* caption, const geRect& rect,
                       uint32_t colour = 0xFF80E377, const char* font = "Verdana10K0_AA");
// Small buttons on "Small_Button.tga" in "Verdana11K0_AA"; large ones on the
// glass pictures in "Times New Roman20K0_AA".
uiPictureButton* MakeSmallButton(geDisplay* display, uiWnd* parent, int id, const char* caption,
                                 const geRect& rect);
uiPictureButton* MakeLargeButton(geDisplay* display, uiWnd* parent, int id, const char* caption,
                                 const geRect& rect, const char* picture = "Glassy_Button.tga",
                                 const char* font = "Times New Roman20K0_AA");
// A button as wide as its rectangle rather than its picture: the picture's
// round ends keep their shape and its middle stretches, so a long caption fits.
void StretchToRect(uiPictureButton* button);
// Column stops given in pixels of the 1024-wide reference, set in the
// display's pixels, so that the columns stay under their headings.
void SetScaledColumns(uiWnd* list, int count, const int32_t* stops);
// A list of picture-button rows on the strips, with the vertical scroll pictures, rich text.
uiListBox* MakeList(geDisplay* display, uiWnd* parent, int id, const geRect& rect, const char* evenStrip,
                    const char* oddStrip);
// A scroll bar on the scroll pictures (vertical: position, up, down; else the horizontal ones).
uiScrollBar* MakeScrollBar(geDisplay* display, uiWnd* parent, int id, const geRect& rect, bool vertical);

// The career game's name as the game types name it ("%s  - %s" titles).
int GameCodeOf(int careerGame);
const char* CareerGameName(int careerGame);
// "icons/protour/<size>/Discipline_....tga" of a career game (size 96 or 256);
// the eight-ball picture for the three eight-ball games.
std::string DisciplinePicture(int careerGame, int size);
// The badge of a target shown as a multiplier, "" for no badge (a target of 0 or less).
std::string MultiplierPicture(int target, int size);

// The text with spaces put in front while its width in the font is less than
// the reference text's width minus half a space (the width of " " halved,
// plus 0.5, truncated).
std::string AlignRight(geDisplay* display, geFont* font, const std::string& text, const char* reference);
// Money without cents, aligned against reference ("$00,000" or "$000,000").
std::string AlignedMoney(geDisplay* display, geFont* font, int amount, const char* reference);
// Points aligned against "0000".
std::string AlignedPoints(geDisplay* display, geFont* font, int points);
int TextWidth(geDisplay* display, geFont* font, const char* text);

// A name that may be joined into a picture path: not empty, no '/', '\\',
// "..", or control character. Names from the roster and the typed player name
// go through it before they name a file.
bool IsPictureName(const std::string& name);

// The human's own picture "<name>.jpg" from the pictures folder of the
// product's local data; null (the caller keeps the silhouette) when the file
// is missing or the name cannot name a file in that folder (logged). The
// texture is the caller's to release; *file receives its file name.
geTexture* LoadHumanPicture(geDisplay* display, const std::string& name, std::string* file);

// Back to the careers list with a message box over it, for a career screen
// that cannot go on.
void BackToCareers(const char* title, const char* text);

// The opponent's nickname, else its name, else its civil name (each when not
// empty and not "unknown"); "Unknown Player" when there is none (logged).
std::string ResolvePlayerName(const RHSeason& season, int id);
// The name of tour i of the season, "" when there is none.
std::string TourName(const RHSeason& season, int index);

// The number of members the season's end moves out of tour t: up to the tour
// above (promoted) and down to the tour below (relegated), counted as the
// promotion and relegation pass counts them, top tour first.
struct TourMoves {
  int promoted = 0;
  int relegated = 0;
};
TourMoves SeasonEndMoves(const RHSeason& season, int tour);

}  // namespace protourui
