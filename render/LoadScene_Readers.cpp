// The two description readers: one room archive into a RoomDesc with its
// TableLightDesc, one table archive into a TableDesc with its physics blocks.
// Children are read by position; a record reaches the catalogue only whole.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <rapidxml/rapidxml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/strings/geXmlDepth.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableParameters.h"
#include "render/LoadScene.h"

namespace fs = std::filesystem;
using Node = rapidxml::xml_node<>;

namespace {

// A member of the archive "<folder>/<archive>", or the file of that name in the
// loose folder of the same name.
bool ReadMember(const std::string& folder, const std::string& archive, const std::string& member,
                std::vector<char>* out) {
  // The error_code form makes a missing path a plain false instead of an exception. Anything but a
  // regular file at this path is then tried as a folder that holds the member.
  std::error_code ec;
  const fs::path arkPath = fs::path(folder) / archive;
  if (fs::is_regular_file(arkPath, ec)) {
    geARKMan ark;
    ark.SetBasePath(folder.c_str());
    geFile* f = ark.Open(member.c_str(), "", archive.c_str(), geFile::kRead, geFile::kShareReadWrite);
    if (!f) return false;
    const int size = f->Size();
    out->assign(size > 0 ? size : 0, '\0');
    // An empty member is a success with no text, while a negative size or a short read is a
    // failure.
    const bool ok = size >= 0 && (size == 0 || f->Read(out->data(), size) == size);
    f->Close();
    delete f;
    // rapidxml parses a zero-terminated text in place, so without this byte the parser would run
    // past the end of the buffer. The loose-file branch adds it for the same reason.
    out->push_back('\0');
    return ok;
  }
  std::ifstream f(arkPath / member, std::ios::binary);
  if (!f) return false;
  std::stringstream s;
  s << f.rdbuf();
  const std::string text = s.str();
  out->assign(text.begin(), text.end());
  out->push_back('\0');
  return true;
}

// Raised inside the readers for an element out of place, a missing required
// attribute, a text too long for its buffer or a number that does not parse.
struct ElementError {
  // Shown in the log line of the table reader; every throw in these readers uses 1.
  int code;
};

// Null counts as not named, so callers can test a cursor that has run off the last element without
// a check of their own.
bool Named(const Node* n, const char* name) { return n && std::strcmp(n->name(), name) == 0; }

// The text of a value, refused past the 255 characters the readers' buffer holds.
const char* Text(const char* value) {
  // 255 characters still pass; the 256th raises the error and the whole record is refused.
  if (std::strlen(value) > 255) throw ElementError{1};
  return value;
}

// A bounded copy: a text longer than its field is cut, always terminated.
void CopyText(char* dst, size_t size, const char* src) {
  // Without this test, size - 1 would wrap round to a huge length.
  if (size == 0) return;
  // One byte is kept for the terminator: a field of 32 bytes takes at most 31 characters.
  const size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// The entire text must be one number, with blanks allowed around it: "1.5 " passes, while "1.5x"
// and an empty text fail. On failure *out is not touched.
bool ParseDouble(const char* text, double* out) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  // strtod also accepts "inf" and "nan" and turns an overflow such as "1e999" into infinity; the
  // finite test refuses all of these.
  if (*end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Turns a failed parse into an ElementError, so one bad number ends the reading of the record.
float Float(const char* text) {
  double v = 0.0;
  if (!ParseDouble(text, &v)) throw ElementError{1};
  return (float)v;
}

// Takes decimal digits only: "08" is 8, and "3.0" is refused because the text after the 3 is
// neither blank nor the end.
int Int(const char* text) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text) throw ElementError{1};
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  if (*end != '\0') throw ElementError{1};
  return (int)v;
}

// Optional attributes: a missing one leaves its component as it was.
void OptionalAttributes(const Node* n, const char* const* names, int count, float* out) {
  // Only absence is forgiven: an attribute that is present but does not parse still raises the
  // error through Float.
  for (int i = 0; i < count; ++i)
    if (rapidxml::xml_attribute<>* a = n->first_attribute(names[i])) out[i] = Float(a->value());
}

// Components ahead of a missing attribute are already written when this throws. That does no harm,
// because the caller drops the whole record.
void RequiredAttributes(const Node* n, const char* const* names, int count, float* out) {
  for (int i = 0; i < count; ++i) {
    rapidxml::xml_attribute<>* a = n->first_attribute(names[i]);
    if (!a) throw ElementError{1};
    out[i] = Float(a->value());
  }
}

// The position of a name in these lists is the index of the component it fills.
const char* const kRGB[] = {"r", "g", "b"};
// Also used for the light's attenuation, so "g" and "b" are the terms 1 and 2 that LoadTable
// scales for large tables.
const char* const kRGBA[] = {"r", "g", "b", "a"};
const char* const kXYZ[] = {"x", "y", "z"};

// The element at the cursor, which must be called name; the cursor moves on.
const Node* Expect(const Node*& cursor, const char* name) {
  // The cursor is a reference and moves on only after a match. Past the last element it is null,
  // so a file that is too short fails here just like one with a wrong name.
  if (!Named(cursor, name)) throw ElementError{1};
  const Node* n = cursor;
  cursor = cursor->next_sibling();
  return n;
}

// The index in the list is the value stored in the description, so the order of the texts must
// follow the light model constants.
int LightModelOf(const char* text) {
  static const char* const kModels[] = {"LIGHTMODEL_1_LIGHT", "LIGHTMODEL_2_LIGHT", "LIGHTMODEL_3_LIGHT",
                                        "LIGHTMODEL_TUBE", "LIGHTMODEL_CIRCLE"};
  for (int i = 0; i < 5; ++i)
    if (std::strcmp(text, kModels[i]) == 0) return i;
  return LIGHTMODEL_1_LIGHT;  // an unknown text lights the table with one light
}

// The index is the table type: "TABLE_BILLIARDS" gives 2. An unknown text gives -1, which the
// reader refuses, since the type decides which key fields are read.
int TableTypeOf(const char* text) {
  static const char* const kTypes[] = {"TABLE_POOL_CHAMP", "TABLE_SNOOKER",  "TABLE_BILLIARDS",
                                       "TABLE_POOL_BAR",   "TABLE_POOL_PUB", "TABLE_POOL_TENFOOT"};
  for (int i = 0; i < 6; ++i)
    if (std::strcmp(text, kTypes[i]) == 0) return i;
  return -1;
}

// Any text other than these two, misspelt ones included, gives type 0 without an error.
int FeltTypeOf(const char* text) {
  if (std::strcmp(text, "FELT_TYPE_FUZZY") == 0) return 1;
  if (std::strcmp(text, "FELT_TYPE_SMOOTH_FINE") == 0) return 2;
  return 0;
}

// The index is the ball type, on which BallModelScale relies. The reader passes the zeroed field
// as fallback, so an unknown text ends up as the first style.
int BallTypeOf(const char* text, int fallback) {
  static const char* const kStyles[] = {"BALL_POOL_STYLE1", "BALL_POOL_STYLE2", "BALL_POOL_STYLE3",
                                        "BALL_POOL_STYLE4", "BALL_POOL_STYLE5", "BALL_POOL_STYLE6",
                                        "BALL_POOL_STYLE7", "BALL_POOL_STYLE8", "BALL_SNOOKER",
                                        "BALL_BILLIARDS",   "BALL_PUB"};
  for (int i = 0; i < 11; ++i)
    if (std::strcmp(text, kStyles[i]) == 0) return i;
  return fallback;
}

// The index runs from dirty at 0 to pristine at 3. The exact text is needed; anything else returns
// the fallback.
int ConditionOf(const char* text, int fallback) {
  static const char* const kConditions[] = {"BALL_CONDITION_DIRTY", "BALL_CONDITION_NORMAL",
                                            "BALL_CONDITION_CLEAN", "BALL_CONDITION_PRISTINE"};
  for (int i = 0; i < 4; ++i)
    if (std::strcmp(text, kConditions[i]) == 0) return i;
  return fallback;
}

// 8, 9 and 10 are the positions of the snooker, billiards and pub balls in BallTypeOf; every other
// type shares the last value. LoadTable takes the result over as m_modelScale.
float BallModelScale(int type) {
  if (type == 8) return 0.96761906f;
  if (type == 9) return 0.82644624f;
  if (type == 10) return 1.0f;
  return 0.8888889f;
}

}  // namespace

