// Inside the kit: decoded pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels are 0xAARRGGBB. Alpha is the picture's own (PNG) or 255, and 0 where the pixel
// has exactly the transparent colour, so that a transparent draw skips it.
struct Image {
    int width;
    int height;
    std::vector<uint32_t> pixels;
    // Which load made it: a picture loaded again, even into the same handle, has a new one.
    uint64_t serial = 0;
    // The smallest box holding every pixel that is not fully transparent: columns
    // visibleLeft..visibleRight-1, rows visibleTop..visibleBottom-1 (empty when there is none).
    // A keyed draw shows nothing outside it.
    int visibleLeft = 0;
    int visibleTop = 0;
    int visibleRight = 0;
    int visibleBottom = 0;
};

// The most memory the pixels of all loaded pictures may take together: a load that would
// pass it fails as a missing file does, and play goes on without that picture. Two pictures
// of the largest sides (8192 by 8192, 256 MB each) fit.
constexpr size_t PictureBudgetBytes = size_t{512} << 20;

// A loaded picture, or nullptr for a handle that is not valid. A picture is decoded when it
// is first found (or before, in a frame's spare wait): until then only its sides are known,
// from its header. One that then fails to decode is released, its handle no longer valid.
const Image* FindImage(int handle);

// Decodes the picture loaded longest ago of those not decoded yet; false when none waits.
bool DecodeWaitingPicture();

// Bytes the pixels of the loaded pictures take now.
size_t PictureBytesInUse();

// PNG, JPEG or BMP bytes, told apart by their first bytes; false when undecodable, when
// larger than 8192 pixels a side or than maxPixels in all (refused before their pixels are
// allocated), or when memory runs out.
bool DecodeImage(const unsigned char* bytes, size_t size, Image* out,
                 size_t maxPixels = PictureBudgetBytes / sizeof(uint32_t));
// The sides the header of PNG, JPEG or BMP bytes gives, checked as DecodeImage checks them,
// without decoding the picture; false when the header cannot be read or the sides are
// refused.
bool ReadImageSides(const unsigned char* bytes, size_t size, int* width, int* height,
                    size_t maxPixels = PictureBudgetBytes / sizeof(uint32_t));
