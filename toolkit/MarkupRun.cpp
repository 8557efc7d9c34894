// The walk of one mark-up run: plain text placed word by word with wrap,
// justification and hyperlink areas, and the style tags that change the
// current style. Object tags are in MarkupRunObjects.cpp.
#include "toolkit/MarkupRun.h"

#include "toolkit/MarkupExtent.h"
#include "toolkit/MarkupJustify.h"
#include "toolkit/MarkupWrap.h"

#include <limits.h>
#include <wctype.h>

#include <algorithm>
#include <vector>

namespace {

// Counts only U+0020, not tabs or other white space. The measuring pass adds this count to
// nBreakCount and DrawPiece subtracts it, so both sides must count the same way. For example, "a b
// c" gives 3.
int CountBlanks(const wchar_t* p, int n)
{
    int nBlanks = 0;
    for (int i = 0; i < n; ++i)
        if (p[i] == L' ')
            ++nBlanks;
    return nBlanks;
}

// Codes 1 and 2 change the case of the whole text. Code 3 lowercases everything, then uppercases
// an ASCII letter at the start or after a blank, so "hELLO wORLD" becomes "Hello World". Index 0
// is the start of each piece handed to LayText, so text that resumes after a tag also starts with
// a capital. Any other code leaves the text as it is.
void Transform(CString& sText, int nTransform)
{
    switch (nTransform) {
    case 1: sText.MakeUpper(); break;
    case 2: sText.MakeLower(); break;
    case 3: {
        sText.MakeLower();
        for (int i = 0; i < sText.GetLength(); ++i) {
            const wchar_t ch = sText.GetAt(i);
            if (ch >= L'a' && ch <= L'z' && (i == 0 || sText.GetAt(i - 1) == L' '))
                sText.SetAt(i, static_cast<wchar_t>(ch - L'a' + L'A'));
        }
        break;
    }
    default: break;
    }
}

}  // namespace

// m_nFirstLine remembers the pass's line index at the start, so Run widens only this run's lines.
// m_nItemLine starts at -1 so that the first NextItem call resets the item count.
CMarkupRun::CMarkupRun(CMarkupPass& pass, const CRect& rect)
    : m_p(pass),
      m_d(pass.m_drawer),
      m_rect(rect),
      m_nW(rect.Width()),
      m_x(rect.left),
      m_y(rect.top),
      m_size(0, 0),
      m_nFirstLine(pass.m_nLineIndex),
      m_crShadow(m_d.m_bIsEnabled ? m_d.m_crShadow : m_d.m_crDisabled),
      m_xLineStart(rect.left),
      m_nRemainWidth(0),
      m_nRemainBreaks(0),
      m_nItemLine(-1),
      m_nItem(0),
      m_bLineHolds(FALSE)
{
    m_p.m_rcOutput = rect;
}

CSize CMarkupRun::Run(const CString& sRun)
{
    // The x that BeginLine returns is used as the line's start. StartLine then records that x
    // together with the measured width and blank count of the line.
    m_x = m_p.BeginLine(m_x);
    StartLine();

    // Every run opens and closes the body rule. The two tags are handled
    // here rather than written around the text: a '<' of the text that no
    // '>' follows would take the closing tag's '>' for its own, and the
    // rest of the run would vanish into an unknown tag (or a last '<' would
    // pair with the closing tag's and show it as text).
    HandleTag(L"body");
    const MarkupSpan text(sRun);
    int nPos = 0;
    int nTaglessFrom = INT_MAX;
    // GetNextRun returns the plain text before the next tag and hands back that tag. The text is
    // laid out before the tag is handled, so a style tag affects only what follows it.
    while (nPos < text.n) {
        const int nBefore = nPos;
        CString sTag;
        CString sPlain = GetNextRun(text, nPos, sTag, nTaglessFrom);
        if (!sPlain.IsEmpty())
            LayText(sPlain);
        if (!sTag.IsEmpty())
            HandleTag(sTag);
        // Guards against a parse step that does not advance. The walk stops instead of looping
        // forever on the same position.
        if (nPos <= nBefore)
            break;
    }
    HandleTag(L"/body");

    // On measured widths, not x: trimmed blanks or a 0% rule must still close the measured line.
    if (m_bLineHolds)
        EndLine(1, FALSE);
    ::SetTextJustification(m_p.m_hDC, 0, 0);
    // The height runs from the run's top down to where the last EndLine left m_y.
    m_size.cy = m_y - m_rect.top;

    // Rules given in percent of the run's width widen it once that width is known.
    const int nLines = std::min<int>(m_p.m_nLineIndex, static_cast<int>(m_p.m_arrLines.size()));
    // m_size.cx grows inside the loop, so a later line's percent is taken of the already widened
    // width. For example, a 200 px line holding a 50% rule with cx 300 gives 200 + 150 = 350.
    for (int i = std::max(0, m_nFirstLine); i < nLines; ++i) {
        const HtmlLine& line = m_p.m_arrLines[static_cast<size_t>(i)];
        if (line.nPercentWidth != 0)
            m_size.cx = std::max<int>(m_size.cx, MarkupAdd(line.nWidth, ::MulDiv(line.nPercentWidth, m_size.cx, 100)));
    }
    return m_size;
}

