// Clicks on the creatures' bodies turned into command ids, box edge by box edge.
#include <gtest/gtest.h>

#include "chara/body_parts.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/play_state.h"
#include "save/slots.h"
#include "script/stage.h"
#include "support/kit_fixture.h"

namespace {

// The commandId a case expects when nothing is hit. Pointer resets it to -1, and StoreHit leaves
// it that way.
constexpr int Miss = -1;

class BodyPartsTest : public KitTest {
  protected:
    // The miss sound se_24 is written and loaded first so that MissSounds has records to count.
    void SetUp() override {
        KitTest::SetUp();
        WriteFile("PAMU/se/se_24.wav", MakeWav(50));
        LoadSoundEffects();
        stage = StageState{};
    }
    // currentSlot, play state and input are shared globals, so each test resets them for the next.
    void TearDown() override {
        currentSlot = -1;
        InitPlayState();
        InitInput();
        KitTest::TearDown();
    }
    // Makes slot 0 the current creature, of kind kind with points points; the other fields are
    // fixed values.
    static void Play(int kind, int points = 0) {
        slotRecords[0] = CharacterRecord{1, 100, points, 100, 100, 0, 5000, kind, 0, 0};
        currentSlot = 0;
    }
    static void Place(int layer, int x, int y) {
        stage.layers[layer].x = x;
        stage.layers[layer].y = y;
    }
    static void Pointer(int x, int y, int click) {
        input.mouseX = x;
        input.mouseY = y;
        input.leftClick = click;
        // Cleared to -1 so that a case sees only the id its own StoreHit stores.
        commandId = -1;
    }
    // As the chooser does: a hit is stored in commandId.
    static void StoreHit(int id) {
        // Id 0 means no part was hit, so commandId keeps the -1 from Pointer and reads as Miss.
        if (id != 0)
            commandId = id;
    }
    static int MissSounds() {
        // Counts every record of the run so far, not just those of the last click, so callers
        // compare it with a running total.
        int n = 0;
        for (const HeadlessRecord& r : HeadlessRecords())
            n += r.type == HeadlessRecordType::Sound && r.path == "PAMU\\se\\se_24.wav";
        return n;
    }
};

} // namespace

TEST_F(BodyPartsTest, HostRegionsAndBoxEdges) {
    struct Case {
        int kind, x, y, mx, my, commandId;
    };
    // Expected ids end in the selected command 5, with the hundreds digit set by the region hit.
    // For kind 0 at (400, 200), a click at (281, 150) is inside the box, just inside the band's
    // left edge 280 and above the split 175, so it gives 105. At x 280 the click falls to the wing
    // instead and gives 305.
    const Case cases[] = {
        // Kind 0 at (400, 200): box 220 < mx < 580, 100 < my < 300; inner band
        // 280 < mx < 500 split at my 175; outside the band the wings.
        {0, 400, 200, 520, 150, 305},
        {0, 400, 200, 579, 150, 305},
        {0, 400, 200, 580, 150, Miss},
        {0, 400, 200, 220, 150, Miss},
        {0, 400, 200, 221, 150, 305},
        {0, 400, 200, 280, 150, 305},
        {0, 400, 200, 281, 150, 105},
        {0, 400, 200, 499, 174, 105},
        {0, 400, 200, 499, 175, 205},
        {0, 400, 200, 500, 175, 305},
        {0, 400, 200, 400, 100, Miss},
        {0, 400, 200, 400, 101, 105},
        {0, 400, 200, 400, 299, 205},
        {0, 400, 200, 400, 300, Miss},
        // Kind 1 at its command-view place (400, 270): rows Y - 21 and Y - 20 fall apart.
        {1, 400, 270, 400, 249, 105},
        {1, 400, 270, 400, 250, 205},
        {1, 400, 270, 260, 250, Miss},
        {1, 400, 270, 261, 150, Miss},
        {1, 400, 270, 261, 151, 105},
        {1, 400, 270, 539, 389, 205},
        {1, 400, 270, 400, 390, Miss},
        // Kind 2: box 80 above to 140 below, split 20 below the anchor.
        {2, 400, 270, 400, 191, 105},
        {2, 400, 270, 400, 190, Miss},
        {2, 400, 270, 400, 289, 105},
        {2, 400, 270, 400, 290, 205},
        {2, 400, 270, 400, 409, 205},
        {2, 400, 270, 400, 410, Miss},
        {2, 400, 270, 549, 300, 205},
        {2, 400, 270, 550, 300, Miss},
    };
    // MissSounds is cumulative over the loop, so the expected count is kept cumulative too.
    int misses = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " click " << c.mx << "," << c.my);
        Play(c.kind);
        Place(10, c.x, c.y);
        selectedCommand = 5;
        Pointer(c.mx, c.my, 1);
        StoreHit(ClickedHostBodyId());
        EXPECT_EQ(commandId, c.commandId);
        // A miss keeps the click and the command and plays the miss sound.
        EXPECT_EQ(input.leftClick, c.commandId == Miss ? 1 : 0);
        EXPECT_EQ(selectedCommand, 5);
        misses += c.commandId == Miss;
        EXPECT_EQ(MissSounds(), misses);
    }
}