// Reads the text, checks its depth, parses it and walks the elements in file order into local
// records. These are copied to the catalogue at the very end, so a refused file changes no stored
// record.
bool LoadScene::ReadRoomDataFile(const std::string& folder, const std::string& archive) {
  // Cuts at the last dot: "Pit Stop.ark" gives "Pit Stop". A name without a dot is kept whole,
  // because rfind then returns npos.
  const std::string title = archive.substr(0, archive.rfind('.'));
  const std::string xmlName = title + ".xml";
  TableLog(5, "LoadScene::ReadRoomDataFile -  %s", xmlName.c_str());
  std::vector<char> text;
  if (!ReadMember(folder, archive, xmlName, &text)) {
    TableLog(0, "*** ERROR - LoadScene::ReadRoomDataFile - file %s not found in ark file %s", xmlName.c_str(),
             archive.c_str());
    return false;
  }
  const char* elementError = "*** ERROR - LoadScene::ReadRoomDataFile - element error, file %s, ark %s";
  rapidxml::xml_document<> doc;
  try {
    // The parser descends recursively, so the nesting has to be limited before it runs. Throwing
    // its own error type leads a text that is too deep into the same handler as a malformed one.
    if (!geXmlDepthWithin(text.data())) throw rapidxml::parse_error("too deep", nullptr);
    // Names and values in the tree point into this buffer, so it must outlive the document and
    // every pointer taken from it. With no flags set, XML comments and the declaration make no
    // nodes and cannot upset the reading by position.
    doc.parse<0>(text.data());
  } catch (const rapidxml::parse_error&) {
    TableLog(0, "*** ERROR - LoadScene::ReadRoomDataFile - xml parse failed, file %s, ark %s",
             xmlName.c_str(), archive.c_str());
    return false;
  }
  Node* root = doc.first_node();
  if (!Named(root, "RH4SceneDesc")) {
    TableLog(0, "*** ERROR - LoadScene::ReadRoomDataFile - Not an proper XML room file, file %s, ark %s",
             xmlName.c_str(), archive.c_str());
    return false;
  }
  Node* data = root->first_node();
  if (!Named(data, "RoomData")) {
    TableLog(0, elementError, xmlName.c_str(), archive.c_str());
    return false;
  }
  try {
    const Node* cursor = data->first_node();
    const char* name = Text(Expect(cursor, "roomName")->value());
    int32_t slot;
    slot = RoomSlotFor(name);
    // Both records start zeroed, so a colour component whose optional attribute is missing stays
    // 0.
    RoomDesc room{};
    TableLightDesc light{};
    CopyText(room.name, sizeof(room.name), name);
    // The display name and description are lenient: a misnamed element is passed over.
    for (const char* lenient : {"roomDisplayName", "roomDesc"}) {
      char* field = std::strcmp(lenient, "roomDesc") == 0 ? room.description : room.displayName;
      const size_t size =
          std::strcmp(lenient, "roomDesc") == 0 ? sizeof(room.description) : sizeof(room.displayName);
      // A wrong name is tolerated, a left-out element is not: without roomDisplayName the loop
      // passes over roomDesc and then tableName, and the Expect for tableName fails.
      if (Named(cursor, lenient)) {
        CopyText(field, size, Text(cursor->value()));
      } else {
        TableLog(0, elementError, xmlName.c_str(), archive.c_str());
        field[0] = '\0';
      }
      if (cursor) cursor = cursor->next_sibling();
    }
    CopyText(room.tableName, sizeof(room.tableName), Text(Expect(cursor, "tableName")->value()));
    OptionalAttributes(Expect(cursor, "roomBrightness"), kRGB, 3, room.brightness);
    room.contrast = Float(Expect(cursor, "roomContrast")->value());
    room.shadowAlpha = Float(Expect(cursor, "shadowAlpha")->value());
    room.zoomLimit = Float(Expect(cursor, "zoomLimit")->value());
    room.zoomFactor = Float(Expect(cursor, "zoomFactor")->value());
    CopyText(room.floorTexture, sizeof(room.floorTexture), Text(Expect(cursor, "textureNameFloor")->value()));

    // Found by name, so other elements may stand between RoomData and TableLight. Its own children
    // are again read by position.
    const Node* lightNode = root->first_node("TableLight");
    if (!lightNode) throw ElementError{1};
    cursor = lightNode->first_node();
    light.lightModel = LightModelOf(Text(Expect(cursor, "lightModel")->value()));
    OptionalAttributes(Expect(cursor, "ambientTable"), kRGB, 3, light.ambientTable);
    OptionalAttributes(Expect(cursor, "ambientBalls"), kRGB, 3, light.ambientBalls);
    OptionalAttributes(Expect(cursor, "diffuseTable"), kRGB, 3, light.diffuseTable);
    OptionalAttributes(Expect(cursor, "diffuseBalls"), kRGB, 3, light.diffuseBalls);
    OptionalAttributes(Expect(cursor, "specularTable"), kRGB, 3, light.specularTable);
    light.envBlendBallSpec = Float(Expect(cursor, "envBlendBallSpec")->value());
    light.envBlendBallScale = Float(Expect(cursor, "envBlendBallScale")->value());
    light.specMap = (uint8_t)Int(Expect(cursor, "specMap")->value());
    light.specCompute = (uint8_t)Int(Expect(cursor, "specCompute")->value());
    OptionalAttributes(Expect(cursor, "position"), kXYZ, 3, light.position);
    light.length = Float(Expect(cursor, "length")->value());
    OptionalAttributes(Expect(cursor, "attenuation"), kRGBA, 4, light.attenuation);

    // Reached only when nothing above has thrown. Room and light share one slot number and are
    // stored together.
    m_rooms[slot] = room;
    m_roomLights[slot] = light;
    // Counts a slot the first time it is filled, so reading the same room again replaces the
    // record without raising the count.
    if (!m_roomFilled[slot]) ++m_roomCount;
    m_roomFilled[slot] = true;
    return true;
  } catch (const ElementError&) {
    TableLog(0, elementError, xmlName.c_str(), archive.c_str());
    return false;
  }
}

