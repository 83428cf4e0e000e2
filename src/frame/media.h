// The media shared by the whole game: fonts, interface pictures, the thirty sound effects
// and the two volumes. Set up once at start-up, released at exit.
#pragma once

constexpr int SoundEffectCount = 30;

extern int Font14, Font16, Font28, Font40, Font52, Font12;

extern int CommandImages[7];
extern int CircleButtonImages[5];
extern int SideMenuImages[2];
extern int MarkImages[3];
extern int MenuImages[3];
extern int QuestionImages[2];
extern int CursorImages[3]; // slot 0 stays 0

extern int SoundEffects[SoundEffectCount];
extern int SoundEffectVolume; // 255 on, 0 off
extern int MusicVolume;       // 6 on, 0 off

// The stage's background at start-up, loaded just before the interface pictures; scenes
// replace it.
constexpr const char* StartBackgroundPicture = "PAMU\\others\\black_back.png";

// The interface pictures in their loading order, each with the handle it is loaded into.
struct InterfacePicture {
    int* image;
    const char* path;
};
extern const InterfacePicture interfacePictures[];
extern const int InterfacePictureCount;

// Effect n is loaded from this path formatted with n.
constexpr const char* SoundEffectPathFormat = "PAMU\\se\\se_%d.wav";
// The tunes of the room and of a guest's visit.
constexpr const char* RoomMusicPath = "PAMU\\bgm\\bgm_3.mp3";
constexpr const char* GuestMusicPath = "PAMU\\bgm\\bgm_4.mp3";
// The white screen: the launch notice's and the new game's background, and the white fades.
constexpr const char* WhiteBackPicture = "PAMU\\others\\white_back.png";

// The six fonts, in the order Font14, Font16, Font28, Font40, Font52, Font12.
void CreateSharedFonts();
// The interface pictures in their fixed order; bgImage of the stage comes first.
void LoadInterfaceImages();
// Frees the interface pictures and loads them again from their files.
void ReloadInterfaceImages();
// The colours of the note entry field.
void SetNoteEntryColours();
// Loads "PAMU\se\se_%d.wav" with three voices each, at SoundEffectVolume.
void LoadSoundEffects();
// Plays effect n once from its start, stopping it first if it still sounds.
void PlaySoundEffect(int n);
// Starts a tune, looping, at MusicVolume; it replaces the tune playing.
void PlayLoopingMusic(const char* path);
// Starts the room's tune the same way.
void PlayRoomMusic();
// Frees every nonzero handle of a table and sets it to 0.
void FreeImageTable(int* images, int count);
