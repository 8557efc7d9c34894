// Tables of the mark-up drawer on a memory DC: column widths and row heights
// from cells and spans, widening, borders, backgrounds and nested tables.
#include <gtest/gtest.h>

#include "tests/unit/MarkupLayoutSupport.h"

#include <algorithm>
#include <string>

namespace {

// The box of the pixels of exactly one colour, right and bottom exclusive; empty when there are none.
RECT BoxOf(const CMarkupCanvas& canvas, COLORREF cr)
{
    RECT rc = { canvas.Width(), canvas.Height(), 0, 0 };
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) == cr) {
                rc.left = std::min<LONG>(rc.left, x);
                rc.top = std::min<LONG>(rc.top, y);
                rc.right = std::max<LONG>(rc.right, x + 1);
                rc.bottom = std::max<LONG>(rc.bottom, y + 1);
            }
    if (rc.right <= rc.left)
        SetRectEmpty(&rc);
    return rc;
}

class MarkupTableTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(canvas.IsValid()); }

    HDC dc() const { return canvas.GetDC(); }

    // The colour the cell with number k is filled in by CellBoxes.
    static COLORREF CellColour(int k)
    {
        static const COLORREF colours[] = { RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                            RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 0) };
        return colours[k % 6];
    }

    // The boxes of the cells of a table text, in the order of their tags:
    // each cell is filled in a colour of its own, and the table is drawn at
    // nWidth (0: at its measured width, so that no column widens). The box
    // of a cell is as wide as the columns it spans and as high as its rows.
    std::vector<RECT> CellBoxes(const std::wstring& text, int nWidth = 0)
    {
        std::wstring coloured;
        int nCells = 0;
        for (size_t nPos = 0;;) {
            const size_t nCell = text.find(L"<td", nPos);
            if (nCell == std::wstring::npos) {
                coloured += text.substr(nPos);
                break;
            }
            wchar_t szColour[32];
            const COLORREF cr = CellColour(nCells++);
            _snwprintf(szColour, 32, L" height=1 bgcolor=#%02x%02x%02x", GetRValue(cr), GetGValue(cr), GetBValue(cr));
            szColour[31] = L'\0';
            coloured += text.substr(nPos, nCell + 3 - nPos) + szColour;
            nPos = nCell + 3;
        }
        const CSize size = MeasureText(drawer, dc(), coloured);
        canvas.Fill(RGB(255, 255, 255));
        DrawMeasured(drawer, dc(), 0, 0, nWidth > 0 ? nWidth : size.cx - 1, canvas.Height());
        std::vector<RECT> boxes;
        for (int k = 0; k < nCells; ++k)
            boxes.push_back(BoxOf(canvas, CellColour(k)));
        return boxes;
    }
    static int W(const RECT& rc) { return rc.right - rc.left; }
    static int H(const RECT& rc) { return rc.bottom - rc.top; }

    CMarkupCanvas canvas{ 400, 300 };
    CMarkupDrawer drawer;
};

TEST_F(MarkupTableTest, TwoByTwoWithSpacingIsTheSumOfItsColumnsAndGaps)
{
    const CSize size = MeasureText(drawer, dc(),
                                   L"<table cellspacing=2 cellpadding=0><tr><td width=40></td><td width=60></td></tr>"
                                   L"<tr><td></td><td></td></tr></table>");
    EXPECT_EQ(107 + 1, size.cx);  // 40 + 60 + 3 x 2 + 1, and the measure's extra pixel
    const std::vector<RECT> cells = CellBoxes(
        L"<table cellspacing=2 cellpadding=0><tr><td width=40></td><td "
        L"width=60></td></tr><tr><td></td><td></td></tr></table>");
    EXPECT_EQ(40, W(cells[0]));
    EXPECT_EQ(60, W(cells[1]));
}

