/*
 * Builds binary file images in memory: the appending calls add to the end of one byte vector and
 * return the builder, so a chain reads in file order.
 */
#pragma once
// Helpers shared by the image, mesh, font and text tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace mediatest {

// Little-endian byte builder for hand-made files.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(unsigned v) { b.push_back((uint8_t)v); return *this; }
    Bytes& u16(unsigned v) { u8(v & 0xFF); return u8((v >> 8) & 0xFF); }
    // Low half first, so 0x11223344 is stored as 44 33 22 11.
    Bytes& u32(uint32_t v) { u16(v & 0xFFFF); return u16(v >> 16); }
    Bytes& f32(float f) { uint32_t v; std::memcpy(&v, &f, 4); return u32(v); }
    Bytes& zeros(size_t n) { b.insert(b.end(), n, 0); return *this; }
    Bytes& raw(const void* p, size_t n) { const uint8_t* c = (const uint8_t*)p; b.insert(b.end(), c, c + n); return *this; }
    // Zero-pads to exactly field bytes; s must not be longer, and one that fills the field gets no
    // terminator.
    Bytes& str(const char* s, size_t field) { size_t n = std::strlen(s); raw(s, n); return zeros(field - n); }
    size_t size() const { return b.size(); }
    const uint8_t* data() const { return b.data(); }
};

}  // namespace mediatest
