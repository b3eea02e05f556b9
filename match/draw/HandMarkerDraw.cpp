/*
 * Records the hand marker's six points as a line list in the display's lists and draws the kept
 * set on each call, recording again only when asked to or when no set is held.
 */
#include "match/draw/HandMarkerDraw.h"

#include "engine/display/geDisplay.h"
#include "engine/display/geDisplayList.h"
#include "platform/gfx/gfxTypes.h"

namespace {
// Position and diffuse colour.
constexpr uint32_t kLineFormat = 0x42;
constexpr int kPoints = 6;
}  // namespace

HandMarkerDraw::HandMarkerDraw(geDisplay* display) : m_display(display) {}

HandMarkerDraw::~HandMarkerDraw() { Release(); }

void HandMarkerDraw::Release() {
  if (m_set != nullptr && m_display != nullptr) m_display->DeleteDisplayLists(m_set);
  // With the pointer cleared, the next Draw records a new set, and the destructor's Release after
  // an earlier one deletes nothing twice.
  m_set = nullptr;
}

bool HandMarkerDraw::IsReady() { return m_display != nullptr && m_display->IsDeviceReady(); }

void HandMarkerDraw::Draw(const float points[6][3], bool rebuild, uint32_t colour, float depth) {
  if (!IsReady()) return;
  if (rebuild || m_set == nullptr) {
    m_display->ResetDisplayLists(m_set);
    m_display->BeginDisplayLists(m_set, depth);
    geDisplayList* list = m_display->GetDisplayList(GFXPT_LINELIST, kLineFormat, kPoints, nullptr, 0.0f, 0);
    if (list != nullptr) list->AddLines(&points[0][0], kPoints, colour);
    m_set = m_display->EndDisplayLists();
  }
  m_display->DrawDisplayLists(m_set);
}