TEST_F(MarkupTableTest, CellPaddingCountsOnBothSidesOfTheCell)
{
    const std::vector<RECT> cells = CellBoxes(L"<table><tr><td width=36></td><td width=56></td></tr></table>");
    EXPECT_EQ(40, W(cells[0]));  // the default padding is 2
    EXPECT_EQ(60, W(cells[1]));
}

TEST_F(MarkupTableTest, ASpanSpreadsWhatItLacksWithTheRestOnTheLastColumn)
{
    const std::vector<RECT> cells = CellBoxes(
        L"<table cellpadding=0><tr><td width=30></td><td width=40></td></tr>"
        L"<tr><td colspan=2 width=101></td></tr></table>");
    EXPECT_EQ(45, W(cells[0]));
    EXPECT_EQ(56, W(cells[1]));
}

TEST_F(MarkupTableTest, ARowSpanSpreadsWhatItLacksWithTheRestOnTheFirstRow)
{
    // Empty cells beside the span show each row's height and add none.
    const std::vector<RECT> cells = CellBoxes(
        L"<table cellpadding=0><tr><td rowspan=3 height=31></td><td width=1></td></tr>"
        L"<tr><td width=1></td></tr><tr><td width=1></td></tr></table>");
    EXPECT_EQ(11, H(cells[1]));
    EXPECT_EQ(10, H(cells[2]));
    EXPECT_EQ(10, H(cells[3]));
}

