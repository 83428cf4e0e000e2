/*
 * Checks the global stage object: the values InitStage leaves, the layouts the reset functions
 * pick by the current slot's kind and the view, the guest scene, per-frame fades and movement, and
 * the smaller resets. Each test starts from InitStage with no slot chosen. A kind is played by
 * writing it into slot record 2 and selecting that slot before the call under test.
 */
#include <gtest/gtest.h>

#include "chara/idle_motion.h"
#include "save/slots.h"
#include "script/motion.h"
#include "script/stage.h"

namespace {

class StageTest : public ::testing::Test {
  protected:
    // currentSlot is set after InitStage so that no slot is chosen, whatever an earlier test left.
    void SetUp() override {
        InitStage();
        currentSlot = -1;
    }
    void TearDown() override { currentSlot = -1; }
    // The layouts below change with the kind of the record currentSlot selects, so both the record
    // and the selection are set.
    void PlayKind(int kind) {
        slotRecords[2].kind = kind;
        currentSlot = 2;
    }
};

} // namespace

TEST_F(StageTest, StartUpValues) {
    EXPECT_EQ(stage.viewMode, 1);
    EXPECT_EQ(stage.bgScale, 1.0);
    EXPECT_EQ(stage.backgroundShown, 1);
    EXPECT_EQ(stage.layersShown, 0);
    EXPECT_EQ(stage.brightness, 255);
    EXPECT_EQ(stage.fadeSpeed, 10);
    EXPECT_EQ(stage.textFontIndex, 1);
    EXPECT_EQ(stage.hostBalloonShown, -1);
    EXPECT_EQ(stage.guestBalloonShown, -1);
    for (const StageLayer& layer : stage.layers) {
        EXPECT_EQ(layer.alpha, 255);
        EXPECT_EQ(layer.image, 0);
        EXPECT_EQ(layer.imageName[0], 0);
    }
    // A cell deep in the description grid also starts with font index 1, not 0.
    EXPECT_EQ(stage.descriptionText[4][49].fontIndex, 1);
}

// Kinds -1 and 0 give the same layout in each view; kinds 1 and 2 move the layers lower.
TEST_F(StageTest, LayoutsByKindAndView) {
    struct Case {
        int kind; // -1: no slot chosen
        bool roomView;
        int x, y, centerX, centerY;
        int boardX, boardY; // room view only
    };
    const Case cases[] = {
        {-1, true, 330, 220, 150, 75, 199, 233}, {0, true, 330, 220, 150, 75, 199, 233},
        {1, true, 330, 320, 120, 90, 380, 190},  {2, true, 330, 300, 125, 125, 380, 190},
        {-1, false, 400, 200, 200, 100, 0, 0},   {0, false, 400, 200, 200, 100, 0, 0},
        {1, false, 400, 270, 160, 120, 0, 0},    {2, false, 400, 230, 160, 160, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << (c.roomView ? " room" : " command"));
        // The stage is global, so each case starts again from InitStage rather than from the
        // previous case's layout.
        InitStage();
        // An earlier case may have left slot 2 chosen, so kind -1 clears currentSlot itself.
        if (c.kind >= 0)
            PlayKind(c.kind);
        else
            currentSlot = -1;
        // The reset must change every field set here except fadeDirection and image, which it must
        // leave alone.
        for (StageLayer& layer : stage.layers) {
            layer.scale = 3.0;
            layer.alpha = 7;
            layer.velocityX = 5;
            layer.flipped = 1;
            layer.fadeDirection = -1;
            layer.image = 42;
        }
        c.roomView ? ResetRoomLayout() : ResetCommandLayout();
        // The room view places layers 0 to 20 together and layer 21 at its own board position,
        // with centre 0, 0; the command view places layers 0 to 21 together.
        const int last = c.roomView ? 20 : 21;
        for (int i = 0; i <= last; i++) {
            const StageLayer& l = stage.layers[i];
            EXPECT_EQ(l.x, c.x);
            EXPECT_EQ(l.y, c.y);
            EXPECT_EQ(l.centerX, c.centerX);
            EXPECT_EQ(l.centerY, c.centerY);
        }
        if (c.roomView) {
            const StageLayer& board = stage.layers[21];
            EXPECT_EQ(board.x, c.boardX);
            EXPECT_EQ(board.y, c.boardY);
            EXPECT_EQ(board.centerX, 0);
            EXPECT_EQ(board.centerY, 0);
        }
        for (const StageLayer& l : stage.layers) {
            EXPECT_EQ(l.scale, 1.0);
            EXPECT_EQ(l.alpha, 255);
            EXPECT_EQ(l.velocityX, 0);
            EXPECT_EQ(l.flipped, 0);
            EXPECT_EQ(l.fadeDirection, -1) << "fade directions are left alone";
            EXPECT_EQ(l.image, 42);
        }
    }
}

