// Justified text of the mark-up layout: the room a wrapped, justified line
// lacks is spread over its blanks by the layout itself. SetTextJustification
// widens only the font's own break character, and some fonts report one that
// is not the blank (Wine gives '!' for the Liberation faces), so lines that
// relied on it ended short of the right edge.
#pragma once

#include "afx.h"

#include <vector>

// Advances of p[0, n) in the DC's font with nExtra pixels spread over the
// blanks (U+0020) of a line that has nBreaks of them left, as GDI spreads
// them: each blank takes nExtra / nBreaks, the first nExtra % nBreaks one
// more. The piece may hold fewer blanks than nBreaks. dx gets one advance
// per code unit; returns their sum.
int MarkupJustifiedAdvances(HDC hDC, const wchar_t* p, int n, int nExtra, int nBreaks, std::vector<int>& dx);
