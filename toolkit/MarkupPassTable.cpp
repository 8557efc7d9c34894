// Tables of a layout pass: LayoutTable, LayoutRow and LayoutCell measure the
// cells into a table record, then place and paint them from it, with spans,
// widening, alignment, backgrounds, borders and nested tables.
#include "toolkit/MarkupPass.h"

#include "toolkit/MarkupExtent.h"

#include <algorithm>
#include <tuple>

namespace {

// A grid larger than any tooltip needs is cut to these, so that a text full
// of rows or of huge spans cannot make a record too large to hold.
const int kMaxTableRows = 4096;
// Rows are cut so that rows times columns stays within this: a grid of n columns keeps at most
// 65536 / n rows.
const int kMaxTableCells = 1 << 16;
// Tables nested deeper than this are left out: each level is a recursion.
const int kMaxTableDepth = 32;

// Counts the LayoutTable calls under way on this thread; a nested table recurses through
// LayoutCell back into LayoutTable.
thread_local int t_nTableDepth = 0;

// Raises the depth for the life of one LayoutTable call and lowers it on every return, the early
// one included.
class CTableDepth
{
public:
    CTableDepth() { ++t_nTableDepth; }
    ~CTableDepth() { --t_nTableDepth; }
    CTableDepth(const CTableDepth&) = delete;
    CTableDepth& operator=(const CTableDepth&) = delete;
    // Checked after the count is raised: the outermost table is depth 1, so depth 33 is the first
    // level left out.
    bool TooDeep() const { return t_nTableDepth > kMaxTableDepth; }
};

// What a table's border takes on each side: a double border draws two
// strokes 2 x width apart, so three widths.
int BorderExtent(const HtmlStyle& style)
{
    // No border style or a width of zero or less takes nothing; a width of 2 with style 6 takes 6
    // on each side.
    if (style.m_nBorderStyle == 0 || style.m_nBorderWidth <= 0)
        return 0;
    return MarkupClampExtent(static_cast<long long>(style.m_nBorderWidth) * (style.m_nBorderStyle == 6 ? 3 : 1));
}

// Adds values[nFirst, nFirst + nCount), stopping at the vector's end; the long long total keeps
// many large sizes from overflowing int.
long long Sum(const std::vector<int>& values, int nFirst, int nCount)
{
    long long n = 0;
    for (int i = nFirst; i < nFirst + nCount && i < static_cast<int>(values.size()); ++i)
        n += values[static_cast<size_t>(i)];
    return n;
}

// Width (or height) of a table from its columns (rows), the spacing between
// them (and a pixel apart), and the border on both sides.
int TableExtent(const std::vector<int>& sizes, int nSpacing, int nBorder)
{
    // Example: columns {10, 20}, spacing 2, border 1 give 30 + 3 * 2 + 1 + 2 = 39; no columns
    // still take one spacing and both borders.
    const long long n = static_cast<long long>(sizes.size());
    return MarkupClampExtent(Sum(sizes, 0, static_cast<int>(n)) + (n + 1) * nSpacing + std::max(0LL, n - 1) +
                             2LL * nBorder);
}

// The attribute text of the tag that the text starts with.
CString LeadingTagAttributes(MarkupSpan text, int& nPos)
{
    // LayoutCell starts the cell's content at the nPos this leaves.
    CString sTag;
    CString sAttributes;
    GetNextRun(text, nPos, sTag);
    SplitTagName(sTag, sAttributes);
    return sAttributes;
}

// Spreads what the cells spanning several columns (rows) need over the
// columns (rows) they span, narrowest spans first, rows then columns in order.
// bColumns: the remainder goes to the last column of a span; for rows, to the
// first row of a span.
void SpreadSpans(HtmlTable& table, bool bColumns)
{
    std::vector<int>& sizes = bColumns ? table.arrColWidths : table.arrRowHeights;
    // Entries are (span, row, column), so sorting orders them by span first, then row, then
    // column.
    std::vector<std::tuple<int, int, int>> order;
    for (size_t r = 0; r < table.arrRows.size(); ++r)
        for (size_t c = 0; c < table.arrRows[r].size(); ++c) {
            const HtmlTableCell& cell = table.arrRows[r][c];
            const int nSpan = bColumns ? cell.nColSpan : cell.nRowSpan;
            // Slots covered by another cell's span hold -1 and are passed by.
            if (nSpan >= 1)
                order.emplace_back(nSpan, static_cast<int>(r), static_cast<int>(c));
        }
    std::sort(order.begin(), order.end());
    for (const auto& entry : order) {
        const int nSpan = std::get<0>(entry);
        const int r = std::get<1>(entry);
        const int c = std::get<2>(entry);
        const HtmlTableCell& cell = table.arrRows[static_cast<size_t>(r)][static_cast<size_t>(c)];
        const int nFirst = bColumns ? c : r;
        // A span is cut at the grid's last column (row).
        const int nCount = std::min<int>(nSpan, static_cast<int>(sizes.size()) - nFirst);
        if (nCount <= 0)
            continue;
        const int nNeed = bColumns ? cell.nCellWidth : cell.nCellHeight;
        // Every column under a cell with a set width is marked fixed, so LayoutTable's widening
        // passes it by.
        if (bColumns && cell.bFixed)
            for (int k = nFirst; k < nFirst + nCount; ++k)
                table.arrFixedCols[static_cast<size_t>(k)] = 1;
        // A cell in one column (row) only raises that column (row) to what it needs.
        if (nCount == 1) {
            sizes[static_cast<size_t>(nFirst)] = std::max(sizes[static_cast<size_t>(nFirst)], nNeed);
            continue;
        }
        const long long nHave = Sum(sizes, nFirst, nCount);
        // A wider span grows its columns only when together they fall short. Example: need 25 over
        // 10 + 10 leaves 5; each takes 2 and the last column the remaining 1, giving 12 and 13
        // (rows: 13 and 12).
        if (nHave >= nNeed)
            continue;
        const int nDiff = static_cast<int>(nNeed - nHave);
        for (int k = nFirst; k < nFirst + nCount; ++k)
            sizes[static_cast<size_t>(k)] += nDiff / nCount;
        sizes[static_cast<size_t>(bColumns ? nFirst + nCount - 1 : nFirst)] += nDiff % nCount;
    }
}

}  // namespace

