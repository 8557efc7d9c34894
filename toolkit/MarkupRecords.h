// The records of the mark-up: the style a run is drawn in, the attributes of
// an image tag, and what a layout leaves behind (lines, tables, hyperlink
// areas, animations), as plain values that the drawer, the free readers and
// the tests share.
#pragma once

#include "afxwin.h"

#include <vector>

// Tag ids of the tag table; 0 is an unknown tag.
enum MarkupTagId
{
    MARKUP_TAG_NONE = 0,
    MARKUP_TAG_BOLD = 1,       // b
    MARKUP_TAG_ITALIC = 2,     // i, em
    MARKUP_TAG_UNDERLINE = 3,  // u
    MARKUP_TAG_STRIKEOUT = 4,  // s, strike
    MARKUP_TAG_FONT = 5,       // font
    MARKUP_TAG_HR = 6,         // hr
    MARKUP_TAG_BR = 7,         // br, LF
    MARKUP_TAG_TAB = 8,        // t, TAB
    MARKUP_TAG_LEFT = 9,
    MARKUP_TAG_CENTER = 10,
    MARKUP_TAG_RIGHT = 11,
    MARKUP_TAG_JUSTIFY = 12,
    MARKUP_TAG_BASELINE = 13,
    MARKUP_TAG_TOP = 14,
    MARKUP_TAG_VCENTER = 15,  // vcenter, middle
    MARKUP_TAG_BOTTOM = 16,
    MARKUP_TAG_BMP = 17,
    MARKUP_TAG_ICON = 18,
    MARKUP_TAG_ILST = 19,
    MARKUP_TAG_STRING = 20,
    MARKUP_TAG_SHEET = 21,  // body, h1..h6, code, pre, big, small, sub, sup
    MARKUP_TAG_SPAN = 22,
    MARKUP_TAG_LINK = 23  // a
};

// Id of the hot hyperlink when none is hot.
const int MARKUP_NO_HOT_AREA = -2;
// Largest span a table cell may claim and largest column count of a table:
// a bigger "colspan" would make a grid too large to hold.
const int MARKUP_MAX_TABLE_SPAN = 1000;

// The style record: every visual property of the text being laid out.
struct HtmlStyle
{
    // A new record already holds the default style, width and height 0: a
    // record never carries unset numbers into a layout.
    HtmlStyle()
        : m_nSize(16),
          m_nWeight(FW_NORMAL),
          m_bItalic(FALSE),
          m_bUnderline(FALSE),
          m_bStrikeOut(FALSE),
          m_bOverline(FALSE),
          m_sFace(L"Verdana"),
          m_crText(RGB(0, 0, 0)),
          m_crBkgnd(RGB(255, 255, 255)),
          m_crBorderLight(RGB(0, 0, 0)),
          m_crBorderDark(RGB(0, 0, 0)),
          m_crBkgndMid(RGB(255, 255, 255)),
          m_crBkgndEnd(RGB(255, 255, 255)),
          m_nBkMode(TRANSPARENT),
          m_nBkEffect(-1),
          m_nAlign(0),
          m_nVAlign(3),
          m_nBorderStyle(0),
          m_nBorderWidth(0),
          m_nWidth(0),
          m_nHeight(0),
          m_nTransform(0),
          m_nMargin(2),
          m_nPadding(0),
          m_nLinkKind(0)
    {}

    CString m_sTag;  // name it was pushed under; pops only on the same name
    int m_nSize;     // font height in pixels (lfHeight)
    int m_nWeight;   // 100..900
    BOOL m_bItalic;
    BOOL m_bUnderline;
    BOOL m_bStrikeOut;
    BOOL m_bOverline;
    CString m_sFace;
    COLORREF m_crText;
    COLORREF m_crBkgnd;        // also the first colour of a background effect
    COLORREF m_crBorderLight;  // top and left edges
    COLORREF m_crBorderDark;   // bottom and right edges
    COLORREF m_crBkgndMid;
    COLORREF m_crBkgndEnd;
    int m_nBkMode;       // TRANSPARENT (1) or OPAQUE (2)
    int m_nBkEffect;     // -1 none .. 15
    CString m_sBkImage;  // "idres:..", "iddll:.." or "file:.."
    int m_nAlign;        // 0 left, 1 centre, 2 right, 3 justify
    int m_nVAlign;       // 0 top, 1 middle, 2 bottom, 3 baseline
    int m_nBorderStyle;  // 0 none, 1 solid, 2 dashed, 3 dotted, 6 double
    int m_nBorderWidth;
    int m_nWidth;      // of a table or cell; SetDefaultStyle keeps it
    int m_nHeight;     // of a table or cell; SetDefaultStyle keeps it
    int m_nTransform;  // 0 none, 1 upper, 2 lower, 3 capitalise
    int m_nMargin;     // also a table's cellpadding
    int m_nPadding;    // also a table's cellspacing
    int m_nLinkKind;   // 0 none, 1 address (href), 2 message (msg)
    CString m_sLink;
};

