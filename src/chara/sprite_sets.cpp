/*
 * Puts the host creature's pictures on the stage layers from two tables indexed by kind.
 * LoadHostSpriteSet checks the current slot's record, loads the background through
 * LoadRoomBackground, empties every layer through ClearLayerImages and then fills the three layers
 * from FirstHostSpriteLayer on. TakeOutBlackboard and PutAwayBlackboard later swap single layers
 * through ReplaceLayerImage, which frees the old handle before loading the new one, and keep
 * boardOut in step with the board.
 */
#include "chara/sprite_sets.h"

#include <cstdio>

#include "frame/media.h"
#include "frame/overlays.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "save/slots.h"
#include "script/layer_roles.h"
#include "script/stage.h"

// Indexed by kind 0 to 2; kinds 1 and 2 have empty names in the first two entries, so those layers
// stay without a picture.
const SpriteSet spriteSets[3] = {
    {{"pafu\\pafu_defo_wing01.png", "pafu\\pafu_defo_wing02.png", "pafu\\pafu_defo_01.png"}},
    {{"", "", "popuru\\popuru_defo_01.png"}},
    {{"", "", "nuiru\\nuiru_defo_01.png"}},
};

// Each row holds, in the struct's order, room, roomLevel1, outdoors and outdoorsLevel1; kinds 1
// and 2 use the same four pictures.
const RoomBackgrounds roomBackgrounds[3] = {
    {"PAMU\\bg\\bg01.jpg", "PAMU\\bg\\bg03.jpg", "PAMU\\bg\\bg04.jpg", "PAMU\\bg\\bg06.jpg"},
    {"PAMU\\bg\\bg01.jpg", "PAMU\\bg\\bg02.jpg", "PAMU\\bg\\bg04.jpg", "PAMU\\bg\\bg05.jpg"},
    {"PAMU\\bg\\bg01.jpg", "PAMU\\bg\\bg02.jpg", "PAMU\\bg\\bg04.jpg", "PAMU\\bg\\bg05.jpg"},
};

namespace {

// The winged creature changes its pose with the board; no slot counts as kind 0.
bool Winged() {
    // The slot's range is tested first, so slotRecords is read only with a valid index;
    // currentSlot -1 answers true without touching it.
    return currentSlot < 0 || currentSlot >= SlotCount || slotRecords[currentSlot].kind == 0;
}

void SetName(StageLayer& layer, const char* name) {
    // The "%s" format copies the name as it stands, cut to fit imageName and always terminated.
    std::snprintf(layer.imageName, sizeof layer.imageName, "%s", name);
}

// Loads "PAMU\ch\" + name into a layer whose old picture the caller has released.
int LoadCharacterImage(const char* name) {
    char path[200];
    // A name that would make the path longer than 199 characters is cut short instead of
    // overrunning path.
    std::snprintf(path, sizeof path, "PAMU\\ch\\%s", name);
    return LoadImageFile(path);
}

// Replaces a layer's picture and name by a room-view picture.
void ReplaceLayerImage(StageLayer& layer, const char* name) {
    // Only a nonzero handle is freed, so an empty layer is simply loaded into.
    if (layer.image != 0)
        FreeImage(layer.image);
    layer.image = LoadCharacterImage(name);
    SetName(layer, name);
}

} // namespace

// Zeroing each handle after freeing it keeps a later pass from freeing the same picture again; the
// background handle is not touched here.
void ClearLayerImages() {
    for (StageLayer& layer : stage.layers) {
        if (layer.image != 0)
            FreeImage(layer.image);
        layer.image = 0;
        layer.imageName[0] = 0;
    }
}

void LoadRoomBackground() {
    // Both checks come before the old background is freed, so a bad slot or kind leaves it in
    // place.
    if (currentSlot < 0 || currentSlot >= SlotCount)
        return;
    const CharacterRecord& record = slotRecords[currentSlot];
    if (record.kind < 0 || record.kind > 2)
        return;
    if (stage.bgImage != 0)
        FreeImage(stage.bgImage);
    const RoomBackgrounds& bg = roomBackgrounds[record.kind];
    // Levels 0 and 1 take the level 1 picture; e.g. kind 1 at level 1 indoors loads roomLevel1,
    // bg02.
    const bool level1 = record.level < 2;
    if (record.outdoors == 0)
        stage.bgImage = LoadImageFile(level1 ? bg.roomLevel1 : bg.room);
    else
        stage.bgImage = LoadImageFile(level1 ? bg.outdoorsLevel1 : bg.outdoors);
}

void LoadHostSpriteSet() {
    if (currentSlot < 0 || currentSlot >= SlotCount)
        return;
    const CharacterRecord& record = slotRecords[currentSlot];
    if (record.kind < 0 || record.kind > 2)
        return;
    // The background comes first, then every layer is emptied, so the set always starts from empty
    // layers whatever was shown before.
    LoadRoomBackground();
    ClearLayerImages();
    const SpriteSet& set = spriteSets[record.kind];
    for (int i = 0; i < 3; i++)
        if (set.layerNames[i][0] != 0)
            stage.layers[FirstHostSpriteLayer + i].image = LoadCharacterImage(set.layerNames[i]);
    // The names are set in their own pass after the loads, empty ones included, for all three
    // layers.
    for (int i = 0; i < 3; i++)
        SetName(stage.layers[FirstHostSpriteLayer + i], set.layerNames[i]);
}

void TakeOutBlackboard() {
    // The board always comes from the room-view folder, whatever the view.
    if (Winged()) {
        // The winged kind first takes the board pose on the anchor layer and then the held board;
        // other kinds keep their sprite and get only the easel.
        ReplaceLayerImage(stage.layers[HostAnchorLayer], BoardPoseName);
        ReplaceLayerImage(stage.layers[BoardLayer], BoardNames[0]);
    } else {
        ReplaceLayerImage(stage.layers[BoardLayer], BoardNames[1]);
    }
    PlaySoundEffect(PopUpSound);
    boardOut = 1;
}

void PutAwayBlackboard() {
    // The handle and name are cleared by hand, so a later ClearLayerImages finds nothing left to
    // free on this layer.
    StageLayer& board = stage.layers[BoardLayer];
    FreeImage(board.image);
    board.image = 0;
    board.imageName[0] = 0;
    // Only the winged kind changed its pose when the board came out, so only it goes back to
    // standing.
    if (Winged())
        ReplaceLayerImage(stage.layers[HostAnchorLayer], StandingPoseName);
    PlaySoundEffect(ConfirmSound);
    boardOut = 0;
}
