// Style sheets and style values: sizes at 96 dpi, colours, keywords, the
// default sheet, rules and properties, and the style stack.
#include "tests/unit/MarkupCanvas.h"
#include "tests/unit/MarkupWords.h"
#include "toolkit/MarkupDrawer.h"

#include <gtest/gtest.h>

#include <limits.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {
// Copies each wide character by a cast to char, so only the low byte of each survives. Used to
// label failures and to compare results with narrow literals.
std::string Narrow(const CString& s)
{
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i)
        out += (char)s.GetAt(i);
    return out;
}

// A screen-compatible memory DC, deleted with the test.
class CMemoryDC
{
public:
    // A DC compatible with the screen, so GetDeviceCaps and text extents here follow the screen's
    // settings rather than a fixed 96 dpi.
    CMemoryDC() : m_hDC(::CreateCompatibleDC(NULL)) {}
    ~CMemoryDC() { ::DeleteDC(m_hDC); }
    operator HDC() const { return m_hDC; }

private:
    HDC m_hDC;
};

// The pixels a drawer paints for a text on a fresh canvas.
std::vector<COLORREF> Drawn(CMarkupDrawer& drawer, const wchar_t* pszText)
{
    // A fresh canvas per call lets two texts be compared pixel for pixel. The text is measured on
    // the canvas DC before it is drawn into the whole 160 by 40 rectangle.
    CMarkupCanvas canvas(160, 40);
    drawer.MeasureMarkup(canvas.GetDC(), pszText);
    const RECT rc = { 0, 0, 160, 40 };
    drawer.DrawMarkup(&rc, canvas.GetDC());
    return canvas.Pixels();
}
}  // namespace

// The cases below read these units as 96 dpi with an ex of 7 and an em of 16 pixels, since "2ex"
// gives 14 and "2em" gives 32.
TEST(MarkupStyleTest, SizesAt96Dpi)
{
    const MarkupUnits units = { 96, 7, 16 };
    struct Case
    {
        int nCurrent;
        const wchar_t* pszValue;
        BOOL bScale;
        int nResult;
    };
    // Worked values: 10pt is 10 * 96 / 72 = 13.33, truncated to 13; 10mm is 10 * 96 / 25.4 = 37.8,
    // giving 37; 2pc is 2 * 16 = 32. With bScale, bare numbers 1 to 7 take a size from a scale (1
    // gives 8, 3 gives 12, 7 gives 36), while 8 and above stay as written. Percentages scale
    // nCurrent: 65% of 16 is 10.4, giving 10. An empty value keeps nCurrent, as 5 shows.
    const Case cases[] = {
        { 5, L"", TRUE, 5 },
        { 0, L"10pt", TRUE, 13 },
        { 0, L"3", TRUE, 12 },
        { 0, L"1", TRUE, 8 },
        { 0, L"7", TRUE, 36 },
        { 0, L"8", TRUE, 8 },
        { 0, L"30", TRUE, 30 },
        { 0, L"3", FALSE, 3 },
        { 0, L"0", TRUE, 0 },
        { 16, L"150%", FALSE, 24 },
        { 16, L"65%", TRUE, 10 },
        // Signs are dropped in every form.
        { 0, L"+10pt", TRUE, 13 },
        { 0, L"-10pt", TRUE, 13 },
        { 0, L" -10pt", TRUE, 13 },
        { 0, L"+-10pt", TRUE, 13 },
        { 16, L"-150%", FALSE, 24 },
        { 0, L"-5", FALSE, 5 },
        { 0, L" -30", FALSE, 30 },
        // Only the integer part of a number counts.
        { 0, L"2.5cm", FALSE, 75 },
        { 0, L"1in", FALSE, 96 },
        { 0, L"10mm", FALSE, 37 },
        { 0, L"2pc", FALSE, 32 },
        { 0, L"3px", FALSE, 3 },
        { 0, L"2em", FALSE, 32 },
        { 0, L"2ex", FALSE, 14 },
        { 0, L"0x10", FALSE, 16 },
        { 0, L"abc", FALSE, 0 },
        { 0, L"px", FALSE, 0 },
        { 0, L"12qq", FALSE, 12 },
        { 0, L"99999999999px", FALSE, INT_MAX },
        { 0, L"99999999999", FALSE, INT_MAX },
        { 0, L"99999999999in", FALSE, INT_MAX },
        { INT_MAX, L"300%", FALSE, INT_MAX },
    };
    // The value is printed on failure so that the failing case can be found.
    for (const Case& c : cases)
        EXPECT_EQ(c.nResult, ParseSizeIn(c.nCurrent, c.pszValue, c.bScale, units)) << Narrow(c.pszValue);
}