// One line of the layout, recorded while measuring and replayed while drawing.
struct HtmlLine
{
    int nWidth;
    int nHeight;  // largest ascent while measuring; full height once ended
    int nDescent;
    int nPercentWidth;  // sum of the percentages of rules given in percent
    int nAlign;         // 0 left, 1 centre, 2 right, 3 justify
    int nBreakCount;    // blanks (U+0020) on the line
    int bWrapped;       // 1 when ended because the next item did not fit
    // Where the measuring pass cut the text of this line, so that the drawing
    // pass cuts it the same way (filled and read by the layout).
    std::vector<int> arrBreaks;

    HtmlLine() : nWidth(0), nHeight(0), nDescent(0), nPercentWidth(0), nAlign(0), nBreakCount(0), bWrapped(0) {}
};

// One slot of a table grid. A span of -1 marks a slot covered by another cell.
struct HtmlTableCell
{
    int nColSpan;
    int nRowSpan;
    int nContentWidth;
    int nContentHeight;
    int nCellWidth;  // with twice the border and twice the padding
    int nCellHeight;
    int bFixed;  // 1 when the cell has a width greater than 0

    HtmlTableCell()
        : nColSpan(0), nRowSpan(0), nContentWidth(0), nContentHeight(0), nCellWidth(0), nCellHeight(0), bFixed(0)
    {}
};

// One table of the text, in the order the measuring pass meets them.
struct HtmlTable
{
    std::vector<std::vector<HtmlTableCell>> arrRows;  // rows of one cell per column
    std::vector<int> arrColWidths;
    std::vector<int> arrRowHeights;
    std::vector<int> arrFixedCols;  // 1 when a fixed cell covers the column
};

// One drawn piece of a hyperlink, in the coordinates of the DC it went to.
struct HtmlArea
{
    int left;
    int top;
    int right;
    int bottom;
    int nKind;      // 1 URL, 2 message
    int nId;        // number of the hyperlink in the text, from 0
    CString sText;  // the URL or the message text

    HtmlArea() : left(0), top(0), right(0), bottom(0), nKind(0), nId(0) {}
};

// One animated image-list strip.
struct HtmlAnimation
{
    int nFrame;
    int nFrameCount;
    int nTick;
    int nTicksPerFrame;

    HtmlAnimation() : nFrame(0), nFrameCount(0), nTick(0), nTicksPerFrame(0) {}
};

// Where one layout pass put a line. Both passes note their lines, so that
// what drawing placed can be held against what measuring laid out.
struct HtmlPlacedLine
{
    int nLine;    // number of the line record it used
    int nItems;   // pieces of text and images numbered on it
    int nRunTop;  // top of its run's rectangle
    // From where it began to where it ended, and from its top down to where
    // the next line starts, in the pass's coordinates.
    RECT rcLine;

    HtmlPlacedLine() : nLine(0), nItems(0), nRunTop(0), rcLine() {}
};

// Where one layout pass put an animated strip, in the order of the
// animation records; a strip that takes no room has an empty box.
struct HtmlPlacedStrip
{
    int nLine;
    BOOL bPlaced;
    RECT rcBox;  // with its shadow; its top is the line's while measuring

    HtmlPlacedStrip() : nLine(0), bPlaced(FALSE), rcBox() {}
};

// Attributes of the bmp, icon and ilst tags; starts with the defaults of a tag
// that names none (width and height 100 percent, mask colour magenta).
struct HtmlImage
{
    HtmlImage()
        : m_nIndex(0),
          m_nIdRes(0),
          m_nIdDll(0),
          m_nHandle(0),
          m_nCx(0),
          m_nCy(0),
          m_nWidth(100),
          m_nHeight(100),
          m_nSpeed(0),
          m_nStyle(0),
          m_nHotStyle(0),
          m_bUseMask(FALSE),
          m_bWidthPercent(TRUE),
          m_bHeightPercent(TRUE),
          m_crMask(RGB(255, 0, 255))
    {}

    int m_nIndex;
    int m_nIdRes;
    int m_nIdDll;
    int m_nHandle;  // a host's image handle written as a number
    int m_nCx;
    int m_nCy;
    int m_nWidth;
    int m_nHeight;
    int m_nSpeed;
    int m_nStyle;     // image effect flags
    int m_nHotStyle;  // image effect flags inside the hot hyperlink
    BOOL m_bUseMask;
    BOOL m_bWidthPercent;
    BOOL m_bHeightPercent;
    COLORREF m_crMask;
    CString m_sFile;
    CString m_sSrcDll;
};

// One row of the tag table.
struct HtmlTagInfo
{
    int nId;
    CString sStyle;  // key of the style stack; empty for object tags
};
