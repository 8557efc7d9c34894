// The object tags of a mark-up run: rules, line breaks, tabs, bitmaps, icons,
// image-list frames and resource strings.
#include "toolkit/MarkupRun.h"

#include "toolkit/MarkupExtent.h"

#include <wctype.h>

#include <algorithm>

namespace {

// This is the upper bound for a horizontal rule's pen width.
const int kMaxRuleThickness = 2048;

// The leading decimal number of a text (blanks and a sign allowed), held
// within the layout's range; 0 without digits.
int LeadingNumber(LPCWSTR p)
{
    while (*p == L' ' || *p == L'\t')
        ++p;
    bool bNegative = false;
    if (*p == L'+' || *p == L'-')
        bNegative = *p++ == L'-';
    // Digits stop adding once n passes MARKUP_MAX_EXTENT, so the long long cannot overflow before
    // clamping. Text with no digits gives 0, and "  -12px" gives -12 before the clamp.
    long long n = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p)
        if (n <= MARKUP_MAX_EXTENT)
            n = n * 10 + (*p - L'0');
    return MarkupClampExtent(bNegative ? -n : n);
}

// With bPercent set, the value is a percent of the base, rounded by MulDiv. Otherwise it is used
// as an absolute size. Either way it is held to 0..MARKUP_MAX_EXTENT, so base 32 at 150 gives 48
// and a negative size gives 0.
int Scale(int nBase, int nValue, BOOL bPercent)
{
    const int n = bPercent ? ::MulDiv(nBase, nValue, 100) : nValue;
    return std::max(0, std::min(n, MARKUP_MAX_EXTENT));
}

}  // namespace

// A tag with no attributes counts once. Text after the first character that has no digits counts
// 0.
int CMarkupRun::ReadCount(const CString& sAttributes)
{
    // "br=3": the character after the name (the '=') is skipped.
    if (sAttributes.IsEmpty())
        return 1;
    return LeadingNumber(sAttributes.GetString() + 1);
}

void CMarkupRun::ObjectTag(int nId, const CString& sAttributes)
{
    switch (nId) {
    case MARKUP_TAG_HR: Rule(sAttributes); break;
    // A line ended by a br is not marked as wrapped, so a justified line before it is not spread.
    case MARKUP_TAG_BR: EndLine(ReadCount(sAttributes), FALSE); break;
    case MARKUP_TAG_TAB: {
        const int x = m_x;
        // AdvanceTab moves m_x to the requested tab stop. The tab's width is the difference from
        // the saved x.
        m_p.AdvanceTab(ReadCount(sAttributes), m_x);
        // Any tab stop is a move, even where x is held at the layout's edge.
        Holds(m_d.m_nTabSize > 0 ? 1 : 0);
        // The tab's room is content the line no longer has to spread.
        m_nRemainWidth -= m_x - x;
        break;
    }
    case MARKUP_TAG_BMP:
    case MARKUP_TAG_ICON:
    case MARKUP_TAG_ILST: {
        HtmlImage image;
        ParseImageAttributes(m_p.Values(), sAttributes, image);
        if (nId == MARKUP_TAG_BMP)
            Bitmap(image);
        else if (nId == MARKUP_TAG_ICON)
            Icon(image);
        else if (image.m_nIdRes != 0 || !image.m_sFile.IsEmpty() || image.m_nIdDll != 0 || image.m_nHandle != 0)
            ImageStrip(image);
        else
            ImageListIcon(image);
        break;
    }
    case MARKUP_TAG_STRING: ResourceString(sAttributes); break;
    default: break;
    }
}