TEST_F(MarkupTableTest, SpansEndAtTheGrid)
{
    struct Case
    {
        const wchar_t* text;
        int cols;
        int rows;
    } cases[] = {
        { L"<table><tr><td rowspan=9>a</td><td>b</td></tr></table>", 2, 1 },
        { L"<table><tr><td colspan=1000000000>a</td></tr><tr><td>b</td></tr></table>", MARKUP_MAX_TABLE_SPAN, 2 },
        // The second row's cells are pushed past the last column by the span above.
        { L"<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every cell lies inside the table, in the columns and rows it has.
        const CSize size = MeasureText(drawer, dc(), c.text);
        const std::vector<RECT> cells = CellBoxes(c.text);
        for (const RECT& rc : cells) {
            EXPECT_LE(rc.right, size.cx - 1);
            EXPECT_LE(rc.bottom, size.cy - 1);
        }
        int nLeftmost = 0, nTopmost = 0;
        for (const RECT& rc : cells) {
            nLeftmost += (!IsRectEmpty(&rc) && rc.left <= 2) ? 1 : 0;
            nTopmost += (!IsRectEmpty(&rc) && rc.top <= 2) ? 1 : 0;
        }
        EXPECT_LE(nTopmost, c.cols);
        EXPECT_LE(nLeftmost, c.rows);
        EXPECT_TRUE(canvas.GuardsIntact());
    }
}

TEST_F(MarkupTableTest, OnlyColumnsWithoutAWidthWiden)
{
    const std::wstring text = L"<table cellpadding=0><tr><td width=40></td><td>x</td><td>y</td></tr></table>";
    const std::vector<RECT> measured = CellBoxes(text);
    const int x = W(measured[1]);
    const int y = W(measured[2]);
    const std::vector<RECT> widened = CellBoxes(text, 200);
    // Widened while drawing; the two separating pixels stay.
    const int nMissing = 200 - 2 - 40 - x - y;
    EXPECT_EQ(40, W(widened[0]));
    EXPECT_EQ(x + nMissing / 2, W(widened[1]));
    EXPECT_EQ(y + nMissing - nMissing / 2, W(widened[2]));
}

TEST_F(MarkupTableTest, AllFixedColumnsNeedNoSharing)
{
    const std::vector<RECT> cells =
        CellBoxes(L"<table cellpadding=0><tr><td width=40></td><td width=30></td></tr></table>", 200);
    EXPECT_EQ(40, W(cells[0]));
    EXPECT_EQ(30, W(cells[1]));
}

TEST_F(MarkupTableTest, ATableOfFixedColumnsKeepsItsWidthAndTakesItsAlignment)
{
    // 39 + the cell's own 1-pixel border on both sides + the table's.
    struct Case
    {
        const wchar_t* align;
        int left;
    } cases[] = { { L"left", 0 }, { L"center", (200 - 43) / 2 }, { L"right", 200 - 43 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        canvas.Fill(RGB(255, 255, 255));
        MeasureText(drawer, dc(),
                    std::wstring(L"<table align=") + c.align +
                        L" cellpadding=0 border=1 bordercolor=#ff0000><tr><td width=39></td></tr></table>");
        DrawMeasured(drawer, dc(), 0, 0, 200, 300);
        const RECT ink = canvas.InkBox(RGB(255, 255, 255));
        EXPECT_EQ(c.left, ink.left);
        EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(ink.left, ink.top + 1));
    }
}

TEST_F(MarkupTableTest, BorderStylesTakeTheirWidth)
{
    // A bordered table gives its cells a 1-pixel border too.
    struct Case
    {
        const wchar_t* attributes;
        int border;
    } cases[] = {
        { L"border=5", 5 },
        { L"border=5 borderstyle=dotted", 1 },
        { L"border=5 borderstyle=double", 3 },
        { L"borderstyle=double", 3 },
        { L"border=0 borderstyle=double", 3 },
        { L"border=0", 0 },
        { L"", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const CSize size = MeasureText(
            drawer, dc(),
            std::wstring(L"<table cellpadding=0 ") + c.attributes + L"><tr><td width=10 height=10></td></tr></table>");
        const int nCell = 10 + (c.border > 0 ? 2 : 0);
        EXPECT_EQ(nCell + 2 * c.border + 1, size.cx);
        EXPECT_EQ(nCell + 2 * c.border + 1, size.cy);
    }
}

TEST_F(MarkupTableTest, CellBordersReverseTheTableColours)
{
    MeasureText(drawer, dc(),
                L"<table border=1 cellspacing=4 cellpadding=2 bordercolorlight=#ff0000 bordercolordark=#0000ff>"
                L"<tr><td width=20 height=20></td></tr></table>");
    DrawMeasured(drawer, dc(), 0, 0, 60, 300);
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    // Table: light top and left, dark bottom and right.
    EXPECT_EQ(red, canvas.Pixel(0, 10));
    EXPECT_EQ(red, canvas.Pixel(10, 0));
    // Cell: 1 (border) + 4 (spacing) in; dark top and left, light bottom and right.
    EXPECT_EQ(blue, canvas.Pixel(5, 12));
    EXPECT_EQ(blue, canvas.Pixel(12, 5));
    // The cell is 20 + 2 x 2 + 2 x 1 = 26 wide and high; its column has a
    // width, so the table does not widen it.
    const int nCellRight = 5 + 26;
    const int nCellBottom = 5 + 26;
    EXPECT_EQ(red, canvas.Pixel(nCellRight, 12));
    EXPECT_EQ(red, canvas.Pixel(12, nCellBottom));
    EXPECT_EQ(blue, canvas.Pixel(5 + 26 + 4 + 1, 12));  // the table's right edge
}

TEST_F(MarkupTableTest, ACellColourFillsItWithoutAnEffect)
{
    MeasureText(drawer, dc(), L"<table cellpadding=0><tr><td width=30 height=30 bgcolor=#00ff00></td></tr></table>");
    DrawMeasured(drawer, dc(), 0, 0, 30, 300);
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(15, 15));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(15, 45));
}

