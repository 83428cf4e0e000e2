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

// Start-up values of the whole stage, the overlays over it and the idle motion.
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
void ClearTextGrid(TextCell grid[TextRows][TextColumns], int* row, int* column);
// The per-frame step while a scene runs: velocities, then layer fades.
void AdvanceStage();

// Releases a layer's picture and forgets its name.
void ClearLayerImage(StageLayer& layer);
// Loads every layer's picture again from folder followed by the layer's image name, the old
// picture released first.
void ReloadLayerImages(const char* folder);
