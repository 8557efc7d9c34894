// Generated and mutated mark-up texts and style sheets fed to the scanners
// and parsers. Each text sits right before a page that may not be read, so
// a scan that runs past the text faults; loops must move forward and end.
#include "tests/unit/MarkupWords.h"
#include "toolkit/MarkupDrawer.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>

#include <random>
#include <string>

namespace {
// One reusable region whose last page is no-access; Place copies a text so
// that its last code unit is the last one before that page.
class CGuardedText
{
public:
    // The region's geometry: kPages readable pages followed by one guard page.
    enum
    {
        kPage = 4096,
        kPages = 64
    };

    CGuardedText()
    {
        // Reserves and commits kPages + 1 pages at once, 65 × 4096 bytes. On failure m_pBase stays
        // NULL, IsReady reports false and the destructor frees nothing.
        m_pBase = (BYTE*)::VirtualAlloc(NULL, (kPages + 1) * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        // The final page, which starts kPages * kPage bytes in, is made no-access, so any read one
        // unit past a placed text faults there.
        DWORD nOld = 0;
        if (m_pBase)
            ::VirtualProtect(m_pBase + kPages * kPage, kPage, PAGE_NOACCESS, &nOld);
    }
    ~CGuardedText()
    {
        if (m_pBase)
            ::VirtualFree(m_pBase, 0, MEM_RELEASE);
    }
    bool IsReady() const { return m_pBase != NULL; }
    // 64 × 4096 / 2 − 1 = 131071 code units. The one unit held back leaves room for the terminator
    // that PlaceTerminated writes.
    static size_t Capacity() { return kPages * kPage / sizeof(wchar_t) - 1; }

    // Without a terminator: the span ends the readable memory.
    MarkupSpan Place(const std::wstring& s)
    {
        // The copy is aligned to end exactly at the guard page. A 3-unit text starts 3 units
        // before it, so s.size() must stay within the readable pages or p would fall below
        // m_pBase.
        wchar_t* p = (wchar_t*)(m_pBase + kPages * kPage) - s.size();
        memcpy(p, s.data(), s.size() * sizeof(wchar_t));
        // Scanners get only a pointer and a count, so they must stop by n; the next unit is the
        // guard page.
        return MarkupSpan(p, (int)s.size());
    }
    // With its terminator as the last readable code unit.
    LPCWSTR PlaceTerminated(const std::wstring& s)
    {
        // One unit earlier than Place, so the terminator is the last readable unit and a read past
        // it faults.
        wchar_t* p = (wchar_t*)(m_pBase + kPages * kPage) - s.size() - 1;
        memcpy(p, s.data(), s.size() * sizeof(wchar_t));
        p[s.size()] = L'\0';
        return p;
    }

private:
    BYTE* m_pBase;
};

class CMarkupGenerator
{
public:
    // A fixed seed gives the same sequence of texts on every run, so an index reported by
    // SCOPED_TRACE reproduces the failing text.
    explicit CMarkupGenerator(unsigned nSeed) : m_random(nSeed) {}

    // Uniform over 0 to nCount − 1 inclusive; nCount must be at least 1.
    int Pick(int nCount) { return std::uniform_int_distribution<int>(0, nCount - 1)(m_random); }

