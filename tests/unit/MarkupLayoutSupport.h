// Helpers of the mark-up layout tests: measure then draw a text on a canvas,
// and read the drawn lines back from the hyperlink areas of the drawing pass.
// They reach the drawer only through its entry points (MeasureMarkup,
// DrawMarkup, FindAreaAt) and the settings a host makes, so the tests built
// on them outlive any change of its insides.
#pragma once

#include "tests/unit/MarkupCanvas.h"
#include "toolkit/MarkupDrawer.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct DrawnLine
{
    int top;
    int left;   // leftmost area of the line
    int right;  // rightmost area of the line
    int width;  // sum of the areas' widths
    int pieces;
};

// The body font of a drawer on hDC: 10 points of Verdana, as its default sheet says.
inline int BodyFontHeight(HDC hDC)
{
    return 10 * ::GetDeviceCaps(hDC, LOGPIXELSY) / 72;
}

inline CSize MeasureText(CMarkupDrawer& drawer, HDC hDC, const std::wstring& text, int nMaxWidth = 0)
{
    drawer.SetMaxWidth(nMaxWidth);
    return drawer.MeasureMarkup(hDC, text.c_str());
}

inline void DrawMeasured(CMarkupDrawer& drawer, HDC hDC, int left, int top, int right, int bottom)
{
    RECT rc = { left, top, right, bottom };
    drawer.DrawMarkup(&rc, hDC);
}

// The drawn lines of links, nLines of nLineHeight from top: each line is read
// on its middle row, from x = xFrom to xTo, through FindAreaAt. Its pieces
// touch, so their widths add up to right - left (an empty line has none).
inline std::vector<DrawnLine> DrawnLines(const CMarkupDrawer& drawer, int top, int nLineHeight, int nLines, int xFrom,
                                         int xTo)
{
    std::vector<DrawnLine> lines;
    for (int i = 0; i < nLines; ++i) {
        const int y = top + i * nLineHeight + nLineHeight / 2;
        DrawnLine line = { top + i * nLineHeight, xTo, xFrom - 1, 0, 0 };
        int nLast = -1;
        for (int x = xFrom; x <= xTo; ++x) {
            const int nArea = drawer.FindAreaAt(POINT{ x, y });
            if (nArea < 0)
                continue;
            line.left = std::min(line.left, x);
            line.right = std::max(line.right, x);
            if (nArea != nLast)
                ++line.pieces;
            nLast = nArea;
        }
        line.width = line.pieces > 0 ? line.right - line.left : 0;
        lines.push_back(line);
    }
    return lines;
}

// The host's switch between normal and disabled drawing.
inline void SetDrawerEnabled(CMarkupDrawer& drawer, BOOL bEnabled)
{
    drawer.SetEnabled(bEnabled);
}

// Width of a text laid out on one line: what MeasureMarkup gives less its extra pixel.
inline int LaidOutWidth(CMarkupDrawer& drawer, HDC hDC, const std::wstring& text)
{
    return MeasureText(drawer, hDC, text).cx - 1;
}

// The index FindAreaAt gives for every pixel of a cx by cy box, row by row.
inline std::vector<int> AreaMap(const CMarkupDrawer& drawer, int cx, int cy)
{
    std::vector<int> map;
    map.reserve(static_cast<size_t>(cx) * static_cast<size_t>(cy));
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            map.push_back(drawer.FindAreaAt(POINT{ x, y }));
    return map;
}

// Leftmost and rightmost x of row y that some area takes (its right edge
// counts, as FindAreaAt counts it); first > second when none does.
inline std::pair<int, int> AreaSpanOnRow(const CMarkupDrawer& drawer, int y, int cx)
{
    std::pair<int, int> span(cx, -1);
    for (int x = 0; x < cx; ++x)
        if (drawer.FindAreaAt(POINT{ x, y }) >= 0) {
            span.first = std::min(span.first, x);
            span.second = std::max(span.second, x);
        }
    return span;
}