CSize CMarkupPass::LayoutTable(const CString& sTable, CRect rect)
{
    // Too deep returns before the table number is raised, so neither pass counts the table and
    // later numbers stay the same in both.
    CTableDepth depth;
    if (depth.TooDeep())
        return CSize(0, 0);
    // Tables are numbered in the order the pass meets them, so the drawing pass reads the record
    // the measuring pass stored under the same number.
    ++m_nCurTable;
    CSize result(0, 0);
    const MarkupSpan text(sTable);

    if (Measuring()) {
        // The grid's columns come in cx and its rows in cy.
        const CSize grid = MeasureTableGrid(Values(), text);
        int nCols = std::max(0, std::min<int>(grid.cx, MARKUP_MAX_TABLE_SPAN));
        int nRows = std::max(0, std::min<int>(grid.cy, kMaxTableRows));
        if (nCols > 0 && nRows > kMaxTableCells / nCols)
            nRows = kMaxTableCells / nCols;
        // A grid without rows or without columns keeps neither.
        if (nCols == 0 || nRows == 0)
            nCols = nRows = 0;
        // A fresh record for this number: every size starts at zero and no column is fixed.
        HtmlTable record;
        record.arrRows.assign(static_cast<size_t>(nRows), std::vector<HtmlTableCell>(static_cast<size_t>(nCols)));
        record.arrColWidths.assign(static_cast<size_t>(nCols), 0);
        record.arrRowHeights.assign(static_cast<size_t>(nRows), 0);
        record.arrFixedCols.assign(static_cast<size_t>(nCols), 0);
        if (static_cast<size_t>(m_nCurTable) >= m_arrTableRows.size())
            m_arrTableRows.resize(static_cast<size_t>(m_nCurTable) + 1);
        m_arrTableRows[static_cast<size_t>(m_nCurTable)] = record;
    }
    // A copy: nested tables append records, which moves the list. A table the
    // measuring pass did not record is drawn without rows.
    const int nIndex = m_nCurTable;
    HtmlTable table;
    if (static_cast<size_t>(nIndex) < m_arrTableRows.size())
        table = m_arrTableRows[static_cast<size_t>(nIndex)];
    // Rows are the fewer of the two lists, so a record whose lists differ is never read past
    // either.
    const int nCols = static_cast<int>(table.arrColWidths.size());
    const int nRows = static_cast<int>(std::min(table.arrRows.size(), table.arrRowHeights.size()));
    if (table.arrFixedCols.size() != static_cast<size_t>(nCols))
        table.arrFixedCols.assign(static_cast<size_t>(nCols), 0);

    int nPos = 0;
    // Pushes the table's style and applies its rule and attributes; SelectStyle then puts its font
    // and colours into the DC.
    OpenTablePart(MarkupTablePart::Table, text, nPos);
    SelectStyle();

    // The table's padding is the spacing between cells and between the cells and the border.
    const int nSpacing = m_curStyle.m_nPadding;
    const int nBorder = BorderExtent(m_curStyle);
    CRect rcContent(rect.left, rect.top, rect.left, rect.top);
    CRect rcTable;
    if (!Measuring()) {
        int nWidth = TableExtent(table.arrColWidths, nSpacing, nBorder);
        const int nHeight = TableExtent(table.arrRowHeights, nSpacing, nBorder);
        const int W = rect.Width();
        // A narrower table is widened to the rectangle over its columns without a set width.
        // Example: 10 missing over 3 free columns gives 3, 7 / 2 = 3, then 4.
        if (nWidth < W) {
            int nFree = 0;
            for (int c = 0; c < nCols; ++c)
                nFree += table.arrFixedCols[static_cast<size_t>(c)] ? 0 : 1;
            int nMissing = W - nWidth;
            for (int c = 0; c < nCols && nFree > 0; ++c) {
                if (table.arrFixedCols[static_cast<size_t>(c)])
                    continue;
                const int nTake = nMissing / nFree;
                table.arrColWidths[static_cast<size_t>(c)] += nTake;
                nMissing -= nTake;
                --nFree;
            }
            nWidth = TableExtent(table.arrColWidths, nSpacing, nBorder);
        }
        int nLeft = rect.left;
        // Alignment 1 centres the table and 2 sets it against the right edge; a table as wide as
        // the rectangle or wider starts at its left.
        if (nWidth < W) {
            if (m_curStyle.m_nAlign == 1)
                nLeft = rect.left + (W - nWidth) / 2;
            else if (m_curStyle.m_nAlign == 2)
                nLeft = rect.right - nWidth;
        }
        rcTable.SetRect(nLeft, rect.top, MarkupAdd(nLeft, nWidth), MarkupAdd(rect.top, nHeight));

        // A background effect takes precedence; a background image is drawn only when there is no
        // effect.
        if (m_curStyle.m_nBkEffect >= 0)
            m_drawer.m_drawManager.FillEffect(m_hDC, rcTable, m_curStyle.m_nBkEffect, m_curStyle.m_crBkgnd,
                                              m_curStyle.m_crBkgndMid, m_curStyle.m_crBkgndEnd, 5, 0);
        else if (!m_curStyle.m_sBkImage.IsEmpty())
            m_drawer.DrawBackgroundImage(m_hDC, Values(), rcTable, m_curStyle.m_sBkImage);
        if (m_curStyle.m_nBorderWidth >= 1 && m_curStyle.m_nBorderStyle != 0) {
            const COLORREF crLight = m_drawer.m_bIsEnabled ? m_curStyle.m_crBorderLight : m_drawer.m_crDisabled;
            const COLORREF crDark = m_drawer.m_bIsEnabled ? m_curStyle.m_crBorderDark : m_drawer.m_crDisabled;
            m_drawer.m_drawManager.DrawRectangle(m_hDC, rcTable.left, rcTable.top, rcTable.right, rcTable.bottom,
                                                 crLight, crDark, m_curStyle.m_nBorderStyle, m_curStyle.m_nBorderWidth);
        }
        // Cells are placed inside the border; while measuring, rcContent stays an empty rectangle
        // at the corner of rect.
        rcContent = rcTable;
        rcContent.DeflateRect(nBorder, nBorder);
    }

    if (nRows > 0 && nCols > 0) {
        nPos = 1;  // past the '<' of the table's own tag
        for (int r = 0; r < nRows; ++r) {
            // Fewer rows in the text than in the record leave the rest unvisited.
            if (!FindNextRow(text, nPos))
                break;
            int nRowEnd = nPos;
            SkipTableRow(text, nRowEnd);
            LayoutRow(text.Mid(nPos, nRowEnd - nPos), rcContent, table, r);
            // The next search starts a little past the row's end, never beyond the text.
            nPos = std::min(nRowEnd + 4, text.n);
        }
    }

    if (Measuring()) {
        // Spans are spread only once every cell has been measured: columns first, then rows.
        SpreadSpans(table, true);
        SpreadSpans(table, false);
        result.cx = TableExtent(table.arrColWidths, nSpacing, nBorder);
        result.cy = TableExtent(table.arrRowHeights, nSpacing, nBorder);
    } else {
        // While drawing, the size is the rectangle drawn, widening included.
        result = rcTable.Size();
    }

    // The copy goes back into the record at its number, which nested tables may have moved.
    if (static_cast<size_t>(nIndex) < m_arrTableRows.size())
        m_arrTableRows[static_cast<size_t>(nIndex)] = table;
    // PopStyle restores the pushed table style only when the tags match, then SelectStyle returns
    // its font and colours to the DC.
    m_curStyle.m_sTag = L"table";
    PopStyle();
    SelectStyle();
    return result;
}

