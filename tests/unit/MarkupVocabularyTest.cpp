// The mark-up's words: text preparation, run and tag splitting, tag lookup
// and colour names, from tables of cases.
#include "tests/unit/MarkupWords.h"
#include "tests/support/MarkupColourRows.h"

#include <gtest/gtest.h>

#include <limits.h>

#include <set>
#include <string>
#include <vector>

namespace {
std::string Narrow(const CString& s)
{
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i) {
        wchar_t ch = s.GetAt(i);
        if (ch >= 0x20 && ch < 0x7F)
            out += (char)ch;
        else {
            char buf[16];
            snprintf(buf, sizeof(buf), "\\u%04X", (unsigned)ch);
            out += buf;
        }
    }
    return out;
}

// Each GetNextRun as "T:run" and "G:tag" pieces, in order; bWalk reads them
// as the layout does, remembering a '<' that no '>' follows.
std::vector<std::string> Pieces(const wchar_t* pszText, bool bWalk = false)
{
    CString text(pszText);
    std::vector<std::string> pieces;
    int nPos = 0;
    // Starts past any position in the text. Only the walking overload of GetNextRun takes this
    // value and may change it.
    int nTaglessFrom = INT_MAX;
    // nGuard caps the loop at 1000 calls, so a GetNextRun that fails to move nPos ends the test
    // instead of hanging it.
    for (int nGuard = 0; nPos < text.GetLength() && nGuard < 1000; ++nGuard) {
        CString sTag;
        CString sRun = bWalk ? GetNextRun(text, nPos, sTag, nTaglessFrom) : GetNextRun(text, nPos, sTag);
        // One call may give a run, a tag or both. Empty ones are skipped, and a run is listed
        // before the tag from the same call.
        if (!sRun.IsEmpty())
            pieces.push_back("T:" + Narrow(sRun));
        if (!sTag.IsEmpty())
            pieces.push_back("G:" + Narrow(sTag));
    }
    return pieces;
}

typedef std::vector<std::string> Strings;
}  // namespace

TEST(MarkupVocabularyTest, TablesHoldTheirRows)
{
    const MarkupWords words;
    // These sizes pin the tables, so a row added or lost fails here before any lookup below.
    EXPECT_EQ(13u, words.entities.size());
    EXPECT_EQ(40u, words.tags.size());
    EXPECT_EQ(168u, words.colors.size());
    for (const auto& row : words.colors) {
        CString lower = row.first;
        lower.MakeLower();
        EXPECT_EQ(lower, row.first) << Narrow(row.first);
        // Every name is stored in lower case, matching the case-sensitive lookup, and no value
        // uses the top byte of a COLORREF.
        EXPECT_EQ(0u, row.second & 0xFF000000u) << Narrow(row.first);
    }
}

TEST(MarkupVocabularyTest, TextPreparation)
{
    struct Case
    {
        const wchar_t* pszIn;
        const wchar_t* pszOut;
    };
    // Entities become characters in one left-to-right pass. &lt; becomes a doubled '<', which the
    // run splitter reads as one literal '<', and &nbsp; becomes a plain space. Unknown, upper-case
    // or unterminated entities stay as written. With break tags on, \n becomes <br>, a lone \r is
    // dropped and \t becomes <t>.
    const Case cases[] = {
        { L"", L"" },
        { L"a&lt;b", L"a<<b" },
        { L"&gt;&quot;&nbsp;&amp;", L">\" &" },
        // One pass: what an entity becomes is not read again.
        { L"&amp;lt;", L"&lt;" },
        { L"&amp;amp;", L"&amp;" },
        { L"&euro;&bull;&trade;", L"\x20AC\x2022\x2122" },
        { L"&copy;&reg;&para;&pound;&iquest;", L"\x00A9\x00AE\x00B6\x00A3\x00BF" },
        { L"&unknown; &amp &LT;", L"&unknown; &amp &LT;" },
        { L"&", L"&" },
        { L"a&", L"a&" },
        { L"a\r\nb", L"a<br>b" },
        { L"a\r\n\r\nb", L"a<br><br>b" },
        { L"a\rb", L"ab" },
        { L"a\tb", L"a<t>b" },
        { L"&l\nt;", L"&l<br>t;" },
        { L"<font color=&quot;red&quot;>", L"<font color=\"red\">" },
    };
    const MarkupWords words;
    // TRUE asks for break tags. The entity table is the one a drawer fills.
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(c.pszOut), Narrow(ExpandEntities(words.entities, CString(c.pszIn), TRUE))) << Narrow(c.pszIn);
}

