#include <algorithm>
#include <vector>

#include "kit/backend.h"
#include "kit/base/handles.h"
#include "kit/draw.h"
#include "kit/files.h"
#include "kit/images.h"
#include "kit/kit.h"

namespace {

HandleTable<Image, 8192> images;
uint32_t transparentRgb = 0x00FF00;
uint64_t imagesLoaded = 0;
size_t pictureBytes = 0;

size_t PixelBytes(const Image& image) {
    return image.pixels.size() * sizeof(uint32_t);
}

void FindVisibleBox(Image* image) {
    int left = image->width, top = image->height, right = 0, bottom = 0;
    for (int y = 0; y < image->height; y++) {
        const uint32_t* row = &image->pixels[static_cast<size_t>(y) * image->width];
        int first = 0;
        while (first < image->width && row[first] >> 24 == 0)
            first++;
        if (first == image->width)
            continue;
        int last = image->width;
        while (row[last - 1] >> 24 == 0)
            last--;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (left >= right)
        left = top = right = bottom = 0;
    image->visibleLeft = left;
    image->visibleTop = top;
    image->visibleRight = right;
    image->visibleBottom = bottom;
}

} // namespace

const Image* FindImage(int handle) {
    return images.Find(handle);
}

size_t PictureBytesInUse() {
    return pictureBytes;
}

int SetTransparentColor(int red, int green, int blue) {
    transparentRgb = static_cast<uint32_t>((red & 255) << 16 | (green & 255) << 8 | (blue & 255));
    return 0;
}

int LoadImageFile(const char* path) {
    std::vector<unsigned char> bytes;
    Image decoded;
    // What is left of the budget bounds the picture before its pixels are allocated.
    const size_t roomPixels = (PictureBudgetBytes - pictureBytes) / sizeof(uint32_t);
    if (!path || !ReadContentFile(path, &bytes, PictureFileCap) ||
        !DecodeImage(bytes.data(), bytes.size(), &decoded, roomPixels))
        return -1;
    for (uint32_t& p : decoded.pixels)
        if ((p & 0xFFFFFF) == transparentRgb)
            p &= 0xFFFFFF;
    Image* image;
    const int handle = images.Add(&image);
    if (handle > 0) {
        *image = std::move(decoded);
        image->serial = ++imagesLoaded;
        pictureBytes += PixelBytes(*image);
        FindVisibleBox(image);
    }
    return handle;
}

int FreeImage(int image) {
    const Image* found = images.Find(image);
    if (!found)
        return -1;
    DrawListedNow();
    pictureBytes -= PixelBytes(*found);
    images.Remove(image);
    return 0;
}

void ReleaseAllImages() {
    DrawListedNow();
    images.Clear();
    pictureBytes = 0;
}
