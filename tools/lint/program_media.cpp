// The pictures, sounds and tunes the program loads by name, from the tables of their owners.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "chara/sprite_sets.h"
#include "frame/media.h"
#include "media_check.h"
#include "screens/blackboard.h"
#include "screens/launch_notice.h"
#include "screens/new_game.h"
#include "screens/title.h"

namespace {

void Named(Findings& f, const char* path, const char* what, MediaKind kind = MediaKind::Picture) {
    CheckNamedFile(f, path, path, 0, what, kind);
}

// Names are relative to PAMU\ch\; the room-view path stands as the place of the report.
void CreaturePicture(Findings& f, const char* name) {
    const std::string path = std::string("PAMU\\ch\\") + name;
    CheckPictureExists(f, name, path, 0);
    CheckPictureInBothViews(f, name, path, 0);
}

} // namespace

void CheckProgramMedia(Findings& f) {
    Named(f, StartBackgroundPicture, "the interface picture");
    for (int i = 0; i < InterfacePictureCount; i++)
        Named(f, interfacePictures[i].path, "the interface picture");
    for (int n = 0; n < SoundEffectCount; n++) {
        char path[100];
        // The format is filled in with the effect number, 0 up to SoundEffectCount - 1.
        std::snprintf(path, sizeof path, SoundEffectPathFormat, n);
        Named(f, path, "sound effect", MediaKind::Sound);
    }
    Named(f, RoomMusicPath, "the room's tune", MediaKind::Tune);
    Named(f, GuestMusicPath, "the visit's tune", MediaKind::Tune);
    Named(f, WhiteBackPicture, "the white screen");
    // Every room background has four pictures, and each is checked.
    for (const RoomBackgrounds& bg : roomBackgrounds)
        for (const char* path : {bg.room, bg.roomLevel1, bg.outdoors, bg.outdoorsLevel1})
            Named(f, path, "room background");
    // The creatures' own pictures stay on their layers when the view changes.
    for (const SpriteSet& set : spriteSets)
        for (const char* name : set.layerNames)
            if (name[0] != 0)
                CreaturePicture(f, name);
    // The blackboard pose must be in both views, like the creatures' pictures; the boards need
    // only exist in PAMU\ch\.
    CreaturePicture(f, BoardPoseName);
    for (const char* name : BoardNames)
        Named(f, (std::string("PAMU\\ch\\") + name).c_str(), "blackboard");
    for (const char* path : DayPickerPictures)
        Named(f, path, "day picker");
    Named(f, NoteEntryPicture, "the note entry strip");
    Named(f, MonthPickerPicture, "the month picker");
    for (const char* path : TitlePictures)
        Named(f, path, "title picture");
    for (const LayerPicture& p : launchNoticePictures)
        Named(f, p.path, "launch notice picture");
    for (const char* path : TutorialGuestPictures)
        Named(f, path, "tutorial picture");
    CheckCanvasSizes(f);
}
