// One layout pass of CMarkupDrawer: the text measured (which records its
// lines, tables and animations in the drawer) or drawn (which reads them back
// in the same order and paints). The state of the pass lives here for the
// length of one MeasureMarkup or DrawMarkup: the DC, the current style and
// its stack, the selected font, and the line, table, link and animation
// counters. The drawer keeps its settings and the records; nothing outside
// the drawer sees a pass.
//
// The class is split by concern:
//   MarkupPass.cpp       LayoutBody, the line machinery, styles, RenderRun
//   MarkupPassTable.cpp  tables, rows and cells
// One run of text and tags is a CMarkupRun (MarkupRun.h).
#pragma once

#include "toolkit/MarkupAttributes.h"
#include "toolkit/MarkupDrawer.h"

// Which of the two passes a layout is.
enum class MarkupMode
{
    Measure,  // lays the text out, records its lines, paints nothing
    Draw      // replays the recorded lines and paints
};

// The three tags a table is made of.
enum class MarkupTablePart
{
    Table,
    Row,
    Cell
};

class CMarkupPass
{
public:
    CMarkupPass(CMarkupDrawer& drawer, HDC hDC, MarkupMode mode);
    ~CMarkupPass();
    CMarkupPass(const CMarkupPass&) = delete;
    CMarkupPass& operator=(const CMarkupPass&) = delete;

    // Lays the drawer's prepared text out in the rectangle; the size it takes.
    CSize LayoutBody(CRect rect);

private:
    friend class CMarkupRun;

    bool Measuring() const { return m_nMode == MarkupMode::Measure; }
    // What reading a value takes now: the DC, the current font and the
    // drawer's colours, enabled state and image shadows.
    MarkupValueContext Values() const;

    int BeginLine(int x);
    void EndLine(int nCount, CSize& size, int& x, int& y);
    int PlaceText(int nTextHeight, int y);
    int PlaceObject(int nObjectHeight, int y);
    void AdvanceTab(int nCount, int& x);
    void SelectStyle();
    void AddHyperlinkArea(int left, int top, int right, int bottom);
    void SetDefaultStyle();
    void PushStyle();
    BOOL PopStyle();
    void ApplyStyleRule(HtmlStyle& style, const CString& sSelector);
    CSize RenderRun(const CString& sRun, CRect rect);
    CSize LayoutTable(const CString& sTable, CRect rect);
    CSize OpenTablePart(MarkupTablePart part, const MarkupSpan& text, int& nPos);
    void LayoutRow(const CString& sRow, CRect rcContent, HtmlTable& table, int nRow);
    void LayoutCell(const CString& sCell, CRect rcCell, HtmlTableCell& cell);

    CMarkupDrawer& m_drawer;  // settings, loaders, and the records below
    std::vector<HtmlTable>& m_arrTableRows;
    std::vector<HtmlLine>& m_arrLines;
    std::vector<HtmlArea>& m_arrAreas;
    std::vector<HtmlAnimation>& m_arrAnimations;

    const MarkupMode m_nMode;
    const HDC m_hDC;
    CRect m_rcOutput;
    HtmlStyle m_curStyle;
    std::vector<HtmlStyle> m_arrStyles;
    HtmlLine m_line;
    int m_nLineIndex;
    int m_nCurTable;
    int m_nCurArea;
    int m_nCurAnimation;
    TEXTMETRICW m_tm;
    LOGFONTW m_lf;
    HFONT m_hFont;  // owned
    HGDIOBJ m_hOldFont;
};
