/*
 * Decodes PNG, JPEG and BMP data held in memory into 32-bit 0xAARRGGBB images, choosing the
 * decoder from the first bytes. Each decoder reads the picture's sides before any pixel buffer is
 * sized. It refuses pictures beyond MaxSide or the caller's pixel limit, and an allocation failure
 * fails only that picture. ReadImageSides applies the same detection and limits while decoding no
 * pixels.
 */
#include <SDL.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "kit/base/little_endian.h"
#include "kit/images.h"

namespace {

// Pictures whose headers claim more are refused before anything is allocated for them.
constexpr unsigned MaxSide = 8192;

// Whether a picture of these sides may be decoded at all: within the sides and the pixels
// the caller allows.
bool SidesAllowed(uint64_t width, uint64_t height, size_t maxPixels) {
    // The side checks come first and short-circuit, so the product is at most 8192 * 8192 and
    // cannot overflow 64 bits.
    return width <= MaxSide && height <= MaxSide && width * height <= maxPixels;
}

// Sizes a vector for count elements; false, and nothing held, when memory runs out, which
// fails this one picture and never the game.
template <typename T> bool Allocate(std::vector<T>* out, size_t count) {
    try {
        out->assign(count, T{});
        return true;
    } catch (const std::bad_alloc&) {
        // A swap with a fresh vector releases the capacity too, which clearing alone would keep.
        std::vector<T>().swap(*out);
        return false;
    }
}

// Uses libpng's simplified API. The header is read first, then the output format is set to BGRA,
// the sides are checked and the buffer is sized, and finally the whole picture is decoded straight
// into the pixels.
bool DecodePng(const unsigned char* bytes, size_t size, size_t maxPixels, Image* out) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size))
        return false;
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
    png.format = PNG_FORMAT_BGRA;
    if (!SidesAllowed(png.width, png.height, maxPixels) ||
        !Allocate(&out->pixels, static_cast<size_t>(png.width) * png.height)) {
        png_image_free(&png);
        return false;
    }
    out->width = static_cast<int>(png.width);
    out->height = static_cast<int>(png.height);
    // A row stride of 0 lets libpng take the stride from the width, matching the tightly packed
    // pixel vector.
    if (!png_image_finish_read(&png, nullptr, out->pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

struct JpegError {
    jpeg_error_mgr manager;
    // libjpeg cannot return from a fatal error; it jumps back to the decoder.
    std::jmp_buf escape;
};

void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->escape, 1);
}