TEST(MarkupStyleTest, SizesMeasuredOnTheDeviceContext)
{
    CMemoryDC dc;
    const MarkupWords words;
    // The expected values follow this DC's vertical dpi, so they match a 96 dpi table only on a 96
    // dpi screen.
    int nDpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    EXPECT_EQ(10 * nDpi / 72, ParseSize(words.Values(dc), 0, L"10pt", TRUE));
    SIZE x = { 0, 0 };
    ::GetTextExtentPoint32W(dc, L"x", 1, &x);
    // An ex here is the height of the extent of "x" in the DC's current font, not a fixed 7.
    EXPECT_EQ(3 * x.cy, ParseSize(words.Values(dc), 0, L"3ex", FALSE));
    // The 11 passed to Values becomes the em, so 2em gives 22.
    EXPECT_EQ(22, ParseSize(words.Values(dc, 11), 0, L"2em", FALSE));
}

TEST(MarkupStyleTest, Colours)
{
    const COLORREF crCurrent = RGB(1, 2, 3);
    struct Case
    {
        const wchar_t* pszValue;
        COLORREF cr;
    };
    // "#" needs exactly six hex digits in either case; "#f00" and seven digits keep the current
    // colour. Bad hex digits give 0. Plain numbers are COLORREFs, so 255 is red, and a leading 0
    // reads as octal, so "010" is 8. Names are case-sensitive, so "Red" keeps the current colour.
    const Case cases[] = {
        { L"", crCurrent },
        { L"#ff0000", RGB(255, 0, 0) },
        { L"#FF9900", RGB(255, 153, 0) },
        { L"#ff9900", RGB(255, 153, 0) },
        { L"#f00", crCurrent },
        { L"#ff00000", crCurrent },
        { L"#gg0000", 0 },
        { L"255", RGB(255, 0, 0) },
        { L"0x00ff00", 0x00FF00 },
        { L"010", 8 },
        // Numbers past 0xFFFFFF lose their flag byte.
        { L"0x1FFFFFF", 0xFFFFFF },
        { L"4294967295", 0xFFFFFF },
        { L"99999999999999999999", 0xFFFFFF },
        { L"red", RGB(255, 0, 0) },
        { L"Red", crCurrent },
        { L"transparent", crCurrent },
    };
    const MarkupWords words;
    for (const Case& c : cases)
        EXPECT_EQ(c.cr, ParseColor(words.Values(), crCurrent, c.pszValue)) << Narrow(c.pszValue);
}

