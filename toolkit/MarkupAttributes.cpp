// The attribute readers of the mark-up's tags; names are matched exactly
// and values keep their case.
#include "toolkit/MarkupAttributes.h"

#include <limits.h>
#include <stdlib.h>

namespace {

int ClampSpan(int n)
{
    return n < 1 ? 1 : (n > MARKUP_MAX_TABLE_SPAN ? MARKUP_MAX_TABLE_SPAN : n);
}

int ClampPos(int nPos, const MarkupSpan& text)
{
    return nPos < 0 ? 0 : (nPos > text.n ? text.n : nPos);
}

}  // namespace

CSize ParseTableAttributes(const MarkupValueContext& values, const CString& sAttributes, BOOL bTable, HtmlStyle& style)
{
    int nColSpan = 1, nRowSpan = 1;
    if (sAttributes.IsEmpty())
        return CSize(nColSpan, nRowSpan);
    ForEachAttribute(sAttributes, [&](const CString& sName, const CString& sValue) {
        if (bTable && sName == L"cellpadding") {
            style.m_nMargin = ParseSize(values, style.m_nMargin, sValue, FALSE);
        } else if (bTable && sName == L"cellspacing") {
            style.m_nPadding = ParseSize(values, style.m_nPadding, sValue, FALSE);
        } else if (bTable && sName == L"background") {
            style.m_sBkImage = sValue;
        } else if (sName == L"rowspan") {
            nRowSpan = ParseSize(values, 1, sValue, FALSE);
        } else if (sName == L"colspan") {
            nColSpan = ParseSize(values, 1, sValue, FALSE);
        } else if (sName == L"border") {
            style.m_nBorderWidth = ParseSize(values, style.m_nBorderWidth, sValue, FALSE);
            if (style.m_nBorderWidth == 0 || style.m_nBorderStyle == 0)
                style.m_nBorderStyle = style.m_nBorderWidth != 0 ? 1 : 0;
        } else if (sName == L"borderstyle") {
            style.m_nBorderStyle = ParseBorderStyle(sValue, style.m_nBorderStyle);
            if (style.m_nBorderStyle != 0 && style.m_nBorderWidth == 0)
                style.m_nBorderWidth = 1;
        } else if (sName == L"bordercolor") {
            COLORREF cr = values.bEnabled ? ParseColor(values, style.m_crBorderLight, sValue) : values.crDisabled;
            style.m_crBorderLight = style.m_crBorderDark = cr;
        } else if (sName == L"bordercolorlight") {
            style.m_crBorderLight =
                values.bEnabled ? ParseColor(values, style.m_crBorderLight, sValue) : values.crDisabled;
        } else if (sName == L"bordercolordark") {
            style.m_crBorderDark =
                values.bEnabled ? ParseColor(values, style.m_crBorderDark, sValue) : values.crDisabled;
        } else if (sName == L"bgcolor") {
            if (values.bEnabled) {
                style.m_crBkgnd = ParseColor(values, style.m_crBkgnd, sValue);
                if (style.m_nBkEffect < 0)
                    style.m_nBkEffect = 0;
            }
        } else if (sName == L"bgmidcolor") {
            if (values.bEnabled)
                style.m_crBkgndMid = ParseColor(values, style.m_crBkgndMid, sValue);
        } else if (sName == L"bgendcolor") {
            if (values.bEnabled)
                style.m_crBkgndEnd = ParseColor(values, style.m_crBkgndEnd, sValue);
        } else if (sName == L"bgeffect") {
            if (values.bEnabled)
                style.m_nBkEffect = ParseBackgroundEffect(values, style.m_nBkEffect, sValue);
        } else if (sName == L"align") {
            style.m_nAlign = ParseTextAlign(sValue, style.m_nAlign);
        } else if (sName == L"valign") {
            style.m_nVAlign = ParseVerticalAlign(sValue, style.m_nVAlign);
        } else if (sName == L"width") {
            style.m_nWidth = ParseSize(values, style.m_nWidth, sValue, FALSE);
        } else if (sName == L"height") {
            style.m_nHeight = ParseSize(values, style.m_nHeight, sValue, FALSE);
        }
    });
    // Only a table's own solid border is wider than one pixel.
    if (style.m_nBorderStyle == 0 || style.m_nBorderWidth == 0)
        style.m_nBorderStyle = style.m_nBorderWidth = 0;
    else if (style.m_nBorderStyle != 1 || !bTable)
        style.m_nBorderWidth = 1;
    // A span of 0 or less would make a cell cover nothing; a huge one a grid
    // too large to hold. The layout clamps it further to what remains.
    return CSize(ClampSpan(nColSpan), ClampSpan(nRowSpan));
}

