// Texts of the game's own error reports, in Shift-JIS.
#pragma once

// "エラー": the caption of most error boxes.
inline constexpr char ErrorCaption[] = "\x83G\x83\x89\x81[";