// Without a selected command, a click gives no id whether it lands on the body (400) or off it
// (600), and the click is left unconsumed. With a command but no click, nothing is stored and no
// miss sound plays.
TEST_F(BodyPartsTest, HostIgnoresHoverAndClicksWithoutACommand) {
    Play(0);
    Place(10, 400, 200);
    selectedCommand = 0;
    for (const int mx : {400, 600}) {
        Pointer(mx, 200, 1);
        StoreHit(ClickedHostBodyId());
        EXPECT_EQ(commandId, -1);
        EXPECT_EQ(input.leftClick, 1);
    }
    selectedCommand = 7;
    Pointer(400, 200, 0);
    StoreHit(ClickedHostBodyId());
    EXPECT_EQ(commandId, -1);
    EXPECT_EQ(MissSounds(), 0);
}

// Visit ids end in 69 plus the guest id, with hundreds digits 5 to 8 for guest parts and 4 for the
// host; a seated guest 3 adds 1000. For example, guest 1's click at (300, 219) is inside its band
// and above the split at 220, which gives 570.
TEST_F(BodyPartsTest, GuestPartsAndTheHostDuringAVisit) {
    struct Case {
        int guest, seated, mx, my, commandId;
    };
    // Each guest's anchor at (300, 300); the host (kind 1) far off at (600, 100).
    const Case cases[] = {
        // Guest 1: box 150 < mx < 450, 150 < my < 300; band 210 < mx < 390 split at 220.
        {1, 0, 300, 219, 570},
        {1, 0, 300, 220, 670},
        {1, 0, 300, 299, 670},
        {1, 0, 300, 300, Miss},
        {1, 0, 210, 200, 770},
        {1, 0, 211, 200, 570},
        {1, 0, 389, 250, 670},
        {1, 0, 390, 250, 770},
        {1, 0, 150, 250, Miss},
        // Guest 2: box 170 < mx < 390, 115 < my < 450; 5 above 200, 6 above 260, then 8.
        {2, 0, 300, 199, 571},
        {2, 0, 300, 200, 671},
        {2, 0, 300, 260, 871},
        {2, 0, 389, 449, 871},
        {2, 0, 390, 300, Miss},
        {2, 0, 300, 115, Miss},
        // Guest 3: middle column 240 <= mx <= 370 has 6, the sides 7.
        {3, 0, 300, 200, 572},
        {3, 1, 300, 200, 1572},
        {3, 0, 240, 270, 672},
        {3, 0, 370, 270, 672},
        {3, 0, 239, 270, 772},
        {3, 0, 371, 270, 772},
        {3, 1, 371, 324, 1772},
        {3, 1, 371, 325, 1872},
        {3, 0, 300, 275, 872},
        {3, 0, 409, 459, 872},
        {3, 0, 410, 300, Miss},
        // The host's visit box, kind 1: 480 < mx < 720, 10 < my < 190.
        {1, 0, 600, 100, 470},
        {2, 0, 481, 11, 471},
        {3, 1, 719, 189, 472},
        {3, 0, 720, 100, Miss},
        {3, 0, 600, 190, Miss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "guest " << c.guest << " click " << c.mx << "," << c.my);
        Play(1);
        Place(10, 600, 100);
        // The layer that carries each guest's anchor, indexed by guest id; entry 0 is unused.
        const int anchors[4] = {0, 1, 4, 16};
        Place(anchors[c.guest], 300, 300);
        stage.guestId = c.guest;
        stage.guestSeated = c.seated;
        selectedCommand = 70;
        Pointer(c.mx, c.my, 1);
        StoreHit(ClickedVisitId());
        EXPECT_EQ(commandId, c.commandId);
        EXPECT_EQ(input.leftClick, c.commandId == Miss ? 1 : 0);
        // The 70 set before the click is cleared on every visit click, hit or miss.
        EXPECT_EQ(selectedCommand, 0);
        // Moves the guest's layer back to (0, 0) so its anchor does not stay at (300, 300) for
        // later cases.
        Place(anchors[c.guest], 0, 0);
    }
    EXPECT_EQ(MissSounds(), 0) << "no miss sound during a visit";
}