void ParseImageAttributes(const MarkupValueContext& values, const CString& sAttributes, HtmlImage& image)
{
    if (sAttributes.IsEmpty())
        return;
    ForEachAttribute(sAttributes, [&](const CString& sName, const CString& sValue) {
        if (sName == L"index") {
            image.m_nIndex = ParseSize(values, image.m_nIndex, sValue, FALSE);
        } else if (sName == L"idres") {
            image.m_nIdRes = ParseSize(values, image.m_nIdRes, sValue, FALSE);
        } else if (sName == L"iddll") {
            image.m_nIdDll = ParseSize(values, image.m_nIdDll, sValue, FALSE);
        } else if (sName == L"handle") {
            // A handle is a bit pattern, not a size: read whole, even past
            // 0x7FFFFFFF; whether it is an image is checked where it is used.
            if (!sValue.IsEmpty())
                image.m_nHandle = (int)wcstoul(sValue.GetString(), NULL, 0);
        } else if (sName == L"cx") {
            image.m_nCx = ParseSize(values, image.m_nCx, sValue, FALSE);
        } else if (sName == L"cy") {
            image.m_nCy = ParseSize(values, image.m_nCy, sValue, FALSE);
        } else if (sName == L"speed") {
            image.m_nSpeed = ParseSize(values, image.m_nSpeed, sValue, FALSE);
        } else if (sName == L"width") {
            image.m_nWidth = ParseSize(values, image.m_nWidth, sValue, FALSE);
            image.m_bWidthPercent = EndsWithPercent(sValue);
        } else if (sName == L"height") {
            image.m_nHeight = ParseSize(values, image.m_nHeight, sValue, FALSE);
            image.m_bHeightPercent = EndsWithPercent(sValue);
        } else if (sName == L"file") {
            image.m_sFile = ValueOrDefault(sValue, image.m_sFile);
        } else if (sName == L"srcdll") {
            image.m_sSrcDll = ValueOrDefault(sValue, image.m_sSrcDll);
        } else if (sName == L"mask") {
            image.m_crMask = ParseColor(values, image.m_crMask, sValue);
            image.m_bUseMask = TRUE;
        } else if (sName == L"style") {
            image.m_nStyle = image.m_nHotStyle = ParseImageStyle(values, sValue);
        } else if (sName == L"hotstyle") {
            image.m_nHotStyle = ParseImageStyle(values, sValue);
        }
    });
}

void ParseFontFlags(const CString& sValue, HtmlStyle& style)
{
    BOOL bOn = TRUE;
    for (int i = 0; i < sValue.GetLength(); ++i) {
        switch (sValue.GetAt(i)) {
        case L'-': bOn = FALSE; continue;
        case L'+': bOn = TRUE; continue;
        case L'b': style.m_nWeight = bOn ? FW_BOLD : FW_NORMAL; break;
        case L'i': style.m_bItalic = bOn; break;
        case L'u': style.m_bUnderline = bOn; break;
        case L's': style.m_bStrikeOut = bOn; break;
        case L'o': style.m_bOverline = bOn; break;
        default: continue;
        }
        bOn = TRUE;
    }
}

int ParseImageStyle(const MarkupValueContext& values, const CString& sValue)
{
    int nFlags = 0;
    for (int i = 0; i < sValue.GetLength(); ++i) {
        switch (sValue.GetAt(i)) {
        case L'g': nFlags |= 0x1; break;
        case L'd': nFlags |= 0x2; break;
        case L'l': nFlags |= 0x4; break;
        case L's':
            if (values.szShadowOffset.cx != 0 || values.szShadowOffset.cy != 0)
                nFlags |= values.bShadowGradient ? 0x200 : 0x100;
            break;
        }
    }
    return nFlags;
}

int ParseBackgroundEffect(const MarkupValueContext& values, int nCurrent, const CString& sValue)
{
    if (sValue.IsEmpty())
        return nCurrent;
    static const struct
    {
        LPCWSTR pszName;
        int nId;
    } effects[] = {
        { L"transparent", -1 }, { L"solid", 0 },      { L"hgradient", 1 },  { L"vgradient", 2 }, { L"hcgradient", 3 },
        { L"vcgradient", 4 },   { L"3hgradient", 5 }, { L"3vgradient", 6 }, { L"noise", 7 },     { L"diagshade", 8 },
        { L"hshade", 9 },       { L"vshade", 10 },    { L"hbump", 11 },     { L"vbump", 12 },    { L"softbump", 13 },
        { L"hardbump", 14 },    { L"metal", 15 },
    };
    for (const auto& effect : effects)
        if (sValue == effect.pszName)
            return effect.nId;
    return ParseSize(values, nCurrent, sValue, FALSE);
}

BOOL EndsWithPercent(const CString& sValue)
{
    return !sValue.IsEmpty() && sValue.GetAt(sValue.GetLength() - 1) == L'%';
}

CString ValueOrDefault(const CString& sValue, const CString& sCurrent)
{
    return sValue.IsEmpty() ? sCurrent : sValue;
}

CSize MeasureTableGrid(const MarkupValueContext& values, MarkupSpan table)
{
    int nCols = 0, nRows = 0;
    int nTaglessFrom = INT_MAX;
    int nPos = 1;  // past the '<' of the table's own tag
    while (FindNextRow(table, nPos)) {
        int nRowEnd = nPos;
        SkipTableRow(table, nRowEnd);
        ++nRows;
        int nRowCols = 0;
        int nCell = nPos + 3;
        while (FindNextCell(table, nCell, nRowEnd)) {
            int nTagPos = nCell;
            CString sTag, sAttributes;
            GetNextRun(table, nTagPos, sTag, nTaglessFrom);
            SplitTagName(sTag, sAttributes);
            HtmlStyle scratch;
            nRowCols += ParseTableAttributes(values, sAttributes, FALSE, scratch).cx;
            if (nRowCols > MARKUP_MAX_TABLE_SPAN)
                nRowCols = MARKUP_MAX_TABLE_SPAN;
            SkipTableCell(table, nCell);
            nCell = ClampPos(nCell + 4, table);
        }
        if (nRowCols > nCols)
            nCols = nRowCols;
        nPos = ClampPos(nRowEnd + 4, table);
    }
    return CSize(nCols, nRows);
}