// In the drawing pass these fields hold the measured totals of the line. DrawPiece uses them to
// spot the line's last piece and to share out the justification slack.
void CMarkupRun::StartLine()
{
    m_xLineStart = m_x;
    m_nRemainWidth = m_p.m_line.nWidth;
    m_nRemainBreaks = m_p.m_line.nBreakCount;
    m_bLineHolds = FALSE;
}

// Any non-zero width counts, so Run will close the line even when x has not moved.
void CMarkupRun::Holds(int nMeasuredWidth)
{
    if (nMeasuredWidth != 0)
        m_bLineHolds = TRUE;
}

// bWrapped is set before the pass ends the line, so the finished line record keeps it. DrawPiece
// reads this flag to decide whether to justify.
void CMarkupRun::EndLine(int nCount, BOOL bWrapped)
{
    m_p.m_line.bWrapped = bWrapped ? 1 : 0;
    // Noted in both passes, so that the host can hold drawing to measuring.
    HtmlPlacedLine placed;
    placed.nLine = m_p.m_nLineIndex;
    // Items are counted only when the counter belongs to this line. A line with no items reports 0
    // instead of a stale count.
    placed.nItems = m_nItemLine == m_p.m_nLineIndex ? m_nItem : 0;
    placed.nRunTop = m_rect.top;
    placed.rcLine = { m_xLineStart, m_y, m_x, m_y };
    // The pass moves m_y down to the next line, so the placed rectangle's bottom is taken after
    // this call.
    m_p.EndLine(nCount, m_size, m_x, m_y);
    placed.rcLine.bottom = m_y;
    m_d.m_lastPlaces.lines.push_back(placed);
    StartLine();
}

int CMarkupRun::NextItem()
{
    // Items are numbered from 0 on each line. Both passes must number them in the same order,
    // because cuts are keyed by these numbers.
    if (m_p.m_nLineIndex != m_nItemLine) {
        m_nItemLine = m_p.m_nLineIndex;
        m_nItem = 0;
    }
    return m_nItem++;
}

BOOL CMarkupRun::IsBreakItem(int nItem, int& nPiece, int& nRest) const
{
    const std::vector<int>& breaks = m_p.m_line.arrBreaks;
    // arrBreaks holds triples of (item, piece, rest). The first triple that matches wins, and an
    // incomplete trailing triple is ignored.
    for (size_t i = 0; i + 3 <= breaks.size(); i += 3)
        if (breaks[i] == nItem) {
            nPiece = breaks[i + 1];
            nRest = breaks[i + 2];
            return TRUE;
        }
    return FALSE;
}

void CMarkupRun::RecordBreak(int nItem, int nPiece, int nRest)
{
    m_p.m_line.arrBreaks.insert(m_p.m_line.arrBreaks.end(), { nItem, nPiece, nRest });
}

