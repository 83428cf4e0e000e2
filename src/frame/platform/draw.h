// Inside the kit: the compositor's frame and its shared pixel rules.
#pragma once

#include <cstdint>

// Draws a coverage mask (0..255 per pixel) of w by h at (x, y) in colour 0x00RRGGBB,
// under the current blend mode and draw brightness.
void DrawCoverageMask(int x, int y, const uint8_t* mask, int w, int h, uint32_t rgb);

// Fills a rectangle in colour under the current blend mode and draw brightness.
void FillRect(int x, int y, int w, int h, uint32_t rgb);

// Chooses the AVX2 kernels (where the processor has them) or the SSE2 ones, which give
// the same pixels; returns the previous choice.
bool UseAvx2Kernels(bool use);

// Whether draws write pixels (on after InitPlatform). With it off, a frame runs every draw's
// checks and fills the glyph cache but leaves the frame as the last composited one showed.
void SetCompositing(bool on);