// The box that the areas take, found by FindAreaAt over a cx by cy box:
// left and top inclusive, right and bottom as the areas' own edges.
inline RECT AreaBox(const CMarkupDrawer& drawer, int cx, int cy)
{
    RECT rc = { cx, cy, -1, -1 };
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (drawer.FindAreaAt(POINT{ x, y }) >= 0) {
                rc.left = std::min<LONG>(rc.left, x);
                rc.top = std::min<LONG>(rc.top, y);
                rc.right = std::max<LONG>(rc.right, x);
                rc.bottom = std::max<LONG>(rc.bottom, y);
            }
    return rc;
}

// The box of each area, by index, as AreaBox finds it: where an earlier area
// covers a shared edge, the later one starts a pixel further on.
inline std::vector<RECT> AreaBoxes(const CMarkupDrawer& drawer, int cx, int cy)
{
    std::vector<RECT> boxes;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            const int nArea = drawer.FindAreaAt(POINT{ x, y });
            if (nArea < 0)
                continue;
            while (boxes.size() <= static_cast<size_t>(nArea))
                boxes.push_back(RECT{ cx, cy, -1, -1 });
            RECT& rc = boxes[static_cast<size_t>(nArea)];
            rc.left = std::min<LONG>(rc.left, x);
            rc.top = std::min<LONG>(rc.top, y);
            rc.right = std::max<LONG>(rc.right, x);
            rc.bottom = std::max<LONG>(rc.bottom, y);
        }
    return boxes;
}

// A bitmap of square frames side by side, each filled with one colour; the
// mark-up names it by its handle.
class CFrameStrip
{
public:
    CFrameStrip(int nSide, const std::vector<COLORREF>& colours)
    {
        HDC hScreen = ::GetDC(NULL);
        m_hBitmap = ::CreateCompatibleBitmap(hScreen, nSide * static_cast<int>(colours.size()), nSide);
        HDC hDC = ::CreateCompatibleDC(hScreen);
        HGDIOBJ hOld = ::SelectObject(hDC, m_hBitmap);
        for (size_t i = 0; i < colours.size(); ++i) {
            const RECT rc = { static_cast<int>(i) * nSide, 0, static_cast<int>(i + 1) * nSide, nSide };
            HBRUSH hBrush = ::CreateSolidBrush(colours[i]);
            ::FillRect(hDC, &rc, hBrush);
            ::DeleteObject(hBrush);
        }
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        ::ReleaseDC(NULL, hScreen);
    }
    ~CFrameStrip() { ::DeleteObject(m_hBitmap); }
    CFrameStrip(const CFrameStrip&) = delete;
    CFrameStrip& operator=(const CFrameStrip&) = delete;

    bool IsValid() const { return m_hBitmap != NULL; }
    std::wstring Handle() const { return std::to_wstring(static_cast<int>(reinterpret_cast<INT_PTR>(m_hBitmap))); }

private:
    HBITMAP m_hBitmap = NULL;
};

// An image list of solid squares of one side, one colour each, that a test
// lends to a drawer for the ilst tags without a source.
class CSquareImageList
{
public:
    CSquareImageList(HDC hDC, int nSide, const std::vector<COLORREF>& colours = { RGB(0, 128, 0) }) : m_nSide(nSide)
    {
        ::InitCommonControls();
        m_hList = ImageList_Create(nSide, nSide, ILC_COLOR32, static_cast<int>(colours.size()), 1);
        for (COLORREF cr : colours) {
            HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, nSide, nSide);
            HDC hMem = ::CreateCompatibleDC(hDC);
            HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
            RECT rc = { 0, 0, nSide, nSide };
            HBRUSH hBrush = ::CreateSolidBrush(cr);
            ::FillRect(hMem, &rc, hBrush);
            ::DeleteObject(hBrush);
            ::SelectObject(hMem, hOld);
            ::DeleteDC(hMem);
            ImageList_Add(m_hList, hBitmap, NULL);
            ::DeleteObject(hBitmap);
        }
    }
    ~CSquareImageList() { ImageList_Destroy(m_hList); }
    CSquareImageList(const CSquareImageList&) = delete;
    CSquareImageList& operator=(const CSquareImageList&) = delete;

    int Count() const { return ImageList_GetImageCount(m_hList); }
    void LendTo(CMarkupDrawer& drawer) const { drawer.SetImageList(m_hList, m_nSide, m_nSide); }

private:
    int m_nSide;
    HIMAGELIST m_hList;
};
