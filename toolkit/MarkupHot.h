// What the hot areas and animations of a layout do on plain data: the
// hyperlink area under a point and one tick of the animations, which the
// drawer's FindAreaAt and StepAnimations run on its last layout; and the
// registry read of FollowLink's fallback. MarkupHot.cpp holds them.
#pragma once

#include "afxwin.h"

#include <vector>

#include "toolkit/MarkupRecords.h"

// Index of the first area that holds pt, its right and bottom edges
// included; -1 for none.
int FindAreaAt(const std::vector<HtmlArea>& areas, POINT pt);
// Advances every animation by one tick; TRUE when one changed its frame.
BOOL StepAnimations(std::vector<HtmlAnimation>& animations);
// The default value of an open key, which it closes in every case; the
// status of the read (ERROR_SUCCESS, or why nothing was read).
LONG ReadDefaultValue(HKEY hKey, CString& sValue);
