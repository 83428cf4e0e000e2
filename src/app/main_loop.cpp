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

const char GameTitle[] = "\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x93\xFA\x98"
                         "a ver1.0b";

// "ほかのふにゃも日和がこのフォルダで動いています。": another game holds the game folder.
const char FolderInUseText[] =
    "\x82\xD9\x82\xA9\x82\xCC\x82\xD3\x82\xC9\x82\xE1\x82\xE0\x93\xFA\x98"
    "a\x82\xAA\x82\xB1\x82\xCC\x83t\x83H\x83\x8B\x83_\x82\xC5\x93\xAE\x82\xA2\x82\xC4\x82\xA2\x82"
    "\xDC\x82\xB7\x81"
    "B\nAnother game is running in this folder.";

ScreenSteps screenSteps = {LaunchNoticeStep, TitleStep, DayGreetingStep};

namespace {

int RunStep(int (*step)(int), int sceneStep) {
    return step ? step(sceneStep) : 0;
}

void StartUp() {
    InitFrameState();
    InitInput();
    InitHover();
    InitInterpreter();
    InitFollowUps();
    InitPlayState();
    InitCommandMenu();
    InitBlackboard();

    SetScreenMode(640, 480, 16, 60);
    ChangeWindowMode(1);
    SetWindowTitle(GameTitle);
    SetRunWhenInactive(1);
    SetLogEnabled(0);
}

void SetUpMedia() {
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

    InitStage();
    stage.bgImage = LoadImageFile(StartBackgroundPicture);
    LoadInterfaceImages();
    currentSlot = -1;
    LoadEventTable();
    LoadParameterTable();
    SetNoteEntryColours();

    // Without the settings file this is a first run, which starts with the launch notice.
    frameState.sceneState = ReadSettings() ? TitleState : LaunchNoticeState;
    if (frameState.sceneState == LaunchNoticeState) {
        soundEffectsOff = 0;
        musicOff = 0;
    }
    MusicVolume = musicOff ? 0 : 6;
    SoundEffectVolume = soundEffectsOff ? 0 : 255;
    LoadSoundEffects();

    SetCloseButtonQuits(0);
    SetWaitForVSync(0);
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

void RunFrame() {
    frameState.frameNumber++;
    frameState.frameStartMs = GetTickMs();
    CountFrame(frameState.frameStartMs);
    ClearFrame();
    PollInput();
    if (frameState.interfaceHidden)
        RevealHiddenInterface();
    DispatchScreen();
    DrawFrameCounter();
    frameState.pointerState = UpdatePointer(frameState.pointerState);
    // On the wrapping counter, so that a frame across the wrap waits its rest, not weeks.
    const int elapsed = TickDifference(GetTickMs(), frameState.frameStartMs);
    if (elapsed < 16)
        WaitMs(16 - elapsed);
    PresentFrame();
    if (IsGameWindowActive())
        QuitCheck();
}

void ShutDown() {
    if (IsMusicPlaying())
        StopMusicFile();
    for (int effect : SoundEffects)
        if (IsSoundPlaying(effect))
            StopSound(effect);
    if (frameState.sceneState >= PlayState)
        WriteCurrentSlot();
    DeleteAllSounds();
    DeleteAllTextInputs();
    DeleteAllFonts();

    FreeImageTable(&stage.bgImage, 1);
    for (StageLayer& layer : stage.layers)
        FreeImageTable(&layer.image, 1);
    FreeImageTable(CommandImages, 7);
    FreeImageTable(CircleButtonImages, 5);
    FreeImageTable(SideMenuImages, 2);
    FreeImageTable(&stage.whiteImage, 1);
    FreeImageTable(MarkImages, 3);
    FreeImageTable(MenuImages, 3);
    FreeImageTable(QuestionImages, 2);
    FreeImageTable(&CursorImages[1], 1);
    ShutdownPlatform();
}

// Enters play as the title's hand-over would, with the scene requested.
void EnterPlay(const PlayStart& start) {
    if (start.slot >= 0 && start.slot < SlotCount) {
        ReadAllSlots();
        currentSlot = start.slot;
        LoadEventTable();
        LoadParameterTable();
        // The creature and its room as loading the slot from the title gives them.
        LoadHostSpriteSet();
    }
    frameState.sceneState = PlayState;
    frameState.sceneStep = 0;
    stage.viewMode = start.viewMode == CommandView ? CommandView : RoomView;
    if (stage.viewMode == CommandView) {
        ReloadLayerImages("PAMU\\ch\\convert\\");
        stage.bgScale = static_cast<double>(4.0f / 3.0f);
    }
    stage.viewMode == RoomView ? ResetRoomLayout() : ResetCommandLayout();
    ResetBackground();
    // What the title's scenes leave shown for play: the room, the creature and the
    // controls, and the side panel in the command view, as entering it shows it.
    if (start.shownAsPlay) {
        ResetShowToggles();
        stage.layersShown = 1;
        stage.controlsShown = 1;
        stage.sidePanelShown = stage.viewMode == CommandView ? 1 : 0;
    }
    StartRoomMusic();
    sceneNumber = start.scene;
}

} // namespace

int RunGame(const PlayStart* start) {
    StartUp();
    if (InitPlatform() == -1)
        return -1;
    // Two games on one folder would each rewrite the files from their own memory, undoing
    // the other's saves; the second says so and ends before it reads or writes a save.
    if (!LockGameFolder()) {
        ShowMessageBox(0, FolderInUseText, ErrorCaption);
        ShutdownPlatform();
        return 1;
    }
    SetUpMedia();
    if (start)
        EnterPlay(*start);
    if (ProcessWindowMessages() == 0) {
        while (!frameState.endRequested) {
            RunFrame();
            if (ProcessWindowMessages() != 0)
                break;
        }
    }
    if (gameObserver.loopEnded)
        gameObserver.loopEnded();
    ShutDown();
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
