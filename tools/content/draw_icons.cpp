// funyamo-icons: draws the program's icon at the sizes desktops ask for.
//   funyamo-icons ICON_NAME OUT_DIR
// writes OUT_DIR/hicolor/NxN/apps/ICON_NAME.png for each size.
#include "output.h"
#include "pictures.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: funyamo-icons ICON_NAME OUT_DIR\n");
        return 2;
    }
    int failed = 0;
    // Each size gets its own hicolor folder.
    for (int size : {32, 48, 64, 128, 256}) {
        const std::string dims = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(argv[2]) / "hicolor" / dims / "apps";
        std::error_code error;
        // The error_code overload does not throw. The error is only looked at after drawing, where
        // it marks this size as failed.
        std::filesystem::create_directories(folder, error);
        Canvas c = NewCanvas(size, size);
        // Maps a 168-unit square centred on the origin onto the whole canvas; at 48 pixels the
        // factor is 48 / 168 ≈ 0.29.
        cairo_translate(c.cr, size / 2.0, size / 2.0);
        cairo_scale(c.cr, size / 168.0, size / 168.0);
        DrawHostIcon(c.cr);
        const std::string path = (folder / (std::string(argv[1]) + ".png")).string();
        if (error || cairo_surface_write_to_png(c.surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "funyamo-icons: cannot write %s\n", path.c_str());
            failed++;
        }
        // Context and surface are released for every size, whether or not the write succeeded.
        cairo_destroy(c.cr);
        cairo_surface_destroy(c.surface);
    }
    return failed == 0 ? 0 : 1;
}
