#include "app/main_loop.h"

#include <cstdio>

#include "app/options_menu.h"
#include "chara/sprite_sets.h"
#include "frame/error_texts.h"
#include "frame/frame_state.h"
#include "frame/hover.h"
#include "frame/media.h"
#include "frame/observer.h"
#include "frame/play_state.h"
#include "frame/scene_states.h"
#include "frame/sound_effects.h"
#include "kit/archive/archive.h"
#include "kit/base/sjis.h"
#include "kit/kit.h"
#include "rules/event_table.h"
#include "rules/follow_ups.h"
#include "rules/parameter_table.h"
#include "save/settings.h"
#include "save/slots.h"
#include "screens/blackboard.h"
#include "screens/command_menu.h"
#include "screens/day_greeting.h"
#include "screens/launch_notice.h"
#include "screens/pointer.h"
#include "screens/title.h"
#include "script/interpreter.h"
#include "script/stage.h"
#include "script/view_modes.h"
#include "script/views.h"

const char GameTitle[] = "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x93\xFA\x98"
                         "a ver1.0b";

// "ほかのふにゃも日和がこのフォルダで動いています。": another game holds the game folder.
const char FolderInUseText[] =
    "\x82\xD9\x82\xA9\x82\xCC\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x93\xFA\x98"
    "a\x82\xAA\x82\xB1\x82\xCC\x83t\x83H\x83\x8B\x83_\x82\xC5\x93\xAE\x82\xA2\x82\xC4\x82\xA2\x82"
    "\xDC\x82\xB7\x81"
    "B\nAnother game is running in this folder.";

ScreenSteps screenSteps = {LaunchNoticeStep, TitleStep, DayGreetingStep};

int contentReloadRequested;
char contentReloadReport[160];
int contentReloads;