// Each turn of the loop lays out one piece and ends the line if text remains. A long text
// therefore spans as many lines as it needs.
void CMarkupRun::LayText(CString sText)
{
    Transform(sText, m_p.m_curStyle.m_nTransform);
    const HDC hDC = m_p.m_hDC;
    const int n = sText.GetLength();
    int nPos = 0;
    while (nPos < n) {
        const wchar_t* p = sText.GetString() + nPos;
        const int nLeft = n - nPos;
        ::SetTextJustification(hDC, 0, 0);
        const int nItem = NextItem();
        // This is the room left up to the run's right edge. For example, with left 10, width 200
        // and x 150, the room is 60.
        const int nRoom = m_nW + m_rect.left - m_x;
        // Without a cut, the piece and the part consumed are the whole rest of the text, and the
        // text goes on one line.
        int nPiece = nLeft;
        int nRest = nLeft;
        int nWidth = 0;
        if (Measuring()) {
            SIZE size = { 0, 0 };
            int nLong = nLeft;
            BOOL bFits = TRUE;
            // Fitting is checked only when a maximum width is set and the run has width. Otherwise
            // the whole text is measured and never wrapped.
            if (m_d.m_nMaxWidth != 0 && m_nW > 0)
                bFits = MarkupFitsIn(hDC, p, nLeft, nRoom, m_p.m_tm.tmAveCharWidth, size, nLong);
            else if (!::GetTextExtentPoint32W(hDC, p, nLeft, &size))
                size.cx = size.cy = 0;
            m_p.PlaceText(size.cy, m_y);
            nWidth = size.cx;
            if (!bFits) {
                const MarkupCut cut = FindWrapPoint(hDC, p, nLeft, nLong, nRoom, m_nW);
                nPiece = cut.nPiece;
                nRest = cut.nRest;
                nWidth = cut.nWidth;
            }
            m_p.m_line.nAlign = m_p.m_curStyle.m_nAlign;
            // Only the blanks in the part kept on this line count. Blanks dropped at the cut do
            // not widen the justified spacing.
            m_p.m_line.nBreakCount += CountBlanks(p, nPiece);
        } else {
            int nCutPiece = 0;
            int nCutRest = 0;
            // A negative piece marks an image moved to the next line, so it is not a text cut.
            // Clamping keeps the replayed cut inside the text: piece 5 and rest 6 with only 4
            // characters left become 4 and 4.
            if (IsBreakItem(nItem, nCutPiece, nCutRest) && nCutPiece >= 0) {
                Holds(1);
                nPiece = std::min(nCutPiece, nLeft);
                nRest = std::max(nPiece, std::min(nCutRest, nLeft));
            }
            SIZE size = { 0, 0 };
            if (nPiece > 0 && !::GetTextExtentPoint32W(hDC, p, nPiece, &size))
                size.cx = size.cy = 0;
            // An empty piece still takes the font's height, so the vertical placement of the line
            // matches the measuring pass.
            if (nPiece == 0)
                size.cy = m_p.m_tm.tmHeight;
            const int yText = m_p.PlaceText(size.cy, m_y);
            Holds(size.cx);
            nWidth = size.cx != 0 ? DrawPiece(CString(p, nPiece), size.cx, yText, size.cy) : 0;
        }
        if (Measuring())
            Holds(nWidth);
        // Cuts that only drop blanks are replayed too (and hold their line), or wider drawing draws them.
        if (Measuring() && (nPiece != nLeft || nRest != nLeft)) {
            RecordBreak(nItem, nPiece, nRest);
            Holds(1);
        }
        // A cut that leaves text behind ends the line as wrapped. Justification spreads only lines
        // marked that way.
        nPos += nRest;
        m_x = MarkupAdd(m_x, nWidth);
        if (nPos < n)
            EndLine(1, TRUE);
    }
}

