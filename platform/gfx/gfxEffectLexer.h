#pragma once
// The first step of the effect compiler: the effect text as tokens (words,
// numbers, single punctuation characters and <<< shader code >>>), with
// comments skipped and lines counted.
#include <cstddef>
#include <string>

struct gfxEffectToken {
  enum Kind { END, WORD, NUMBER, PUNCT, CODE } kind = END;
  std::string text;
  int line = 0;  // where the token starts
};

class gfxEffectLexer {
 public:
  gfxEffectLexer(const char* text, size_t len) : m_p(text), m_end(text + len) {}
  // The next token; END at the end of the text, and for shader code that
  // runs to the end without its >>> (Unterminated then says so).
  gfxEffectToken Next();
  bool Unterminated() const { return m_unterminated; }

 private:
  // Spaces, new lines and comments.
  void Skip();
  const char* m_p;
  const char* m_end;
  int m_line = 1;
  bool m_unterminated = false;
};
