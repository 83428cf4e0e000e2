/*
 * Owns the handles of the game's shared fonts, interface pictures and sound effects, and the two
 * volumes. The interfacePictures table pairs each handle with its path, so loading and reloading
 * are one loop over it and the handles fill in table order. Each sound effect is loaded by
 * formatting its index into one path, and PlaySoundEffect restarts an effect instead of starting
 * it again on top of itself. Music goes through PlayLoopingMusic, so each tune starts at the
 * current MusicVolume.
 */
#include "frame/media.h"

#include <cstdio>

#include "kit/kit.h"

int Font14, Font16, Font28, Font40, Font52, Font12;
int CommandImages[7];
int CircleButtonImages[5];
int SideMenuImages[2];
int MarkImages[3];
int MenuImages[3];
int QuestionImages[2];
int CursorImages[3];
int SoundEffects[SoundEffectCount];
int SoundEffectVolume = 255;
int MusicVolume = 6;

const InterfacePicture interfacePictures[] = {
    {&CommandImages[0], "PAMU\\co\\co_all.bmp"},
    {&CommandImages[1], "PAMU\\co\\50_30.png"},
    {&CommandImages[2], "PAMU\\co\\60_30.png"},
    {&CommandImages[3], "PAMU\\co\\120_30.png"},
    {&CommandImages[4], "PAMU\\co\\30_150.png"},
    {&CommandImages[5], "PAMU\\co\\30_120.png"},
    {&CommandImages[6], "PAMU\\co\\150_30.png"},
    {&CircleButtonImages[0], "PAMU\\bu\\btn_cir_all.png"},
    {&CircleButtonImages[1], "PAMU\\bu\\btn_cir_1.png"},
    {&CircleButtonImages[2], "PAMU\\bu\\btn_cir_2.png"},
    {&CircleButtonImages[3], "PAMU\\bu\\btn_cir_3.png"},
    {&CircleButtonImages[4], "PAMU\\bu\\btn_cir_4.png"},
    {&SideMenuImages[0], "PAMU\\co\\de_all.bmp"},
    {&SideMenuImages[1], "PAMU\\co\\win_40_50_b.bmp"},
    {&MarkImages[0], "PAMU\\others\\ya.png"},
    {&MarkImages[1], "PAMU\\others\\ic2.bmp"},
    {&MarkImages[2], "PAMU\\others\\ic3.bmp"},
    {&MenuImages[0], "PAMU\\others\\black_back.png"},
    {&MenuImages[1], "PAMU\\others\\menu3.bmp"},
    {&MenuImages[2], "PAMU\\others\\menu400_50.bmp"},
    {&QuestionImages[0], "PAMU\\others\\wi_question.bmp"},
    {&QuestionImages[1], "PAMU\\others\\wi110_30.bmp"},
    {&CursorImages[1], "PAMU\\others\\crsl_yubi.png"},
    {&CursorImages[2], "PAMU\\others\\crsl_ex.png"},
};
// The count follows the table's size, so a new row needs no other change here.
const int InterfacePictureCount = sizeof interfacePictures / sizeof interfacePictures[0];

namespace {

int CreateSharedFont(int size) {
    // The kit's default face, thinnest weight, anti-aliased, Shift-JIS.
    return CreateFontToHandle(nullptr, size, 1, 2, -1, 1, 0, -1, -1);
}

} // namespace

void CreateSharedFonts() {
    Font14 = CreateSharedFont(14);
    Font16 = CreateSharedFont(16);
    Font28 = CreateSharedFont(28);
    Font40 = CreateSharedFont(40);
    Font52 = CreateSharedFont(52);
    Font12 = CreateSharedFont(12);
}

void LoadInterfaceImages() {
    for (const InterfacePicture& p : interfacePictures)
        *p.image = LoadImageFile(p.path);
}

void ReloadInterfaceImages() {
    // Only nonzero handles are freed, and each is zeroed before the whole table loads again in its
    // fixed order.
    for (const InterfacePicture& p : interfacePictures) {
        if (*p.image != 0)
            FreeImage(*p.image);
        *p.image = 0;
    }
    LoadInterfaceImages();
}

void SetNoteEntryColours() {
    const int black = 0;
    const int white = MakeColor(255, 255, 255);
    const int colours[15] = {black, black, white, black, black, MakeColor(128, 128, 255),
                             white, black, black, black, black, MakeColor(255, 247, 153),
                             -1,    -1,    -1};
    SetTextInputColors(colours);
}

void LoadSoundEffects() {
    for (int i = 0; i < SoundEffectCount; i++) {
        char path[1000];
        // E.g. n 7 gives "PAMU\se\se_7.wav"; the buffer holds any index below SoundEffectCount.
        std::snprintf(path, sizeof path, SoundEffectPathFormat, i);
        // SoundEffectVolume is applied to each effect right after it loads.
        SoundEffects[i] = LoadSound(path, 3);
        SetSoundVolume(SoundEffectVolume, SoundEffects[i]);
    }
}

void PlaySoundEffect(int n) {
    // An index outside 0 to 29 plays nothing.
    if (n < 0 || n >= SoundEffectCount)
        return;
    // Stopping first makes a repeated effect start over from its beginning instead of overlapping
    // itself.
    if (IsSoundPlaying(SoundEffects[n]))
        StopSound(SoundEffects[n]);
    PlaySound(SoundEffects[n], 1, 1);
}

void FreeImageTable(int* images, int count) {
    for (int i = 0; i < count; i++) {
        if (images[i] != 0)
            FreeImage(images[i]);
        images[i] = 0;
    }
}

void PlayLoopingMusic(const char* path) {
    // The volume is set after the tune starts, so every new tune plays at the current MusicVolume.
    PlayMusicFile(path, 3);
    SetMusicVolume(MusicVolume);
}

void PlayRoomMusic() {
    PlayLoopingMusic(RoomMusicPath);
}
