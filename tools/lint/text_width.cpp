#include "text_width.h"

#include "frame/media.h"
#include "kit/kit.h"
#include "kit/media_probe.h"

bool TextFontsReady() {
    if (!OpenProbeFonts())
        return false;
    // The game's six shared fonts, made once; a font the library has since released is made
    // again.
    if (MeasureTextWidthWithFont("", 0, Font16) < 0)
        CreateSharedFonts();
    return MeasureTextWidthWithFont("", 0, Font16) >= 0;
}

int CellWidth(const char* bytes, int fontIndex) {
    const int fonts[5] = {Font14, Font16, Font28, Font40, Font52};
    const int font = fontIndex >= 0 && fontIndex < 5 ? fonts[fontIndex] : Font16;
    const int width = MeasureTextWidthWithFont(bytes, 2, font);
    return width > 0 ? width : 0;
}

int BalloonRowLimit(const std::string& path, int* pictureWidth) {
    int height = 0;
    *pictureWidth = 0;
    if (!PictureSize(path.c_str(), pictureWidth, &height))
        return -1;
    return *pictureWidth - 2 * BalloonTextInset;
}