namespace {

// F5 in the kit's key codes.
constexpr int ReloadKey = 63;
// How long the reload's report stays at the top of the window.
constexpr int ReloadReportFrames = 180;

// The preview being played, when one is.
struct PreviewPlay {
    int on;
    PreviewSetup setup;
    int answersGiven;
    int questionFrames; // frames the unanswered question box has been up
    int reloadKeyHeld;
    int reportFrames;
};
PreviewPlay preview;

int RunStep(int (*step)(int), int sceneStep) {
    return step ? step(sceneStep) : 0;
}

// The kit's settings for the window, before it opens.
void SetUpWindow() {
    SetScreenMode(640, 480, 16, 60);
    ChangeWindowMode(1);
    SetWindowTitle(GameTitle);
    SetRunWhenInactive(1);
    SetLogEnabled(0);
}

// What every run of the game shares: the kit's settings, the fonts, the interface pictures
// and the sound effects.
void LoadMedia() {
    SetArchiveExtension("PKX");
    SetArchiveKey(GameArchiveKey());
    SetArchiveLookup(1);
    if (IsAcceleratedDrawing() == 0) {
        SetImagesInVideoMemory(0);
        SetUseHardwareDrawing(0);
    }
    SetDrawTarget(-2);
    SetTransparentColor(0, 255, 0);
    SetDefaultFontSize(11);
    SetDefaultFontThickness(1);
    CreateSharedFonts();
    NoteStartupStep("shared fonts made");
    LoadInterfaceImages();
    NoteStartupStep("interface pictures loaded");
    SetNoteEntryColours();
    LoadSoundEffects();
    NoteStartupStep("sound effects loaded");

    SetCloseButtonQuits(0);
    SetWaitForVSync(0);
}

// A run's start: fresh game state, the start picture, the tables and the settings file.
void StartRun() {
    InitFrameState();
    InitInput();
    InitHover();
    InitInterpreter();
    InitFollowUps();
    InitPlayState();
    InitCommandMenu();
    InitBlackboard();

    InitStage();
    stage.bgImage = LoadImageFile(StartBackgroundPicture);
    NoteStartupStep("start background loaded");
    currentSlot = -1;
    LoadEventTable();
    LoadParameterTable();
    NoteStartupStep("tables read");

    // Without the settings file this is a first run, which starts with the launch notice.
    frameState.sceneState = ReadSettings() ? TitleState : LaunchNoticeState;
    if (frameState.sceneState == LaunchNoticeState) {
        soundEffectsOff = 0;
        musicOff = 0;
    }
    MusicVolume = musicOff ? 0 : 6;
    SoundEffectVolume = soundEffectsOff ? 0 : 255;
    for (int effect : SoundEffects)
        SetSoundVolume(SoundEffectVolume, effect);
    NoteStartupStep("settings read");
}

void CountFrame(int now) {
    if (TickDifference(now, frameState.fpsWindowStartMs) < 1000) {
        frameState.fpsFrameCount++;
    } else {
        frameState.fpsValue = frameState.fpsFrameCount;
        frameState.fpsFrameCount = 0;
        frameState.fpsWindowStartMs = now;
    }
}

// Any click while the interface is hidden brings it back and is used up.
void RevealHiddenInterface() {
    stage.lastActivityMs = GetTickMs();
    if (TakeEveryClick()) {
        stage.sidePanelShown = 1;
        stage.controlsShown = 1;
        frameState.interfaceHidden = 0;
    }
}

// The room tune of normal play, looping.
void StartRoomMusic() {
    if (IsMusicPlaying())
        StopMusicFile();
    PlayRoomMusic();
}

void StartDayGreeting() {
    frameState.sceneStep = 0;
    frameState.sceneState = DayGreetingState;
    ResetRoomLayout();
    StartRoomMusic();
    frameState.sceneStep += RunStep(screenSteps.dayGreeting, 0);
}

void DispatchScreen() {
    FrameState& f = frameState;
    switch (f.sceneState) {
    case LaunchNoticeState:
        if (f.sceneStep <= 4) {
            f.sceneStep += RunStep(screenSteps.launchNotice, f.sceneStep);
        } else {
            f.sceneStep = 0;
            f.sceneState = TitleState;
        }
        break;
    case TitleState:
        if (f.sceneStep <= 26) {
            f.sceneStep += RunStep(screenSteps.title, f.sceneStep);
        } else {
            StartDayGreeting();
            RunPlayFrame();
        }
        break;
    case DayGreetingState:
        if (f.sceneStep <= 3) {
            f.sceneStep += RunStep(screenSteps.dayGreeting, f.sceneStep);
        } else {
            f.sceneStep = 0;
            f.sceneState = PlayState;
        }
        RunPlayFrame();
        break;
    case PlayState:
        RunPlayFrame();
        break;
    default:
        f.endRequested = 1;
        break;
    }
}

void DrawFrameCounter() {
    char text[100];
    std::snprintf(text, sizeof text, "FPS%d", frameState.fpsValue);
    if (frameState.fpsShown)
        DrawTextWithFont(585, 0, text, MakeColor(255, 0, 0), Font16, 0, 0);
    const int f1Held = IsKeyDown(59);
    if (frameState.f1HeldLastFrame && !f1Held)
        frameState.fpsShown = !frameState.fpsShown;
    frameState.f1HeldLastFrame = f1Held;
}

// A question of the scene gets the next forced answer once its box has been up for a while,
// as a click on that answer would give it.
void AnswerForcedQuestion() {
    PreviewPlay& p = preview;
    if (stage.questionState != 3 || stage.questionPending != 1 || stage.answer != 0 ||
        p.answersGiven >= p.setup.answerCount) {
        p.questionFrames = 0;
        return;
    }
    if (++p.questionFrames < PreviewAnswerFrames)
        return;
    p.questionFrames = 0;
    stage.answer = p.setup.answers[p.answersGiven++];
    stage.questionPending = 0;
    PlaySoundEffect(ConfirmSound);
}

void ReloadOnRequest() {
    const int held = IsKeyDown(ReloadKey);
    const bool pressed = preview.on && preview.setup.reloadKey && held && !preview.reloadKeyHeld;
    preview.reloadKeyHeld = held;
    if (!pressed && !contentReloadRequested)
        return;
    contentReloadRequested = 0;
    ReloadContent(contentReloadReport, sizeof contentReloadReport);
    contentReloads++;
    preview.reportFrames = ReloadReportFrames;
}

void DrawReloadReport() {
    if (preview.reportFrames <= 0)
        return;
    preview.reportFrames--;
    DrawTextWithFont(4, 2, contentReloadReport, MakeColor(255, 0, 0), Font16,
                     MakeColor(255, 255, 255), 0);
}

void RunFrame() {
    frameState.frameNumber++;
    frameState.frameStartMs = GetTickMs();
    CountFrame(frameState.frameStartMs);
    ClearFrame();
    PollInput();
    ReloadOnRequest();
    if (preview.on)
        AnswerForcedQuestion();
    if (frameState.interfaceHidden)
        RevealHiddenInterface();
    DispatchScreen();
    if (frameState.frameNumber == 1)
        NoteStartupStep("first frame drawn");
    DrawFrameCounter();
    DrawReloadReport();
    frameState.pointerState = UpdatePointer(frameState.pointerState);
    // On the wrapping counter, so that a frame across the wrap waits its rest, not weeks.
    const int elapsed = TickDifference(GetTickMs(), frameState.frameStartMs);
    if (elapsed < 16)
        WaitMs(16 - elapsed);
    PresentFrame();
    if (IsGameWindowActive())
        QuitCheck();
}

// A run's end: the sounds stop and a creature in play is saved; the run's note fields and
// stage pictures are let go.
void EndRun() {
    if (IsMusicPlaying())
        StopMusicFile();
    for (int effect : SoundEffects)
        if (IsSoundPlaying(effect))
            StopSound(effect);
    if (frameState.sceneState >= PlayState)
        WriteCurrentSlot();
    DeleteAllTextInputs();
    FreeImageTable(&stage.bgImage, 1);
    for (StageLayer& layer : stage.layers)
        FreeImageTable(&layer.image, 1);
    FreeImageTable(&stage.whiteImage, 1);
    FreeImageTable(&stage.balloonImage, 1);
}

// A creature of the preview's kind as one that reached its level has it: the level's
// highest hp and the marks that raised it (a new creature's at level 1).
void MakePreviewCreature(const PreviewSetup& p) {
    const int level = p.level < 1 ? 1 : p.level > 5 ? 5 : p.level;
    const int marks = level == 1 ? 200 : levelSteps[level - 2].marksNeeded;
    currentSlot = 0;
    slotRecords[0] = CharacterRecord{level,
                                     hpCaps[level - 1],
                                     0,
                                     marks / 2,
                                     marks - marks / 2,
                                     0,
                                     5000,
                                     p.kind < 0 || p.kind > 2 ? 0 : p.kind,
                                     0,
                                     p.sex == 1 ? 1 : 0};
}

// Enters play as the title's hand-over would, with the scene requested. A preview starts
// as loading the slot from the title leaves play (the creature, its room and the controls
// shown; in the command view the side panel too, as its button gives it); a plain start
// leaves the stage as start-up made it.
void EnterPlay(const PlayStart& start, const PreviewSetup* setup) {
    const bool fromSlot = start.slot >= 0 && start.slot < SlotCount;
    if (fromSlot || setup) {
        ReadAllSlots();
        if (fromSlot)
            currentSlot = start.slot;
        else
            MakePreviewCreature(*setup);
        if (setup && setup->sex >= 0)
            slotRecords[currentSlot].sex = setup->sex == 1 ? 1 : 0;
        const int kind = slotRecords[currentSlot].kind;
        // A preview of an empty slot fails as loading it from the title does.
        if (setup && (kind < 0 || kind > 2)) {
            ShowMessageBox(1, "LOAD ERROR", ErrorCaption);
            frameState.endRequested = 1;
        } else {
            LoadEventTable();
            LoadParameterTable();
            // The creature and its room as loading the slot from the title gives them.
            LoadHostSpriteSet();
        }
    }
    preview = PreviewPlay{};
    if (setup) {
        preview.on = 1;
        preview.setup = *setup;
        int& answers = preview.setup.answerCount;
        answers = answers < 0 ? 0 : answers > PreviewListCapacity ? PreviewListCapacity : answers;
        ForceSceneDraws(setup->draws, setup->drawCount);
        ClearStatChanges();
        stage.layersShown = 1;
        stage.controlsShown = 1;
    } else {
        ForceSceneDraws(nullptr, 0);
    }
    frameState.sceneState = PlayState;
    frameState.sceneStep = 0;
    const bool command = start.viewMode == CommandView;
    stage.viewMode = RoomView;
    if (command && !setup) {
        stage.viewMode = CommandView;
        ReloadLayerImages("PAMU\\ch\\convert\\");
        stage.bgScale = static_cast<double>(4.0f / 3.0f);
    }
    stage.viewMode == RoomView ? ResetRoomLayout() : ResetCommandLayout();
    ResetBackground();
    StartRoomMusic();
    if (command && setup)
        ShowCommandView();
    sceneNumber = start.scene;
}

} // namespace

