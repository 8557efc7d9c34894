// Points, sizes and rectangles: thin value types over the Win32 structures.
#pragma once

#include <winsock2.h>  // first, or windows.h brings the old winsock.h
#include <windows.h>

// windowsx.h is not used: its macros (SubclassWindow, CopyRgn...) clash
// with member names.
#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#endif
#ifndef GET_Y_LPARAM
// Both macros cast the 16-bit word to short before widening to int, so a coordinate left of or
// above the origin comes out negative: a low word of 0xFFFF gives -1, not 65535.
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif

class CSize;
class CRect;

// CPoint derives from POINT, so it can be passed wherever a POINT or POINT* is expected, and its
// operators take plain POINT and SIZE values as well as CPoint.
class CPoint : public POINT
{
public:
    CPoint()
    {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY)
    {
        x = initX;
        y = initY;
    }
    CPoint(POINT pt)
    {
        x = pt.x;
        y = pt.y;
    }
    // The size's cx becomes x and its cy becomes y, so a SIZE can serve as an offset point.
    CPoint(SIZE size)
    {
        x = size.cx;
        y = size.cy;
    }
    // Signed coordinates packed as in mouse messages (x low word, y high word).
    explicit CPoint(LPARAM dwPoint)
    {
        // Example: an lParam of 0x0014FFFF gives x = -1 from the low word and y = 20 (0x14) from
        // the high word.
        x = GET_X_LPARAM(dwPoint);
        y = GET_Y_LPARAM(dwPoint);
    }

    void Offset(int xOffset, int yOffset)
    {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT pt)
    {
        x += pt.x;
        y += pt.y;
    }
    void SetPoint(int X, int Y)
    {
        x = X;
        y = Y;
    }

    bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(POINT pt) const { return !(*this == pt); }
    CPoint& operator+=(POINT pt)
    {
        x += pt.x;
        y += pt.y;
        return *this;
    }
    CPoint& operator-=(POINT pt)
    {
        x -= pt.x;
        y -= pt.y;
        return *this;
    }
    CPoint& operator+=(SIZE s)
    {
        x += s.cx;
        y += s.cy;
        return *this;
    }
    CPoint& operator-=(SIZE s)
    {
        x -= s.cx;
        y -= s.cy;
        return *this;
    }
    // The binary operators build a new point and leave *this unchanged, while the compound forms
    // above change it in place and return it for chaining.
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    CPoint operator-(POINT pt) const { return CPoint(x - pt.x, y - pt.y); }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CSize : public SIZE
{
public:
    CSize()
    {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY)
    {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE s)
    {
        cx = s.cx;
        cy = s.cy;
    }
    // This is the reverse of CPoint(SIZE): x becomes cx and y becomes cy.
    CSize(POINT pt)
    {
        cx = pt.x;
        cy = pt.y;
    }

    void SetSize(int CX, int CY)
    {
        cx = CX;
        cy = CY;
    }
    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    CSize& operator+=(SIZE s)
    {
        cx += s.cx;
        cy += s.cy;
        return *this;
    }
    CSize& operator-=(SIZE s)
    {
        cx -= s.cx;
        cy -= s.cy;
        return *this;
    }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

// CRect derives from RECT, so the four edges are public fields. Width and height are plain
// differences, so right and bottom lie one past the last covered coordinate, as in Win32.
class CRect : public RECT
{
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& rc) { ::CopyRect(this, &rc); }
    CRect(LPCRECT prc)
    {
        // A null pointer gives an all-zero rectangle instead of reading through it.
        if (prc)
            ::CopyRect(this, prc);
        else
            SetRectEmpty();
    }
    CRect(POINT pt, SIZE size)
    {
        left = pt.x;
        top = pt.y;
        // Example: the point (10,20) with the size (30,40) gives the rectangle (10,20,40,60).
        right = pt.x + size.cx;
        bottom = pt.y + size.cy;
    }
    CRect(POINT topLeft, POINT bottomRight)
    {
        left = topLeft.x;
        top = topLeft.y;
        right = bottomRight.x;
        bottom = bottomRight.y;
    }

    // The result is negative for a rectangle that is not normalized, e.g. left 30 and right 10
    // give -20.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // This reads left and top as one CPoint and right and bottom as another, relying on RECT's
    // field order. The reference aliases the rectangle, so assigning through TopLeft() moves that
    // corner.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division truncates toward zero: (0,0,5,5) gives (2,2), and a left of -5 with a right
    // of 0 gives x = -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // These conversions let a CRect go straight into Win32 calls taking LPRECT or LPCRECT.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // IsRectEmpty is true when the width or height is zero or negative, while IsRectNull needs all
    // four fields to be zero. So (5,5,5,5) is empty but not null.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    BOOL EqualRect(LPCRECT prc) const { return ::EqualRect(this, prc); }

    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT prc) { ::CopyRect(this, prc); }

    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void InflateRect(SIZE s) { ::InflateRect(this, s.cx, s.cy); }
    // Each field of prc is the margin for the same side. Example: (10,10,20,20) with margins
    // (1,2,3,4) becomes (9,8,23,24).
    void InflateRect(LPCRECT prc)
    {
        left -= prc->left;
        top -= prc->top;
        right += prc->right;
        bottom += prc->bottom;
    }
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Each side moves inward by the amount. Example: (0,0,100,50) deflated by (10,5) becomes
    // (10,5,90,45).
    void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE s) { ::InflateRect(this, -s.cx, -s.cy); }
    void DeflateRect(LPCRECT prc)
    {
        left += prc->left;
        top += prc->top;
        right -= prc->right;
        bottom -= prc->bottom;
    }
    void DeflateRect(int l, int t, int r, int b)
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }
    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT pt) { ::OffsetRect(this, pt.x, pt.y); }
    void OffsetRect(SIZE s) { ::OffsetRect(this, s.cx, s.cy); }
    // Width() must be read before left changes. Example: (10,0,30,0) moved to x = 50 keeps its
    // width of 20, giving right 70 and left 50.
    void MoveToX(int x)
    {
        right = Width() + x;
        left = x;
    }
    void MoveToY(int y)
    {
        bottom = Height() + y;
        top = y;
    }
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT pt) { MoveToXY(pt.x, pt.y); }
    // Each pair is swapped independently. Example: (30,0,10,5) becomes (10,0,30,5).
    void NormalizeRect()
    {
        if (left > right) {
            LONG t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            LONG t = top;
            top = bottom;
            bottom = t;
        }
    }
    // IntersectRect returns zero and leaves this rectangle empty when a and b do not overlap.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

    CRect& operator=(const RECT& rc)
    {
        ::CopyRect(this, &rc);
        return *this;
    }
    // Two rectangles are equal only when all four coordinates match.
    bool operator==(const RECT& rc) const { return ::EqualRect(this, &rc) != FALSE; }
    bool operator!=(const RECT& rc) const { return !(*this == rc); }
    void operator+=(POINT pt) { OffsetRect(pt); }
    void operator+=(SIZE s) { OffsetRect(s); }
    void operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); }
    // The result is written back into this rectangle, and no overlap leaves it empty.
    void operator&=(const RECT& rc) { ::IntersectRect(this, this, &rc); }
    // The union is the smallest rectangle holding both. An empty operand adds nothing.
    void operator|=(const RECT& rc) { ::UnionRect(this, this, &rc); }
    CRect operator+(POINT pt) const
    {
        // The copy is offset, so the operand itself keeps its position.
        CRect r(*this);
        r.OffsetRect(pt);
        return r;
    }
    CRect operator-(POINT pt) const
    {
        CRect r(*this);
        r.OffsetRect(-pt.x, -pt.y);
        return r;
    }
    CRect operator&(const RECT& rc) const
    {
        CRect r;
        ::IntersectRect(&r, this, &rc);
        return r;
    }
    CRect operator|(const RECT& rc) const
    {
        CRect r;
        ::UnionRect(&r, this, &rc);
        return r;
    }
};
