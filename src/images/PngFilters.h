#pragma once
// PngFilters: undoes the five PNG row filters (None, Sub, Up, Average, Paeth) in place.
//
// A row is unfiltered against the row above it, already unfiltered; the first row of an image or of an
// interlace pass has none (`previous` null), which is the same as a row of zeros. Rows of 3 and 4 bytes
// per pixel (8-bit RGB and RGBA, the common photos and screenshots) run on SSE2 a pixel at a time; the
// others on plain loops. Nothing outside the row is read or written.

#include <cstddef>
#include <cstdint>

// Undoes filter `type` (0–4; the caller refuses others) on `row` of `size` bytes, `stride` bytes per
// pixel (1 for depths below 8 bits).
void unfilterPngRow(int type, std::uint8_t* row, const std::uint8_t* previous, std::size_t size, int stride);