TEST(MarkupStyleTest, Keywords)
{
    struct Case
    {
        // Every keyword parser shares this signature: the value, then the current value to keep
        // when the word is not recognised.
        int (*pParse)(const CString&, int);
        const wchar_t* pszValue;
        int nCurrent;
        int nResult;
    };
    // Empty values reset rather than keep: font-style to FALSE, weight to 400, text-align to 0 and
    // vertical-align to 3. Unknown words differ by parser. "slanted" still gives TRUE and "heavy"
    // gives weight 0, while "justify", "Top" and "groove" keep the current value, so
    // vertical-align matching is case-sensitive.
    const Case cases[] = {
        { ParseFontStyle, L"", TRUE, FALSE },
        { ParseFontStyle, L"oblique", FALSE, TRUE },
        { ParseFontStyle, L"slanted", TRUE, TRUE },
        { ParseFontWeight, L"", 700, 400 },
        { ParseFontWeight, L"bold", 400, 700 },
        { ParseFontWeight, L"bolder", 400, 900 },
        { ParseFontWeight, L"lighter", 400, 100 },
        { ParseFontWeight, L"600", 400, 600 },
        { ParseFontWeight, L"heavy", 400, 0 },
        { ParseTextAlign, L"", 2, 0 },
        { ParseTextAlign, L"center", 0, 1 },
        { ParseTextAlign, L"right", 0, 2 },
        { ParseTextAlign, L"justify", 2, 2 },
        { ParseVerticalAlign, L"", 0, 3 },
        { ParseVerticalAlign, L"vcenter", 0, 1 },
        { ParseVerticalAlign, L"middle", 0, 1 },
        { ParseVerticalAlign, L"bottom", 0, 2 },
        { ParseVerticalAlign, L"top", 3, 0 },
        { ParseVerticalAlign, L"Top", 3, 3 },
        { ParseTextTransform, L"capitalize", 0, 3 },
        { ParseTextTransform, L"uppercase", 0, 1 },
        { ParseTextTransform, L"lowercase", 0, 2 },
        { ParseTextTransform, L"none", 2, 0 },
        { ParseBorderStyle, L"double", 0, 6 },
        { ParseBorderStyle, L"dashed", 0, 2 },
        { ParseBorderStyle, L"dotted", 0, 3 },
        { ParseBorderStyle, L"groove", 1, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nResult, c.pParse(c.pszValue, c.nCurrent)) << Narrow(c.pszValue);
}

TEST(MarkupStyleTest, BorderWidthsAndDecorations)
{
    const MarkupWords words;
    // With a current width of 4, thick gives 5, thin 3 and medium keeps 4; a number is taken as
    // written.
    EXPECT_EQ(5, ParseBorderWidth(words.Values(), L"thick", 4));
    EXPECT_EQ(3, ParseBorderWidth(words.Values(), L"thin", 4));
    EXPECT_EQ(4, ParseBorderWidth(words.Values(), L"medium", 4));
    EXPECT_EQ(2, ParseBorderWidth(words.Values(), L"2", 4));

    struct Case
    {
        const wchar_t* pszValue;
        BOOL bBefore;
        BOOL bUnder;
        BOOL bStrike;
        BOOL bOver;
    };
    // Words may be separated by spaces or commas, and each sets its flag. Empty and "none" clear
    // all three flags, and words apply in order, so "none overline" ends with overline alone. An
    // unknown word such as "blink" leaves every flag as it was.
    const Case cases[] = {
        { L"underline overline", FALSE, TRUE, FALSE, TRUE },
        { L"line-through,underline", FALSE, TRUE, TRUE, FALSE },
        { L"", TRUE, FALSE, FALSE, FALSE },
        { L"none", TRUE, FALSE, FALSE, FALSE },
        { L"none overline", TRUE, FALSE, FALSE, TRUE },
        { L"blink", TRUE, TRUE, TRUE, TRUE },
    };
    for (const Case& c : cases) {
        HtmlStyle style;
        // All three flags start equal, so a case shows which ones the value cleared and which it
        // left.
        style.m_bUnderline = style.m_bStrikeOut = style.m_bOverline = c.bBefore;
        ParseTextDecoration(c.pszValue, style);
        EXPECT_EQ(c.bUnder, style.m_bUnderline) << Narrow(c.pszValue);
        EXPECT_EQ(c.bStrike, style.m_bStrikeOut) << Narrow(c.pszValue);
        EXPECT_EQ(c.bOver, style.m_bOverline) << Narrow(c.pszValue);
    }
}

TEST(MarkupStyleTest, DefaultSheet)
{
    const MarkupWords words;
    const char* const selectors[] = { "body", "p",      "h1",      "h2",  "h3",  "h4",  "h5",    "h6",          "pre",
                                      "code", "a:link", "a:hover", "sub", "sup", "big", "small", ".cpp-comment" };
    // Exactly the seventeen selectors listed above, so no rule outside this list can slip in.
    ASSERT_EQ(17u, words.sheet.size());
    for (const char* pszSelector : selectors)
        EXPECT_NE(nullptr, FindStyleRule(words.sheet, CString(pszSelector))) << pszSelector;
    // Lookup ignores case, but the stored rule text keeps its spacing exactly as written.
    ASSERT_NE(nullptr, FindStyleRule(words.sheet, L"BODY"));
    EXPECT_EQ("font-size: 10pt; color:black; font-family:Verdana", Narrow(*FindStyleRule(words.sheet, L"Body")));

    CMemoryDC dc;
    const MarkupValueContext values = words.Values(dc);
    int nDpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    HtmlStyle pre;
    ApplyStyleRule(values, words.sheet, pre, L"pre");
    // 9pt is converted with the DC's dpi, as in the size test.
    EXPECT_EQ(9 * nDpi / 72, pre.m_nSize);
    EXPECT_EQ("courier", Narrow(pre.m_sFace));
    EXPECT_EQ(OPAQUE, pre.m_nBkMode);
    EXPECT_EQ(RGB(0xfb, 0xed, 0xbb), pre.m_crBkgnd);

    HtmlStyle h6;
    // Non-default starting values show that the h6 rule overwrites both size and weight, giving 13
    // and 400.
    h6.m_nSize = 20;
    h6.m_nWeight = 700;
    ApplyStyleRule(values, words.sheet, h6, L"h6");
    EXPECT_EQ(13, h6.m_nSize);
    EXPECT_EQ(400, h6.m_nWeight);
    EXPECT_EQ(RGB(0x62, 0x62, 0x62), h6.m_crText);

    HtmlStyle hover;
    ApplyStyleRule(values, words.sheet, hover, L"a:hover");
    EXPECT_TRUE(hover.m_bUnderline);
    EXPECT_EQ(RGB(0, 0, 255), hover.m_crText);

    HtmlStyle comment;
    ApplyStyleRule(values, words.sheet, comment, L".cpp-comment");
    EXPECT_TRUE(comment.m_bItalic);
    EXPECT_EQ(RGB(0, 128, 0), comment.m_crText);

    HtmlStyle untouched;
    ApplyStyleRule(values, words.sheet, untouched, L"td");
    // Without a "td" rule the style is left alone, and an HtmlStyle starts with size 16.
    EXPECT_EQ(16, untouched.m_nSize);
}

TEST(MarkupStyleTest, SheetParsing)
{
    MarkupStyleSheet sheet;
    // Three rules survive: "H1" found as "h1"; the list "a, b" kept as the single name "a,"; and
    // "p". The empty body and the unclosed last rule add nothing.
    ParseStyleRules(sheet, CString(L"H1 {color:red} a, b {color:blue} empty {} p{margin:3}\r\nlast {padding:4"));
    EXPECT_EQ(3u, sheet.size());
    EXPECT_NE(nullptr, FindStyleRule(sheet, L"h1"));
    EXPECT_NE(nullptr, FindStyleRule(sheet, L"a,"));
    EXPECT_EQ(nullptr, FindStyleRule(sheet, L"b"));
    EXPECT_EQ(nullptr, FindStyleRule(sheet, L"empty"));
    ASSERT_NE(nullptr, FindStyleRule(sheet, L"p"));
    EXPECT_EQ("margin:3", Narrow(*FindStyleRule(sheet, L"p")));
    EXPECT_EQ(nullptr, FindStyleRule(sheet, L"last"));

    MarkupStyleSheet nonsense;
    // Unbalanced braces yield no rule at all, and ParseStyleRules raises no error.
    ParseStyleRules(nonsense, CString(L"}}}{{{ ;;; x"));
    EXPECT_EQ(0u, nonsense.size());

    SetStyleRule(sheet, L"TD", L"color:red");
    ASSERT_NE(nullptr, FindStyleRule(sheet, L"td"));
    // Setting a rule under a name that differs only in case replaces the old text instead of
    // adding a second rule.
    SetStyleRule(sheet, L"td", L"color:blue");
    EXPECT_EQ("color:blue", Narrow(*FindStyleRule(sheet, L"Td")));
}

// The drawer reads its text with the sheet a host gives it, and with the
// default sheet again when the host gives none.
TEST(MarkupStyleTest, TheDrawersSheet)
{
    CMarkupDrawer drawer;
    const std::vector<COLORREF> byDefault = Drawn(drawer, L"<h1>Hx</h1>");
    // The default h1 draws the same pixels as 14pt black bold Verdana set directly through font
    // attributes.
    EXPECT_EQ(byDefault, Drawn(drawer, L"<font size=14pt color=black face=verdana style=b>Hx</font>"));
    drawer.ParseStyleSheet(L"h1 {color:red}");
    const std::vector<COLORREF> red = Drawn(drawer, L"<h1>Hx</h1>");
    EXPECT_NE(byDefault, red);
    EXPECT_NE(red.end(), std::find(red.begin(), red.end(), RGB(255, 0, 0)));
    // A sheet with no rules still replaces the default sheet, so h1 then draws like plain text.
    drawer.ParseStyleSheet(L"}}}{{{ ;;; x");
    EXPECT_EQ(Drawn(drawer, L"Hx"), Drawn(drawer, L"<h1>Hx</h1>"));
    // NULL brings the default sheet back.
    drawer.ParseStyleSheet(NULL);
    EXPECT_EQ(byDefault, Drawn(drawer, L"<h1>Hx</h1>"));
}

TEST(MarkupStyleTest, Properties)
{
    const MarkupWords words;
    MarkupValueContext values = words.Values();
    HtmlStyle style;
    // Property names and keyword values ignore case. Quotes around the family are stripped and the
    // face is lowercased.
    ApplyCssProperties(values, CString(L"COLOR:RED; Font-Weight: BOLD; text-align:right; font-family:\"Courier New\""),
                              style);
    EXPECT_EQ(RGB(255, 0, 0), style.m_crText);
    EXPECT_EQ(700, style.m_nWeight);
    EXPECT_EQ(2, style.m_nAlign);
    EXPECT_EQ("courier new", Narrow(style.m_sFace));

    HtmlStyle border;
    // A border style with no width gives a width of 1; setting the width to 0 then turns the style
    // off.
    ApplyCssProperties(values, CString(L"border-style:dashed"), border);
    EXPECT_EQ(2, border.m_nBorderStyle);
    EXPECT_EQ(1, border.m_nBorderWidth);
    ApplyCssProperties(values, CString(L"border-width:0"), border);
    EXPECT_EQ(0, border.m_nBorderStyle);
    // "size" sets the border width here, and a width above zero brings the style back to 1. One
    // border-color sets both the light and dark edges.
    ApplyCssProperties(values, CString(L"size:3px; border-color:#0000ff"), border);
    EXPECT_EQ(3, border.m_nBorderWidth);
    EXPECT_EQ(1, border.m_nBorderStyle);
    EXPECT_EQ(RGB(0, 0, 255), border.m_crBorderLight);
    EXPECT_EQ(RGB(0, 0, 255), border.m_crBorderDark);

    HtmlStyle spacing;
    // The sign of a size is dropped, so padding -7 becomes 7.
    ApplyCssProperties(values, CString(L"margin:5px;padding:-7;vertical-align:top;text-transform:uppercase;font-style:italic"), spacing);
    EXPECT_EQ(5, spacing.m_nMargin);
    EXPECT_EQ(7, spacing.m_nPadding);
    EXPECT_EQ(0, spacing.m_nVAlign);
    EXPECT_EQ(1, spacing.m_nTransform);
    EXPECT_TRUE(spacing.m_bItalic);

    HtmlStyle background;
    ApplyCssProperties(values, CString(L"background-color:yellow"), background);
    EXPECT_EQ(OPAQUE, background.m_nBkMode);
    EXPECT_EQ(RGB(255, 255, 0), background.m_crBkgnd);
    // "transparent" switches the background mode back. The unknown property and the bare "color"
    // without a colon are skipped.
    ApplyCssProperties(values, CString(L"background-color:transparent; unknown:3; color"), background);
    EXPECT_EQ(TRANSPARENT, background.m_nBkMode);

    // When disabled, text and border colours become crDisabled. The background colour is not
    // applied, so the mode stays transparent and the colour stays white.
    values.bEnabled = FALSE;
    values.crDisabled = RGB(7, 7, 7);
    HtmlStyle disabled;
    ApplyCssProperties(values, CString(L"color:#ff0000; background-color:red; border-color:blue"), disabled);
    EXPECT_EQ(RGB(7, 7, 7), disabled.m_crText);
    EXPECT_EQ(TRANSPARENT, disabled.m_nBkMode);
    EXPECT_EQ(RGB(255, 255, 255), disabled.m_crBkgnd);
    EXPECT_EQ(RGB(7, 7, 7), disabled.m_crBorderLight);
}

// A closing tag pops only the style pushed under its own name; one that
// meets another name or an empty stack changes nothing.
TEST(MarkupStyleTest, StylesPopOnlyUnderTheirName)
{
    CMarkupDrawer drawer;
    struct Case
    {
        const wchar_t* pszText;
        const wchar_t* pszDrawnAs;
    };
    // A close of another name, a close on an empty stack and a second close each draw as if
    // absent. Closing i over b pops nothing, so both styles stay until b closes.
    const Case cases[] = {
        { L"<i>a</b>b", L"<i>ab</i>" },
        { L"<i><b>a</i>b</b>c", L"<i><b>ab</b>c</i>" },
        { L"</i>ab", L"ab" },
        { L"<i>a</i></i>b", L"<i>a</i>b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pszText)));
        EXPECT_EQ(Drawn(drawer, c.pszDrawnAs), Drawn(drawer, c.pszText));
    }
    // A matching close does restore the style below it.
    EXPECT_NE(Drawn(drawer, L"<i>ab</i>"), Drawn(drawer, L"<i>a</i>b"));
}

// Each layout starts from the default style, whatever the text before it left.
TEST(MarkupStyleTest, EachLayoutStartsFromTheDefaultStyle)
{
    CMarkupDrawer fresh;
    CMarkupDrawer drawer;
    // The unclosed font, italic, table and bold tags must not carry into the next text's layout on
    // the same drawer.
    Drawn(drawer, L"<font size=40 color=red><i><table width=40><tr><td width=40><b>x");
    EXPECT_EQ(Drawn(fresh, L"ab"), Drawn(drawer, L"ab"));
}