void CMarkupRun::Rule(const CString& sAttributes)
{
    // The rule works on a copy of the current style, so the "hr" rule does not leak into the text
    // that follows. The rule is 1 px thick unless that style rule sets a border width. Its colour
    // defaults to the text colour.
    HtmlStyle rule = m_p.m_curStyle;
    rule.m_nBorderWidth = 1;
    m_p.ApplyStyleRule(rule, L"hr");
    int nThickness = rule.m_nBorderWidth;
    COLORREF crLine = rule.m_crText;
    int nWidth = 100;
    BOOL bPercent = TRUE;
    ForEachAttribute(sAttributes, [&](const CString& sName, const CString& sValue) {
        if (sName == L"width") {
            // A width ending in a percent sign is a share of the run's width. Any other width is
            // in pixels.
            bPercent = EndsWithPercent(sValue);
            nWidth = ParseSize(m_p.Values(), 100, sValue, FALSE);
        } else if (sName == L"size") {
            nThickness = ParseSize(m_p.Values(), nThickness, sValue, FALSE);
        } else if (sName == L"color") {
            crLine = m_d.m_bIsEnabled ? ParseColor(m_p.Values(), crLine, sValue) : m_d.m_crDisabled;
        }
    });
    // A pen thicker than any screen stalls the rasterizer for minutes: held like the font height.
    nThickness = std::max(0, std::min(nThickness, kMaxRuleThickness));
    nWidth = std::max(0, std::min(nWidth, MARKUP_MAX_EXTENT));
    // A percent rule has no known width while measuring, so it holds its line with a token width
    // of 1.
    Holds(bPercent ? 1 : nWidth);
    if (bPercent) {
        // While measuring, the percent is added to the line's sum, and Run widens the run by it
        // later. While drawing, the percent is taken of the run's width: 50% of 300 gives 150.
        if (Measuring()) {
            m_p.m_line.nPercentWidth = MarkupAdd(m_p.m_line.nPercentWidth, nWidth);
            nWidth = 1;
        } else {
            nWidth = ::MulDiv(m_nW, nWidth, 100);
        }
    }
    if (Measuring()) {
        // The line is made at least the thickness plus 8 high. The drawing pass centres the rule
        // in that height.
        m_p.m_line.nHeight = std::max(m_p.m_line.nHeight, MarkupAdd(nThickness, 8));
        m_p.m_line.nAlign = m_p.m_curStyle.m_nAlign;
    } else {
        const int yMid = m_y + m_p.m_line.nHeight / 2;
        m_d.m_drawManager.DrawLine(m_p.m_hDC, m_x, yMid, m_x + nWidth, yMid, crLine, CDrawManager::PEN_SOLID,
                                   nThickness);
        // The rule's width is removed from the remaining width, so a justified line does not
        // spread its text over it.
        m_nRemainWidth -= nWidth;
    }
    m_x = MarkupAdd(m_x, nWidth);
}

CMarkupRun::ImageBox CMarkupRun::MakeBox(const HtmlImage& image, int cx, int cy) const
{
    ImageBox box;
    box.cx = std::max(0, cx);
    box.cy = std::max(0, cy);
    // The box grows for a shadow whether the normal or the hot style asks for one. The image
    // therefore takes the same room whether or not its link is hot. For example, 32x32 with a
    // shadow offset of (4,4) gives a 36x36 box.
    box.bShadow = ((image.m_nStyle | image.m_nHotStyle) &
                   (CDrawManager::IMAGE_EFFECT_SHADOW | CDrawManager::IMAGE_EFFECT_SOFTSHADOW)) != 0;
    box.cxBox = box.cx;
    box.cyBox = box.cy;
    if (box.bShadow && box.cx != 0 && box.cy != 0) {
        box.cxBox = MarkupAdd(box.cxBox, m_d.m_szShadowOffset.cx);
        box.cyBox = MarkupAdd(box.cyBox, m_d.m_szShadowOffset.cy);
    }
    return box;
}

BOOL CMarkupRun::PlaceImage(const HtmlImage& /*image*/, const ImageBox& box, int& yTop)
{
    int nItem = NextItem();
    if (Measuring()) {
        const int nRoom = m_nW + m_rect.left - m_x;
        // An image wider than the whole line goes on the line it starts, not
        // below an empty one.
        if (m_d.m_nMaxWidth != 0 && m_nW != 0 && box.cxBox > nRoom && m_x != m_xLineStart) {
            // The cut (-1, -1) tells the drawing pass to end the line before this item. The second
            // NextItem call gives the image number 0 on the new line in both passes.
            RecordBreak(nItem, -1, -1);
            EndLine(1, TRUE);
            NextItem();
        }
        m_p.m_line.nAlign = m_p.m_curStyle.m_nAlign;
    } else {
        int nPiece = 0;
        int nRest = 0;
        if (IsBreakItem(nItem, nPiece, nRest) && nPiece < 0) {
            EndLine(1, TRUE);
            NextItem();
        }
        // While drawing, the box's width is removed from the line's remaining width, just as for
        // text.
        m_nRemainWidth -= box.cxBox;
    }
    // yTop is where the pass places an object of this height on the line starting at m_y.
    yTop = m_p.PlaceObject(box.cy, m_y);
    // Empty images and the measuring pass paint nothing. The hyperlink area covers the whole box,
    // shadow included.
    if (Measuring() || box.cx == 0 || box.cy == 0)
        return FALSE;
    m_p.AddHyperlinkArea(m_x, yTop, m_x + box.cxBox, yTop + box.cyBox);
    return TRUE;
}