TEST_F(MarkupTableTest, ANestedTableAddsToItsCellsContent)
{
    const std::wstring inner = L"<table cellpadding=0><tr><td width=25 height=17></td></tr></table>";
    const CSize innerSize = MeasureText(drawer, dc(), inner);
    const CSize size = MeasureText(drawer, dc(), L"<table cellpadding=3><tr><td>" + inner + L"</td></tr></table>");
    // The cell holds the inner table and its padding on both sides.
    EXPECT_EQ(CSize(innerSize.cx - 1 + 6 + 1, innerSize.cy - 1 + 6 + 1), size);
    const std::vector<RECT> cells = CellBoxes(L"<table cellpadding=3><tr><td>" + inner + L"</td></tr></table>");
    ASSERT_EQ(2u, cells.size());
    EXPECT_EQ(innerSize.cx - 1 + 6, W(cells[0]));
    EXPECT_EQ(innerSize.cx - 1, W(cells[1]));
    EXPECT_EQ(3, cells[1].left - cells[0].left);
    EXPECT_EQ(3, cells[1].top - cells[0].top);
    DrawMeasured(drawer, dc(), 0, 0, 200, 300);
    EXPECT_TRUE(canvas.GuardsIntact());
}

TEST_F(MarkupTableTest, TwoTablesAreNumberedInOrderAndTheRunBetweenStandsOnItsOwnLine)
{
    const int nLine = MeasureText(drawer, dc(), L"x").cy - 1;
    const std::wstring text =
        L"<table cellpadding=0><tr><td height=10></td></tr></table>mid<table "
        L"cellpadding=0><tr><td height=20></td></tr></table>";
    const CSize size = MeasureText(drawer, dc(), text);
    EXPECT_EQ(10 + nLine + 20 + 1, size.cy);
    const std::vector<RECT> cells = CellBoxes(text);
    ASSERT_EQ(2u, cells.size());
    EXPECT_EQ(10, H(cells[0]));
    EXPECT_EQ(20, H(cells[1]));
    EXPECT_EQ(10 + nLine, cells[1].top);
}

TEST_F(MarkupTableTest, AnUnterminatedTableTakesTheRestOfTheText)
{
    const int nLine = MeasureText(drawer, dc(), L"x").cy - 1;
    const std::wstring text = L"before<table cellpadding=0><tr><td>in<br>the<br>cell";
    const CSize size = MeasureText(drawer, dc(), text);
    EXPECT_EQ(nLine + 3 * nLine + 1, size.cy);
    const std::vector<RECT> cells = CellBoxes(text);
    ASSERT_EQ(1u, cells.size());
    EXPECT_EQ(3 * nLine, H(cells[0]));
    DrawMeasured(drawer, dc(), 0, 0, 400, 300);
    EXPECT_TRUE(canvas.GuardsIntact());
}

TEST_F(MarkupTableTest, CellTextIsAlignedInTheWidenedCell)
{
    const CSize size =
        MeasureText(drawer, dc(), L"<table cellpadding=0><tr><td align=right><a href=x>word</a></td></tr></table>");
    const int w = size.cx - 1;
    DrawMeasured(drawer, dc(), 0, 0, 200, 300);
    const RECT box = AreaBox(drawer, 200, 300);
    EXPECT_EQ(200 - w, box.left);
}

std::string Str(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

// Measured, then drawn into a rectangle of the measured size, through the
// drawer's entry points only.
CSize MeasureAndDraw(CMarkupDrawer& drawer, CMarkupCanvas& canvas, const std::wstring& text)
{
    canvas.Fill(RGB(255, 255, 255));
    const CSize size = MeasureText(drawer, canvas.GetDC(), text);
    DrawMeasured(drawer, canvas.GetDC(), 0, 0, size.cx, size.cy);
    return size;
}

TEST_F(MarkupTableTest, ASpanningCellTakesTheSpacingAndTheSeparatingPixelOfTheColumnsAndRowsItSpans)
{
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0), green = RGB(0, 160, 0);
    // Columns 20, 30 and 10 wide, rows 10 high, spacing 3: each cell starts
    // 3 + 1 past the one before it.
    MeasureAndDraw(drawer, canvas,
                   L"<table cellspacing=3 cellpadding=0><tr>"
                   L"<td width=20 height=10 bgcolor=#ff0000></td><td width=30 height=10 bgcolor=#0000ff></td>"
                   L"<td rowspan=2 width=10 bgcolor=#ffff00></td></tr>"
                   L"<tr><td colspan=2 height=10 bgcolor=#00a000></td></tr></table>");
    EXPECT_EQ("(3, 3, 23, 13)", Str(BoxOf(canvas, red)));
    EXPECT_EQ("(27, 3, 57, 13)", Str(BoxOf(canvas, blue)));
    EXPECT_EQ("(61, 3, 71, 27)", Str(BoxOf(canvas, yellow)));  // 10 + 10 + 3 + 1 high
    EXPECT_EQ("(3, 17, 57, 27)", Str(BoxOf(canvas, green)));   // 20 + 30 + 3 + 1 wide
}