// A table, row or cell takes its tag's rule over the style of what holds it,
// then its own leading tag's attributes; a cell's size is its own alone. The
// caller pops the style when the part ends.
CSize CMarkupPass::OpenTablePart(MarkupTablePart part, const MarkupSpan& text, int& nPos)
{
    const wchar_t* const pszTag = part == MarkupTablePart::Table ? L"table"
                                  : part == MarkupTablePart::Row ? L"tr"
                                                                 : L"td";
    // The tag is set before the push, so the pushed entry carries it and the matching PopStyle can
    // find it.
    m_curStyle.m_sTag = pszTag;
    PushStyle();
    ApplyStyleRule(m_curStyle, pszTag);
    // A row's or table's set size does not pass into its cells.
    if (part == MarkupTablePart::Cell) {
        m_curStyle.m_nWidth = 0;
        m_curStyle.m_nHeight = 0;
    }
    // Returns what the attributes give; LayoutCell takes it as the cell's spans, columns in cx and
    // rows in cy.
    return ParseTableAttributes(Values(), LeadingTagAttributes(text, nPos),
                                part == MarkupTablePart::Table ? TRUE : FALSE, m_curStyle);
}

void CMarkupPass::LayoutRow(const CString& sRow, CRect rcContent, HtmlTable& table, int nRow)
{
    const MarkupSpan text(sRow);
    int nTagEnd = 0;
    OpenTablePart(MarkupTablePart::Row, text, nTagEnd);
    SelectStyle();

    const int nCols = static_cast<int>(table.arrColWidths.size());
    const int nRows = static_cast<int>(table.arrRowHeights.size());
    std::vector<HtmlTableCell>& cells = table.arrRows[static_cast<size_t>(nRow)];
    // Spacing here is the padding of the row's style.
    const int s = m_curStyle.m_nPadding;
    // Drawing: where each column starts, and where this row starts.
    std::vector<long long> colLeft;
    long long nRowTop = 0;
    if (!Measuring()) {
        // Column starts with a pixel between columns. Example: left 0, spacing 2, widths {10, 20}
        // give 2, 15 and 38.
        colLeft.resize(static_cast<size_t>(nCols) + 1);
        colLeft[0] = static_cast<long long>(rcContent.left) + s;
        for (int c = 0; c < nCols; ++c)
            colLeft[static_cast<size_t>(c) + 1] =
                colLeft[static_cast<size_t>(c)] + table.arrColWidths[static_cast<size_t>(c)] + s + 1;
        // The row starts below all rows above it, each with its spacing and pixel.
        nRowTop = static_cast<long long>(rcContent.top) + s;
        for (int r = 0; r < nRow; ++r)
            nRowTop += table.arrRowHeights[static_cast<size_t>(r)] + s + 1;
    }

    int c = 0;
    int nPos = 3;  // past "<tr"
    while (FindNextCell(text, nPos, text.n)) {
        // Passes the slots that spans from the left or from rows above cover.
        while (c < nCols && cells[static_cast<size_t>(c)].nColSpan == -1)
            ++c;
        // Cells that the rows above push past the last column have no slot.
        if (c >= nCols)
            break;
        int nCellEnd = nPos;
        SkipTableCell(text, nCellEnd);
        HtmlTableCell& cell = cells[static_cast<size_t>(c)];
        CRect rcCell;
        if (!Measuring()) {
            // The record's spans are cut again at the grid's edges, so a record that does not fit
            // is never read past its lists.
            const int nColSpan = std::max(1, std::min(cell.nColSpan, nCols - c));
            const int nRowSpan = std::max(1, std::min(cell.nRowSpan, nRows - nRow));
            const long long nLeft = colLeft[static_cast<size_t>(c)];
            const long long nTop = nRowTop;
            // A spanned cell also covers the gaps between its columns (rows). Example: two columns
            // of 10 and 20 from left 2 with spacing 2 end at 2 + 30 + 3 = 35.
            rcCell.SetRect(
                MarkupClampExtent(nLeft), MarkupClampExtent(nTop),
                MarkupClampExtent(nLeft + Sum(table.arrColWidths, c, nColSpan) + (nColSpan - 1LL) * (s + 1)),
                MarkupClampExtent(nTop + Sum(table.arrRowHeights, nRow, nRowSpan) + (nRowSpan - 1LL) * (s + 1)));
        }
        LayoutCell(text.Mid(nPos, nCellEnd - nPos), rcCell, cell);
        // Each slot the cell covers, apart from its own, is marked -1 so later cells of this row
        // and later rows pass it by.
        if (Measuring()) {
            // Spans end at the grid's edges.
            cell.nColSpan = std::max(1, std::min(cell.nColSpan, nCols - c));
            cell.nRowSpan = std::max(1, std::min(cell.nRowSpan, nRows - nRow));
            for (int r = nRow; r < nRow + cell.nRowSpan; ++r)
                for (int k = c; k < c + cell.nColSpan; ++k) {
                    if (r == nRow && k == c)
                        continue;
                    HtmlTableCell& covered = table.arrRows[static_cast<size_t>(r)][static_cast<size_t>(k)];
                    covered.nColSpan = -1;
                    covered.nRowSpan = -1;
                }
        }
        // At least one step, whatever span the slot holds.
        c += std::max(1, cells[static_cast<size_t>(c)].nColSpan);
        nPos = std::min(nCellEnd + 4, text.n);
    }

    // Pops the row's style when the tags match and selects it again.
    m_curStyle.m_sTag = L"tr";
    PopStyle();
    SelectStyle();
}

