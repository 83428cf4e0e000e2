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

// A picture loaded but not decoded yet: its file, and the transparent colour at its load.
struct WaitingPicture {
    int handle;
    std::vector<unsigned char> bytes;
    uint32_t transparentRgb;
};
// In the order they were loaded.
std::vector<WaitingPicture> waitingPictures;

// What a picture's pixels take, counted from its load, before they are decoded.
size_t PixelBytes(const Image& image) {
    return static_cast<size_t>(image.width) * image.height * sizeof(uint32_t);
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

// Decodes the waiting picture at index in waitingPictures; a picture that cannot be decoded
// (or does not have the sides its header gave) is released. False when it is gone.
bool DecodeWaiting(size_t index) {
    const WaitingPicture waiting = std::move(waitingPictures[index]);
    waitingPictures.erase(waitingPictures.begin() + static_cast<std::ptrdiff_t>(index));
    Image* image = images.Find(waiting.handle);
    if (!image)
        return false;
    Image decoded;
    const size_t pixels = static_cast<size_t>(image->width) * image->height;
    if (!DecodeImage(waiting.bytes.data(), waiting.bytes.size(), &decoded, pixels) ||
        decoded.width != image->width || decoded.height != image->height) {
        pictureBytes -= PixelBytes(*image);
        images.Remove(waiting.handle);
        return false;
    }
    for (uint32_t& p : decoded.pixels)
        if ((p & 0xFFFFFF) == waiting.transparentRgb)
            p &= 0xFFFFFF;
    image->pixels = std::move(decoded.pixels);
    FindVisibleBox(image);
    return true;
}

void ForgetWaiting(int handle) {
    for (size_t i = 0; i < waitingPictures.size(); i++)
        if (waitingPictures[i].handle == handle) {
            waitingPictures.erase(waitingPictures.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

} // namespace

const Image* FindImage(int handle) {
    const Image* image = images.Find(handle);
    // Decoded pictures always have pixels: one without is waiting.
    if (image && image->pixels.empty()) {
        for (size_t i = 0; i < waitingPictures.size(); i++)
            if (waitingPictures[i].handle == handle)
                return DecodeWaiting(i) ? image : nullptr;
        return nullptr;
    }
    return image;
}

bool DecodeWaitingPicture() {
    if (waitingPictures.empty())
        return false;
    DecodeWaiting(0);
    return true;
}

size_t PictureBytesInUse() {
    return pictureBytes;
}

int SetTransparentColor(int red, int green, int blue) {
    transparentRgb = static_cast<uint32_t>((red & 255) << 16 | (green & 255) << 8 | (blue & 255));
    return 0;
}

// The picture's header is read at once, its pixels are decoded when it is first drawn: a
// game loads at start many pictures it shows only much later.
int LoadImageFile(const char* path) {
    std::vector<unsigned char> bytes;
    int width, height;
    // What is left of the budget bounds the picture before its pixels are allocated.
    const size_t roomPixels = (PictureBudgetBytes - pictureBytes) / sizeof(uint32_t);
    if (!path || !ReadContentFile(path, &bytes, PictureFileCap) ||
        !ReadImageSides(bytes.data(), bytes.size(), &width, &height, roomPixels))
        return -1;
    Image* image;
    const int handle = images.Add(&image);
    if (handle > 0) {
        image->width = width;
        image->height = height;
        image->serial = ++imagesLoaded;
        pictureBytes += PixelBytes(*image);
        waitingPictures.push_back(WaitingPicture{handle, std::move(bytes), transparentRgb});
    }
    return handle;
}

int FreeImage(int image) {
    const Image* found = images.Find(image);
    if (!found)
        return -1;
    DrawListedNow();
    pictureBytes -= PixelBytes(*found);
    if (found->pixels.empty())
        ForgetWaiting(image);
    images.Remove(image);
    return 0;
}

void ReleaseAllImages() {
    DrawListedNow();
    images.Clear();
    waitingPictures.clear();
    pictureBytes = 0;
}
