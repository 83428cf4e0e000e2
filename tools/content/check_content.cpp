// funyamo-check-content: checks a built game folder against what the program loads.
//   funyamo-check-content GAME_DIR
// Every picture, sound and tune the program names must exist under its exact name; the
// blackboard buttons and the date picker cells must lie inside their pictures, drawn; the
// host creatures' bodies must sit inside their click boxes. Prints each failure and exits non-zero
// if there was any. The sizes of the interface pictures are funyamo-lint's to check, for authors as
// for the build.
#include "files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>

namespace {

std::string gameDir;
int failures = 0;

void Fail(const std::string& path, const char* format, int a = 0, int b = 0, int c = 0, int d = 0) {
    char message[256];
    std::snprintf(message, sizeof message, format, a, b, c, d);
    std::printf("FAIL %s: %s\n", path.c_str(), message);
    ++failures;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba; // empty for JPEG, whose pixels are not examined
    bool Opaque(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return false;
        }
        if (rgba.empty()) {
            return true;
        }
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        bool key = p[0] == 0 && p[1] == 255 && p[2] == 0;
        return p[3] >= 128 && !key;
    }
};

bool EndsWith(const std::string& text, const char* tail) {
    size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

bool LoadPng(const std::string& file, Picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

bool LoadBmp(const std::string& file, Picture& picture) {
    std::vector<unsigned char> b;
    if (!ReadWholeFile(file, b) || b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        return false;
    }
    auto little = [&](size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24;
    };
    picture.width = little(18);
    int height = little(22);
    int bits = b[28] | b[29] << 8;
    size_t offset = little(10);
    size_t rowBytes = (static_cast<size_t>(picture.width) * 3 + 3) & ~size_t(3);
    if (bits != 24 || height <= 0 || picture.width <= 0 || offset + rowBytes * height > b.size()) {
        return false;
    }
    picture.height = height;
    picture.rgba.resize(static_cast<size_t>(picture.width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = &b[offset + rowBytes * (height - 1 - y)];
        for (int x = 0; x < picture.width; ++x) {
            unsigned char* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            p[0] = row[x * 3 + 2];
            p[1] = row[x * 3 + 1];
            p[2] = row[x * 3];
            p[3] = 255;
        }
    }
    return true;
}

bool LoadJpegSize(const std::string& file, Picture& picture) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(file, bytes) || bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) {
        return false;
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    picture.width = info.image_width;
    picture.height = info.image_height;
    jpeg_destroy_decompress(&info);
    return ok;
}

// Loads a picture of the game folder by its name below PAMU; reports it when missing.
bool Load(const std::string& path, Picture& picture) {
    std::string file = gameDir + "/PAMU/" + path;
    bool ok = EndsWith(path, ".png")   ? LoadPng(file, picture)
              : EndsWith(path, ".bmp") ? LoadBmp(file, picture)
                                       : LoadJpegSize(file, picture);
    if (!ok) {
        Fail("PAMU/" + path, "missing or not a readable picture");
    }
    return ok;
}

struct Rect {
    int left, top, right, bottom; // [left, right) x [top, bottom)
};

// A button or cell must lie inside its picture and be drawn at its middle.
void CheckInside(const std::string& path, const Picture& picture, const Rect& r) {
    if (r.left < 0 || r.top < 0 || r.right > picture.width || r.bottom > picture.height) {
        Fail("PAMU/" + path, "rectangle (%d, %d)-(%d, %d) is not inside the picture", r.left, r.top,
             r.right, r.bottom);
    } else if (!picture.Opaque((r.left + r.right) / 2, (r.top + r.bottom) / 2)) {
        Fail("PAMU/" + path, "nothing is drawn in the middle of (%d, %d)-(%d, %d)", r.left, r.top,
             r.right, r.bottom);
    }
}

void CheckBoards() {
    // The board's buttons, relative to its top-left corner, and where each board stands.
    const Rect buttons[] = {
        {83, 176, 103, 198}, {151, 176, 171, 198}, {13, 174, 79, 199},
        {85, 200, 167, 224}, {218, 55, 245, 195},
    };
    const struct {
        const char* path;
        int x, y;
    } boards[] = {{"ch/common/black_borad1.png", 199, 233},
                  {"ch/common/black_borad2.png", 380, 190}};
    for (const auto& board : boards) {
        Picture picture;
        if (!Load(board.path, picture)) {
            continue;
        }
        for (const Rect& button : buttons) {
            CheckInside(board.path, picture, button);
        }
        if (board.x + picture.width > 640 || board.y + picture.height > 480) {
            Fail(std::string("PAMU/") + board.path, "placed at (%d, %d) it leaves the screen",
                 board.x, board.y);
        }
    }
    struct Picker {
        std::string path;
        int cells;
    };
    std::vector<Picker> pickers = {{"others/month.png", 12}};
    for (int days = 28; days <= 31; ++days) {
        pickers.push_back({"others/day_" + std::to_string(days) + ".png", days});
    }
    for (const Picker& picker : pickers) {
        Picture picture;
        if (!Load(picker.path, picture)) {
            continue;
        }
        // Cells are 40 pixels square, six to a row, from 30 pixels below the picture's top.
        for (int i = 0; i < picker.cells; ++i) {
            int x = 40 * (i % 6), y = 30 + 40 * (i / 6);
            CheckInside(picker.path, picture, {x, y, x + 40, y + 40});
        }
    }
}

// A body picture: its size is twice the layout's centre point, the anchor is drawn (unless the
// body stands on it, as guest 1's does), and the drawn part lies across inside the click box
// (left and right edges relative to the anchor) and ends no lower than the box's bottom.
struct Body {
    const char* path;
    int centreX, centreY;
    int boxLeft, boxRight, boxBottom;
    bool anchorDrawn;
};

const Body kBodies[] = {
    {"ch/pafu/pafu_defo_01.png", 150, 75, -150, 150, 75, true},
    {"ch/popuru/popuru_defo_01.png", 120, 90, -120, 120, 90, true},
    {"ch/nuiru/nuiru_defo_01.png", 125, 125, -125, 125, 115, true},
    {"ch/convert/pafu/pafu_defo_01.png", 200, 100, -120, 100, 100, true},
    {"ch/convert/popuru/popuru_defo_01.png", 160, 120, -140, 140, 120, true},
    {"ch/convert/nuiru/nuiru_defo_01.png", 160, 160, -150, 150, 140, true},
    {"ch/guest/soru/soru_defo_01.png", 150, 200, -130, 90, 150, true},
    // The visiting guests' anchors are layers 1, 4 and 16 of the guest layout.
    {"ch/guest/kinako/kinako_defo_01.png", 150, 200, -150, 150, 0, false},
    {"ch/guest/noppo/noppo_defo_01.png", 150, 200, -130, 90, 150, true},
    {"ch/guest/hane/hane_defo_01.png", 150, 200, -130, 110, 160, true},
};

void CheckBodies() {
    for (const Body& body : kBodies) {
        Picture picture;
        if (!Load(body.path, picture)) {
            continue;
        }
        std::string name = std::string("PAMU/") + body.path;
        if (picture.width != 2 * body.centreX || picture.height != 2 * body.centreY) {
            Fail(name, "is %d x %d, its layout centre (%d, %d) needs it centred", picture.width,
                 picture.height, body.centreX, body.centreY);
            continue;
        }
        if (body.anchorDrawn && !picture.Opaque(body.centreX, body.centreY)) {
            Fail(name, "nothing is drawn at the anchor (%d, %d)", body.centreX, body.centreY);
        }
        int left = picture.width, right = -1, bottom = -1;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.Opaque(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        left -= body.centreX;
        right -= body.centreX;
        bottom -= body.centreY;
        if (left < body.boxLeft || right >= body.boxRight || bottom >= body.boxBottom) {
            Fail(name, "the body spans x %d..%d, bottom %d, outside its click box", left, right,
                 bottom);
        }
    }
}

void CheckNamedFiles() {
    std::vector<std::string> pictures = {
        "ch/pafu/pafu_defo_02.png",
        "ch/convert/pafu/pafu_defo_02.png",
        "ch/guest/soru/soru_gyah_01.png",
    };
    for (const std::string& path : pictures) {
        Picture picture;
        Load(path, picture);
    }
    for (int n = 0; n < 30; ++n) {
        std::string path = "PAMU/se/se_" + std::to_string(n) + ".wav";
        std::vector<unsigned char> b;
        if (!ReadWholeFile(gameDir + "/" + path, b) || b.size() < 44 ||
            std::memcmp(b.data(), "RIFF", 4) != 0 ||
            std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0) {
            Fail(path, "missing or not a WAV file");
            continue;
        }
        int format = b[20] | b[21] << 8, bits = b[34] | b[35] << 8;
        int rate = b[24] | b[25] << 8 | b[26] << 16;
        if (format != 1 || bits != 16 || (rate != 22050 && rate != 44100)) {
            Fail(path, "is format %d, %d bits at %d Hz; needs 16-bit PCM at 22050 or 44100 Hz",
                 format, bits, rate);
        }
    }
    for (const char* tune : {"PAMU/bgm/bgm_3.mp3", "PAMU/bgm/bgm_4.mp3"}) {
        std::vector<unsigned char> b;
        bool frame = ReadWholeFile(gameDir + "/" + tune, b) && b.size() > 4096 && b[0] == 0xff &&
                     (b[1] & 0xe0) == 0xe0;
        if (!frame) {
            Fail(tune, "missing or not an MP3 file");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: funyamo-check-content GAME_DIR\n");
        return 2;
    }
    gameDir = argv[1];
    CheckBoards();
    CheckBodies();
    CheckNamedFiles();
    if (failures == 0) {
        std::printf("the game folder holds every picture, sound and tune the program loads\n");
    }
    return failures == 0 ? 0 : 1;
}