void CMarkupRun::FinishImage(const ImageBox& box)
{
    // FinishImage runs whether or not anything was painted, so x advances by the same box width in
    // both passes.
    Holds(box.cxBox);
    m_x = MarkupAdd(m_x, box.cxBox);
}

DWORD CMarkupRun::EffectFor(const HtmlImage& image) const
{
    // An image counts as hot only inside a link whose area number is the hot one. Only then are
    // the hot effect flags used.
    const BOOL bHot = m_p.m_curStyle.m_nLinkKind != 0 && m_p.m_nCurArea == m_d.m_nHotArea;
    DWORD dwEffect = static_cast<DWORD>(bHot ? image.m_nHotStyle : image.m_nStyle);
    // When the drawer is disabled, only the 0xFF00 bits of the flags survive and monochrome is
    // added.
    if (!m_d.m_bIsEnabled)
        dwEffect = (dwEffect & 0xFF00) | CDrawManager::IMAGE_EFFECT_MONOCHROME;
    return dwEffect;
}

HBITMAP CMarkupRun::LoadBitmapSource(const HtmlImage& image, BOOL& bOwned)
{
    // The first source that is set wins: resource id, then file, then resource library, then
    // handle. Only a bitmap taken from a handle is not deleted by the caller.
    bOwned = TRUE;
    if (image.m_nIdRes != 0)
        return m_d.LoadResBitmap(static_cast<UINT>(image.m_nIdRes));
    if (!image.m_sFile.IsEmpty())
        return m_d.LoadFileBitmap(image.m_sFile);
    if (image.m_nIdDll != 0)
        return m_d.LoadDllBitmap(image.m_sSrcDll.IsEmpty() ? NULL : image.m_sSrcDll.GetString(),
                                 static_cast<UINT>(image.m_nIdDll));
    bOwned = FALSE;
    return CMarkupDrawer::BitmapFromHandle(image.m_nHandle);
}

void CMarkupRun::Bitmap(const HtmlImage& image)
{
    BOOL bOwned = FALSE;
    HBITMAP hBitmap = LoadBitmapSource(image, bOwned);
    // A bitmap that fails to load takes no room and no item number in either pass.
    if (hBitmap == NULL)
        return;
    SIZE size = { 0, 0 };
    m_d.m_drawManager.GetSizeOfBitmap(hBitmap, &size);
    // Width and height default to 100 percent, so an image with no sizes keeps the bitmap's own
    // size.
    const ImageBox box = MakeBox(image, Scale(size.cx, image.m_nWidth, image.m_bWidthPercent),
                                 Scale(size.cy, image.m_nHeight, image.m_bHeightPercent));
    int yTop = 0;
    if (PlaceImage(image, box, yTop))
        m_d.m_drawManager.DrawBitmapImage(m_p.m_hDC, m_x, yTop, box.cx, box.cy, hBitmap, image.m_bUseMask,
                                          image.m_crMask, EffectFor(image), box.bShadow, m_d.m_szShadowOffset.cx,
                                          m_d.m_szShadowOffset.cy, m_d.m_szShadowBlur.cx, m_d.m_szShadowBlur.cy,
                                          m_crShadow);
    FinishImage(box);
    if (bOwned)
        ::DeleteObject(hBitmap);
}

