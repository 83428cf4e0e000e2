// funyamo-draw: draws every picture of the sample game.
//   funyamo-draw LABELS PAMU_DIR GALLERY_PREFIX
// LABELS is the UTF-8 file of texts drawn into pictures; the pictures go below PAMU_DIR and a
// contact sheet of all of them to GALLERY_PREFIX-1.png, -2.png, ...
#include "draw.h"
#include "output.h"
#include "pictures.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: funyamo-draw LABELS PAMU_DIR GALLERY_PREFIX\n");
        return 2;
    }
    if (!LoadLabels(argv[1])) {
        return 1;
    }
    SetPictureRoot(argv[2]);
    DrawInterfacePictures();
    DrawBoardPictures();
    DrawFrontPictures();
    DrawTutorialCards();
    DrawBackgrounds();
    DrawHostCreatures();
    DrawGuests();
    DrawProps();
    int pages = WriteGallery(argv[3]);
    std::printf("funyamo-draw: %d pictures changed, %d gallery pages\n", ChangedPictures(), pages);
    return FailedPictures() == 0 && MissingLabels() == 0 ? 0 : 1;
}
