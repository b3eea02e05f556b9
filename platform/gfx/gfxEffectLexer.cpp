/*
 * Cuts effect text into tokens on demand in one forward walk; no token is kept or returned to.
 * Next lets Skip pass over blanks and comments, then picks the token's kind from its first
 * character. Both move the same cursor and line count, so a token carries the line it starts on.
 */
#include "platform/gfx/gfxEffectLexer.h"

#include <cctype>

gfxEffectToken gfxEffectLexer::Next() {
  Skip();
  gfxEffectToken t;
  t.line = m_line;
  if (m_p >= m_end) return t;
  char c = *m_p;
  if (c == '<' && m_end - m_p >= 3 && m_p[1] == '<' && m_p[2] == '<') {
    m_p += 3;
    const char* start = m_p;
    while (m_p < m_end && !(m_end - m_p >= 3 && m_p[0] == '>' && m_p[1] == '>' && m_p[2] == '>')) {
      if (*m_p == '\n') ++m_line;
      ++m_p;
    }
    if (m_p >= m_end) {
      t.kind = gfxEffectToken::END;
      m_unterminated = true;
      return t;
    }
    t.kind = gfxEffectToken::CODE;
    t.text.assign(start, m_p);
    m_p += 3;
    return t;
  }
  if (std::isalpha((unsigned char)c) || c == '_') {
    const char* s = m_p;
    while (m_p < m_end && (std::isalnum((unsigned char)*m_p) || *m_p == '_')) ++m_p;
    t.kind = gfxEffectToken::WORD;
    t.text.assign(s, m_p);
    return t;
  }
  // The form is checked loosely: 0x08, 1.5f and 12abc each make one NUMBER, and the parser decides
  // whether it converts. A sign inside ends the token, so 1e-5 comes out as 1e and -5.
  if (std::isdigit((unsigned char)c) || c == '-' || c == '.') {
    const char* s = m_p;
    ++m_p;
    while (m_p < m_end && (std::isalnum((unsigned char)*m_p) || *m_p == '.')) ++m_p;
    t.kind = gfxEffectToken::NUMBER;
    t.text.assign(s, m_p);
    return t;
  }
  t.kind = gfxEffectToken::PUNCT;
  t.text.assign(1, c);
  ++m_p;
  return t;
}

void gfxEffectLexer::Skip() {
  while (m_p < m_end) {
    if (*m_p == '\n') {
      ++m_line;
      ++m_p;
    } else if (std::isspace((unsigned char)*m_p)) {
      ++m_p;
    } else if (m_end - m_p >= 2 && m_p[0] == '/' && m_p[1] == '/') {
      while (m_p < m_end && *m_p != '\n') ++m_p;
    } else if (m_end - m_p >= 2 && m_p[0] == '/' && m_p[1] == '*') {
      m_p += 2;
      while (m_p < m_end && !(m_end - m_p >= 2 && m_p[0] == '*' && m_p[1] == '/')) {
        if (*m_p == '\n') ++m_line;
        ++m_p;
      }
      m_p = m_p < m_end ? m_p + 2 : m_end;
    } else {
      break;
    }
  }
}