// Reads the header, checks the sides, starts decompression, then converts one RGB scanline at a
// time into the pixel vector.
bool DecodeJpeg(const unsigned char* bytes, size_t size, size_t maxPixels, Image* out) {
    jpeg_decompress_struct info;
    JpegError error;
    std::vector<unsigned char> row;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.output_message = [](j_common_ptr) {};
    // setjmp returns nonzero when JpegFail jumps back from a libjpeg error; the decompressor is
    // then destroyed and the picture fails.
    if (setjmp(error.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Asking for RGB output makes each output pixel three bytes, whatever colour space the file
    // stores.
    info.out_color_space = JCS_RGB;
    if (!SidesAllowed(info.image_width, info.image_height, maxPixels)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    // The output sides are known only after jpeg_start_decompress, so they are checked again
    // before the buffers are sized from them.
    if (!SidesAllowed(info.output_width, info.output_height, maxPixels) ||
        !Allocate(&out->pixels, static_cast<size_t>(out->width) * out->height) ||
        !Allocate(&row, static_cast<size_t>(out->width) * 3)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        uint32_t* dst = &out->pixels[static_cast<size_t>(y) * out->width];
        for (int x = 0; x < out->width; x++)
            dst[x] = 0xFF000000u | row[x * 3] << 16 | row[x * 3 + 1] << 8 | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The sides a BMP header claims, read before the decoder allocates anything: the core
// header of 12 bytes has 16-bit sides, the later ones 32-bit sides with a negative height
// for rows stored top down. False when the header is cut short.
bool BmpSides(const unsigned char* bytes, size_t size, int64_t* width, int64_t* height) {
    // The 14-byte file header comes first; the info header's size field sits at offset 14, and the
    // sides follow it at offset 18.
    if (size < 18)
        return false;
    if (ReadLe32(bytes + 14) == 12) {
        if (size < 22)
            return false;
        *width = ReadLe16(bytes + 18);
        *height = ReadLe16(bytes + 20);
        return true;
    }
    if (size < 26)
        return false;
    *width = static_cast<int32_t>(ReadLe32(bytes + 18));
    *height = static_cast<int32_t>(ReadLe32(bytes + 22));
    // A stored height of -480 means 480 rows stored top down, so only its size is kept.
    if (*height < 0)
        *height = -*height;
    return true;
}

// Checks the header's sides before SDL parses the file, then converts the loaded surface to
// ARGB8888 and copies it row by row.
bool DecodeBmp(const unsigned char* bytes, size_t size, size_t maxPixels, Image* out) {
    int64_t width, height;
    if (!BmpSides(bytes, size, &width, &height) || width <= 0 || height == 0 ||
        !SidesAllowed(static_cast<uint64_t>(width), static_cast<uint64_t>(height), maxPixels))
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    // The 1 has SDL close the memory stream once the load is done.
    SDL_Surface* loaded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (!loaded)
        return false;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface)
        return false;
    // The decoder's own reading of the header must agree with ours.
    if (!SidesAllowed(static_cast<unsigned>(surface->w), static_cast<unsigned>(surface->h),
                      maxPixels) ||
        !Allocate(&out->pixels, static_cast<size_t>(surface->w) * surface->h)) {
        SDL_FreeSurface(surface);
        return false;
    }
    out->width = surface->w;
    out->height = surface->h;
    for (int y = 0; y < surface->h; y++) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(
            static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; x++)
            out->pixels[static_cast<size_t>(y) * surface->w + x] = src[x] | 0xFF000000u;
    }
    SDL_FreeSurface(surface);
    return true;
}

// The sides a JPEG header gives, read without decoding; false when it cannot be read.
bool JpegSides(const unsigned char* bytes, size_t size, uint64_t* width, uint64_t* height) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.output_message = [](j_common_ptr) {};
    if (setjmp(error.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    *width = info.image_width;
    *height = info.image_height;
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

// Finds the format by the same leading bytes as DecodeImage and reads only the sides, so a picture
// can be sized or refused before it is decoded.
bool ReadImageSides(const unsigned char* bytes, size_t size, int* width, int* height,
                    size_t maxPixels) {
    static const unsigned char pngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint64_t w = 0, h = 0;
    if (size >= 8 && std::memcmp(bytes, pngMagic, 8) == 0) {
        png_image png;
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&png, bytes, size))
            return false;
        w = png.width;
        h = png.height;
        png_image_free(&png);
    } else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        if (!JpegSides(bytes, size, &w, &h))
            return false;
    } else if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        int64_t bmpWidth, bmpHeight;
        if (!BmpSides(bytes, size, &bmpWidth, &bmpHeight) || bmpWidth <= 0 || bmpHeight == 0)
            return false;
        w = static_cast<uint64_t>(bmpWidth);
        h = static_cast<uint64_t>(bmpHeight);
    } else {
        return false;
    }
    // Zero sides are refused here for every format, along with pictures beyond the limits.
    if (w == 0 || h == 0 || !SidesAllowed(w, h, maxPixels))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// Data that starts with none of the three signatures fails without touching out.
bool DecodeImage(const unsigned char* bytes, size_t size, Image* out, size_t maxPixels) {
    static const unsigned char pngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(bytes, pngMagic, 8) == 0)
        return DecodePng(bytes, size, maxPixels, out);
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeJpeg(bytes, size, maxPixels, out);
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return DecodeBmp(bytes, size, maxPixels, out);
    return false;
}