void CMarkupRun::Icon(const HtmlImage& image)
{
    // The requested icon size is a percent, or an absolute size, of the system icon size. The box
    // is then made from the size of the icon actually loaded.
    const int cx = Scale(::GetSystemMetrics(SM_CXICON), image.m_nWidth, image.m_bWidthPercent);
    const int cy = Scale(::GetSystemMetrics(SM_CYICON), image.m_nHeight, image.m_bHeightPercent);
    HICON hIcon = NULL;
    BOOL bOwned = TRUE;
    if (image.m_nIdRes != 0) {
        hIcon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(image.m_nIdRes), IMAGE_ICON,
                                                cx, cy, LR_DEFAULTCOLOR));
    } else if (!image.m_sFile.IsEmpty()) {
        hIcon = static_cast<HICON>(::LoadImageW(NULL, image.m_sFile, IMAGE_ICON, cx, cy, LR_LOADFROMFILE));
    } else if (image.m_nIdDll != 0) {
        hIcon = m_d.LoadIconImage(image.m_sSrcDll.IsEmpty() ? NULL : image.m_sSrcDll.GetString(),
                                  static_cast<UINT>(image.m_nIdDll), cx, cy);
    } else {
        bOwned = FALSE;
        hIcon = CMarkupDrawer::IconFromHandle(image.m_nHandle);
    }
    if (hIcon == NULL)
        return;
    SIZE size = { 0, 0 };
    m_d.m_drawManager.GetSizeOfIcon(hIcon, &size);
    const ImageBox box = MakeBox(image, size.cx, size.cy);
    int yTop = 0;
    if (PlaceImage(image, box, yTop))
        m_d.m_drawManager.DrawIconImage(m_p.m_hDC, m_x, yTop, box.cx, box.cy, hIcon, EffectFor(image), box.bShadow,
                                        m_d.m_szShadowOffset.cx, m_d.m_szShadowOffset.cy, m_d.m_szShadowBlur.cx,
                                        m_d.m_szShadowBlur.cy, m_crShadow);
    FinishImage(box);
    if (bOwned)
        ::DestroyIcon(hIcon);
}

void CMarkupRun::ImageStrip(const HtmlImage& image)
{
    BOOL bOwned = FALSE;
    HBITMAP hBitmap = LoadBitmapSource(image, bOwned);
    if (hBitmap == NULL)
        return;
    SIZE size = { 0, 0 };
    m_d.m_drawManager.GetSizeOfBitmap(hBitmap, &size);
    int cxFrame = image.m_nCx;
    int cyFrame = image.m_nCy;
    // A missing frame side copies the other one. With both missing, frames are squares the size of
    // the bitmap's shorter side. For example, a 64x16 strip gives 16x16 frames, 4 columns and 1
    // row, so 4 frames.
    if (cxFrame == 0 && cyFrame == 0)
        cxFrame = cyFrame = std::min(size.cx, size.cy);
    else if (cxFrame == 0)
        cxFrame = cyFrame;
    else if (cyFrame == 0)
        cyFrame = cxFrame;
    // A frame of no size divides nothing into frames: the tag draws nothing.
    if (cxFrame > 0 && cyFrame > 0) {
        const int nColumns = size.cx / cxFrame;
        const int nRows = size.cy / cyFrame;
        const int nFrames = nColumns * nRows;
        // Whether the strip takes room follows the tag's own index, as the
        // measuring pass decided it: the animation moves the record's frame
        // between the passes (an index past the frames wraps to 0), and the
        // drawing pass must place exactly what measuring placed.
        const bool bPlaced = nFrames > 0 && image.m_nIndex >= 0 && image.m_nIndex < nFrames;
        int nFrame = image.m_nIndex;
        if (image.m_nSpeed != 0) {
            // Measuring adds one animation record per animated strip, starting at the tag's index.
            // Drawing steps through those records in the same tag order to fetch each strip's
            // current frame.
            if (Measuring()) {
                HtmlAnimation animation;
                animation.nFrame = image.m_nIndex;
                animation.nFrameCount = nFrames;
                animation.nTick = 0;
                animation.nTicksPerFrame = image.m_nSpeed;
                m_p.m_arrAnimations.push_back(animation);
            } else {
                ++m_p.m_nCurAnimation;
                if (m_p.m_nCurAnimation >= 0 && static_cast<size_t>(m_p.m_nCurAnimation) < m_p.m_arrAnimations.size())
                    nFrame = m_p.m_arrAnimations[static_cast<size_t>(m_p.m_nCurAnimation)].nFrame;
            }
        }
        HtmlPlacedStrip placed;
        if (bPlaced) {
            const ImageBox box = MakeBox(image, Scale(cxFrame, image.m_nWidth, image.m_bWidthPercent),
                                         Scale(cyFrame, image.m_nHeight, image.m_bHeightPercent));
            int yTop = 0;
            // The frame is checked again because the animated frame can differ from the tag's
            // index, which decided the placement.
            if (PlaceImage(image, box, yTop) && nFrame >= 0 && nFrame < nFrames)
                m_d.m_drawManager.DrawImageListFrame(m_p.m_hDC, m_x, yTop, box.cx, box.cy, hBitmap, nFrame, cxFrame,
                                                     cyFrame, image.m_bUseMask, image.m_crMask, EffectFor(image),
                                                     box.bShadow, m_d.m_szShadowOffset.cx, m_d.m_szShadowOffset.cy,
                                                     m_d.m_szShadowBlur.cx, m_d.m_szShadowBlur.cy, m_crShadow);
            placed.bPlaced = TRUE;
            placed.rcBox = { m_x, yTop, MarkupAdd(m_x, box.cxBox), MarkupAdd(yTop, box.cyBox) };
            FinishImage(box);
        }
        // Only animated strips are noted, so the noted strips line up one to one with the
        // animation records. A strip that is not placed keeps bPlaced FALSE and an empty box.
        placed.nLine = m_p.m_nLineIndex;
        if (image.m_nSpeed != 0)
            m_d.m_lastPlaces.strips.push_back(placed);
    }
    if (bOwned)
        ::DeleteObject(hBitmap);
}

