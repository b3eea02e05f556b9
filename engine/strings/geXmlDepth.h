#pragma once

// The XML readers hand their text to a recursive parser, so a file nested tens of thousands of levels
// deep would overflow the stack. This scan runs first and bounds the nesting without recursion; it never
// counts fewer levels than the parser would descend.
constexpr int GE_XML_MAX_DEPTH = 64;

// True when no element of the zero-terminated text lies more than maxDepth levels deep.
bool geXmlDepthWithin(const char* text, int maxDepth = GE_XML_MAX_DEPTH);
