#include "chara/body_parts.h"

#include <initializer_list>

#include "frame/command_ids.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/play_state.h"
#include "frame/sound_effects.h"
#include "save/slots.h"
#include "script/layer_roles.h"
#include "script/stage.h"

namespace {

// Bounds relative to the anchor (X, Y), both ends excluded: X + left < mx < X + right.
struct Box {
    int left, right, top, bottom;
};

// The first row whose bound lies below the pointer names the part: my < Y + below.
// AnyRow ends every list.
constexpr int AnyRow = 1 << 20;
struct PartRow {
    int below;
    int part;
};

// A body: its box, a band across it that splits it into two columns, and the parts of each
// column from the top down. A body without columns has a band as wide as its box.
struct Body {
    Box box;
    int bandLeft, bandRight; // excluded ends, like the box
    PartRow inBand[3];
    PartRow outsideBand[3];
};

// The host in the command view, by kind; the parts are the regions 1 upper, 2 lower and 3
// outside the inner band (the winged creature's wings).
const Body hostBodies[3] = {
    {{-180, 180, -100, 100}, -120, 100, {{-25, 1}, {AnyRow, 2}}, {{AnyRow, 3}}},
    {{-140, 140, -120, 120}, -140, 140, {{-20, 1}, {AnyRow, 2}}, {}},
    {{-150, 150, -80, 140}, -150, 150, {{20, 1}, {AnyRow, 2}}, {}},
};

// The guests 1 to 3, parts 5 top, 6 middle, 7 side, 8 bottom.
const Body guestBodies[3] = {
    {{-150, 150, -150, 0}, -90, 90, {{-80, 5}, {AnyRow, 6}}, {{AnyRow, 7}}},
    {{-130, 90, -185, 150}, -130, 90, {{-100, 5}, {-40, 6}, {AnyRow, 8}}, {}},
    // The third guest's middle column includes its ends: X - 60 <= mx <= X + 70.
    {{-130, 110, -160, 160},
     -61,
     71,
     {{-85, 5}, {-25, 6}, {AnyRow, 8}},
     {{-85, 5}, {25, 7}, {AnyRow, 8}}},
};

// The host's smaller box while a guest visits, by kind.
const Box visitHostBoxes[3] = {
    {-150, 150, -75, 75},
    {-120, 120, -90, 90},
    {-125, 125, -70, 115},
};

bool Inside(const Box& box, const StageLayer& anchor) {
    const int mx = input.mouseX, my = input.mouseY;
    return anchor.x + box.left < mx && mx < anchor.x + box.right && anchor.y + box.top < my &&
           my < anchor.y + box.bottom;
}

// The part of a body under the pointer, which must be inside its box.
int PartAt(const Body& body, const StageLayer& anchor) {
    const int mx = input.mouseX, my = input.mouseY;
    const bool inBand = anchor.x + body.bandLeft < mx && mx < anchor.x + body.bandRight;
    const PartRow* rows = inBand ? body.inBand : body.outsideBand;
    for (int i = 0; i < 3; i++)
        if (rows[i].below == AnyRow || my < anchor.y + rows[i].below)
            return rows[i].part;
    return 0;
}

// The host's kind as its record holds it; kind 0 while no slot is chosen.
int HostKind() {
    return currentSlot >= 0 && currentSlot < SlotCount ? slotRecords[currentSlot].kind : 0;
}

bool KnownKind(int kind) {
    return kind >= 0 && kind <= 2;
}

// Each click on a guest earns 5 points, up to 9999, and the points' up mark.
void GuestClickBonus() {
    if (currentSlot < 0 || currentSlot >= SlotCount)
        return;
    int& points = slotRecords[currentSlot].points;
    if (points >= 9999)
        return;
    points = points + 5 > 9999 ? 9999 : points + 5;
    statChangeMarks[2] = 1;
    statChangeTimer = 4;
}

// The parts a body can give, each once, in the order of its rows.
int BodyParts(const Body& body, int parts[6]) {
    int count = 0;
    for (const PartRow* rows : {body.inBand, body.outsideBand})
        for (int i = 0; i < 3 && rows[i].part != 0; i++) {
            bool seen = false;
            for (int j = 0; j < count; j++)
                seen = seen || parts[j] == rows[i].part;
            if (!seen)
                parts[count++] = rows[i].part;
        }
    return count;
}

} // namespace

int HostBodyRegions(int kind, int regions[3]) {
    if (!KnownKind(kind))
        return 0;
    int parts[6];
    const int count = BodyParts(hostBodies[kind], parts);
    for (int i = 0; i < count && i < 3; i++)
        regions[i] = parts[i];
    return count < 3 ? count : 3;
}

int GuestClickIds(int guest, int ids[8]) {
    if (guest < 1 || guest > 3)
        return 0;
    int parts[6];
    const int count = BodyParts(guestBodies[guest - 1], parts);
    int n = 0;
    for (int i = 0; i < count && n < 4; i++)
        ids[n++] = parts[i] * GuestPartFactor + GuestPartBase + guest;
    if (guest == SittingGuest)
        for (int i = 0, standing = n; i < standing; i++)
            ids[n++] = ids[i] + SeatedGuestExtra;
    return n;
}

int ClickedHostBodyId() {
    const int command = selectedCommand;
    const int kind = HostKind();
    if (command == 0 || !KnownKind(kind))
        return 0;
    const Body& body = hostBodies[kind];
    const StageLayer& anchor = stage.layers[HostAnchorLayer];
    if (Inside(body.box, anchor))
        return TakeLeftClick() ? PartAt(body, anchor) * BodyRegionFactor + command : 0;
    // A miss keeps the click and the command, so the player can try again.
    if (input.leftClick)
        PlaySoundEffect(RefusalSound);
    return 0;
}

int ClickedVisitId() {
    const int guest = stage.guestId;
    if (guest < 1 || guest > 3)
        return 0;
    const Body& body = guestBodies[guest - 1];
    const StageLayer& anchor = stage.layers[GuestAnchorLayer(guest)];
    if (Inside(body.box, anchor)) {
        if (!TakeLeftClick()) {
            selectedCommand = IdleWithGuestBase + guest;
            return 0;
        }
        int id = PartAt(body, anchor) * GuestPartFactor + GuestPartBase + guest;
        if (guest == SittingGuest && stage.guestSeated)
            id += SeatedGuestExtra;
        selectedCommand = 0;
        GuestClickBonus();
        return id;
    }
    selectedCommand = 0;
    const int kind = HostKind();
    if (!KnownKind(kind) || !Inside(visitHostBoxes[kind], stage.layers[HostAnchorLayer]))
        return 0;
    if (!TakeLeftClick()) {
        selectedCommand = IdleWithGuestBase + guest;
        return 0;
    }
    selectedCommand = 0;
    return HostClickedWithGuestBase + guest;
}