// A hover (click 0) sets selectedCommand to 71 over the host and to 0 elsewhere, and a click there
// gives 471 with guest 2. For kind 0 at (400, 300), the box reaches 150 either side in x and 75 in
// y, so x 250 and 550 are the excluded bounds.
TEST_F(BodyPartsTest, TheHostsVisitBoxByKindEdgeByEdge) {
    struct Case {
        int kind, mx, my;
        bool hit;
    };
    // The host at (400, 300); guest 2 at (0, 0), far from it. Each edge once inside and once
    // on the excluded bound.
    const Case cases[] = {
        // Kind 0: 250 < mx < 550, 225 < my < 375.
        {0, 251, 300, true},
        {0, 250, 300, false},
        {0, 549, 300, true},
        {0, 550, 300, false},
        {0, 400, 226, true},
        {0, 400, 225, false},
        {0, 400, 374, true},
        {0, 400, 375, false},
        // Kind 1: 280 < mx < 520, 210 < my < 390.
        {1, 281, 300, true},
        {1, 280, 300, false},
        {1, 519, 300, true},
        {1, 520, 300, false},
        {1, 400, 211, true},
        {1, 400, 210, false},
        {1, 400, 389, true},
        {1, 400, 390, false},
        // Kind 2: 275 < mx < 525, 230 < my < 415.
        {2, 276, 300, true},
        {2, 275, 300, false},
        {2, 524, 300, true},
        {2, 525, 300, false},
        {2, 400, 231, true},
        {2, 400, 230, false},
        {2, 400, 414, true},
        {2, 400, 415, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.mx << "," << c.my);
        Play(c.kind);
        Place(10, 400, 300);
        // Guest 2's layer 4 is never placed in this test, so it stays where SetUp's StageState{}
        // left it.
        stage.guestId = 2;
        // Hovering shows the hand, a click gives the host's id.
        Pointer(c.mx, c.my, 0);
        StoreHit(ClickedVisitId());
        EXPECT_EQ(selectedCommand, c.hit ? 71 : 0);
        Pointer(c.mx, c.my, 1);
        StoreHit(ClickedVisitId());
        EXPECT_EQ(commandId, c.hit ? 471 : Miss);
        EXPECT_EQ(input.leftClick, c.hit ? 0 : 1);
    }
}

TEST_F(BodyPartsTest, HoveringACreatureShowsThePointingHand) {
    Play(0);
    Place(10, 600, 100);
    Place(4, 300, 300);
    stage.guestId = 2;
    struct Case {
        int mx, my, selected;
    };
    // Guest 2 sits at (300, 300) and the kind 0 host at (600, 100). The host box reaches 150
    // either side, so x 450 is the excluded left edge and 451 is the first hit.
    for (const Case& c : {Case{300, 250, 71}, Case{10, 10, 0}, Case{600, 100, 71},
                          Case{450, 100, 0}, Case{451, 100, 71}}) {
        Pointer(c.mx, c.my, 0);
        StoreHit(ClickedVisitId());
        EXPECT_EQ(selectedCommand, c.selected) << c.mx << "," << c.my;
        EXPECT_EQ(commandId, -1);
    }
}

TEST_F(BodyPartsTest, GuestClickBonusUpTo9999WithItsMark) {
    struct Case {
        int points, after, mark, timer;
    };
    // A guest click adds 5 points up to 9999 and sets mark 2 to 1 and the timer to 4. From 9996
    // the sum is cut to 9999. At 9999 nothing changes, so mark 2 stays 0 and the timer stays 200.
    for (const Case& c : {Case{100, 105, 1, 4}, Case{9996, 9999, 1, 4}, Case{9999, 9999, 0, 200}}) {
        Play(0, c.points);
        Place(1, 300, 300);
        stage.guestId = 1;
        statChangeMarks[2] = 0;
        statChangeMarks[3] = -1;
        statChangeTimer = 200;
        Pointer(300, 250, 1);
        StoreHit(ClickedVisitId());
        EXPECT_EQ(slotRecords[0].points, c.after) << c.points;
        EXPECT_EQ(statChangeMarks[2], c.mark) << c.points;
        EXPECT_EQ(statChangeTimer, c.timer) << c.points;
        EXPECT_EQ(statChangeMarks[3], -1) << "other marks stay";
    }
    // A click on the host earns nothing.
    Play(0, 100);
    Place(10, 600, 100);
    Pointer(600, 100, 1);
    StoreHit(ClickedVisitId());
    // With guest 1 still visiting, a click on the host gives 470, and the points stay at 100.
    EXPECT_EQ(commandId, 470);
    EXPECT_EQ(slotRecords[0].points, 100);
}
