// The stage: everything a scene can move, show or hide and the screen draws for it.
// There is one StageState for the whole run.
#pragma once

constexpr int StageLayerCount = 22;
constexpr int TextRows = 5;
constexpr int TextColumns = 50;

struct StageLayer {
    int x, y; // screen point where the centre point is drawn
    int velocityX, velocityY;
    int centerX, centerY; // point inside the picture placed at (x, y)
    double scale;
    double angle; // radians
    int flipped;
    int alpha;         // 0..255; 255 draws without blending
    int fadeDirection; // -1 out, +1 in, 0 holds
    int image;         // 0 for none
    char imageName[100];
};

struct TextCell {
    unsigned char ch;
    unsigned char fontIndex; // 0..4: Font14, Font16, Font28, Font40, Font52
    unsigned char red, green, blue;
};

struct StageState {
    StageLayer layers[StageLayerCount];

    int bgX, bgY;
    int bgCenterX, bgCenterY;
    int bgVelocityX, bgVelocityY;
    double bgScale;
    double bgAngle;
    int bgFlipped;
    int bgImage;

    int backgroundShown;
    int layersShown;
    int controlsShown;
    int sidePanelShown;

    TextCell balloonText[TextRows][TextColumns];
    int balloonRow, balloonColumn;
    TextCell descriptionText[TextRows][TextColumns];
    int descriptionRow, descriptionColumn;
    int textToBalloon;
    int textFontIndex;
    int textRed, textGreen, textBlue;
    int textDelay;
    int textDelayCounter;
    int balloonImage;
    int hostBalloonShown;  // +1 shown, -1 hidden
    int guestBalloonShown; // +1 shown, -1 hidden
    int speakingGuest;
    int clickWaitShown;

    int blackFadeOn;
    int brightness;
    int whiteFadeOn;
    int whiteLevel;
    int whiteImage;
    int fadeSpeed;

    char questionText[31];
    char answerLeftText[15];
    char answerRightText[15];
    int questionState; // 0 none, 3 asked and shown
    int answer;        // 0 none yet, 1 left, 2 right
    int questionPending;

    int viewMode; // 1 room view, 0 command view
    int motionStopLevel;
    int lastActivityMs;
    int guestId;
    int guestMotionStopLevel;
    int guestSeated;
    int guestLeaving;
    int extraGuestMotion;
    char savedGuestImageName[1000];
};

extern StageState stage;

// What resetting the show toggles also closes: 1 while the options menu is open (the
// interpreter is paused meanwhile; the options menu sets it), while the blackboard is out in
// the room view (the sprite sets take it out and put it away), and while a darkening overlay
// of the blackboard, the date picker or the note entry, is open (the blackboard sets it).
extern int optionsOpen;
extern int boardOut;
extern int boardOverlayOpen;

// The idle motion's values (chara/idle_motion moves the creatures by them each frame); scenes
// reset and stop them.
extern int hostMotionCountdown; // frames left in the host's cycle: 119 first, 0 last
extern int hostFlapOn;
extern int hostVerticalOn; // floating (kind 0) or hopping (kinds 1, 2)
extern int hostWalkOn;
extern int hostWinged; // the host is kind 0; set at each cycle start
extern int walkStep;   // sign: direction; size: frames per one-pixel step (kind 0)
extern int hopCount;   // kinds 1, 2: height of this cycle's hop, 0 for none
extern int motionDeltaX;
extern int motionDeltaY;
extern int guestMotionCountdown;
extern int guestBobOn;
extern int guestFlapOn;
extern int guestBobOffset;
extern int extraGuestCountdown;
extern int extraGuestBobOffset;

// Start-up values of the whole stage and of the idle motion.
void InitStage();

void ClearLayers();
void ResetRoomLayout();
void ResetCommandLayout();
void ResetBackground();
void ResetShowToggles();
void ResetHostForGuestScene();
void ResetGuestFigure();
void ResetGuestScene();
void ResetGuestValues();
void ResetIdleMotion();
void ClearTextGrid(TextCell grid[TextRows][TextColumns], int* row, int* column);
// The per-frame step while a scene runs: velocities, then layer fades.
void AdvanceStage();

// Releases a layer's picture and forgets its name.
void ClearLayerImage(StageLayer& layer);
// Loads every layer's picture again from folder followed by the layer's image name, the old
// picture released first.
void ReloadLayerImages(const char* folder);
