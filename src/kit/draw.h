// Inside the kit: the compositor's frame and its shared pixel rules.
#pragma once

#include <cstdint>

#include "kit/span_kernels.h"

// Draws a coverage mask (0..255 per pixel) of w by h at (x, y) in colour 0x00RRGGBB,
// under the current blend mode and draw brightness. The mask is read when the frame is
// drawn, so it must live until then (DrawListedNow before it goes); maskId tells masks at
// the same address apart (a glyph made again gets a new one).
void DrawCoverageMask(int x, int y, const uint8_t* mask, uint64_t maskId, int w, int h,
                      uint32_t rgb);

// Draws now what the frame has listed so far: called before a picture or glyph that a listed
// draw may use is freed.
void DrawListedNow();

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