// With kind 1 and a seated guest, ResetGuestScene places guest layers 7 to 13 together and sets
// layers 1 to 6 and 14 to 18 apart. It also zeroes both motion countdowns.
TEST_F(StageTest, GuestSceneLayout) {
    PlayKind(1);
    stage.guestSeated = 1;
    stage.layers[8].alpha = 99;
    stage.layers[8].velocityY = 3;
    hostMotionCountdown = 50;
    guestMotionCountdown = 40;
    ResetGuestScene();
    for (int i = 7; i <= 13; i++) {
        EXPECT_EQ(stage.layers[i].x, 455);
        EXPECT_EQ(stage.layers[i].y, 320);
        EXPECT_EQ(stage.layers[i].centerX, 120);
    }
    EXPECT_EQ(stage.layers[8].alpha, 99) << "alpha and velocity stay";
    EXPECT_EQ(stage.layers[8].velocityY, 3);
    // Index 0 is never read; it only lines the values up with layer numbers.
    const int expectedY[] = {0, 275, 275, 275, 300, 300, 300};
    for (int i = 1; i <= 6; i++)
        EXPECT_EQ(stage.layers[i].y, expectedY[i]) << i;
    for (int i = 14; i <= 18; i++) {
        EXPECT_EQ(stage.layers[i].y, 305) << "seated guest's lower layers";
        EXPECT_EQ(stage.layers[i].x, 170);
        EXPECT_EQ(stage.layers[i].centerY, 200);
    }
    EXPECT_EQ(hostMotionCountdown, 0);
    EXPECT_EQ(guestMotionCountdown, 0);
    // Once the guest stands, ResetGuestFigure puts layer 14 back at y 275.
    stage.guestSeated = 0;
    ResetGuestFigure();
    EXPECT_EQ(stage.layers[14].y, 275);
}

// Each frame moves alpha by 255 / fadeSpeed in integer division. A fade ends, with alpha clamped
// to 0 or 255 and direction 0, only on the frame that would cross the limit. A speed of 0 or below
// never ends it.
TEST_F(StageTest, LayerFadesStepBy255OverFadeSpeed) {
    struct Case {
        int speed, startAlpha, direction;
        int framesToEnd; // -1: never ends
        int endAlpha;
    };
    const Case cases[] = {
        {10, 255, -1, 11, 0},  // 255, 230, ... 5, then 0
        {10, 0, +1, 11, 255},  // 0, 25, ... 250, then 255
        {1, 255, -1, 2, 0},    // 0 is reached, but only going below it ends the fade     {300, 128,
                               // -1, -1, 128}, // 255 / 300 is 0: the fade never moves
        {0, 128, -1, -1, 128}, // a speed of 0 holds the fade still
        {-5, 128, +1, -1, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " from " << c.startAlpha);
        InitStage();
        stage.fadeSpeed = c.speed;
        stage.layers[3].alpha = c.startAlpha;
        stage.layers[3].fadeDirection = c.direction;
        int frames = 0;
        // The cap of 100 frames stops a fade that never ends; such cases expect exactly 100.
        while (stage.layers[3].fadeDirection != 0 && frames < 100) {
            AdvanceStage();
            frames++;
        }
        EXPECT_EQ(frames, c.framesToEnd < 0 ? 100 : c.framesToEnd);
        EXPECT_EQ(stage.layers[3].alpha, c.endAlpha);
    }
}

// No layer has an image, yet two frames still move layer 5 by 2 × (3, -2) to (6, -4), and the
// background from 320 to 322.
TEST_F(StageTest, AdvanceMovesLayersAndBackgroundWithoutPictures) {
    stage.layers[5].velocityX = 3;
    stage.layers[5].velocityY = -2;
    stage.bgVelocityX = 1;
    AdvanceStage();
    AdvanceStage();
    EXPECT_EQ(stage.layers[5].x, 6);
    EXPECT_EQ(stage.layers[5].y, -4);
    EXPECT_EQ(stage.bgX, 322);
}

TEST_F(StageTest, ResetsOfBackgroundTogglesTextAndGuests) {
    stage.viewMode = 0;
    stage.bgX = 5;
    stage.bgFlipped = 1;
    ResetBackground();
    EXPECT_EQ(stage.bgX, 320);
    EXPECT_EQ(stage.bgFlipped, 0);
    // The scale is worked out in float and widened, so the exact double is the float nearest 4/3.
    EXPECT_EQ(stage.bgScale, static_cast<double>(4.0f / 3.0f));
    EXPECT_EQ(stage.bgScale, 1.3333333730697632);

    stage.layersShown = 1;
    stage.controlsShown = 1;
    stage.backgroundShown = 0;
    stage.questionPending = 1;
    stage.hostBalloonShown = 1;
    ResetShowToggles();
    EXPECT_EQ(stage.backgroundShown, 1);
    EXPECT_EQ(stage.layersShown, 0);
    EXPECT_EQ(stage.controlsShown, 0);
    EXPECT_EQ(stage.questionPending, 0);
    EXPECT_EQ(stage.hostBalloonShown, -1);

    stage.balloonText[2][7] = TextCell{'A', 3, 1, 2, 3};
    stage.balloonRow = 2;
    stage.balloonColumn = 8;
    // Cells are cleared to character 0 with font index 1, and the write position goes back to row
    // 0, column 0 through the pointers.
    ClearTextGrid(stage.balloonText, &stage.balloonRow, &stage.balloonColumn);
    EXPECT_EQ(stage.balloonText[2][7].ch, 0);
    EXPECT_EQ(stage.balloonText[2][7].fontIndex, 1);
    EXPECT_EQ(stage.balloonRow, 0);
    EXPECT_EQ(stage.balloonColumn, 0);

    stage.guestId = 2;
    stage.speakingGuest = 2;
    stage.motionStopLevel = 3;
    stage.guestBalloonShown = 1;
    guestBobOffset = 4;
    ResetGuestValues();
    EXPECT_EQ(stage.guestId, 0);
    EXPECT_EQ(stage.motionStopLevel, 0);
    EXPECT_EQ(stage.guestBalloonShown, -1);
    EXPECT_EQ(guestBobOffset, 0);

    PlayKind(0);
    hostWalkOn = 0;
    hostMotionCountdown = 9;
    // With kind 0 playing, ResetIdleMotion starts the host walking on, zeroes its countdown and
    // sets hostWinged.
    ResetIdleMotion();
    EXPECT_EQ(hostWalkOn, 1);
    EXPECT_EQ(hostMotionCountdown, 0);
    EXPECT_EQ(hostWinged, 1);
}
