/*
 * Loads texture images and reshapes them in memory. Load reads a file into a buffer, and
 * LoadFromMemory picks a decoder from the leading bytes. TGA, PNG and JPEG data ends in SetPixels,
 * which converts it to the requested pixel type, while paletted images and most containers are
 * stored as they come. Rotate, Resize and Pad then work on the stored pixels and rely on
 * m_pixelType, m_width, m_height and m_pixelBytes agreeing with the buffer. m_pixelsNotOwned
 * decides whether a replaced buffer is deleted.
 */
#include "engine/image/geTexture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/files/geFile.h"
#include "engine/image/geJPEG.h"
#include "engine/image/geImageLevels.h"
#include "engine/image/gePNG.h"
#include "engine/image/gePixelType.h"
#include "engine/log/geMessageLogger.h"

namespace {

// Built from single bytes, so neither the alignment of p nor the byte order of the machine
// matters.
inline uint16_t Rd16(const uint8_t* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

inline uint32_t Rd32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

inline void Wr16(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

// 16-bit pixels: 0 is transparent, so an opaque pixel never becomes 0.
inline uint16_t NonZero(uint16_t v)
{
    return v == 0 ? 1 : v;
}

// Keeps the top bits of each channel: 255, 128, 0 gives 31, 32, 0, which is 0xFC00.
inline uint16_t To565(int r, int g, int b)
{
    return (uint16_t)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The 4:4:4 layout used at bit depth 12, with the top four bits left 0: 255, 128, 0 gives 0x0F80.
inline uint16_t To444(int r, int g, int b)
{
    return (uint16_t)(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
}

// Bytes per pixel each conversion writes; the allocation is never smaller.
int ConversionBytes(int sourceKind, int pixelType)
{
    switch (sourceKind) {
    case GE_PIXEL_BGRA32:
        if (pixelType == GE_PIXEL_BGRA32)
            return 4;
        if (pixelType == GE_PIXEL_RGB565 || pixelType == GE_PIXEL_ARGB4444)
            return 2;
        return 1;
    case GE_PIXEL_BGR24:
        return pixelType == GE_PIXEL_RGB565 ? 2 : 4;
    default:
        return 2;
    }
}

// Longest side that Resize will produce.
constexpr uint32_t kMaxSide = 16384;

}  // namespace

geTexture::geTexture() = default;

geTexture::~geTexture()
{
    FreeData();
}

// The strings come from strdup, so they are released with free, not delete[]. The old string goes
// first, so text must not point into the field's own string. A null text just clears the field.
void geTexture::SetName(char*& field, const char* text)
{
    std::free(field);
    field = nullptr;
    if (text)
        field = strdup(text);
}

int geTexture::BytesPerPixel(int pixelType)
{
    switch (pixelType) {
    case GE_PIXEL_INDEX8:
    case GE_PIXEL_CHANNEL8:
    case GE_PIXEL_CHANNEL8_CODED:
        return 1;
    case GE_PIXEL_RAW16:
    case GE_PIXEL_RGB565:
    case GE_PIXEL_ARGB4444:
        return 2;
    case GE_PIXEL_BGR24:
        return 3;
    // Block-compressed data has no size per pixel. The 0 makes Resize and Pad refuse these types.
    case GE_PIXEL_DXT1:
    case GE_PIXEL_DXT5:
        return 0;
    default:
        return 4;
    }
}

// Rounds down: 300 gives 8. Both 0 and 1 give 0.
int geTexture::Log2(unsigned value)
{
    int n = 0;
    while (value > 1) {
        value >>= 1;
        ++n;
    }
    return n;
}

int geTexture::AddRef()
{
    return ++m_refCount;
}

// Stops at 0 and does not delete the texture; the caller acts on the returned count.
int geTexture::Release()
{
    if (m_refCount > 0)
        --m_refCount;
    return m_refCount;
}

// Sizes, pixel type and flags keep their values, so m_pixels and m_pixelBytes are what tell that
// the image is gone.
void geTexture::FreeData()
{
    delete[] m_palette;
    m_palette = nullptr;
    if (!m_pixelsNotOwned)
        delete[] m_pixels;
    m_pixels = nullptr;
    m_pixelBytes = 0;
    SetName(m_fileName, nullptr);
    SetName(m_folder, nullptr);
    SetName(m_archive, nullptr);
}

// The old buffer is released before the new one is requested, so a failure leaves the texture
// without pixels, and the bytes to be copied in must not come from m_pixels.
bool geTexture::AllocPixels(size_t bytes)
{
    if (!m_pixelsNotOwned)
        delete[] m_pixels;
    // Zero-filled, so pixels that are not written later read as transparent. A request for 0 bytes
    // still gets one, which keeps a null pointer meaning failure.
    m_pixels = new (std::nothrow) uint8_t[bytes ? bytes : 1]();
    m_pixelsNotOwned = false;
    m_pixelBytes = m_pixels ? bytes : 0;
    return m_pixels != nullptr;
}

// Sets stored, image and texture sizes alike. The stored sides hold 16 bits, so callers have to
// stay within 0xFFFF.
void geTexture::SetSizes(int width, int height)
{
    m_width = (uint16_t)width;
    m_height = (uint16_t)height;
    m_imageWidth = m_textureWidth = width;
    m_imageHeight = m_textureHeight = height;
    m_log2Width = Log2((unsigned)width);
}

// Converts width x height pixels from the sourceKind layout into a new buffer. Rows must be packed
// without gaps, because the pitch argument is ignored. Type and sizes are set before the
// allocation, so they change even when it fails.
int geTexture::SetPixels(int sourceKind, int pixelType, const void* pixelsIn, const void* palette, int width,
                         int height, int, int)
{
    const uint8_t* src = static_cast<const uint8_t*>(pixelsIn);
    if (width < 0 || height < 0)
        return GE_TEX_NO_PIXEL_MEMORY;
    m_pixelType = (uint16_t)pixelType;
    SetSizes(width, height);
    const size_t count = (size_t)width * height;
    int bpp = BytesPerPixel(pixelType);
    int convBytes = ConversionBytes(sourceKind, pixelType);
    // The buffer takes the larger of the type's size and what the conversion writes. An 8-bit
    // palette source stored as GE_PIXEL_INDEX8 counts 1 byte by type, but its loop writes 2.
    if (bpp < convBytes)
        bpp = convBytes;
    if (!AllocPixels(count * bpp))
        return GE_TEX_NO_PIXEL_MEMORY;
    uint8_t* dst = m_pixels;
    const bool depth12 = m_bitDepth == 12;
    const uint8_t* pal = static_cast<const uint8_t*>(palette);
    // Without source pixels the result is a blank, zero-filled image of the requested size.
    if (!src)
        return GE_TEX_OK;

    switch (sourceKind) {
    case GE_PIXEL_BGRA32:
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* s = src + i * 4;
            const int b = s[0], g = s[1], r = s[2], a = s[3];
            if (pixelType == GE_PIXEL_BGRA32) {
                std::memcpy(dst + i * 4, s, 4);
            } else if (pixelType == GE_PIXEL_RGB565) {
                // Alpha 0 becomes the transparent value 0, while opaque black becomes 1 through
                // NonZero.
                uint16_t v = 0;
                if (a != 0)
                    v = NonZero(depth12 ? To444(r, g, b) : To565(r, g, b));
                Wr16(dst + i * 2, v);
            } else if (pixelType == GE_PIXEL_ARGB4444) {
                // Rounds up, so a channel that is not 0 never drops to 0: 1 and 16 give 1, 17
                // gives 2, and 255 would give 16 without the cap at 15.
                auto ch = [](int c) { return std::min((c + 15) >> 4, 15); };
                Wr16(dst + i * 2, (uint16_t)((ch(r) << 12) | (ch(g) << 8) | (ch(b) << 4) | ch(a)));
            } else if (pixelType == GE_PIXEL_CHANNEL8) {
                dst[i] = a != 0 ? (uint8_t)b : 0;
            } else {
                // Blue and red equal apart from the lowest bit give 0 to 15 from blue. Otherwise
                // alpha of 2 or more gives 16 to 31, and lower alpha gives 0 to 15 from a sum that
                // counts green twice. Blue 200, red 40 and alpha 255 give 12 + 16 = 28; with green
                // 100 and alpha 0 the result is 220 >> 5 = 6.
                uint8_t v;
                if (b / 2 == r / 2)
                    v = (uint8_t)(b >> 4);
                else if (a >= 2)
                    v = (uint8_t)((b >> 4) + 16);
                else
                    v = (uint8_t)((b / 2 + 2 * (g / 2) + r / 2) >> 5);
                dst[i] = v;
            }
        }
        if (pixelType == GE_PIXEL_ARGB4444)
            m_hasAlpha = true;
        break;
    case GE_PIXEL_BGR24:
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* s = src + i * 3;
            if (pixelType == GE_PIXEL_RGB565) {
                uint16_t v = depth12 ? To444(s[2], s[1], s[0])
                                     : (uint16_t)(((s[2] >> 3) << 11) | ((s[1] >> 2) << 5) | (s[0] >> 3));
                // This source has no alpha, so each pixel counts as opaque and black is stored as
                // 1.
                Wr16(dst + i * 2, NonZero(v));
            } else {
                dst[i * 4 + 0] = s[0];
                dst[i * 4 + 1] = s[1];
                dst[i * 4 + 2] = s[2];
                dst[i * 4 + 3] = 255;
            }
        }
        break;
    case GE_PIXEL_RAW16:
        for (size_t i = 0; i < count; ++i) {
            uint16_t v = Rd16(src + i * 2);
            // Narrows 5:6:5 to 4:4:4 by dropping low bits, so 0xFFFF becomes 0x0FFF. A source
            // pixel of 0 stays transparent, and a dark one that would round to 0 becomes 1.
            if (depth12 && v != 0) {
                const int r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
                v = NonZero((uint16_t)(((r >> 1) << 8) | ((g >> 2) << 4) | (b >> 1)));
            }
            Wr16(dst + i * 2, v);
        }
        break;
    case GE_PIXEL_INDEX8:
        for (size_t i = 0; i < count; ++i) {
            const int index = src[i];
            const uint16_t e = pal ? Rd16(pal + index * 2) : 0;
            uint16_t v = 0;
            // Index 0 is transparent unless its palette entry has the top bit set. With no
            // palette, each other index becomes 1.
            if (index != 0 || (e & 0x8000)) {
                const int r = (e >> 10) & 0x1F, g = (e >> 5) & 0x1F, b = e & 0x1F;
                // Palette entries hold three 5-bit fields, and the outer two change places. The
                // middle one is shifted to the top of a 6-bit field. Entry 0x7C00 becomes 0x001F.
                v = NonZero((uint16_t)((b << 11) | (g << 6) | r));
            }
            Wr16(dst + i * 2, v);
        }
        break;
    case GE_PIXEL_INDEX4:
        for (size_t i = 0; i < count; ++i) {
            const int index = (i & 1) ? (src[i / 2] >> 4) : (src[i / 2] & 0x0F);
            const uint16_t e = pal ? Rd16(pal + index * 2) : 0;
            // The outer 5-bit fields change places and the middle one stays, so the result is
            // 5:5:5 with the top bit marking any colour but black: 0x001F becomes 0xFC00. The
            // entry's own top bit is dropped, so 0x8000 gives 0.
            uint16_t v = (uint16_t)((e & 0x03E0) | ((e & 0x1F) << 10) | ((e >> 10) & 0x1F));
            if (v != 0)
                v |= 0x8000;
            Wr16(dst + i * 2, v);
        }
        break;
    case GE_PIXEL_CHANNEL8:
        for (size_t i = 0; i < count; ++i) {
            const int value = src[i];
            uint16_t v;
            // Values from 32 up are stored as the value less 32, with 32 itself becoming 1. Values
            // below 32 are grey levels: 16 gives 0x8410 in 5:6:5, and 31 gives 0x0FFF at bit depth
            // 12. The value 0 stays transparent.
            if (value >= 32)
                v = NonZero((uint16_t)(value - 32));
            else if (depth12 && value != 0)
                v = NonZero((uint16_t)(((value >> 1) << 8) | ((value >> 1) << 4) | (value >> 1)));
            else
                v = (uint16_t)((value << 11) | ((value << 1) << 5) | value);
            Wr16(dst + i * 2, v);
        }
        break;
    default:
        break;
    }
    return GE_TEX_OK;
}

int geTexture::Load(geFile* file, int, int pixelType)
{
    if (!file)
        return GE_TEX_DECODE_FAILED;
    const int size = file->Size();
    if (size < 0)
        return GE_TEX_DECODE_FAILED;
    // At least one byte, so an empty file still goes through LoadFromMemory, where it ends as a
    // failed decode.
    uint8_t* data = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (!data)
        return GE_TEX_NO_FILE_MEMORY;
    const int got = size > 0 ? file->Read(data, size) : 0;
    // A short read decodes only what arrived; every format checks its sizes against it.
    const int result = LoadFromMemory(data, got > 0 ? (size_t)got : 0, pixelType);
    delete[] data;
    return result;
}

int geTexture::LoadFromMemory(const uint8_t* data, size_t size, int pixelType)
{
    if (!data)
        size = 0;
    // Testing this byte first does not hide the other formats: the third byte is 0xAA or 0xCD in
    // the words below, 'N' in a PNG and 0xFF in a JPEG.
    if (size >= 3 && (data[2] == 2 || data[2] == 10))
        return LoadTGA(data, size, pixelType);
    if (size >= 4) {
        const uint32_t word = Rd32(data);
        if (word == 0x0CAAD001)
            return LoadPaletted(data, size);
        if (word == 0xABCD0001 || word == 0xABCD0003 || word == 0xABCD0007 || word == 0xABCD0002 ||
            word == 0xABCD0004)
            return LoadContainer(word, data, size, pixelType);
        if (data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') {
            int w = 0, h = 0;
            // Decoded to 32-bit whatever type is wanted; SetPixels does the conversion, and the
            // decoder's buffer is released here.
            uint8_t* px = geDecodePNG(data, size, &w, &h, 0, 6);
            if (!px) {
                geLogPrintf(g_MessageLogger, 0, 0, "geTexture::Load - PNG does not decode");
                return GE_TEX_DECODE_FAILED;
            }
            int r = SetPixels(GE_PIXEL_BGRA32, pixelType, px, nullptr, w, h, w * 4, 0);
            delete[] px;
            return r;
        }
    }
    // Everything unrecognised is tried as JPEG, including data too short for the tests above.
    return LoadJPEG(data, size, pixelType);
}

int geTexture::LoadJPEG(const uint8_t* data, size_t size, int pixelType)
{
    int w = 0, h = 0, pitch = 0;
    uint8_t* px = size ? geDecodeJPEGTexture(data, size, &w, &h, &pitch, pixelType) : nullptr;
    if (!px)
        return GE_TEX_DECODE_FAILED;
    // The decoder may return 16-bit or 32-bit pixels, and the pitch tells which. At width 64, a
    // pitch of 128 means 16-bit.
    int r = SetPixels(pitch == 2 * w ? GE_PIXEL_RAW16 : GE_PIXEL_BGRA32, pixelType, px, nullptr, w, h, pitch, 0);
    delete[] px;
    return r;
}

int geTexture::LoadTGA(const uint8_t* data, size_t size, int pixelType)
{
    if (size < 18) {
        geLogPrintf(g_MessageLogger, 0, 0, "geTexture::Load - TGA header cut short (%u bytes)", (unsigned)size);
        return GE_TEX_DECODE_FAILED;
    }
    const int type = data[2];
    const int width = Rd16(data + 12);
    const int height = Rd16(data + 14);
    const int bits = data[16];
    if (bits != 24 && bits != 32)
        return GE_TEX_BAD_DEPTH;
    const int bpp = bits / 8;
    // 64-bit arithmetic, since two 16-bit sides and 4 bytes per pixel can exceed 32 bits.
    const uint64_t count = (uint64_t)width * (uint64_t)height;
    const uint64_t need = count * (uint64_t)bpp;
    const uint8_t* body = data + 18;
    const size_t avail = size - 18;
    // Only uncompressed data can be measured exactly in advance; run-length data gets the looser
    // bound below.
    if (count == 0 || (type == 2 && need > avail)) {
        geLogPrintf(g_MessageLogger, 0, 0, "geTexture::Load - TGA of %d x %d at %d bits does not fit its %u bytes",
                    width, height, bits, (unsigned)size);
        return GE_TEX_DECODE_FAILED;
    }
    // A run packet of 1 + bpp bytes gives at most 128 pixels: a header asking for
    // more than the data could ever hold is damaged, not an image to allocate.
    if (type == 10 && count > ((uint64_t)avail / (1 + bpp) + 1) * 128) {
        geLogPrintf(g_MessageLogger, 0, 0, "geTexture::Load - run-length TGA of %d x %d cannot come from %u bytes",
                    width, height, (unsigned)size);
        return GE_TEX_DECODE_FAILED;
    }
    // Zero-filled because run-length data may end early; the pixels it does not reach stay 0 and
    // the load still goes on.
    uint8_t* image = new (std::nothrow) uint8_t[need]();
    if (!image)
        return GE_TEX_NO_PIXEL_MEMORY;
    if (type == 2) {
        std::memcpy(image, body, need);
    } else {
        uint64_t produced = 0;
        size_t pos = 0;
        while (produced < count && pos < avail) {
            const int h = body[pos++];
            // The low seven bits hold the pixel count less one, and the top bit marks a run. 0x83
            // repeats one pixel four times; 0x03 is followed by four separate pixels.
            uint64_t n = (uint64_t)(h & 0x7F) + 1;
            // Cuts the last packet to the room left in the image, which keeps both copies below
            // inside the buffer.
            if (n > count - produced)
                n = count - produced;
            if (h & 0x80) {
                if (avail - pos < (size_t)bpp)
                    break;
                for (uint64_t k = 0; k < n; ++k)
                    std::memcpy(image + (produced + k) * bpp, body + pos, bpp);
                pos += bpp;
                produced += n;
            } else {
                const uint64_t bytes = n * bpp;
                if (avail - pos < bytes) {
                    // A literal packet cut short still gives its whole pixels: 10 bytes left at 4
                    // bytes per pixel give 2.
                    const uint64_t whole = (avail - pos) / bpp;
                    std::memcpy(image + produced * bpp, body + pos, whole * bpp);
                    produced += whole;
                    break;
                }
                std::memcpy(image + produced * bpp, body + pos, bytes);
                pos += bytes;
                produced += n;
            }
        }
    }
    // Stored bottom row first.
    const size_t rowBytes = (size_t)width * bpp;
    // A second buffer of the same size, so rows can be reversed without overwriting any still to
    // be read.
    uint8_t* flipped = new (std::nothrow) uint8_t[need];
    if (!flipped) {
        delete[] image;
        return GE_TEX_NO_PIXEL_MEMORY;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped + (size_t)y * rowBytes, image + (size_t)(height - 1 - y) * rowBytes, rowBytes);
    delete[] image;
    int r = SetPixels(bits == 32 ? GE_PIXEL_BGRA32 : GE_PIXEL_BGR24, pixelType, flipped, nullptr, width, height,
                      width * bits / 8, 0);
    delete[] flipped;
    return r;
}

int geTexture::LoadPaletted(const uint8_t* data, size_t size)
{
    // 16 header bytes and 256 palette entries of 4 bytes come before the pixels. Checking this
    // first also keeps size - 1040 from wrapping around.
    if (size < 1040) {
        geLogPrintf(g_MessageLogger, 0, 0, "geTexture::Load - paletted image header cut short");
        return GE_TEX_DECODE_FAILED;
    }
    const int width = Rd16(data + 4);
    const int height = Rd16(data + 8);
    const uint64_t count = (uint64_t)width * height;
    if (count > size - 1040) {
        geLogPrintf(g_MessageLogger, 0, 0, "geTexture::Load - paletted image of %d x %d does not fit its %u bytes",
                    width, height, (unsigned)size);
        return GE_TEX_DECODE_FAILED;
    }
    delete[] m_palette;
    m_palette = new (std::nothrow) uint32_t[256];
    if (!m_palette || !AllocPixels(count))
        return GE_TEX_NO_PIXEL_MEMORY;
    // Within each block of 32 entries the second and third groups of eight change places.
    static const int kGroupFrom[4] = {0, 16, 8, 24};
    // Entry 9 therefore comes from stored entry 17, at byte 16 + 4 * 17 = 84.
    for (int block = 0; block < 256; block += 32)
        for (int g = 0; g < 4; ++g)
            for (int k = 0; k < 8; ++k)
                m_palette[block + g * 8 + k] = Rd32(data + 16 + 4 * (block + kGroupFrom[g] + k));
    std::memcpy(m_pixels, data + 1040, count);
    m_pixelType = GE_PIXEL_INDEX8;
    SetSizes(width, height);
    m_hasAlpha = false;
    // The image is stored by now although the code is not GE_TEX_OK. Pixels keep their 8-bit
    // indices, with the colours in m_palette.
    return GE_TEX_NOT_ACCEPTED;
}

// Apart from the JPEG kind, the stored layout decides the pixel type and pixelType is not used.
// The bytes are copied without conversion.
int geTexture::LoadContainer(uint32_t kind, const uint8_t* data, size_t size, int pixelType)
{
    const size_t start = kind == 0xABCD0007 ? 180 : 52;
    if (size < start) {
        geLogPrintf(g_MessageLogger, 0, 0, "geTexture::Load - texture container %08X cut short (%u bytes)", kind,
                    (unsigned)size);
        return GE_TEX_DECODE_FAILED;
    }
    const int width = Rd16(data + 8);
    const int height = Rd16(data + 12);
    const bool alpha = Rd32(data + 16) == 4;
    const uint8_t* body = data + start;
    const size_t avail = size - start;

    if (kind == 0xABCD0004) {
        // Set before decoding, because SetPixels changes m_hasAlpha only when it writes ARGB4444
        // from 32-bit pixels.
        m_hasAlpha = alpha;
        if (alpha && pixelType == GE_PIXEL_BGRA32)
            m_bitDepth = 32;
        return LoadJPEG(body, avail, pixelType);
    }

    uint64_t need;
    int type;
    const uint64_t w = (uint64_t)width, h = (uint64_t)height;
    if (kind == 0xABCD0001) {
        type = alpha ? GE_PIXEL_CONTAINER_ALPHA : GE_PIXEL_CONTAINER;
        need = w * h * 4;
    } else if (kind == 0xABCD0002) {
        type = alpha ? GE_PIXEL_ARGB4444 : GE_PIXEL_RGB565;
        need = w * h * 2;
    } else {
        type = alpha ? GE_PIXEL_DXT5 : GE_PIXEL_DXT1;
        // The first level in whole 4 x 4 blocks: 16 bytes each for DXT5, 8 for DXT1.
        need = ((w + 3) / 4) * ((h + 3) / 4) * (alpha ? 16 : 8);
    }
    // Checked before AllocPixels, so a refused container leaves the pixels already held in place.
    if (width == 0 || height == 0 || need > avail) {
        geLogPrintf(g_MessageLogger, 0, 0,
                    "geTexture::Load - texture container %08X of %d x %d needs %llu bytes, holds %u", kind, width,
                    height, (unsigned long long)need, (unsigned)avail);
        return GE_TEX_DECODE_FAILED;
    }
    // Block-compressed data keeps everything after the header, so smaller levels stored behind the
    // first come along. Other types take just the first image.
    const size_t copy = geIsBlockCompressed(type) ? avail : (size_t)need;
    if (!AllocPixels(copy))
        return GE_TEX_NO_PIXEL_MEMORY;
    std::memcpy(m_pixels, body, copy);
    m_pixelType = (uint16_t)type;
    SetSizes(width, height);
    m_hasAlpha = alpha;
    // One byte per pixel for DXT5 and half a byte for DXT1: 256 x 256 gives 65536 or 32768. This
    // covers the first level, not the smaller ones that may follow.
    if (geIsBlockCompressed(type))
        m_compressedSize = type == GE_PIXEL_DXT5 ? (int)(w * h) : (int)(w * h / 2);
    return kind == 0xABCD0007 ? GE_TEX_OK : GE_TEX_NOT_ACCEPTED;
}

// Code 1 is a quarter turn anticlockwise, 2 a half turn and 3 a quarter turn clockwise. Rows abc,
// def become cf, be, ad with code 1 and da, eb, fc with code 3.
int geTexture::Rotate(int code)
{
    if (code != 1 && code != 2 && code != 3)
        return 0;
    const int w = m_width, h = m_height;
    const int bpp = m_pixelType == GE_PIXEL_BGRA32 ? 4
                    : m_pixelType == GE_PIXEL_RGB565 ? 2
                    : (m_pixelType == GE_PIXEL_CHANNEL8 || m_pixelType == GE_PIXEL_CHANNEL8_CODED) ? 1
                                                                                                   : 0;
    const size_t count = (size_t)w * h;
    if (bpp && m_pixels && m_pixelBytes >= count * bpp && count) {
        uint8_t* out = new (std::nothrow) uint8_t[count * bpp];
        if (!out)
            return 0;
        if (code == 2) {
            // A half turn is the pixel sequence in reverse order.
            for (size_t i = 0; i < count; ++i)
                std::memcpy(out + i * bpp, m_pixels + (count - 1 - i) * bpp, bpp);
        } else {
            // New row i is old column (w - 1 - i) read top to bottom; the new image is h wide.
            for (int i = 0; i < w; ++i)
                for (int j = 0; j < h; ++j) {
                    size_t dst = (size_t)i * h + j;
                    // Filling the output from its end adds a half turn to code 1, which makes it
                    // the opposite quarter turn.
                    if (code == 3)
                        dst = count - 1 - dst;
                    std::memcpy(out + dst * bpp, m_pixels + ((size_t)j * w + (w - 1 - i)) * bpp, bpp);
                }
        }
        // Copied back instead of swapping buffers, so the pointer and its ownership stay as they
        // were.
        std::memcpy(m_pixels, out, count * bpp);
        delete[] out;
    }
    if (code != 2) {
        m_width = (uint16_t)h;
        m_height = (uint16_t)w;
        std::swap(m_imageWidth, m_imageHeight);
        std::swap(m_textureWidth, m_textureHeight);
        m_log2Width = Log2(m_width);
        m_rotated = true;
    }
    return 0;
}

// The four arguments only give a ratio per axis, applied to the current size: 640 to 320 turns a
// stored width of 100 into 50. Pixels are blended from four neighbours. Refusals and a failed
// allocation leave the texture unchanged.
int geTexture::Resize(int fromWidth, int fromHeight, int toWidth, int toHeight)
{
    if (fromWidth <= 0 || fromHeight <= 0 || toWidth <= 0 || toHeight <= 0 || !m_pixels)
        return -1;
    const int bpp = BytesPerPixel(m_pixelType);
    const bool fields4444 = m_pixelType == GE_PIXEL_ARGB4444;
    // At bit depth 12 the 16-bit pixels hold 4:4:4 fields, not 5:6:5.
    const bool fields444 = !fields4444 && bpp == 2 && m_bitDepth == 12;
    if (bpp != 2 && bpp != 4) {
        geLogPrintf(g_MessageLogger, 0, 0, "geTexture::Resize - pixel type %d cannot be resized", m_pixelType);
        return -1;
    }
    const int w = m_width, h = m_height;
    if (w == 0 || h == 0 || m_pixelBytes < (size_t)w * h * bpp)
        return -1;
    const int64_t nw64 = (((int64_t)w << 16) * toWidth / fromWidth) >> 16;
    const int64_t nh64 = (((int64_t)h << 16) * toHeight / fromHeight) >> 16;
    if (nw64 < 1 || nh64 < 1 || nw64 > kMaxSide || nh64 > kMaxSide)
        return -1;
    const int nw = (int)nw64, nh = (int)nh64;
    // Source distance per output pixel in 16.16 fixed point: 100 to 50 gives 131072, which is 2.0.
    const uint32_t stepX = (uint32_t)(((int64_t)w << 16) / nw);
    const uint32_t stepY = (uint32_t)(((int64_t)h << 16) / nh);
    uint8_t* out = new (std::nothrow) uint8_t[(size_t)nw * nh * bpp];
    if (!out)
        return GE_TEX_NO_PIXEL_MEMORY;

    // Channel layout: four 8-bit channels, 5:6:5 or 4:4:4:4 fields.
    static const int kShift565[3] = {11, 5, 0}, kMask565[3] = {0x1F, 0x3F, 0x1F};
    static const int kShift4444[4] = {12, 8, 4, 0};
    auto read = [&](int x, int y) -> uint32_t {
        // Clamped so that a neighbour is never fetched from outside the image.
        x = std::min(std::max(x, 0), w - 1);
        y = std::min(std::max(y, 0), h - 1);
        const uint8_t* p = m_pixels + ((size_t)y * w + x) * bpp;
        return bpp == 4 ? Rd32(p) : Rd16(p);
    };
    uint64_t sy = 0;
    for (int y = 0; y < nh; ++y, sy += stepY) {
        const int iy = (int)(sy >> 16);
        const uint32_t fy = (uint32_t)(sy & 0xFFFF);
        uint64_t sx = 0;
        for (int x = 0; x < nw; ++x, sx += stepX) {
            const int ix = (int)(sx >> 16);
            const uint32_t fx = (uint32_t)(sx & 0xFFFF);
            const uint32_t p = read(ix, iy);
            // Past the right or bottom edge the pixel itself stands in for the missing neighbour.
            const uint32_t right = ix + 1 < w ? read(ix + 1, iy) : p;
            const uint32_t lower = iy + 1 < h ? read(ix, iy + 1) : p;
            const uint32_t lr = (ix + 1 < w && iy + 1 < h) ? read(ix + 1, iy + 1) : p;
            // The weights add up to about 65536. With no fraction w00 is exactly 65536 and the
            // pixel is copied; halfway on both axes each is 16384, so 10, 20, 30 and 40 blend to
            // 25.
            const uint64_t w00 = ((uint64_t)(65536 - fx) * (65536 - fy)) >> 16;
            const uint64_t w10 = ((uint64_t)fx * (65536 - fy)) >> 16;
            const uint64_t w01 = ((uint64_t)(65536 - fx) * fy) >> 16;
            const uint64_t w11 = ((uint64_t)fx * fy) >> 16;
            // Each field is blended on its own and capped at its mask, so nothing carries into the
            // next field.
            auto blend = [&](int shift, uint32_t mask) -> uint32_t {
                const uint64_t s = w00 * ((p >> shift) & mask) + w10 * ((right >> shift) & mask) +
                                   w01 * ((lower >> shift) & mask) + w11 * ((lr >> shift) & mask);
                return (uint32_t)std::min<uint64_t>(s >> 16, mask) << shift;
            };
            uint32_t v = 0;
            if (bpp == 4) {
                for (int c = 0; c < 4; ++c)
                    v |= blend(8 * c, 0xFF);
            } else if (fields4444) {
                for (int c = 0; c < 4; ++c)
                    v |= blend(kShift4444[c], 0xF);
            } else if (fields444) {
                // Starts at 1 to leave out the top four bits, which hold no field in the 4:4:4
                // layout.
                for (int c = 1; c < 4; ++c)
                    v |= blend(kShift4444[c], 0xF);
            } else {
                for (int c = 0; c < 3; ++c)
                    v |= blend(kShift565[c], (uint32_t)kMask565[c]);
            }
            // Blending must not create a transparent pixel among opaque ones.
            if (v == 0 && right != 0 && lower != 0 && lr != 0)
                v = 1;
            uint8_t* d = out + ((size_t)y * nw + x) * bpp;
            if (bpp == 4) {
                d[0] = (uint8_t)v;
                d[1] = (uint8_t)(v >> 8);
                d[2] = (uint8_t)(v >> 16);
                d[3] = (uint8_t)(v >> 24);
            } else {
                Wr16(d, (uint16_t)v);
            }
        }
    }
    // The old pixels can go only now, because read fetches from m_pixels throughout the loops.
    if (!m_pixelsNotOwned)
        delete[] m_pixels;
    m_pixels = out;
    m_pixelBytes = (size_t)nw * nh * bpp;
    m_pixelsNotOwned = false;
    m_width = (uint16_t)nw;
    m_height = (uint16_t)nh;
    m_log2Width = Log2((unsigned)nw);
    if (m_rotated) {
        m_imageWidth = nh;
        m_imageHeight = nw;
    } else {
        m_imageWidth = nw;
        m_imageHeight = nh;
    }
    return 0;
}

// Counts alpha of exactly 0, so 16 such pixels out of 64 give 0.25 and alpha 1 counts as visible.
// Types without 4 bytes per pixel also give 0.
float geTexture::GetTransparentFraction() const
{
    const size_t count = (size_t)m_width * m_height;
    if (!m_pixels || count == 0 || BytesPerPixel(m_pixelType) != 4 || m_pixelBytes < count * 4)
        return 0.0f;
    size_t clear = 0;
    for (size_t i = 0; i < count; ++i)
        if (m_pixels[i * 4 + 3] == 0)
            ++clear;
    return (float)clear / (float)count;
}

int geTexture::Pad(int width, int height)
{
    // Only grows the image, and stays within what the 16-bit stored sides can hold.
    if (width < m_width || height < m_height || width > 0xFFFF || height > 0xFFFF)
        return -1;
    if (BytesPerPixel(m_pixelType) != 4 || !m_pixels)
        return -1;
    // Zero-filled, so the added area is transparent.
    uint8_t* out = new (std::nothrow) uint8_t[(size_t)width * height * 4]();
    if (!out)
        return GE_TEX_NO_PIXEL_MEMORY;
    geCopyTopLeft(m_pixels, m_width, m_height, out, (uint32_t)width, (uint32_t)height, 4);
    if (!m_pixelsNotOwned)
        delete[] m_pixels;
    m_pixels = out;
    m_pixelBytes = (size_t)width * height * 4;
    m_pixelsNotOwned = false;
    // The image size becomes the padded size too; the size before padding is not kept.
    SetSizes(width, height);
    return 0;
}
