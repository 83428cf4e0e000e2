// What the fuzz targets share: a scratch game folder of their own, removed at exit, and
// the files written into it.
#pragma once

#include <cstddef>
#include <initializer_list>

// Makes a fresh folder under $TMPDIR (or /tmp), moves into it and has it removed at exit;
// then makes the given folders inside it. Aborts when any of that fails.
void EnterFuzzFolder(std::initializer_list<const char*> folders);

// Writes size bytes to path, replacing it; aborts when it cannot.
void WriteBytes(const char* path, const void* bytes, size_t size);

// A WAV of 10 ms of silence as each of the game's sound effects, so that effects play,
// loop and stop on the headless twin. The folder PAMU/se must exist.
void WriteSilentSoundEffects();
