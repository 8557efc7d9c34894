// The scanners under the layout: attributes, tag search with escaped '<',
// table structure with nesting, and the property-value primitives.
#include "tests/unit/MarkupWords.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
// Casts each wide character to char, which keeps the ASCII test texts intact for comparing and for
// failure messages.
std::string Narrow(const CString& s)
{
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i)
        out += (char)s.GetAt(i);
    return out;
}

typedef std::vector<std::pair<std::string, std::string>> Attributes;

// Calls GetNextAttribute with the shared position until it reports an empty name; the cap of 100
// calls ends the loop should the scanner keep reporting names.
Attributes ReadAttributes(const wchar_t* pszText)
{
    CString text(pszText);
    Attributes found;
    int nPos = 0;
    for (int nGuard = 0; nGuard < 100; ++nGuard) {
        CString sName;
        CString sValue = GetNextAttribute(text, nPos, sName);
        // An empty name is the only end signal, so "" and "   " both give no attributes.
        if (sName.IsEmpty())
            break;
        found.push_back(std::make_pair(Narrow(sName), Narrow(sValue)));
    }
    return found;
}

// Gives the position FindTag leaves in nPos on success, or -1 on failure; nFrom is where the
// search starts.
int Find(const wchar_t* pszName, const wchar_t* pszText, int nFrom = 0)
{
    int nPos = nFrom;
    CString text(pszText);
    return FindTag(pszName, nPos, text) ? nPos : -1;
}
}  // namespace