TEST(MarkupVocabularyTest, TextPreparationWithoutBreakTags)
{
    const MarkupWords words;
    // With FALSE the \r, \n and \t all vanish instead of turning into tags.
    EXPECT_EQ("ab c", Narrow(ExpandEntities(words.entities, CString(L"a\r\n\tb c"), FALSE)));
}

TEST(MarkupVocabularyTest, RunsAndTags)
{
    struct Case
    {
        const wchar_t* pszText;
        Strings pieces;
    };
    // A doubled '<' gives a literal '<' and ends the run. A '<' with no '>' anywhere after it is
    // dropped and splits the run. A '<' with a '>' later opens a tag that runs to that '>' even
    // across another '<', as "a<b<c>d" gives the tag "b<c". A '<' right before '>' is dropped and
    // the '>' is kept as text. A trailing '<' stays as it is.
    const Case cases[] = {
        { L"a<b>c", { "T:a", "G:b", "T:c" } },
        { L"a<<b", { "T:a<", "T:b" } },
        // A '<' that no '>' follows is dropped, and the run ends there.
        { L"a<b", { "T:a", "T:b" } },
        { L"a<b c<d", { "T:a", "T:b c", "T:d" } },
        { L"a<b<<c<d", { "T:a", "T:b<", "T:c", "T:d" } },
        { L"a<>b", { "T:a", "T:>b" } },
        { L"a<", { "T:a<" } },
        { L"<", { "T:<" } },
        { L"<<<b>x", { "T:<", "G:b", "T:x" } },
        { L"<b><i>x</i></b>", { "G:b", "G:i", "T:x", "G:/i", "G:/b" } },
        { L"x<br=2>y", { "T:x", "G:br=2", "T:y" } },
        { L"a<b<c>d", { "T:a", "G:b<c", "T:d" } },
        { L"a<<b<c", { "T:a<", "T:b", "T:c" } },
        { L"<a<<b", { "T:a<", "T:b" } },
    };
    for (const Case& c : cases) {
        // The walking overload must split every text exactly as the plain one does.
        EXPECT_EQ(c.pieces, Pieces(c.pszText)) << Narrow(c.pszText);
        EXPECT_EQ(c.pieces, Pieces(c.pszText, true)) << Narrow(c.pszText);
    }
}

TEST(MarkupVocabularyTest, TagNameAndAttributes)
{
    struct Case
    {
        const wchar_t* pszTag;
        const char* pszName;
        const char* pszAttributes;
    };
    // The name ends at the first space or '='. Spaces after it are skipped, but an '=' stays at
    // the head of the attributes, so "br=2" gives "=2".
    const Case cases[] = {
        { L"font color=red size=3", "font", "color=red size=3" },
        { L"br=2", "br", "=2" },
        { L"br 3", "br", "3" },
        { L"a   href=x", "a", "href=x" },
        { L"b", "b", "" },
        { L"", "", "" },
        { L"/td", "/td", "" },
    };
    for (const Case& c : cases) {
        // The attributes start as "stale", so an empty result shows that SplitTagName writes them
        // every time.
        CString sTag = c.pszTag, sAttributes = L"stale";
        SplitTagName(sTag, sAttributes);
        EXPECT_EQ(c.pszName, Narrow(sTag)) << Narrow(c.pszTag);
        EXPECT_EQ(c.pszAttributes, Narrow(sAttributes)) << Narrow(c.pszTag);
    }
}