// Works in two stages: the description gives the name, type and look, then one keys file per
// pocket variant gives the dimensions. The type from the first stage decides which files and
// fields the second one expects.
bool LoadScene::ReadTableDataFile(const std::string& folder, const std::string& archive) {
  const std::string title = archive.substr(0, archive.rfind('.'));
  const std::string xmlName = title + ".xml";
  TableLog(3, "LoadScene::ReadTableDataFile -  %s", xmlName.c_str());
  std::vector<char> text;
  if (!ReadMember(folder, archive, xmlName, &text)) {
    TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - file %s not found in ark file %s",
             xmlName.c_str(), archive.c_str());
    return false;
  }
  const char* plainError = "*** ERROR - LoadScene::ReadTableDataFile - element error, file %s, ark %s";
  // Checked outside the try block, so a text nested too deep is logged as an element error here,
  // not as a failed parse.
  if (!geXmlDepthWithin(text.data())) {
    TableLog(0, plainError, xmlName.c_str(), archive.c_str());
    return false;
  }
  rapidxml::xml_document<> doc;
  try {
    doc.parse<0>(text.data());
  } catch (const rapidxml::parse_error&) {
    TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - xml parse failed for table file %s, ark %s",
             xmlName.c_str(), archive.c_str());
    return false;
  }
  Node* root = doc.first_node();
  if (!Named(root, "RH4TableDesc")) {
    TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - Not an proper XML table file, file %s, ark %s",
             xmlName.c_str(), archive.c_str());
    return false;
  }
  Node* data = root->first_node();
  if (!Named(data, "TableData")) {
    TableLog(0, plainError, xmlName.c_str(), archive.c_str());
    return false;
  }
  // Slot and record live outside the try block because the keys loop below goes on filling the
  // record and stores it.
  int32_t slot = -1;
  TableDesc t{};
  try {
    const Node* cursor = data->first_node();
    const char* name = Text(Expect(cursor, "tableName")->value());
    slot = SlotFor(name);
    t.feltColor[0] = t.feltColor[1] = t.feltColor[2] = 0.5f;
    t.bedShadowBrightness[0] = t.bedShadowBrightness[1] = t.bedShadowBrightness[2] = 0.0f;
    t.ballInfo.condition = 1;  // an unknown condition text plays as normal balls
    CopyText(t.name, sizeof(t.name), name);
    CopyText(t.displayName, sizeof(t.displayName), Text(Expect(cursor, "tableDisplayName")->value()));
    CopyText(t.description, sizeof(t.description), Text(Expect(cursor, "tableDesc")->value()));
    const char* typeText = Text(Expect(cursor, "tableType")->value());
    t.tableType = TableTypeOf(typeText);
    // Logged here with the offending text; the throw then adds the general element error line as
    // well.
    if (t.tableType < 0) {
      TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - Invalid table type = %s, file %s, ark %s",
               typeText, xmlName.c_str(), archive.c_str());
      throw ElementError{1};
    }
    RequiredAttributes(Expect(cursor, "feltColor"), kRGB, 3, t.feltColor);
    t.feltType = FeltTypeOf(Text(Expect(cursor, "feltType")->value()));
    t.feltDetailAlpha = Float(Expect(cursor, "feltDetailAlpha")->value());
    const Node* ball = Expect(cursor, "ballInfo");
    // All four are tested up front, so the lines below can use the attribute pointers directly.
    for (const char* attr : {"type", "condition", "shinyness", "useProCue"})
      if (!ball->first_attribute(attr)) throw ElementError{1};
    // The field is still 0 when passed as fallback; the condition on the next line falls back to
    // the 1 set above.
    t.ballInfo.type = BallTypeOf(ball->first_attribute("type")->value(), t.ballInfo.type);
    t.ballInfo.condition = ConditionOf(ball->first_attribute("condition")->value(), t.ballInfo.condition);
    t.ballInfo.shinyness = Float(ball->first_attribute("shinyness")->value());
    t.ballInfo.useProCue = Int(ball->first_attribute("useProCue")->value());
    t.ballInfo.modelScale = BallModelScale(t.ballInfo.type);
    // The bottom's brightness and contrast are lenient.
    if (!Named(cursor, "bottomBrightness")) {
      // The cursor stays where it is, so both bottom elements may be left out together: the next
      // one must then be bedShadowContrast. A misnamed bottomBrightness is still at the cursor
      // there and fails the record.
      TableLog(0, plainError, xmlName.c_str(), archive.c_str());
      t.bottomBrightness[0] = t.bottomBrightness[1] = t.bottomBrightness[2] = 0.1f;
      t.bottomContrast = 1.25f;
    } else {
      OptionalAttributes(cursor, kRGB, 3, t.bottomBrightness);
      cursor = cursor->next_sibling();
      if (!Named(cursor, "bottomContrast")) {
        // Here the cursor does move on, so a misnamed bottomContrast is passed over with the
        // default of 1.25, whereas a missing one costs the element that follows and the next
        // Expect fails.
        TableLog(0, plainError, xmlName.c_str(), archive.c_str());
        t.bottomContrast = 1.25f;
      } else {
        t.bottomContrast = Float(cursor->value());
      }
      if (cursor) cursor = cursor->next_sibling();
    }
    t.bedShadowContrast = Float(Expect(cursor, "bedShadowContrast")->value());
    RequiredAttributes(Expect(cursor, "bedShadowBrightness"), kRGB, 3, t.bedShadowBrightness);
    t.bedSpecularAdjust = Float(Expect(cursor, "bedSpecularAdjust")->value());
    t.bedSpecularPowerAdjust = Float(Expect(cursor, "bedSpecularPowerAdjust")->value());
  } catch (const ElementError& e) {
    TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - element error, file %s, ark %s, code = %d",
             xmlName.c_str(), archive.c_str(), e.code);
    return false;
  }

  for (int v = 0; v < kPocketVariantCount; ++v) {
    // A billiards table has keys for variant 1 alone, and its other physics blocks stay zero.
    // Other types need the file of every variant; one missing file refuses the table.
    if (t.tableType == TABLE_BILLIARDS && v != 1) continue;
    // Built from the archive's title, not from the tableName element, whereas LoadTable later
    // builds the mesh and archive names from the stored name.
    const std::string keys = title + "_TableKeys_" + kVariantNames[v] + ".dae";
    const char* keysError =
        "*** ERROR - LoadScene::ReadTableDataFile - keys element error, file %s, ark %s, code = %d";
    // A fresh buffer for each variant, declared before the document, whose nodes point into it.
    std::vector<char> keyText;
    if (!ReadMember(folder, archive, keys, &keyText)) {
      TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - keys file %s not found in ark file %s",
               keys.c_str(), archive.c_str());
      return false;
    }
    if (!geXmlDepthWithin(keyText.data())) {
      TableLog(0, keysError, keys.c_str(), archive.c_str(), 1);
      return false;
    }
    rapidxml::xml_document<> keyDoc;
    try {
      keyDoc.parse<0>(keyText.data());
    } catch (const rapidxml::parse_error&) {
      TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - xml parse failed for keys file %s",
               keys.c_str());
      return false;
    }
    Node* keyRoot = keyDoc.first_node();
    if (!Named(keyRoot, "PhysicsData")) {
      TableLog(0,
               "*** ERROR - LoadScene::ReadTableDataFile - Not an proper XML table key file, file %s, ark %s",
               keys.c_str(), archive.c_str());
      return false;
    }
    const Node* n = keyRoot->first_node();
    // The table type sets the number and order of the fields. The step tolerates null, so a short
    // file ends in the name check below; elements after the last expected field are not looked at.
    for (int i = 0; i < TablePhysicsData::FileFieldCount(t.tableType);
         ++i, n = n ? n->next_sibling() : nullptr) {
      // Translates the position in the file into the index in the physics block, as the two orders
      // need not be the same.
      const int field = TablePhysicsData::FileField(t.tableType, i);
      double value = 0.0;
      // A dimension that is not a finite number would reach the engine's geometry.
      if (!Named(n, TablePhysicsData::FieldName(field)) || !ParseDouble(n->value(), &value)) {
        TableLog(0, keysError, keys.c_str(), archive.c_str(), 1);
        return false;
      }
      t.physics[v][field] = value;
    }
  }
  // Stored after the last variant has been read, so a table with one bad keys file leaves the
  // slot's old record as it was.
  m_tables[slot] = t;
  // As with rooms, a table read again replaces its record and is not counted twice.
  if (!m_filled[slot]) ++m_tableCount;
  m_filled[slot] = true;
  return true;
}
