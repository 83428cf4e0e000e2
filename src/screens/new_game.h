// A new creature in an empty slot: its kind, its sex and the tutorial.
#pragma once

// The tutorial's guest, shouting on page 5 and calm after it.
constexpr const char* TutorialGuestPictures[2] = {"PAMU\\ch\\guest\\soru\\soru_gyah_01.png",
                                                  "PAMU\\ch\\guest\\soru\\soru_defo_01.png"};

// Steps 9 to 23 of the title's step function; returns how many steps to move. Both ends
// lead to step 7 of the title, which loads the new creature like any slot.
int NewGameStep(int step);
