/*
 * Encodes drawn cairo canvases as PNG, JPEG or 24-bit BMP files and keeps a thumbnail of each
 * saved picture for a paged contact sheet. NewCanvas hands out a canvas, and Save encodes it,
 * writes it below pictureRoot through WriteFileIfChanged, records a GalleryEntry and frees the
 * canvas. WriteGallery later lays out every recorded thumbnail on sheets, writes them, then frees
 * the thumbnails and empties the gallery. The module-wide counters keep adding up across all
 * calls, and ChangedPictures and FailedPictures report them.
 */
#include "output.h"

#include "files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <vector>

namespace {

// One saved picture as the contact sheet lists it; the thumbnail is owned here until WriteGallery
// destroys it.
struct GalleryEntry {
    std::string path;
    int width;
    int height;
    cairo_surface_t* thumbnail;
};

// Defaults to the working folder until SetPictureRoot is called.
std::string pictureRoot = ".";
std::vector<GalleryEntry> gallery;
// Summed from the non-negative results of WriteFileIfChanged; sheet pages are not counted here.
int changedPictures = 0;
int failedPictures = 0;

bool EndsWith(const std::string& text, const char* tail) {
    size_t n = std::strlen(tail);
    // The size check comes first, so a tail longer than the text is simply false. The match is
    // case-sensitive, so ".PNG" does not match.
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// The un-premultiplied colour of a canvas pixel.
void PixelColour(uint32_t pixel, int& r, int& g, int& b, int& a) {
    // Cairo's ARGB32 stores colour premultiplied by alpha, so for partial alpha each channel is
    // scaled back with rounding. For example, a=128 and stored r=64 gives (64*255+64)/128 = 128.
    // Zero and full alpha are left as stored.
    a = pixel >> 24;
    r = (pixel >> 16) & 255;
    g = (pixel >> 8) & 255;
    b = pixel & 255;
    if (a > 0 && a < 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
}

// The stride is in bytes and may exceed width*4, so rows are found by stride, not width. Callers
// must flush the surface before reading and mark it dirty after writing.
uint32_t* PixelRow(cairo_surface_t* surface, int y) {
    unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(surface));
}

// The game treats exactly (0, 255, 0) as transparent in every picture, so a drawn pixel must
// never come out as that colour by chance.
void AvoidKeyColour(cairo_surface_t* surface, int width, int height) {
    for (int y = 0; y < height; ++y) {
        uint32_t* row = PixelRow(surface, y);
        for (int x = 0; x < width; ++x) {
            int r, g, b, a;
            PixelColour(row[x], r, g, b, a);
            // Both 254 and 255 are caught, because un-premultiplying a partly transparent pixel
            // can round up to 255.
            if (a > 0 && r == 0 && b == 0 && g >= 254) {
                // Raising the stored red byte from 0 to 1 keeps the pixel valid, since 1 never
                // exceeds its nonzero alpha, and gives it a nonzero red.
                row[x] |= 1u << 16;
            }
        }
    }
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Collects the whole PNG stream in memory so that WriteFileIfChanged can compare it with what is
// on disk.
std::vector<unsigned char> EncodePng(cairo_surface_t* surface) {
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes);
    return bytes;
}

std::vector<unsigned char> EncodeJpeg(cairo_surface_t* surface, int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    // JPEG has no alpha: each pixel's straight colour is written and its alpha dropped.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 90 on libjpeg's 0 to 100 scale; TRUE limits the quantisation tables to baseline
    // values.
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line(width * 3);
    while (info.next_scanline < info.image_height) {
        const uint32_t* row = PixelRow(surface, info.next_scanline);
        for (int x = 0; x < width; ++x) {
            int r, g, b, a;
            PixelColour(row[x], r, g, b, a);
            line[x * 3] = r;
            line[x * 3 + 1] = g;
            line[x * 3 + 2] = b;
        }
        JSAMPROW rows[1] = {line.data()};
        // One row per call. next_scanline advances with each write, which ends the loop.
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    // The buffer was allocated by jpeg_mem_dest, so it is released with free after the bytes are
    // copied out.
    free(buffer);
    return bytes;
}

// Writes the low count bytes of value, least significant first. For example, 54 with count 4 gives
// 36 00 00 00.
void PutLittle(std::vector<unsigned char>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back((value >> (8 * i)) & 255);
    }
}

// Turns the canvas into what the game sees of a BMP: opaque colour where the drawing covers at
// least about half a pixel, the key green elsewhere. The canvas is changed to match.
void KeyOutTransparent(cairo_surface_t* surface, int width, int height) {
    for (int y = 0; y < height; ++y) {
        uint32_t* row = PixelRow(surface, y);
        for (int x = 0; x < width; ++x) {
            int r, g, b, a;
            PixelColour(row[x], r, g, b, a);
            // The cut-off is alpha 110 of 255, about 43 percent coverage.
            if (a < 110) {
                row[x] = 0xff00ff00u;
            } else {
                // A drawn pixel that happened to be the key colour would vanish.
                g = (r == 0 && g == 255 && b == 0) ? 254 : g;
                // The colour was un-premultiplied above, so the opaque pixel keeps its visible
                // colour.
                row[x] = 0xff000000u | (r << 16) | (g << 8) | b;
            }
        }
    }
}

// This relies on KeyOutTransparent having run first: every pixel is then opaque, so its raw bytes
// are its straight colour.
std::vector<unsigned char> EncodeBmp(cairo_surface_t* surface, int width, int height) {
    // Each BMP row is padded to a multiple of four bytes. For example, width 3 needs 9 bytes and
    // is padded to 12.
    int rowBytes = (width * 3 + 3) & ~3;
    std::vector<unsigned char> bytes;
    bytes.push_back('B');
    bytes.push_back('M');
    // The 14-byte file header and the 40-byte info header make the 54-byte pixel offset used
    // below.
    PutLittle(bytes, 54 + rowBytes * height, 4);
    PutLittle(bytes, 0, 4);
    PutLittle(bytes, 54, 4);
    PutLittle(bytes, 40, 4);
    PutLittle(bytes, width, 4);
    // A positive height means bottom-up rows, which is why the loop below starts at the last
    // canvas row.
    PutLittle(bytes, height, 4);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, 24, 2);
    PutLittle(bytes, 0, 4);
    PutLittle(bytes, rowBytes * height, 4);
    // 2835 pixels per metre, about 72 dpi, horizontally and vertically.
    PutLittle(bytes, 2835, 4);
    PutLittle(bytes, 2835, 4);
    PutLittle(bytes, 0, 4);
    PutLittle(bytes, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* row = PixelRow(surface, y);
        for (int x = 0; x < width; ++x) {
            // BMP stores each pixel as blue, green, red.
            bytes.push_back(row[x] & 255);
            bytes.push_back((row[x] >> 8) & 255);
            bytes.push_back((row[x] >> 16) & 255);
        }
        for (int pad = width * 3; pad < rowBytes; ++pad) {
            bytes.push_back(0);
        }
    }
    return bytes;
}

// A small copy of the picture as the game shows it: key green left out.
cairo_surface_t* MakeThumbnail(cairo_surface_t* surface, int width, int height, bool keyed) {
    const double boxW = 184, boxH = 132;
    // The scale is capped at 1, so small pictures are never enlarged. For example, 640x480 gives
    // min(184/640, 132/480) = 0.275, so the thumbnail is 176x132.
    double scale = std::min(1.0, std::min(boxW / width, boxH / height));
    // A picture is never thinner than one pixel in either direction.
    int tw = std::max(1, static_cast<int>(width * scale + 0.5));
    int th = std::max(1, static_cast<int>(height * scale + 0.5));
    cairo_surface_t* source = surface;
    if (keyed) {
        source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_surface_flush(source);
        for (int y = 0; y < height; ++y) {
            const uint32_t* from = PixelRow(surface, y);
            uint32_t* to = PixelRow(source, y);
            for (int x = 0; x < width; ++x) {
                // Only the exact opaque key green becomes fully transparent. Any other pixel is
                // copied as is, including the 254 green that KeyOutTransparent leaves.
                to[x] = from[x] == 0xff00ff00u ? 0u : from[x];
            }
        }
        cairo_surface_mark_dirty(source);
    }
    cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
    cairo_t* cr = cairo_create(thumb);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source, 0, 0);
    // Downscaling filter for the thumbnail.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    if (keyed) {
        cairo_surface_destroy(source);
    }
    // The caller owns the returned surface.
    return thumb;
}

