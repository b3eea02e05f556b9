/*
 * Runs geXmlDepthWithin over a table of XML texts, each with a depth limit, and checks whether the
 * nesting is reported as within it. The texts hide brackets, slashes and quotes where a plain
 * count of tags would go wrong.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/strings/geXmlDepth.h"

namespace {
// Writes all the opening tags before the first closing one, so the depth peaks at exactly levels;
// 0 gives an empty text.
std::string Nested(int levels, const std::string& open = "<a>", const std::string& close = "</a>") {
  std::string s;
  for (int i = 0; i < levels; ++i) s += open;
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}
}  // namespace

TEST(XmlDepth, CountsOnlyWhatTheParserDescendsInto) {
  struct Case {
    const char* what;
    std::string text;
    int limit;
    bool within;
  };
  // A self-closing element adds no level, which is why <r> holding only such elements passes with
  // limit 1.
  const Case cases[] = {
      {"at the limit", Nested(3), 3, true},
      {"one past", Nested(4), 3, false},
      {"siblings do not add up", "<r><a></a><b></b><c/><d x='1'/></r>", 2, true},
      {"self-closing with a quoted slash and bracket", "<r><a x=\"/>\" y='>'/><b/></r>", 1, true},
      {"unclosed elements still count", "<a><b><c><d>", 3, false},
      {"closing tags never go below zero", "</a></a></a>" + Nested(3), 3, true},
      {"comments, CDATA, declarations skipped",
       "<?xml version=\"1.0\"?><!-- <a><a> --><r><![CDATA[<a><a><a>]]></r>", 1, true},
      {"a deep file of a few hundred kilobytes", Nested(60000, "<e>", "</e>"), 64, false},
      {"the same depth, empty text", "", 0, true},
      // The parser reads a quote outside a value as part of the name: it opens nothing to skip.
      {"a quote in a name hides no levels", "<na'me>" + Nested(4) + "<b x = 'v'>", 3, false},
      {"spaces round '=' still open the value", "<r><a x = \"<b><c>\"></a></r>", 2, true},
  };
  for (const Case& c : cases) EXPECT_EQ(geXmlDepthWithin(c.text.c_str(), c.limit), c.within) << c.what;
}