    std::wstring Piece()
    {
        static const wchar_t* const kPieces[] = {
            L"<",
            L">",
            L"<<",
            L"<>",
            L"&",
            L"&lt;",
            L"&amp;",
            L"&amp;lt;",
            L"&nbsp;",
            L"&euro",
            L";",
            L"<table",
            L"<table>",
            L"</table>",
            L"</table",
            L"<tr>",
            L"<tr",
            L"</tr>",
            L"<td>",
            L"<td ",
            L"</td>",
            L"colspan=",
            L"rowspan=",
            L"99999999999",
            L"-3",
            L"0",
            L"2",
            L"border=3",
            L"<b>",
            L"</b>",
            L"<font color=red size=+2 style=-b+iu>",
            L"</font>",
            L"<a href=\"x\">",
            L"</a>",
            L"<br=2>",
            L"<t>",
            L"<hr width=50%>",
            L"<bmp idres=1 handle=12345>",
            L"<span class=x>",
            L" ",
            L"  ",
            L"=",
            L"\"",
            L"'",
            L":",
            L"{",
            L"}",
            L",",
            L".",
            L"#",
            L"#ff00ff",
            L"#FFF",
            L"px",
            L"pt",
            L"em",
            L"ex",
            L"%",
            L"+",
            L"\r\n",
            L"\n",
            L"\r",
            L"\t",
            L"x",
            L"word",
            L"font-size:",
            L"color:",
            L"border-width:thick",
            L"text-decoration:underline overline",
            L"background-color:\"",
            L"a:hover",
            L"body",
            L".cpp-comment",
            L"\x20AC",
            L"\xFFFF",
        };
        // One piece in eight is a single code unit drawn from the whole 0 to 0xFFFF range, NUL and
        // surrogate halves included.
        if (Pick(8) == 0)
            return std::wstring(1, (wchar_t)Pick(0x10000));
        return kPieces[Pick(sizeof(kPieces) / sizeof(kPieces[0]))];
    }

    std::wstring Text(int nPieces)
    {
        std::wstring s;
        for (int i = 0; i < nPieces; ++i)
            s += Piece();
        return s;
    }

