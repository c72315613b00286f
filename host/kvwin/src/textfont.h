#pragma once
// The text font: DejaVu Sans Mono rasterised by FreeType, one bit per pixel.
// Every character keeps the fixed advance of 0.6 x the cell height (see
// kvwin::textWidth), so that measuring and drawing agree; the face is sized so
// that its ascent and descent fill the cell (ascent 0.8 of it, as
// GetTextMetricsW reports) and every Latin-1 glyph stays inside it, and each glyph sits in the middle of its advance,
// cut to its cell so that it never reaches a neighbour.
#include <functional>
#include <string>

namespace kvwin::detail {

// The tallest text cell that is drawn, in pixels; a taller one (a damaged metafile's font)
// draws nothing.
inline constexpr int kMaxTextCell = 1024;

// Calls dot(x, y) for every ink pixel of the text, relative to its top left.
// False, with one message on stderr for the process, when the font file is missing.
bool drawFontText(const std::wstring& text, int height, const std::function<void(int, int)>& dot);

} // namespace kvwin::detail