TEST(MarkupVocabularyTest, TagLookup)
{
    struct Case
    {
        const wchar_t* pszTag;
        int nId;
        const char* pszStyle;
        BOOL bClosing;
    };
    // Lookup is case-sensitive, so "B" is no tag. A leading '/' only sets bClosing, so "/" alone
    // is closing but has no id. Names can share an id: h3 and sup both give MARKUP_TAG_SHEET, each
    // with its own name as the style.
    const Case cases[] = {
        { L"b", MARKUP_TAG_BOLD, "bold", FALSE },
        { L"/b", MARKUP_TAG_BOLD, "bold", TRUE },
        { L"B", MARKUP_TAG_NONE, "", FALSE },
        { L"em", MARKUP_TAG_ITALIC, "italic", FALSE },
        { L"/em", MARKUP_TAG_ITALIC, "italic", TRUE },
        { L"strike", MARKUP_TAG_STRIKEOUT, "strikeout", FALSE },
        { L"bottom", MARKUP_TAG_BOTTOM, "vcenter", FALSE },
        { L"/middle", MARKUP_TAG_VCENTER, "vcenter", TRUE },
        { L"top", MARKUP_TAG_TOP, "top", FALSE },
        { L"h3", MARKUP_TAG_SHEET, "h3", FALSE },
        { L"/sup", MARKUP_TAG_SHEET, "sup", TRUE },
        { L"a", MARKUP_TAG_LINK, "link", FALSE },
        { L"span", MARKUP_TAG_SPAN, "span", FALSE },
        { L"hr", MARKUP_TAG_HR, "", FALSE },
        { L"\n", MARKUP_TAG_BR, "", FALSE },
        { L"\t", MARKUP_TAG_TAB, "", FALSE },
        { L"ilst", MARKUP_TAG_ILST, "", FALSE },
        { L"table", MARKUP_TAG_NONE, "", FALSE },
        { L"/", MARKUP_TAG_NONE, "", TRUE },
        { L"", MARKUP_TAG_NONE, "", FALSE },
    };
    const MarkupWords words;
    for (const Case& c : cases) {
        CString sStyle = L"stale";
        // 2 is neither TRUE nor FALSE, so each case shows that LookupTag sets bClosing. sStyle is
        // primed the same way with "stale".
        BOOL bClosing = 2;
        EXPECT_EQ(c.nId, LookupTag(words.tags, c.pszTag, sStyle, bClosing)) << Narrow(c.pszTag);
        EXPECT_EQ(c.pszStyle, Narrow(sStyle)) << Narrow(c.pszTag);
        EXPECT_EQ(c.bClosing, bClosing) << Narrow(c.pszTag);
    }
}

TEST(MarkupVocabularyTest, ColourTableHoldsEveryDocumentedRowAndNoOther)
{
    // A default no row holds: GetSysColor never gives it.
    const COLORREF crNone = CLR_INVALID;
    const MarkupWords words;
    std::set<CString> documented;
    // Named colours are listed as 0xRRGGBB, while RGB puts red in the low byte. So 0x102030
    // becomes RGB(0x10,0x20,0x30), which is 0x302010.
    for (const MarkupNamedColour& c : kMarkupNamedColours) {
        const COLORREF cr = RGB((c.rgb >> 16) & 0xFF, (c.rgb >> 8) & 0xFF, c.rgb & 0xFF);
        EXPECT_EQ(cr, GetColorByName(words.Values(), c.pszName, crNone)) << Narrow(c.pszName);
        documented.insert(c.pszName);
    }
    for (const MarkupSystemColour& c : kMarkupSystemColours) {
        // System colour names must follow the live system setting, so they are compared with
        // GetSysColor at run time.
        EXPECT_EQ(::GetSysColor(c.nIndex), GetColorByName(words.Values(), c.pszName, crNone)) << Narrow(c.pszName);
        documented.insert(c.pszName);
    }
    // The set drops repeats, so 168 means 168 distinct documented names. The loop below then
    // requires every table row to be one of them.
    ASSERT_EQ(168u, documented.size());
    for (const auto& row : words.colors)
        EXPECT_EQ(1u, documented.count(row.first)) << "a row of no documented name: " << Narrow(row.first);
}

TEST(MarkupVocabularyTest, NamesOutsideTheTableKeepTheDefault)
{
    const COLORREF crDefault = RGB(1, 2, 3);
    // The other spellings of light grey and dark slate grey, a newer web
    // colour, other cases, and names with something around them.
    const wchar_t* const names[] = {
        L"lightgray", L"LightGrey", L"darkslategrey", L"rebeccapurple", L"Red", L"", L"red ", L"buttonfaces",
    };
    const MarkupWords words;
    // Lookup is exact: no other spelling, case or surrounding space matches, and an empty name
    // also gives the default.
    for (const wchar_t* pszName : names)
        EXPECT_EQ(crDefault, GetColorByName(words.Values(), pszName, crDefault)) << Narrow(pszName);
}

TEST(MarkupVocabularyTest, DisabledDrawerGivesItsColourForEveryName)
{
    const MarkupWords words;
    MarkupValueContext values = words.Values();
    // A disabled context answers crDisabled for every name, known or not, in place of both the
    // table's value and the default.
    values.bEnabled = FALSE;
    values.crDisabled = RGB(9, 8, 7);
    EXPECT_EQ(RGB(9, 8, 7), GetColorByName(values, L"red", 0));
    EXPECT_EQ(RGB(9, 8, 7), GetColorByName(values, L"nonsense", 0));
}