    std::wstring Mutate(std::wstring s)
    {
        // Between 1 and 6 edits per mutation.
        int nEdits = 1 + Pick(6);
        for (int i = 0; i < nEdits; ++i) {
            // Positions run from 0 to size inclusive, so an insert can append. An empty string
            // always edits at 0.
            int nAt = s.empty() ? 0 : Pick((int)s.size() + 1);
            switch (Pick(4)) {
            case 0: s.insert(nAt, Piece()); break;
            case 1:
                // Erase and overwrite need a unit at nAt. An erase of 1 to 8 units near the end is
                // clipped by std::wstring::erase.
                if (nAt < (int)s.size())
                    s.erase(nAt, 1 + Pick(8));
                break;
            case 2:
                if (nAt < (int)s.size())
                    s[nAt] = (wchar_t)Pick(128);
                break;
            // Truncates at nAt; when nAt equals the size, nothing changes.
            default: s.resize(nAt); break;
            }
        }
        return s;
    }

private:
    std::mt19937 m_random;
};

// Well-formed mark-up and a style sheet that serve as seeds for Mutate.
const wchar_t* const kSamples[] = {
    L"<b>bold</b> and <i>italic</i> &amp; &lt;tags&gt;<br>next line<t>tab",
    L"<table border=3 cellpadding=2><tr><td colspan=2 "
    L"bgcolor=red>a</td></tr><tr><td>b</td><td><table><tr><td>c</td></tr></table></td></tr></table>",
    L"<font face=\"Courier New\" size=3 color=#ff9900>x</font><a href=\"http://127.0.0.1/\">link</a>",
    L"body {font-size: 10pt; color:black} h1 {font-family:\"Arial\"; margin:2px} .x {border-style:dashed}",
};

// Every scanner over one text: positions stay inside it and move forward.
void ScanAll(MarkupWords& words, const MarkupValueContext& values, MarkupSpan text)
{
    // Each run must advance at least one unit, so a text of n units allows at most n rounds. The
    // round check turns a stuck loop into a failure.
    int nPos = 0;
    for (int nRounds = 0; nPos < text.n; ++nRounds) {
        ASSERT_LE(nRounds, text.n);
        int nBefore = nPos;
        CString sTag, sAttributes;
        GetNextRun(text, nPos, sTag);
        ASSERT_GT(nPos, nBefore);
        ASSERT_LE(nPos, text.n);
        // The split parts go to the tag lookup and the attribute parsers, which are only required
        // to finish without faulting.
        SplitTagName(sTag, sAttributes);
        CString sStyle;
        BOOL bClosing = FALSE;
        LookupTag(words.tags, sTag, sStyle, bClosing);
        HtmlStyle style;
        ParseTableAttributes(values, sAttributes, TRUE, style);
        HtmlImage image;
        ParseImageAttributes(values, sAttributes, image);
    }

    nPos = 0;
    // Bounded at n + 1 rounds. An empty name is the only normal way out.
    for (int nRounds = 0; nRounds <= text.n + 1; ++nRounds) {
        CString sName;
        int nBefore = nPos;
        GetNextAttribute(text, nPos, sName);
        if (sName.IsEmpty())
            break;
        ASSERT_GT(nPos, nBefore);
        ASSERT_LE(nPos, text.n);
    }

    static const wchar_t* const kNames[] = { L"table", L"/table", L"tr", L"/tr", L"td", L"/td" };
    for (const wchar_t* pszName : kNames) {
        nPos = 0;
        // Every hit must sit on a '<' inside the text. Stepping past it makes the next search
        // start further on.
        for (int nRounds = 0; FindTag(pszName, nPos, text); ++nRounds) {
            ASSERT_LE(nRounds, text.n);
            ASSERT_LT(nPos, text.n);
            ASSERT_EQ(L'<', text.p[nPos]);
            ++nPos;
        }
        // A failed search leaves nPos at the end of the text.
        ASSERT_EQ(text.n, nPos);
    }

    // Steps of 1 + n/16 keep this to about 16 start points; for n = 100 the starts are 0, 7, 14
    // and so on.
    for (int nStart = 0; nStart < text.n; nStart += 1 + text.n / 16) {
        int nEnd = nStart;
        FindTableEnd(nEnd, text);
        ASSERT_GE(nEnd, 0);
        ASSERT_LE(nEnd, text.n);
        nEnd = nStart;
        SkipTableRow(text, nEnd);
        ASSERT_LE(nEnd, text.n);
        nEnd = nStart;
        SkipTableCell(text, nEnd);
        ASSERT_LE(nEnd, text.n);
    }

    // Columns are capped by MARKUP_MAX_TABLE_SPAN, and rows cannot outnumber the text's units.
    CSize grid = MeasureTableGrid(values, text);
    ASSERT_GE(grid.cx, 0);
    ASSERT_LE(grid.cx, MARKUP_MAX_TABLE_SPAN);
    ASSERT_GE(grid.cy, 0);
    ASSERT_LE(grid.cy, text.n);

    nPos = 0;
    for (int nRounds = 0; SkipToWord(nPos, text); ++nRounds) {
        ASSERT_LE(nRounds, text.n);
        int nBefore = nPos;
        ScanToChars(text, nPos, L" :;{");
        ReadPropertyValue(nPos, text, L";");
        SkipChars(text, L" ;", nPos);
        SkipToColon(nPos, text);
        ASSERT_LE(nPos, text.n);
        // If none of the four calls moved, one unit is forced so the loop still advances.
        if (nPos == nBefore)
            ++nPos;
    }
    // The count is discarded; the call only has to stay inside the span.
    CountChar(text, L' ');

    // With TRUE, the expanded text must hold no CR or LF.
    CString sPrepared = ExpandEntities(words.entities, text, TRUE);
    ASSERT_EQ(-1, sPrepared.Find(L'\r'));
    ASSERT_EQ(-1, sPrepared.Find(L'\n'));

    HtmlStyle style;
    ApplyCssProperties(values, text, style);
    ParseStyleRules(words.sheet, text);
}
}  // namespace

TEST(MarkupFuzzTest, GeneratedAndMutatedTexts)
{
    CGuardedText guard;
    // Without the guarded region no text can be placed.
    ASSERT_TRUE(guard.IsReady());
    CMarkupGenerator generator(20261211);
    CMarkupDrawer drawer;
    MarkupWords words;
    // A memory DC compatible with the screen supplies the device values the parsers measure
    // against.
    HDC hDC = ::CreateCompatibleDC(NULL);
    const MarkupValueContext values = words.Values(hDC);
    const DWORD nStart = ::GetTickCount();
    // Even rounds build 1 to 60 random pieces; odd rounds mutate one of the samples.
    for (int i = 0; i < 4000; ++i) {
        std::wstring text;
        if (i % 2 == 0)
            text = generator.Text(1 + generator.Pick(60));
        else
            text = generator.Mutate(kSamples[generator.Pick(sizeof(kSamples) / sizeof(kSamples[0]))]);
        SCOPED_TRACE(i);
        ScanAll(words, values, guard.Place(text));
        // An ASSERT inside ScanAll returns only from ScanAll, so the loop stops here rather than
        // pile up failures.
        if (HasFatalFailure())
            break;
        // ParseStyleSheet takes a terminated string, so it gets the PlaceTerminated copy.
        drawer.ParseStyleSheet(guard.PlaceTerminated(text));
        ExpandEntities(words.entities, CString(text), TRUE);

        // At most the first 24 units are placed and then copied into sValue, so the value parsers
        // below read the CString copy.
        CString sValue(guard.PlaceTerminated(text.substr(0, 24)));
        ParseSize(values, 16, sValue, TRUE);
        ParseColor(values, 0, sValue);
        ParseBorderWidth(values, sValue, 3);
        ParseBackgroundEffect(values, -1, sValue);
        ParseImageStyle(values, sValue);
        ParseFontWeight(sValue, 400);
        HtmlStyle style;
        ParseTextDecoration(sValue, style);
        ParseFontFlags(sValue, style);
    }
    ::DeleteDC(hDC);
    // A few seconds at most, even under an emulator.
    EXPECT_LT(::GetTickCount() - nStart, 60000u);
}

TEST(MarkupFuzzTest, LongTextsScanInLinearTime)
{
    CGuardedText guard;
    ASSERT_TRUE(guard.IsReady());
    const MarkupWords words;
    // 131071 − 16 = 131055 units.
    const size_t nLength = guard.Capacity() - 16;

    // Many '<' with no '>' after them.
    std::wstring opens;
    // Grows in pairs to 131056 units, still within Capacity.
    while (opens.size() < nLength)
        opens += L"<a";
    MarkupSpan text = guard.Place(opens);
    // nTaglessFrom starts at INT_MAX and is carried from one call to the next.
    int nPos = 0, nRuns = 0, nLetters = 0, nTaglessFrom = INT_MAX;
    CString sTag;
    // The nRuns bound ends a walk that stops advancing.
    while (nPos < text.n && nRuns < text.n) {
        if (GetNextRun(text, nPos, sTag, nTaglessFrom) == L"a")
            ++nLetters;
        EXPECT_TRUE(sTag.IsEmpty());
        ++nRuns;
    }
    EXPECT_EQ(text.n, nPos);
    // 131056 / 2 = 65528 runs of "a".
    EXPECT_EQ(text.n / 2, nLetters);  // each '<' dropped, each "a" a run of its own

    // A million of them: read once, well under a second; searching the rest
    // again after each '<' would take hours, so a slow walk stops and fails.
    std::wstring sMany;
    // 524288 pairs make 1048576 units, more than the guarded region holds, so this text lives in
    // an ordinary string.
    for (int i = 0; i < 1 << 19; ++i)
        sMany += L"<a";
    const MarkupSpan many(sMany.c_str(), static_cast<int>(sMany.size()));
    const DWORD nStart = ::GetTickCount();
    nPos = nLetters = 0;
    nTaglessFrom = INT_MAX;
    while (nPos < many.n) {
        if (GetNextRun(many, nPos, sTag, nTaglessFrom) == L"a")
            ++nLetters;
        // Stops after 20 s so that the expectation below reports the slow walk.
        if (::GetTickCount() - nStart > 20000)
            break;
    }
    EXPECT_EQ(many.n, nPos) << "the walk over a million unclosed '<' took longer than 20 s";
    EXPECT_EQ(1 << 19, nLetters);

    // A table of many rows and cells, and many sibling tables.
    std::wstring table = L"<table>";
    while (table.size() < nLength - 16)
        table += L"<tr><td>a</td><td colspan=2>b</td></tr>";
    table += L"</table>";
    CSize grid = MeasureTableGrid(words.Values(), guard.Place(table));
    // One plain cell plus one spanning two columns makes 3 columns.
    EXPECT_EQ(3, grid.cx);
    EXPECT_GT(grid.cy, 1000);

    std::wstring tables;
    while (tables.size() < nLength - 32)
        tables += L"<table><tr><td>x</td></tr></table>";
    text = guard.Place(tables);
    nPos = 0;
    int nTables = 0;
    while (FindTag(L"table", nPos, text)) {
        // Moves nPos past the table just found, so the next FindTag searches after it.
        FindTableEnd(nPos, text);
        ++nTables;
    }
    EXPECT_GT(nTables, 1000);
}
