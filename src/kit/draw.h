// Inside the kit: the compositor's frame and its shared pixel rules.
#pragma once

#include <cstdint>

#include "kit/span_kernels.h"

// Draws a coverage mask (0..255 per pixel) of w by h at (x, y) in colour 0x00RRGGBB,
// under the current blend mode and draw brightness.
void DrawCoverageMask(int x, int y, const uint8_t* mask, int w, int h, uint32_t rgb);

// Fills a rectangle in colour under the current blend mode and draw brightness.
void FillRect(int x, int y, int w, int h, uint32_t rgb);

// Chooses the compositor's kernels: the wanted ones, or the best below them that the build
// and the processor have; all give the same pixels. Returns the previous choice.
SpanKernels UseSpanKernels(SpanKernels wanted);

// Hands what changed in the frame to the backend ahead of presenting it: a frame's wait
// starts with it, so that after the wait only showing the frame remains.
void HandOverFrameChanges();

// Whether draws write pixels (on after InitPlatform). With it off, a frame runs every draw's
// checks and fills the glyph cache but leaves the frame as the last composited one showed.
void SetCompositing(bool on);
