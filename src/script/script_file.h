// The loaded scene script: reading and preprocessing its file, safe access to its bytes
// and the reports that name a place in it.
#pragma once

// The scene folders of the three kinds, by kind, and the path of scene N in one of them.
extern const char* const SceneKindFolders[3];
constexpr const char* ScenePathFormat = "KEMU\\event_%s\\ev_%d.txt";

enum class ScriptLoad { Loaded, Missing, Empty, TooLong };

// Opens the script of sceneNumber from the current kind's folder and preprocesses it into
// scriptBuffer: comments, line breaks and tabs go, spaces stay. Resets the script's
// position, conditionFlag and loop stack. When the file cannot be opened, is empty or
// keeps 20,000 bytes or more, the scene is reported and ended and that is returned.
ScriptLoad LoadScript();

// The path of the last script loaded, as the game names it; "" before any.
const char* LoadedScriptPath();

// The line of the file that the byte at position of the loaded script came from (the last
// line for positions past its end).
int ScriptLine(int position);

// The byte at position as 0 to 255; 0 outside the loaded script, so that nothing reads
// past its end (or anything once the scene has ended).
int ScriptByte(int position);
// Whether the script holds text at position, compared without regard to ASCII case.
bool ScriptMatches(int position, const char* text, int count);
// Whether a command ("@@") starts at position.
bool AtCommand(int position);

// Shows a script error box, "tag", the file and the line of position, once per scene
// (the first report of a scene is the one shown).
void ReportScriptError(const char* tag, int position);
// Reports, then ends the scene.
void EndSceneWithError(const char* tag, int position);