void CMarkupRun::ImageListIcon(const HtmlImage& image)
{
    ::InitCommonControls();
    HIMAGELIST hList = m_d.m_hImageList;
    // A missing image list or an index outside it makes the tag take no room at all.
    if (hList == NULL || image.m_nIndex < 0 || image.m_nIndex >= ::ImageList_GetImageCount(hList))
        return;
    // ImageList_GetIcon makes a new icon, and the DestroyIcon call at the end of this method
    // releases it.
    HICON hIcon = ::ImageList_GetIcon(hList, image.m_nIndex, 0);
    if (hIcon == NULL)
        return;
    const ImageBox box = MakeBox(image, Scale(m_d.m_szImageList.cx, image.m_nWidth, image.m_bWidthPercent),
                                 Scale(m_d.m_szImageList.cy, image.m_nHeight, image.m_bHeightPercent));
    int yTop = 0;
    if (PlaceImage(image, box, yTop))
        m_d.m_drawManager.DrawIconImage(m_p.m_hDC, m_x, yTop, box.cx, box.cy, hIcon, EffectFor(image), box.bShadow,
                                        m_d.m_szShadowOffset.cx, m_d.m_szShadowOffset.cy, m_d.m_szShadowBlur.cx,
                                        m_d.m_szShadowBlur.cy, m_crShadow);
    FinishImage(box);
    ::DestroyIcon(hIcon);
}

void CMarkupRun::ResourceString(const CString& sAttributes)
{
    int nId = 0;
    // Both idres and iddll give the id that is passed to LoadResourceString. When both are
    // present, the last one wins.
    ForEachAttribute(sAttributes, [&](const CString& sName, const CString& sValue) {
        if (sName == L"idres" || sName == L"iddll")
            nId = ParseSize(m_p.Values(), 0, sValue, FALSE);
    });
    if (nId == 0)
        return;
    const CString sString = m_d.LoadResourceString(static_cast<UINT>(nId));
    if (sString.IsEmpty())
        return;
    const HDC hDC = m_p.m_hDC;
    ::SetTextJustification(hDC, 0, 0);
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32W(hDC, sString, sString.GetLength(), &size);
    if (Measuring())
        m_p.m_line.nAlign = m_p.m_curStyle.m_nAlign;
    const int yText = m_p.PlaceText(size.cy, m_y);
    if (!Measuring()) {
        m_p.AddHyperlinkArea(m_x, yText, m_x + size.cx, yText + size.cy);
        ::TextOutW(hDC, m_x, yText, sString, sString.GetLength());
        // While drawing, the string's width is removed from the remaining width, as for other
        // content.
        m_nRemainWidth -= size.cx;
    }
    Holds(size.cx);
    m_x = MarkupAdd(m_x, size.cx);
}
