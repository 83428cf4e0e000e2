#include "script/script_file.h"

#include <cstdio>

#include "frame/error_texts.h"
#include "frame/observer.h"
#include "kit/kit.h"
#include "save/slots.h"
#include "script/interpreter.h"
#include "script/interpreter_local.h"
#include "script/stage.h"

const char* const SceneKindFolders[3] = {"pafu", "popuru", "nuiru"};

namespace {

// The path of the loaded script and the file line of each kept byte (and of its end), so
// that a report can say where in the file it happened.
char scriptPath[1000];
int scriptLines[ScriptBufferSize];
int scriptLinesEnd; // the last place of scriptLines that is set
int scriptErrorShown;

// What the preprocessor knows between two bytes.
struct Preprocessor {
    int kept;
    int line;
    int inLineComment;
    int inBlockComment;
    int lastInBlock; // last byte seen inside the open block comment
};

enum class Step { Next, End, TooLong };

// Takes one byte of the file (-1 at its end) into the buffer.
Step Preprocess(Preprocessor& p, int c) {
    char* buffer = interpreter.scriptBuffer;
    const int before = p.kept > 0 ? static_cast<unsigned char>(buffer[p.kept - 1]) : 0;
    if (c == '\n')
        p.line++;
    if (!p.inLineComment && !p.inBlockComment && before == '/' && (c == '/' || c == '*')) {
        // The "/" already kept opens the comment and goes again.
        buffer[--p.kept] = 0;
        p.inLineComment = c == '/';
        p.inBlockComment = c == '*';
        p.lastInBlock = 0;
        return Step::Next;
    }
    if (p.inBlockComment && p.lastInBlock == '*' && c == '/') {
        p.inBlockComment = 0;
        return Step::Next;
    }
    if (c == '\n' || c == '\r') {
        p.inLineComment = 0;
        return Step::Next;
    }
    if (c == '\t')
        return Step::Next;
    if (c == -1) {
        buffer[p.kept] = 0;
        scriptLines[p.kept] = p.line;
        scriptLinesEnd = p.kept;
        return Step::End;
    }
    if (p.inLineComment)
        return Step::Next;
    if (p.inBlockComment) {
        p.lastInBlock = c;
        return Step::Next;
    }
    // The last place of the buffer is kept for the ending zero.
    if (p.kept == ScriptBufferSize - 1)
        return Step::TooLong;
    buffer[p.kept] = static_cast<char>(c);
    scriptLines[p.kept] = p.line;
    p.kept++;
    return Step::Next;
}

} // namespace

ScriptLoad LoadScript() {
    std::snprintf(scriptPath, sizeof scriptPath, ScenePathFormat, SceneKindFolders[CurrentKind()],
                  sceneNumber);
    scriptErrorShown = 0;
    const int file = OpenDataFile(scriptPath);
    if (file == 0) {
        ShowMessageBox(1, "FILE OPEN ERROR1", ErrorCaption);
        EndScene();
        return ScriptLoad::Missing;
    }
    Preprocessor p = {0, 1, 0, 0, 0};
    Step step = Step::Next;
    while (step == Step::Next)
        step = Preprocess(p, ReadDataChar(file));
    CloseDataFile(file);

    InterpreterState& s = interpreter;
    s.scriptPosition = 0;
    s.conditionFlag = 0;
    for (int i = 0; i < LoopDepth; i++) {
        s.loopCount[i] = 0;
        s.loopStart[i] = -1;
    }
    s.loopTop = -1;
    stage.textDelayCounter = 0;
    if (step == Step::TooLong) {
        scriptLines[ScriptBufferSize - 1] = p.line;
        scriptLinesEnd = ScriptBufferSize - 1;
        EndSceneWithError("script_size_error", ScriptBufferSize - 1);
        return ScriptLoad::TooLong;
    }
    // An empty script would read as "not loaded" and be loaded again in every frame.
    if (p.kept == 0) {
        EndSceneWithError("no_ee_error", 0);
        return ScriptLoad::Empty;
    }
    s.scriptLength = p.kept;
    if (gameObserver.sceneLoaded)
        gameObserver.sceneLoaded(sceneNumber);
    return ScriptLoad::Loaded;
}

int ScriptLine(int position) {
    return scriptLines[position < 0 ? 0 : position > scriptLinesEnd ? scriptLinesEnd : position];
}

int ScriptByte(int position) {
    if (position < 0 || position >= interpreter.scriptLength)
        return 0;
    return static_cast<unsigned char>(interpreter.scriptBuffer[position]);
}

bool ScriptMatches(int position, const char* text, int count) {
    for (int i = 0; i < count; i++) {
        int c = ScriptByte(position + i);
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        if (c != static_cast<unsigned char>(text[i]))
            return false;
    }
    return true;
}

bool AtCommand(int position) {
    return ScriptByte(position) == '@' && ScriptByte(position + 1) == '@';
}

const char* LoadedScriptPath() {
    return scriptPath;
}

void ReportScriptError(const char* tag, int position) {
    if (scriptErrorShown)
        return;
    scriptErrorShown = 1;
    // Positions past the end (an argument or a skip that found no end) name the last line.
    char text[1200];
    std::snprintf(text, sizeof text, "%s\n%s line %d", tag, scriptPath, ScriptLine(position));
    ShowMessageBox(1, text, ErrorCaption);
}

void EndSceneWithError(const char* tag, int position) {
    ReportScriptError(tag, position);
    EndScene();
}