void ReloadContent(char* report, int size) {
    LoadEventTable();
    LoadParameterTable();
    LoadRoomBackground();
    ReloadLayerImages(stage.viewMode == CommandView ? "PAMU\\ch\\convert\\" : "PAMU\\ch\\");
    int pictures = 0;
    for (const StageLayer& layer : stage.layers)
        pictures += layer.imageName[0] != 0;
    ReloadInterfaceImages();
    std::snprintf(report, static_cast<size_t>(size),
                  "reloaded the tables, the room, %d layer pictures and the interface", pictures);
}

int OpenGame() {
    NoteStartupStep("game started");
    SetUpWindow();
    if (InitPlatform() == -1)
        return -1;
    // Two games on one folder would each rewrite the files from their own memory, undoing
    // the other's saves; the second says so and ends before it reads or writes a save.
    if (!LockGameFolder()) {
        ShowMessageBox(0, FolderInUseText, ErrorCaption);
        ShutdownPlatform();
        return 1;
    }
    NoteStartupStep("game folder locked");
    LoadMedia();
    return 0;
}

void PlayGameRun(const PlayStart* start, const PreviewSetup* setup) {
    StartRun();
    contentReloadRequested = 0;
    contentReloadReport[0] = 0;
    contentReloads = 0;
    preview = PreviewPlay{};
    if (start)
        EnterPlay(*start, setup);
    if (ProcessWindowMessages() == 0) {
        while (!frameState.endRequested) {
            RunFrame();
            if (ProcessWindowMessages() != 0)
                break;
        }
    }
    if (gameObserver.loopEnded)
        gameObserver.loopEnded();
    EndRun();
}

void CloseGame() {
    DeleteAllSounds();
    DeleteAllFonts();
    FreeImageTable(CommandImages, 7);
    FreeImageTable(CircleButtonImages, 5);
    FreeImageTable(SideMenuImages, 2);
    FreeImageTable(MarkImages, 3);
    FreeImageTable(MenuImages, 3);
    FreeImageTable(QuestionImages, 2);
    FreeImageTable(&CursorImages[1], 2);
    ShutdownPlatform();
}

int RunGame(const PlayStart* start, const PreviewSetup* setup) {
    const int opened = OpenGame();
    if (opened != 0)
        return opened;
    PlayGameRun(start, setup);
    CloseGame();
    return 0;
}

int TellStartProblem(const char* textUtf8) {
    std::fprintf(stderr, "funyamo: %s\n", textUtf8);
    SetWindowTitle(GameTitle);
    if (InitPlatform() == -1)
        return 1;
    ShowMessageBox(0, Utf8ToCp932(textUtf8).c_str(), ErrorCaption);
    ShutdownPlatform();
    return 1;
}
