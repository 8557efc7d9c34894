// What the hot areas and animations of a layout do on plain data: the
// hyperlink area under a point and one tick of the animations. The drawer's
// FindAreaAt and StepAnimations run these on its last layout; MarkupHot.cpp
// holds them.
#pragma once

#include "afxwin.h"

#include <vector>

#include "toolkit/MarkupRecords.h"

// Index of the first area that holds pt, its right and bottom edges
// included; -1 for none.
int FindAreaAt(const std::vector<HtmlArea>& areas, POINT pt);
// Advances every animation by one tick; TRUE when one changed its frame.
BOOL StepAnimations(std::vector<HtmlAnimation>& animations);
