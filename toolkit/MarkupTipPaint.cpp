// Preparing, shaping and painting the tip balloon: defaults, measuring,
// placement on the virtual screen, the region, the background, the copy of
// the screen under the tip, and each paint composed off-screen.
#include "toolkit/MarkupTip.h"

#include <algorithm>

namespace {

// The box of all monitors together, in screen coordinates; left and top are negative when a
// monitor lies left of or above the primary one.
RECT VirtualScreen()
{
    RECT rc;
    rc.left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    rc.top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    rc.right = rc.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    rc.bottom = rc.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return rc;
}

int Width(const RECT& rc)
{
    return rc.right - rc.left;
}
int Height(const RECT& rc)
{
    return rc.bottom - rc.top;
}

// Leaves the handle NULL in every case, so calling it twice, or on a handle that was never made,
// does nothing.
template <class THandle>
void DeleteHandle(THandle& h)
{
    if (h)
        ::DeleteObject(h);
    h = NULL;
}

// A memory DC compatible with another, deleted with this object.
class CMemoryDC
{
public:
    // CreateCompatibleDC may fail and leave this NULL; callers test the object through its HDC
    // conversion before drawing.
    explicit CMemoryDC(HDC hLike) : m_hDC(::CreateCompatibleDC(hLike)) {}
    ~CMemoryDC()
    {
        if (m_hDC)
            ::DeleteDC(m_hDC);
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;
    operator HDC() const { return m_hDC; }

private:
    HDC m_hDC;
};

// A GDI object deleted with this object.
template <class THandle>
class CGdiHandle
{
public:
    // Takes ownership of the handle; a NULL handle is allowed and is simply not deleted.
    explicit CGdiHandle(THandle h) : m_h(h) {}
    ~CGdiHandle() { DeleteHandle(m_h); }
    CGdiHandle(const CGdiHandle&) = delete;
    CGdiHandle& operator=(const CGdiHandle&) = delete;
    operator THandle() const { return m_h; }

private:
    THandle m_h;
};

}  // namespace

// Placement and region both read this one shape, so the anchor that ComputeTipPlacement positions
// is the one CreateBalloonRegion cuts.
TipBalloonShape CMarkupTip::GetBalloonShape() const
{
    return TipBalloonShape{ m_nAnchorWidth, m_nAnchorHeight, m_nAnchorMargin, m_szRoundCorner };
}

// Each clear mask bit takes the tooltip's default. For example, nMask == TIPMASK_COLORS keeps the
// record's three colours but takes style, effect, granularity, direction, behaviour and
// transparency from the defaults.
void CMarkupTip::FillDefaults(ToolTipInfo& info) const
{
    if (!(info.nMask & TIPMASK_STYLE))
        info.nStyle = m_nDefStyle;
    if (!(info.nMask & TIPMASK_EFFECT)) {
        info.nEffect = m_nDefEffect;
        info.nGranularity = m_nDefGranularity;
    }
    if (!(info.nMask & TIPMASK_COLORS)) {
        info.crBegin = m_crBegin;
        info.crMid = m_crMid;
        info.crEnd = m_crEnd;
    }
    if (!(info.nMask & TIPMASK_DIRECTION))
        info.nDirection = m_nDefDirection;
    if (!(info.nMask & TIPMASK_BEHAVIOUR))
        info.nBehaviour = m_nDefBehaviour;
    if (!(info.nMask & TIPMASK_TRANSPARENCY))
        info.nTransparency = m_nDefTransparency;
}

// Runs after FillDefaults, so the receiver sees a complete record. Because info is a reference to
// m_tiPending, whatever the receiver writes through pInfo is what gets measured and painted.
void CMarkupTip::NotifyDisplay(POINT ptScreen, ToolTipInfo& info)
{
    if (!::IsWindow(GetSafeHwnd()) || !m_hTipNotifyWnd)
        return;
    TipDisplayNotify notify = {};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = GetDlgCtrlID();
    notify.hdr.code = NM_TIP_DISPLAY;
    notify.hWnd = m_hPendingWnd;
    notify.pPoint = &ptScreen;
    notify.pInfo = &info;
    ::SendMessageW(m_hTipNotifyWnd, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// Fills the pending record's defaults, lets the notify window edit it, then measures, places and
// shapes the balloon, builds its background, copies the screen beneath it and shows the window
// without activating it. If the text is empty, including one emptied by the notification's
// receiver, the method returns before touching the window.
void CMarkupTip::PrepareTooltip(POINT ptScreen)
{
    FillDefaults(m_tiPending);
    NotifyDisplay(ptScreen, m_tiPending);
    if (m_tiPending.sText.IsEmpty())
        return;

    HDC hWindowDC = ::GetDC(m_hWnd);
    if (!hWindowDC)
        return;
    m_drawer.SetMaxWidth(0);
    CSize size = m_drawer.MeasureMarkup(hWindowDC, m_tiPending.sText);
    // Example: a 120 by 40 text with a 6 by 4 margin gives m_rcText {6, 4, 126, 44} and m_rcBody
    // {0, 0, 132, 48}.
    m_rcText = RECT{ 0, 0, size.cx, size.cy };
    m_rcBody = m_rcText;
    ::OffsetRect(&m_rcText, m_szMargin.cx, m_szMargin.cy);
    m_rcBody.right += 2 * m_szMargin.cx;
    m_rcBody.bottom += 2 * m_szMargin.cy;

    // The returned code, not the requested one, drives the background strip and the region. It may
    // differ after flipping at a screen edge or when the request is not one of the twelve codes.
    m_nDirection = ComputeTipPlacement(m_tiPending.nDirection, ptScreen, VirtualScreen(), GetBalloonShape(), m_rcBody,
                                       m_rcText, m_rcWindow, m_ptAnchor);
    // Drops the previous tip's region, background and screen copy before new ones are made in
    // their place.
    FreeTooltipResources();
    m_hRgn = CreateBalloonRegion(Width(m_rcWindow), Height(m_rcWindow), m_nDirection, m_ptAnchor, GetBalloonShape());
    PaintBackground(hWindowDC);
    ::ReleaseDC(m_hWnd, hWindowDC);

    // Puts the anchor's tip on the cursor. A cursor at (500, 300) with the anchor at (20, 0)
    // places the window at (480, 300).
    POINT ptWindow = { ptScreen.x - m_ptAnchor.x, ptScreen.y - m_ptAnchor.y };
    // When a fade-in will run, the tip starts invisible and StepFadeIn lowers the transparency by
    // 20 per step.
    m_nTransparency = (m_bFadeIn && m_nTimeFadeIn != 0) ? 100 : m_tiPending.nTransparency;

    // The window gets a region of its own: ours stays ours to paint with.
    HRGN hWindowRgn = CreateTipWindowRegion(m_hRgn, m_szTipShadowOffset);
    // Widened after the region and background are built, so those keep the balloon's own size. The
    // window and the screen copy grow by the shadow offset: (4, 4) turns a 132 by 58 box into 136
    // by 62.
    m_rcWindow.right += m_szTipShadowOffset.cx;
    m_rcWindow.bottom += m_szTipShadowOffset.cy;
    // On success the window owns the region; only on failure is it deleted here.
    if (hWindowRgn && !::SetWindowRgn(m_hWnd, hWindowRgn, FALSE))
        ::DeleteObject(hWindowRgn);

    // What the screen shows under the tip, taken while the tip is not there:
    // the tip's own window holds nothing of it on a composited desktop.
    CaptureScreen(ptWindow);
    ::SetWindowPos(m_hWnd, HWND_TOP, ptWindow.x, ptWindow.y, Width(m_rcWindow), Height(m_rcWindow),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The balloon's background, window box without shadow: the body's effect,
// and the anchor strip outside the body repeating the body's line next to it.
void CMarkupTip::PaintBackground(HDC hWindowDC)
{
    // Called before the shadow growth, so this bitmap covers the balloon box only.
    const int cx = Width(m_rcWindow), cy = Height(m_rcWindow);
    m_hBitmapBk = ::CreateCompatibleBitmap(hWindowDC, cx, cy);
    CMemoryDC mem(hWindowDC);
    if (!m_hBitmapBk || !mem)
        return;
    CSelectGuard bitmap(mem, m_hBitmapBk);
    CDrawManager& draw = m_drawer.DrawManager();
    const ToolTipInfo& tip = m_tiPending;
    draw.FillEffect(mem, m_rcBody, tip.nEffect, tip.crBegin, tip.crMid, tip.crEnd, tip.nGranularity, 5);
    const RECT& b = m_rcBody;
    // The high nibble is the side. The strip between the body and the window edge on the anchor's
    // side is tiled from one line inside the body, so the anchor continues the body's effect. Side
    // 1 repeats row b.bottom - 1 over rows b.bottom to cy.
    switch (m_nDirection >> 4) {
    case 0: draw.TileBlt(mem, 0, 0, cx, b.top, mem, 0, b.top + 1, cx, 1); break;
    case 1: draw.TileBlt(mem, 0, b.bottom, cx, cy - b.bottom, mem, 0, b.bottom - 1, cx, 1); break;
    case 2: draw.TileBlt(mem, 0, 0, b.left, cy, mem, b.left + 1, 0, 1, cy); break;
    default: draw.TileBlt(mem, b.right, 0, cx - b.right, cy, mem, b.right - 1, 0, 1, cy); break;
    }
}

// Called after the window box grew, so the copy also covers the shadow area.
void CMarkupTip::CaptureScreen(POINT ptWindow)
{
    DeleteHandle(m_hBitmapScreen);
    const int cx = Width(m_rcWindow), cy = Height(m_rcWindow);
    HDC hScreen = ::GetDC(NULL);
    if (!hScreen)
        return;
    {
        CMemoryDC mem(hScreen);
        m_hBitmapScreen = ::CreateCompatibleBitmap(hScreen, cx, cy);
        if (mem && m_hBitmapScreen) {
            CSelectGuard bitmap(mem, m_hBitmapScreen);
            ::BitBlt(mem, 0, 0, cx, cy, hScreen, ptWindow.x, ptWindow.y, SRCCOPY);
        }
    }
    ::ReleaseDC(NULL, hScreen);
}

// A NULL hDC means the window's own DC is taken and released here. Background, mark-up and border
// are composed off-screen, laid over the screen copy and its shadow, and the whole result is
// copied to the window in one step.
void CMarkupTip::PaintTooltip(HDC hDC, int nTransparency)
{
    if (!::IsWindow(GetSafeHwnd()) || !m_hBitmapBk)
        return;
    // Clamped so that out-of-range values from callers stay within 0 to 100 before the shadow and
    // the blend use them.
    const int t = std::min(std::max(nTransparency, 0), 100);
    HDC hOwnDC = NULL;
    if (!hDC)
        hDC = hOwnDC = ::GetDC(m_hWnd);
    if (!hDC)
        return;
    if (!m_hBitmapScreen) {
        // Normally taken before showing; a tip shown some other way takes it now.
        RECT rc;
        GetWindowRect(&rc);
        CaptureScreen(POINT{ rc.left, rc.top });
    }

    const int w = Width(m_rcWindow), h = Height(m_rcWindow);
    // w by h is the whole window; cx by cy is the balloon box without the shadow.
    const int cx = w - m_szTipShadowOffset.cx, cy = h - m_szTipShadowOffset.cy;
    {
        CMemoryDC compose(hDC), back(hDC), result(hDC);
        CGdiHandle<HBITMAP> composeBmp(::CreateCompatibleBitmap(hDC, w, h));
        CGdiHandle<HBITMAP> resultBmp(::CreateCompatibleBitmap(hDC, w, h));
        // If any DC or bitmap is missing, nothing is drawn and the window keeps what it showed
        // before.
        if (compose && back && result && composeBmp && resultBmp && m_hBitmapScreen) {
            // These guards are declared after the bitmaps and DCs above, so they are destroyed
            // before them.
            CSelectGuard composeSel(compose, composeBmp);
            CSelectGuard resultSel(result, resultBmp);
            {
                CSelectGuard backSel(back, m_hBitmapBk);
                ::BitBlt(compose, 0, 0, cx, cy, back, 0, 0, SRCCOPY);
            }
            m_drawer.DrawMarkup(&m_rcText, compose);
            if (m_hBorderBrush && m_nBorderWidth && m_nBorderHeight)
                OnDrawBorder(compose, m_hRgn);

            {
                CSelectGuard backSel(back, m_hBitmapScreen);
                ::BitBlt(result, 0, 0, w, h, back, 0, 0, SRCCOPY);
            }
            if (m_szTipShadowOffset.cx != 0 || m_szTipShadowOffset.cy != 0)
                PaintShadow(result, hDC, cx, cy, t);

            ::SelectClipRgn(result, m_hRgn);
            // Clipped to the balloon region, so the area outside it keeps the screen copy and
            // shadow. The blend is passed 100 - t; t = 40 passes 60.
            m_drawer.DrawManager().AlphaBlendDC(compose, result, 0, 0, cx, cy, 100 - t);
            ::SelectClipRgn(result, NULL);
            ::BitBlt(hDC, 0, 0, w, h, result, 0, 0, SRCCOPY);
        }
    }
    if (hOwnDC)
        ::ReleaseDC(m_hWnd, hOwnDC);
}

// Darkens the screen copy under the balloon moved by the shadow offset; the
// grey of the mask lightens as the tip grows transparent.
void CMarkupTip::PaintShadow(HDC hResult, HDC hDC, int cx, int cy, int nTransparency)
{
    if (!m_hRgn || cx < 1 || cy < 1)
        return;
    // With darkness 50, g0 = 128. At transparency 40, g = 128 + 127 * 40 / 100 = 178; at 100, g is
    // 255, a white mask.
    const int g0 = static_cast<BYTE>(::MulDiv(255, 100 - m_nTipShadowDarkness, 100));
    const int g = g0 + (255 - g0) * nTransparency / 100;
    // The mask is white outside the balloon and grey inside it.
    CGdiHandle<HBITMAP> mask(::CreateCompatibleBitmap(hDC, cx, cy));
    CGdiHandle<HBRUSH> grey(::CreateSolidBrush(RGB(g, g, g)));
    if (!mask || !grey)
        return;
    {
        CMemoryDC mem(hDC);
        if (!mem)
            return;
        CSelectGuard maskSel(mem, mask);
        ::PatBlt(mem, 0, 0, cx, cy, WHITENESS);
        ::FillRgn(mem, m_hRgn, grey);
    }
    // The mask is out of every DC again: the drawing manager selects it itself.
    m_drawer.DrawManager().DrawShadow(hResult, m_szTipShadowOffset.cx, m_szTipShadowOffset.cy, cx, cy, mask,
                                      m_bTipShadowGradient, m_szTipShadowBlur.cx, m_szTipShadowBlur.cy);
}

BOOL CMarkupTip::OnDrawBorder(HDC hDC, HRGN hRgn)
{
    // Uses the width and height from SetBorder; returns FALSE when there is no region or FrameRgn
    // fails.
    return hRgn && ::FrameRgn(hDC, hRgn, m_hBorderBrush, m_nBorderWidth, m_nBorderHeight);
}

// Leaves all three handles NULL so the next PrepareTooltip starts clean.
void CMarkupTip::FreeTooltipResources()
{
    DeleteHandle(m_hRgn);
    DeleteHandle(m_hBitmapBk);
    DeleteHandle(m_hBitmapScreen);
}
