// Value readers of the mark-up's style properties and attributes: sizes with
// units, colours and colour names, and the keyword values, as free functions.
// Readers that need the drawer's settings take them as a MarkupValueContext.
// MarkupValues.cpp holds them.
#pragma once

#include "afxwin.h"

#include <map>

#include "toolkit/MarkupRecords.h"

// Metrics that size units are measured in.
struct MarkupUnits
{
    int nPixelsPerInch;  // LOGPIXELSY of the DC
    int nExHeight;       // height of "x" in the current font
    int nEmHeight;       // tmHeight of the current font
};

// The colour names of the mark-up, matched exactly (lower case).
typedef std::map<CString, COLORREF> MarkupColorTable;

// What reading a value takes from the drawer that reads it.
struct MarkupValueContext
{
    HDC hDC = NULL;                          // sizes by the inch and in "ex" are measured here; may be NULL
    int nEmHeight = 0;                       // tmHeight of the current font
    const MarkupColorTable* pColors = NULL;  // NULL: no colour names
    BOOL bEnabled = TRUE;                    // FALSE: every colour name gives crDisabled
    COLORREF crDisabled = 0;
    SIZE szShadowOffset = { 0, 0 };  // an image casts no shadow when both are 0
    BOOL bShadowGradient = TRUE;     // blurred shadows (0x200) rather than plain (0x100)
};

// Sizes: a percentage of nCurrent, a number with a unit, or a bare number
// (with bScale, 1 to 7 are the HTML font sizes).
int ParseSize(const MarkupValueContext& values, int nCurrent, const CString& sValue, BOOL bScale);
int ParseSizeIn(int nCurrent, const CString& sValue, BOOL bScale, const MarkupUnits& units);
// "#rrggbb", a number (0x00BBGGRR) or a colour name; crCurrent when empty.
COLORREF ParseColor(const MarkupValueContext& values, COLORREF crCurrent, const CString& sValue);
COLORREF GetColorByName(const MarkupValueContext& values, const CString& sName, COLORREF crDefault);
// Keyword values; a value none of them knows keeps nCurrent.
int ParseFontStyle(const CString& sValue, int nCurrent);
int ParseFontWeight(const CString& sValue, int nCurrent);
int ParseTextAlign(const CString& sValue, int nCurrent);
int ParseVerticalAlign(const CString& sValue, int nCurrent);
int ParseTextTransform(const CString& sValue, int nCurrent);
int ParseBorderStyle(const CString& sValue, int nCurrent);
int ParseBorderWidth(const MarkupValueContext& values, const CString& sValue, int nCurrent);
void ParseTextDecoration(const CString& sValue, HtmlStyle& style);