// The returned width can exceed nPieceWidth when justification spreads the piece.
int CMarkupRun::DrawPiece(CString sPiece, int nPieceWidth, int yText, int cyText)
{
    const HDC hDC = m_p.m_hDC;
    const HtmlLine& line = m_p.m_line;
    // The last piece of the line loses its trailing blanks, so that a
    // justified line ends flush with the right edge.
    if (nPieceWidth == m_nRemainWidth && sPiece.GetLength() > 0 && sPiece.GetAt(sPiece.GetLength() - 1) == L' ') {
        sPiece.TrimRight();
        SIZE size = { 0, 0 };
        if (sPiece.GetLength() > 0)
            ::GetTextExtentPoint32W(hDC, sPiece, sPiece.GetLength(), &size);
        m_nRemainBreaks = CountBlanks(sPiece, sPiece.GetLength());
        m_nRemainWidth += size.cx - nPieceWidth;
        nPieceWidth = size.cx;
    }
    int nExtra = 0;
    // Only wrapped justified lines are spread, so a paragraph's last line keeps its natural
    // spacing. The slack is the room left to the right edge minus the content not yet drawn. For
    // example, with the edge at 300, x at 100 and 150 still to draw, the slack is 50.
    if (line.nAlign == 3 && line.bWrapped)
        nExtra = (m_nW + m_rect.left - m_x) - m_nRemainWidth;
    // The piece's width is removed before drawing, so the remaining width now covers only the
    // pieces after it.
    m_nRemainWidth -= nPieceWidth;
    SIZE size = { 0, 0 };
    if (nExtra > 0 && m_nRemainBreaks > 0) {
        std::vector<int> dx;
        // MarkupJustifiedAdvances fills one advance per character and returns the spread width.
        // The hyperlink area then covers the wider text.
        size.cx = MarkupJustifiedAdvances(hDC, sPiece, sPiece.GetLength(), nExtra, m_nRemainBreaks, dx);
        m_p.AddHyperlinkArea(m_x, yText, m_x + size.cx, yText + cyText);
        ::ExtTextOutW(hDC, m_x, yText, 0, NULL, sPiece, static_cast<UINT>(sPiece.GetLength()), dx.data());
    } else {
        if (sPiece.GetLength() > 0)
            ::GetTextExtentPoint32W(hDC, sPiece, sPiece.GetLength(), &size);
        m_p.AddHyperlinkArea(m_x, yText, m_x + size.cx, yText + cyText);
        ::TextOutW(hDC, m_x, yText, sPiece, sPiece.GetLength());
    }
    // The blanks this piece used leave the remaining count, so the next piece spreads what is left
    // of the slack over the blanks after it.
    m_nRemainBreaks -= CountBlanks(sPiece, sPiece.GetLength());
    if (m_p.m_curStyle.m_bOverline && size.cx > 0) {
        // The overline is drawn by hand along the top of the text cell. Its pen is 2 px wide from
        // weight 700 up.
        HPEN hPen = ::CreatePen(PS_SOLID, m_p.m_curStyle.m_nWeight >= 700 ? 2 : 1, m_p.m_curStyle.m_crText);
        if (hPen != NULL) {
            HGDIOBJ hOld = ::SelectObject(hDC, hPen);
            ::MoveToEx(hDC, m_x, yText, NULL);
            ::LineTo(hDC, m_x + size.cx, yText);
            ::SelectObject(hDC, hOld);
            ::DeleteObject(hPen);
        }
    }
    return size.cx;
}

// LookupTag leaves the tag's style key in the current style's m_sTag and reports whether the tag
// closes. An empty key marks an object tag. Alignment ids 9 to 16 arriving with an empty key are
// dropped.
void CMarkupRun::HandleTag(CString sTag)
{
    CString sAttributes;
    SplitTagName(sTag, sAttributes);
    BOOL bClosing = FALSE;
    HtmlStyle& style = m_p.m_curStyle;
    const int nId = LookupTag(m_d.m_mapTags, sTag, style.m_sTag, bClosing);
    if (nId == MARKUP_TAG_NONE)
        return;
    if (style.m_sTag.IsEmpty()) {
        if (nId < MARKUP_TAG_LEFT || nId > MARKUP_TAG_BOTTOM)
            ObjectTag(nId, sAttributes);
        return;
    }
    if (!bClosing) {
        m_p.PushStyle();
        OpenStyleTag(nId, sTag, sAttributes);
        m_p.SelectStyle();
        return;
    }
    // When PopStyle reports no change, the font is not selected again. Either way, the key left by
    // LookupTag is cleared afterwards.
    if (m_p.PopStyle())
        m_p.SelectStyle();
    style.m_sTag.Empty();
}