TEST_F(MarkupTableTest, ACellsVerticalAlignmentMovesItsContentDown)
{
    const int nSide = 12;
    CFrameStrip image(nSide, { RGB(255, 0, 0) });
    ASSERT_TRUE(image.IsValid());
    struct Case
    {
        const wchar_t* valign;
        int top;
    } cases[] = {
        { L"top", 0 },
        { L"middle", (40 - nSide) / 2 },
        { L"bottom", 40 - nSide },
        { L"baseline", 0 },  // a cell takes it as top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.valign)));
        MeasureAndDraw(drawer, canvas,
                       std::wstring(L"<table cellpadding=0><tr><td height=40 valign=") + c.valign +
                           L"><a href=x><bmp handle=" + image.Handle() + L"></a></td></tr></table>");
        const RECT area = AreaBox(drawer, canvas.Width(), canvas.Height());
        EXPECT_EQ(c.top, area.top);
        EXPECT_EQ(c.top + nSide, area.bottom);
    }
}

TEST_F(MarkupTableTest, ATableWithoutRowsDrawsOnlyItsBackgroundAndBorder)
{
    const CSize size =
        MeasureAndDraw(drawer, canvas, L"<table border=1 bordercolor=#ff0000 bgcolor=#00a000 cellspacing=4></table>");
    // Drawn as wide and high as measured: the background under the border,
    // whose right and bottom strokes stand on the table's right and bottom edges.
    const int t = size.cx - 1;
    ASSERT_GT(t, 2);
    EXPECT_EQ(size.cx, size.cy);
    EXPECT_EQ(Str(RECT{ 0, 0, t + 1, t + 1 }), Str(canvas.InkBox(RGB(255, 255, 255))));
    EXPECT_EQ(Str(RECT{ 1, 1, t, t }), Str(BoxOf(canvas, RGB(0, 160, 0))));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(0, 0));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(t, t));
}

TEST_F(MarkupTableTest, TablesNestedDeeperThan32AreLeftOut)
{
    auto Nested = [](int nDepth) {
        std::wstring text = L"<a href=y>yy</a>";
        for (int i = 0; i < nDepth; ++i)
            text += L"<table cellpadding=0><tr><td>";
        text += L"<a href=x>x</a>";
        for (int i = 0; i < nDepth; ++i)
            text += L"</td></tr></table>";
        return text;
    };
    const int H = MeasureText(drawer, dc(), L"x").cy - 1;
    const int w = std::max(LaidOutWidth(drawer, dc(), L"x"), LaidOutWidth(drawer, dc(), L"yy"));
    struct Case
    {
        int nDepth;
        bool bDrawn;
    } cases[] = { { 1, true }, { 32, true }, { 33, false }, { 5000, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.nDepth);
        const CSize size = MeasureAndDraw(drawer, canvas, Nested(c.nDepth));
        EXPECT_EQ(CSize(w + 1, (c.bDrawn ? 2 * H : H) + 1), size);
        std::vector<int> links = AreaMap(drawer, canvas.Width(), canvas.Height());
        std::sort(links.begin(), links.end());
        links.erase(std::unique(links.begin(), links.end()), links.end());
        EXPECT_EQ(c.bDrawn ? 3u : 2u, links.size());  // none (-1), "yy" and perhaps "x"
        EXPECT_TRUE(canvas.GuardsIntact());
    }
}

}  // namespace