void CMarkupPass::LayoutCell(const CString& sCell, CRect rcCell, HtmlTableCell& cell)
{
    const MarkupSpan text(sCell);
    // Cleared first, so the cell's own layout never starts from sizes left over from a previous
    // pass.
    if (Measuring()) {
        cell.nContentWidth = 0;
        cell.nContentHeight = 0;
    }
    int nPos = 0;
    const CSize span = OpenTablePart(MarkupTablePart::Cell, text, nPos);
    // The set width and height are held within 0 and MARKUP_MAX_EXTENT.
    const int nWidth = std::max(0, std::min(m_curStyle.m_nWidth, MARKUP_MAX_EXTENT));
    const int nHeight = std::max(0, std::min(m_curStyle.m_nHeight, MARKUP_MAX_EXTENT));
    // Margin plus border width, taken on each side of the content.
    const int nInset = MarkupAdd(m_curStyle.m_nMargin, m_curStyle.m_nBorderWidth);

    CRect rcContent;
    if (Measuring()) {
        cell.nColSpan = span.cx;
        cell.nRowSpan = span.cy;
        cell.nContentWidth = nWidth;
        cell.nContentHeight = 0;
        // A cell with a set width fixes the columns it spans.
        cell.bFixed = nWidth > 0 ? 1 : 0;
        // Runs are measured against a rectangle as wide as the set width, so text wraps at it.
        rcContent.SetRect(rcCell.left, rcCell.top, MarkupAdd(rcCell.left, nWidth), rcCell.top);
    } else {
        // Cells take a background effect only, never a background image.
        if (m_curStyle.m_nBkEffect >= 0)
            m_drawer.m_drawManager.FillEffect(m_hDC, rcCell, m_curStyle.m_nBkEffect, m_curStyle.m_crBkgnd,
                                              m_curStyle.m_crBkgndMid, m_curStyle.m_crBkgndEnd, 5, 0);
        if (m_curStyle.m_nBorderStyle != 0) {
            // A cell's border is lit from the other side than its table's.
            const COLORREF crDark = m_drawer.m_bIsEnabled ? m_curStyle.m_crBorderDark : m_drawer.m_crDisabled;
            const COLORREF crLight = m_drawer.m_bIsEnabled ? m_curStyle.m_crBorderLight : m_drawer.m_crDisabled;
            // The cell's border is always one pixel wide, whatever width its style sets.
            m_drawer.m_drawManager.DrawRectangle(m_hDC, rcCell.left, rcCell.top, rcCell.right, rcCell.bottom, crDark,
                                                 crLight, m_curStyle.m_nBorderStyle, 1);
        }
        rcContent = rcCell;
        rcContent.DeflateRect(nInset, nInset);
        // Alignment 1 centres the content and 2 sets it at the bottom. Example: top 0, bottom 40,
        // content 20 give top 10 or top 20.
        if (m_curStyle.m_nVAlign == 1)
            rcContent.top += (rcContent.bottom - cell.nContentHeight - rcContent.top) / 2;
        else if (m_curStyle.m_nVAlign == 2)
            rcContent.top = rcContent.bottom - cell.nContentHeight;
    }

    int nContentWidth = cell.nContentWidth;
    long long nContentHeight = 0;
    // As in LayoutBody: runs of text between nested tables, each item placed below the last.
    while (nPos < text.n) {
        int nTable = nPos;
        const BOOL bTable = FindTag(L"table", nTable, text);
        if (!bTable)
            nTable = text.n;
        CSize item(0, 0);
        if (nTable > nPos) {
            item = RenderRun(text.Mid(nPos, nTable - nPos), rcContent);
            rcContent.top = MarkupAdd(rcContent.top, item.cy);
            nContentWidth = std::max<int>(nContentWidth, item.cx);
            nContentHeight += item.cy;
        }
        if (!bTable)
            break;
        int nEnd = nTable;
        FindTableEnd(nEnd, text);
        int nNext = text.n;
        if (nEnd < text.n) {
            int nGt = nEnd;
            ScanToChars(text, nGt, L">");
            nNext = nGt < text.n ? nGt + 1 : text.n;
        }
        // A nested table recurses here, raising the table number and the depth.
        item = LayoutTable(text.Mid(nTable, nNext - nTable), rcContent);
        rcContent.top = MarkupAdd(rcContent.top, item.cy);
        nContentWidth = std::max<int>(nContentWidth, item.cx);
        nContentHeight += item.cy;
        nPos = nNext;
    }

    if (Measuring()) {
        cell.nContentWidth = nContentWidth;
        cell.nContentHeight = MarkupClampExtent(nContentHeight);
        // Example: content 50, no set width, margin 2 and border 1 give 50 + 2 * 3 = 56.
        cell.nCellWidth = MarkupAdd(std::max(nContentWidth, nWidth), 2LL * nInset);
        cell.nCellHeight = MarkupAdd(std::max(cell.nContentHeight, nHeight), 2LL * nInset);
    }
    // Pops the cell's style when the tags match and selects it again.
    m_curStyle.m_sTag = L"td";
    PopStyle();
    SelectStyle();
}