void CMarkupRun::OpenStyleTag(int nId, const CString& sName, const CString& sAttributes)
{
    HtmlStyle& style = m_p.m_curStyle;
    switch (nId) {
    // Each bold doubles the weight until it passes 450, then it jumps to 900. So 400 becomes 800,
    // and 500 or a nested bold becomes 900.
    case MARKUP_TAG_BOLD: style.m_nWeight = style.m_nWeight > 450 ? 900 : style.m_nWeight * 2; break;
    // These three are toggles, so nesting the same tag twice turns the effect back off.
    case MARKUP_TAG_ITALIC: style.m_bItalic = !style.m_bItalic; break;
    case MARKUP_TAG_UNDERLINE: style.m_bUnderline = !style.m_bUnderline; break;
    case MARKUP_TAG_STRIKEOUT: style.m_bStrikeOut = !style.m_bStrikeOut; break;
    case MARKUP_TAG_FONT: ReadFontAttributes(sAttributes); break;
    case MARKUP_TAG_LEFT:
    case MARKUP_TAG_CENTER:
    case MARKUP_TAG_RIGHT:
    // The offset from LEFT matches the m_nAlign codes: center is 10 - 9 = 1.
    case MARKUP_TAG_JUSTIFY: style.m_nAlign = nId - MARKUP_TAG_LEFT; break;
    case MARKUP_TAG_BASELINE: style.m_nVAlign = 3; break;
    case MARKUP_TAG_TOP: style.m_nVAlign = 0; break;
    case MARKUP_TAG_VCENTER: style.m_nVAlign = 1; break;
    case MARKUP_TAG_BOTTOM: style.m_nVAlign = 2; break;
    case MARKUP_TAG_SHEET: m_p.ApplyStyleRule(style, sName); break;
    case MARKUP_TAG_SPAN: ReadSpanAttributes(sAttributes); break;
    case MARKUP_TAG_LINK: ReadLinkAttributes(sAttributes); break;
    default: break;
    }
}

void CMarkupRun::ReadFontAttributes(const CString& sAttributes)
{
    HtmlStyle& style = m_p.m_curStyle;
    ForEachAttribute(sAttributes, [&](const CString& sName, const CString& sValue) {
        if (sName == L"face") {
            style.m_sFace = ValueOrDefault(sValue, style.m_sFace);
        } else if (sName == L"size") {
            style.m_nSize = ParseSize(m_p.Values(), style.m_nSize, sValue, TRUE);
        } else if (sName == L"color") {
            // A disabled drawer replaces any colour with its disabled colour.
            style.m_crText = m_d.m_bIsEnabled ? ParseColor(m_p.Values(), style.m_crText, sValue) : m_d.m_crDisabled;
        } else if (sName == L"style") {
            ParseFontFlags(sValue, style);
        } else if (sName == L"weight") {
            style.m_nWeight = ParseFontWeight(sValue, style.m_nWeight);
        } else if (sName == L"bkgnd") {
            // An empty value, "transparent", or a disabled drawer turns the background off. Any
            // other value makes the background opaque in the parsed colour.
            if (!m_d.m_bIsEnabled || sValue.IsEmpty() || sValue == L"transparent") {
                style.m_nBkMode = TRANSPARENT;
            } else {
                style.m_nBkMode = OPAQUE;
                style.m_crBkgnd = ParseColor(m_p.Values(), style.m_crBkgnd, sValue);
            }
        }
    });
}

void CMarkupRun::ReadLinkAttributes(const CString& sAttributes)
{
    HtmlStyle& style = m_p.m_curStyle;
    // A tag with neither href nor msg becomes a message link with empty text. When both are given,
    // whichever comes last decides the kind and the text.
    style.m_nLinkKind = 2;
    style.m_sLink.Empty();
    ForEachAttribute(sAttributes, [&](const CString& sName, const CString& sValue) {
        if (sName == L"href") {
            style.m_nLinkKind = 1;
            style.m_sLink = sValue;
        } else if (sName == L"msg") {
            style.m_nLinkKind = 2;
            style.m_sLink = sValue;
        }
    });
    // Each link tag takes the next area number in text order. The link whose number equals the hot
    // area is styled by the "a:hover" rule.
    ++m_p.m_nCurArea;
    m_p.ApplyStyleRule(style, m_p.m_nCurArea == m_d.m_nHotArea ? L"a:hover" : L"a:link");
}

void CMarkupRun::ReadSpanAttributes(const CString& sAttributes)
{
    ForEachAttribute(sAttributes, [&](const CString& sName, const CString& sValue) {
        // Each class attribute applies the rule "." plus its value, in the order the attributes
        // appear.
        if (sName == L"class")
            m_p.ApplyStyleRule(m_p.m_curStyle, L"." + sValue);
    });
}