TEST(MarkupScanTest, Attributes)
{
    struct Case
    {
        const wchar_t* pszText;
        Attributes attributes;
    };
    const Case cases[] = {
        { L"href=x msg=y", { { "href", "x" }, { "msg", "y" } } },
        { L"href=\"a b\" x='c d'", { { "href", "a b" }, { "x", "c d" } } },
        { L"href='it\"s' y=1", { { "href", "it\"s" }, { "y", "1" } } },
        { L"nowrap width=5", { { "nowrap", "" }, { "width", "5" } } },
        { L"  a  =  b  ", { { "a", "b" } } },
        { L"a =", { { "a", "" } } },
        { L"x=\"unterminated", { { "x", "unterminated" } } },
        { L"Color=Red", { { "Color", "Red" } } },
        { L"", {} },
        { L"   ", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.attributes, ReadAttributes(c.pszText)) << Narrow(c.pszText);
}

TEST(MarkupScanTest, FindTagPairsEscapesFromTheLeft)
{
    // Each "<<" pair, counted from the left, is an escaped '<': two '<' form one pair and hide the
    // tag, three leave the third to open it at 2, four form two pairs, and after an escaped one
    // the next real tag is found at 8.
    EXPECT_EQ(-1, Find(L"table", L"<<table>"));
    EXPECT_EQ(2, Find(L"table", L"<<<table>"));
    EXPECT_EQ(-1, Find(L"table", L"<<<<table>"));
    EXPECT_EQ(8, Find(L"table", L"<<table><table>"));
    // A prefix match: "td" also finds a tag whose name begins with it.
    EXPECT_EQ(1, Find(L"td", L"a<tdx>"));
    // From 2 the only '<' lies behind the start, so nothing is found.
    EXPECT_EQ(-1, Find(L"td", L"a<td", 2));
    EXPECT_EQ(-1, Find(L"table", L"<tabl"));
}

TEST(MarkupScanTest, TableStructure)
{
    // Where FindTableEnd, SkipTableRow and SkipTableCell stop, from 0.
    CString nested = L"<table><table></table></table>";
    // FindTableEnd skips the nested pair and stops at 22, the start of the outer "</table>"; a
    // table never closed runs to the end of the text.
    int nPos = 0;
    FindTableEnd(nPos, nested);
    EXPECT_EQ(22, nPos);

    CString open = L"<table><tr><td>x";
    nPos = 0;
    FindTableEnd(nPos, open);
    EXPECT_EQ(open.GetLength(), nPos);

    // The row ends at its own "</tr", not at the nested table's.
    CString row = L"<tr><td><table><tr><td>x</td></tr></table></td></tr><tr>";
    nPos = 0;
    SkipTableRow(row, nPos);
    // The offset of 5 points at the outer "</tr>", so the row stops at the start of its own
    // closing tag.
    EXPECT_EQ(row.Find(L"</td></tr><tr>") + 5, nPos);

    CString rows = L"<tr><td>a<tr><td>b</tr></tr>";
    nPos = 0;
    SkipTableRow(rows, nPos);
    // The inner "<tr>" at 9 opens a level that the "</tr>" at 18 closes, so the row stops at the
    // second "</tr>" at 23.
    EXPECT_EQ(23, nPos);

    CString cell = L"<td>a<table><td>b</td></table>c</td>";
    nPos = 0;
    SkipTableCell(cell, nPos);
    // The nested table's "</td>" at 17 is skipped; the cell stops at its own "</td>" at 31.
    EXPECT_EQ(31, nPos);

    // A cell left open ends with its row.
    CString openCell = L"<td>a</tr><tr><td>b</td>";
    nPos = 0;
    SkipTableCell(openCell, nPos);
    // 5 is the start of "</tr>".
    EXPECT_EQ(5, nPos);
}

TEST(MarkupScanTest, TableGrid)
{
    struct Case
    {
        const wchar_t* pszTable;
        int nCols;
        int nRows;
    };
    const Case cases[] = {
        { L"<table></table>", 0, 0 },
        { L"<table><tr><td>a</td><td>b</td></tr><tr><td colspan=3>c</td><td>d</td></tr></table>", 4, 2 },
        // Rows and cells of a nested table are not this table's.
        { L"<table><tr><td><table><tr><td></td><td></td><td></td></tr><tr><td></td></tr></table></td></tr></table>", 1,
          1 },
        { L"<table><table><tr><td></td></tr></table><tr><td></td><td></td></tr></table>", 2, 1 },
        { L"<table><tr><td colspan=0>a</td></tr></table>", 1, 1 },
        { L"<table><tr><td colspan=-3>a</td></tr></table>", 3, 1 },
        { L"<table><tr><td colspan=99999999>a</td><td>b</td></tr></table>", MARKUP_MAX_TABLE_SPAN, 1 },
        { L"<table><tr><td rowspan=5>a</td></tr></table>", 1, 1 },
        // A cell left open takes the rest of its row, which takes the rest of the text.
        { L"<table><tr><td>a<tr><td>b", 1, 1 },
        { L"<table><tr></tr><tr><td></td></tr>", 1, 2 },
    };
    const MarkupWords words;
    for (const Case& c : cases) {
        // Columns are the widest row's span total: 3 + 1 gives 4, a span of 0 counts 1, -3 counts
        // 3, and the total stops at MARKUP_MAX_TABLE_SPAN even with a cell after it; rowspan adds
        // no rows, while an empty row still counts.
        CSize grid = MeasureTableGrid(words.Values(), CString(c.pszTable));
        EXPECT_EQ(c.nCols, grid.cx) << Narrow(c.pszTable);
        EXPECT_EQ(c.nRows, grid.cy) << Narrow(c.pszTable);
    }
}

TEST(MarkupScanTest, RowsAndCellsOfOneTable)
{
    CString table = L"<table><table><tr></tr></table><tr><td>a</td><table><td></td></table><td>b</td></tr></table>";
    // Starting at 1 puts the search past the outer '<', so FindNextRow must skip the nested table
    // and its row.
    int nPos = 1;
    ASSERT_TRUE(FindNextRow(table, nPos));
    EXPECT_EQ(table.Find(L"<tr><td>a"), nPos);
    int nRowEnd = nPos;
    SkipTableRow(table, nRowEnd);
    // Adding 3 moves past "<tr" so the cell search begins inside the row, bounded by nRowEnd; the
    // nested table's "<td>" is skipped.
    int nCell = nPos + 3;
    ASSERT_TRUE(FindNextCell(table, nCell, nRowEnd));
    EXPECT_EQ(table.Find(L"<td>a"), nCell);
    nCell += 4;
    ASSERT_TRUE(FindNextCell(table, nCell, nRowEnd));
    EXPECT_EQ(table.Find(L"<td>b"), nCell);
    nCell += 4;
    // With no cell left, the position is left at the row's end.
    EXPECT_FALSE(FindNextCell(table, nCell, nRowEnd));
    EXPECT_EQ(nRowEnd, nCell);
    nPos = nRowEnd + 4;
    EXPECT_FALSE(FindNextRow(table, nPos));
}

TEST(MarkupScanTest, Primitives)
{
    // SkipToWord skips blanks and ';' to 'x' at 3; ScanToChars returns the character it stops on,
    // the blank at 6, or '\0' at the end; SkipChars returns the first character not skipped, 'r'
    // at 7.
    CString text = L"  ;x.9 rest";
    int nPos = 0;
    EXPECT_TRUE(SkipToWord(nPos, text));
    EXPECT_EQ(3, nPos);
    EXPECT_EQ(L' ', ScanToChars(text, nPos, L" ;"));
    EXPECT_EQ(6, nPos);
    EXPECT_EQ(L'r', SkipChars(text, L" ", nPos));
    EXPECT_EQ(7, nPos);
    EXPECT_EQ(L'\0', ScanToChars(text, nPos, L"#"));
    EXPECT_EQ(text.GetLength(), nPos);
    EXPECT_FALSE(SkipToWord(nPos, text));
    nPos = 0;
    EXPECT_EQ(L'\0', SkipChars(CString(L"   "), L" ", nPos));

    EXPECT_EQ(3, CountChar(CString(L" a b "), L' '));
    EXPECT_EQ(0, CountChar(CString(), L' '));

    // Positions out of range stop a scan at the end.
    nPos = 99;
    EXPECT_FALSE(SkipToWord(nPos, text));
    EXPECT_EQ(text.GetLength(), nPos);
    nPos = -5;
    EXPECT_TRUE(SkipToWord(nPos, text));
    EXPECT_EQ(3, nPos);
}

TEST(MarkupScanTest, PropertyValues)
{
    struct Case
    {
        const wchar_t* pszText;
        const char* pszValue;
        int nEnd;
    };
    // Leading blanks and the ':' are skipped, a quoted value loses its quotes, an unclosed quote
    // gives "" at the end, no ':' gives "" at the first non-blank, and ";;" after ':' is skipped
    // while trailing blanks before the final ';' at 9 are kept.
    const Case cases[] = {
        { L": red; x", "red", 5 },
        { L"  :  red", "red", 8 },
        { L": \"Courier New\"; x", "Courier New", 15 },
        { L":\"open", "", 6 },
        { L" red", "", 1 },
        { L":;; a b  ;", "a b  ", 9 },
        { L":", "", 1 },
        { L"", "", 0 },
    };
    for (const Case& c : cases) {
        int nPos = 0;
        CString sValue = ReadPropertyValue(nPos, CString(c.pszText), L";");
        EXPECT_EQ(c.pszValue, Narrow(sValue)) << Narrow(c.pszText);
        EXPECT_EQ(c.nEnd, nPos) << Narrow(c.pszText);
    }
}