void ReleaseCanvas(Canvas& canvas) {
    cairo_destroy(canvas.cr);
    cairo_surface_destroy(canvas.surface);
    // The pointers are cleared so that a stale canvas does not point at freed cairo objects.
    canvas.cr = nullptr;
    canvas.surface = nullptr;
}

} // namespace

Canvas NewCanvas(int width, int height) {
    Canvas canvas;
    canvas.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // A new cairo image surface starts fully transparent.
    canvas.cr = cairo_create(canvas.surface);
    canvas.width = width;
    canvas.height = height;
    cairo_set_line_join(canvas.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(canvas.cr, CAIRO_LINE_CAP_ROUND);
    return canvas;
}

void SetPictureRoot(const std::string& root) {
    pictureRoot = root;
}

void Save(Canvas& canvas, const std::string& path) {
    // Drawing is flushed before the encoders read pixels directly.
    cairo_surface_flush(canvas.surface);
    std::vector<unsigned char> bytes;
    bool keyed = false;
    if (EndsWith(path, ".png")) {
        // The PNG keeps its alpha, but the canvas itself is changed so that no visible pixel is
        // the key colour.
        AvoidKeyColour(canvas.surface, canvas.width, canvas.height);
        cairo_surface_mark_dirty(canvas.surface);
        bytes = EncodePng(canvas.surface);
    } else if (EndsWith(path, ".jpg")) {
        bytes = EncodeJpeg(canvas.surface, canvas.width, canvas.height);
    } else if (EndsWith(path, ".bmp")) {
        KeyOutTransparent(canvas.surface, canvas.width, canvas.height);
        cairo_surface_mark_dirty(canvas.surface);
        bytes = EncodeBmp(canvas.surface, canvas.width, canvas.height);
        keyed = true;
    } else {
        // An unknown extension counts as a failure. The canvas is freed, and nothing is written or
        // added to the gallery.
        std::fprintf(stderr, "%s: unknown picture format\n", path.c_str());
        ++failedPictures;
        ReleaseCanvas(canvas);
        return;
    }
    int result = WriteFileIfChanged(pictureRoot + "/" + path, bytes);
    if (result < 0) {
        ++failedPictures;
    } else {
        changedPictures += result;
    }
    // The picture is listed even if its write failed. The thumbnail is taken after any in-place
    // keying, so for BMP it shows what was written; for JPEG it is taken from the canvas, alpha
    // and all.
    gallery.push_back({path, canvas.width, canvas.height,
                       MakeThumbnail(canvas.surface, canvas.width, canvas.height, keyed)});
    ReleaseCanvas(canvas);
}

int WriteGallery(const std::string& prefix) {
    const int columns = 6, rows = 7, cellW = 200, cellH = 168;
    // Pages hold 6 by 7 = 42 thumbnails each, rounded up. For example, 43 pictures make 2 pages,
    // and an empty gallery makes none and writes nothing.
    int pages = (static_cast<int>(gallery.size()) + columns * rows - 1) / (columns * rows);
    for (int page = 0; page < pages; ++page) {
        cairo_surface_t* sheet =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cellW, rows * cellH);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        for (int i = 0; i < columns * rows; ++i) {
            size_t index = page * columns * rows + i;
            if (index >= gallery.size()) {
                break;
            }
            const GalleryEntry& entry = gallery[index];
            double x = (i % columns) * cellW + 8, y = (i / columns) * cellH + 6;
            int tw = cairo_image_surface_get_width(entry.thumbnail);
            int th = cairo_image_surface_get_height(entry.thumbnail);
            // A checkerboard shows what is transparent.
            for (int cy = 0; cy < th; cy += 8) {
                for (int cx = 0; cx < tw; cx += 8) {
                    // Squares alternate by the parity of their 8-pixel column and row.
                    double tone = ((cx / 8 + cy / 8) % 2) ? 0.78 : 0.86;
                    cairo_set_source_rgb(cr, tone, tone, tone);
                    // The last square in each row and column is cut to the thumbnail's edge.
                    cairo_rectangle(cr, x + cx, y + cy, std::min(8, tw - cx), std::min(8, th - cy));
                    cairo_fill(cr);
                }
            }
            cairo_set_source_surface(cr, entry.thumbnail, x, y);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
            // Thumbnails are at most 132 high, so the name and the size text sit below them inside
            // the 168-pixel cell.
            cairo_move_to(cr, x, y + 145);
            cairo_show_text(cr, entry.path.c_str());
            char size[32];
            std::snprintf(size, sizeof size, "%d x %d", entry.width, entry.height);
            cairo_move_to(cr, x, y + 157);
            cairo_show_text(cr, size);
        }
        cairo_destroy(cr);
        std::vector<unsigned char> bytes = EncodePng(sheet);
        cairo_surface_destroy(sheet);
        // Page numbers start at 1. A failed sheet counts in failedPictures.
        if (WriteFileIfChanged(prefix + "-" + std::to_string(page + 1) + ".png", bytes) < 0) {
            ++failedPictures;
        }
    }
    for (GalleryEntry& entry : gallery) {
        cairo_surface_destroy(entry.thumbnail);
    }
    // The gallery is emptied, so a later call lists only pictures saved after this one.
    gallery.clear();
    return pages;
}

int ChangedPictures() {
    return changedPictures;
}
int FailedPictures() {
    return failedPictures;
}
