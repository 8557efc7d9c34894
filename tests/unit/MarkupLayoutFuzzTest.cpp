// Generated mark-up (nested tables, stray brackets, huge spans and counts,
// long words, animated strips and images of a lent image list) measured and
// drawn at several widths: every text must come to an end, draw the lines
// and strips it measured where it measured them, draw them again in the same
// places once its animations have stepped, and write nothing outside the
// target bitmap.
#include <gtest/gtest.h>

#include "tests/unit/MarkupLayoutSupport.h"
#include "toolkit/MarkupExtent.h"

#include <stdio.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace {

std::string Narrow(const std::wstring& text)
{
    std::string s;
    for (wchar_t ch : text)
        s += ch < 0x80 ? static_cast<char>(ch) : '?';
    return s;
}

// Ends the process when one text takes longer than the limit: a layout that
// never finishes cannot be stopped from outside, and the suite must fail on it
// rather than wait for it.
class CLayoutWatchdog
{
public:
    explicit CLayoutWatchdog(std::chrono::milliseconds limit) : m_limit(limit), m_thread([this] { Watch(); }) {}
    ~CLayoutWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    CLayoutWatchdog(const CLayoutWatchdog&) = delete;
    CLayoutWatchdog& operator=(const CLayoutWatchdog&) = delete;

    void Begin(const std::wstring& text, int nMaxWidth)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text = text;
        m_nMaxWidth = nMaxWidth;
        m_started = std::chrono::steady_clock::now();
        m_bBusy = true;
    }
    void End()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bBusy = false;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bStop) {
            m_wake.wait_for(lock, std::chrono::milliseconds(100));
            if (m_bBusy && std::chrono::steady_clock::now() - m_started > m_limit) {
                fprintf(stderr, "Failure: a text did not finish within %d ms at width %d: %s\n",
                        static_cast<int>(m_limit.count()), m_nMaxWidth, Narrow(m_text).c_str());
                fflush(stderr);
                ::TerminateProcess(::GetCurrentProcess(), 3);
            }
        }
    }

    const std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::wstring m_text;
    int m_nMaxWidth = 0;
    std::chrono::steady_clock::time_point m_started;
    bool m_bBusy = false;
    bool m_bStop = false;
    std::thread m_thread;
};

class CMarkupGenerator
{
public:
    // The strips are bitmap handles written as numbers, for ilst tags with a source.
    CMarkupGenerator(unsigned nSeed, const std::vector<std::wstring>& strips) : m_rng(nSeed), m_strips(strips) {}

    std::wstring Text()
    {
        std::wstring s;
        const int nParts = Pick(1, 12);
        for (int i = 0; i < nParts; ++i)
            Part(s, 0);
        return s;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    template <size_t N>
    const wchar_t* PickOf(const wchar_t* const (&items)[N])
    {
        return items[Pick(0, static_cast<int>(N) - 1)];
    }

    std::wstring Number()
    {
        static const wchar_t* const kNumbers[] = {
            L"0",          L"1",           L"2",    L"3",   L"7",   L"-1", L"50%", L"100%", L"250%", L"999999999",
            L"2147483647", L"-2147483648", L"12px", L"2em", L"1in", L"x",  L"",    L"0x10", L"65536"
        };
        return PickOf(kNumbers);
    }

    std::wstring Word()
    {
        static const wchar_t* const kWords[] = {
            L"a",       L"word",          L"well-known", L"x,y", L"(p)", L"end.", L"?!", L"&amp;", L"&lt;", L"&nbsp;",
            L"&bogus;", L"\u00e9t\u00e9", L"\U0001F600", L" ",   L"  ",  L"-",    L"\t", L"\r\n",  L"\n"
        };
        if (Pick(0, 15) == 0)
            return std::wstring(static_cast<size_t>(Pick(20, 300)), static_cast<wchar_t>(L'a' + Pick(0, 25)));
        return PickOf(kWords);
    }

    void Tag(std::wstring& s)
    {
        static const wchar_t* const kTags[] = { L"b",
                                                L"i",
                                                L"u",
                                                L"s",
                                                L"em",
                                                L"center",
                                                L"right",
                                                L"justify",
                                                L"left",
                                                L"top",
                                                L"bottom",
                                                L"middle",
                                                L"baseline",
                                                L"h1",
                                                L"sub",
                                                L"big",
                                                L"code",
                                                L"pre",
                                                L"span class=cpp-comment",
                                                L"a href=x",
                                                L"a msg=m",
                                                L"a" };
        const std::wstring tag = PickOf(kTags);
        const bool bClose = Pick(0, 3) == 0;
        s += bClose ? L"</" : L"<";
        s += bClose ? tag.substr(0, tag.find(L' ')) : tag;
        s += L">";
    }

    void Object(std::wstring& s)
    {
        switch (Pick(0, 11)) {
        case 0: s += L"<br=" + Number() + L">"; break;
        case 1: s += L"<br " + Number() + L">"; break;
        case 2: s += L"<t=" + Number() + L">"; break;
        case 3: s += L"<hr width=" + Number() + L" size=" + Number() + L">"; break;
        case 4:
            s += L"<font size=" + Number() + L" color=red weight=" + Number() + L" style=-b+iuso bkgnd=#00ff00>";
            break;
        case 5: s += L"</font>"; break;
        case 6: s += L"<string idres=" + Number() + L">"; break;
        case 7:
        case 10:
        case 11: Strip(s); break;
        case 8: s += L"<bmp idres=" + Number() + L" handle=" + Number() + L">"; break;
        default: s += L"<icon idres=" + Number() + L" width=" + Number() + L">"; break;
        }
    }

    // An ilst tag: mostly an animated frame of a strip, its index in or out
    // of the strip's frames, or an image of the lent list; sized in pixels or
    // percent, at times with a shadow.
    void Strip(std::wstring& s)
    {
        static const wchar_t* const kIndexes[] = {
            L"0", L"1", L"2", L"3", L"4", L"5", L"-1", L"9", L"15", L"16", L"40"
        };
        static const wchar_t* const kSpeeds[] = { L"1", L"1", L"2", L"3", L"0", L"-1" };
        static const wchar_t* const kFrames[] = { L"0", L"10", L"5", L"3", L"7", L"40", L"41", L"-4" };
        static const wchar_t* const kSizes[] = { L"100%", L"50%", L"250%", L"0%", L"1%", L"7", L"30", L"0", L"2em" };
        s += L"<ilst";
        if (Pick(0, 4) != 0 && !m_strips.empty()) {
            s += L" handle=" + m_strips[static_cast<size_t>(Pick(0, static_cast<int>(m_strips.size()) - 1))];
            s += std::wstring(L" speed=") + PickOf(kSpeeds);
            if (Pick(0, 1) == 0)
                s += std::wstring(L" cx=") + PickOf(kFrames);
            if (Pick(0, 2) == 0)
                s += std::wstring(L" cy=") + PickOf(kFrames);
        }
        s += std::wstring(L" index=") + PickOf(kIndexes);
        if (Pick(0, 1) == 0)
            s += std::wstring(L" width=") + PickOf(kSizes);
        if (Pick(0, 2) == 0)
            s += std::wstring(L" height=") + PickOf(kSizes);
        if (Pick(0, 5) == 0)
            s += L" style=s";
        s += L">";
    }

    void Stray(std::wstring& s)
    {
        static const wchar_t* const kStray[] = {
            L"<",    L">",     L"<<",   L"<>",       L"< b>", L"<b",   L"</",  L"<table", L"</table>",
            L"<tr>", L"</td>", L"<td>", L"<<table>", L"<B>",  L"<br=", L"<t=", L"</tr>",  L"<table border=3"
        };
        s += PickOf(kStray);
    }

    void Table(std::wstring& s, int nDepth)
    {
        static const wchar_t* const kTableAttributes[] = {
            L"border",       L"cellpadding",     L"cellspacing",     L"borderstyle=double", L"borderstyle=dotted",
            L"align=center", L"align=right",     L"bgcolor=#ccddee", L"bgeffect=vgradient", L"bgeffect=2",
            L"bgeffect=99",  L"bordercolor=blue"
        };
        static const wchar_t* const kCellAttributes[] = { L"colspan",       L"rowspan",        L"width",
                                                          L"height",        L"align=right",    L"valign=middle",
                                                          L"valign=bottom", L"bgcolor=#ffeedd" };
        s += L"<table";
        for (int i = Pick(0, 3); i > 0; --i) {
            std::wstring a = PickOf(kTableAttributes);
            s += L" " + a + (a.find(L'=') == std::wstring::npos ? L"=" + Number() : L"");
        }
        s += L">";
        for (int r = Pick(0, 4); r > 0; --r) {
            s += Pick(0, 5) == 0 ? L"<tr align=center>" : L"<tr>";
            for (int c = Pick(0, 4); c > 0; --c) {
                s += L"<td";
                for (int i = Pick(0, 2); i > 0; --i) {
                    std::wstring a = PickOf(kCellAttributes);
                    s += L" " + a + (a.find(L'=') == std::wstring::npos ? L"=" + Number() : L"");
                }
                s += L">";
                for (int k = Pick(0, 3); k > 0; --k)
                    Part(s, nDepth + 1);
                if (Pick(0, 6) != 0)
                    s += L"</td>";
            }
            if (Pick(0, 6) != 0)
                s += L"</tr>";
        }
        if (Pick(0, 8) != 0)
            s += L"</table>";
    }

    void Part(std::wstring& s, int nDepth)
    {
        const int n = Pick(0, 20);
        if (n < 8)
            s += Word() + L" ";
        else if (n < 12)
            Tag(s);
        else if (n < 15)
            Object(s);
        else if (n < 17)
            Stray(s);
        else if (nDepth < 4)
            Table(s, nDepth);
        else
            s += Word();
    }

    std::mt19937 m_rng;
    std::vector<std::wstring> m_strips;
};

// What one pass placed, as the drawer reports it after the pass.
struct PassRecord
{
    CMarkupDrawer::PassCounts counts;
    CMarkupDrawer::PassPlaces places;
    std::vector<HtmlArea> areas;
};

PassRecord LastPass(const CMarkupDrawer& drawer)
{
    return PassRecord{ drawer.LastPassCounts(), drawer.LastPassPlaces(), drawer.LastPassAreas() };
}

// Whether every place a pass noted lies well inside the layout's coordinate
// limit. A text far larger than any screen runs into the limit, which each
// pass meets at another place (a cell widened while drawing, a line moved
// right of it): there the passes are held to what they place, not where.
bool WellInside(const PassRecord& pass)
{
    auto inside = [](std::initializer_list<long> values) {
        for (long n : values)
            if (n <= -MARKUP_MAX_EXTENT / 2 || n >= MARKUP_MAX_EXTENT / 2)
                return false;
        return true;
    };
    for (const HtmlPlacedLine& line : pass.places.lines)
        if (!inside({ line.nRunTop, line.rcLine.left, line.rcLine.top, line.rcLine.right, line.rcLine.bottom }))
            return false;
    for (const HtmlPlacedStrip& strip : pass.places.strips)
        if (!inside({ strip.rcBox.left, strip.rcBox.top, strip.rcBox.right, strip.rcBox.bottom }))
            return false;
    for (const HtmlArea& area : pass.areas)
        if (!inside({ area.left, area.top, area.right, area.bottom }))
            return false;
    return true;
}

// How closely two passes of one measured text are held to each other's places.
enum class Where
{
    Nowhere,       // what they placed, not where (near the coordinate limit)
    InTheirLines,  // drawing against measuring: each line as far down its run
                   // and as high, each strip as large (x moves with alignment)
    Exactly        // two drawings in one rectangle: every line, strip and
                   // hyperlink area to the pixel
};

// Drawing replays the measured lines: each line takes the record measuring
// gave it and holds the items measuring numbered on it; each animated strip
// takes room exactly where measuring gave it room, on the same line.
void ExpectPlacedAlike(const PassRecord& a, const PassRecord& b, Where where)
{
    EXPECT_EQ(a.counts.nLines, b.counts.nLines);
    EXPECT_EQ(a.counts.nTables, b.counts.nTables);
    EXPECT_EQ(a.places.lines.size(), b.places.lines.size());
    for (size_t i = 0; i < std::min(a.places.lines.size(), b.places.lines.size()); ++i) {
        const HtmlPlacedLine& x = a.places.lines[i];
        const HtmlPlacedLine& y = b.places.lines[i];
        SCOPED_TRACE(testing::Message() << "line " << i << " (record " << x.nLine << ")");
        EXPECT_EQ(x.nLine, y.nLine);
        EXPECT_EQ(x.nItems, y.nItems);
        if (where == Where::InTheirLines) {
            EXPECT_EQ(x.rcLine.top - x.nRunTop, y.rcLine.top - y.nRunTop);
            EXPECT_EQ(x.rcLine.bottom - x.rcLine.top, y.rcLine.bottom - y.rcLine.top);
        } else if (where == Where::Exactly) {
            EXPECT_EQ(x.nRunTop, y.nRunTop);
            EXPECT_TRUE(EqualRect(&x.rcLine, &y.rcLine));
        }
    }
    EXPECT_EQ(a.places.strips.size(), b.places.strips.size());
    for (size_t i = 0; i < std::min(a.places.strips.size(), b.places.strips.size()); ++i) {
        const HtmlPlacedStrip& x = a.places.strips[i];
        const HtmlPlacedStrip& y = b.places.strips[i];
        SCOPED_TRACE(testing::Message() << "strip " << i);
        EXPECT_EQ(x.bPlaced, y.bPlaced);
        EXPECT_EQ(x.nLine, y.nLine);
        if (where == Where::InTheirLines) {
            EXPECT_EQ(x.rcBox.right - x.rcBox.left, y.rcBox.right - y.rcBox.left);
            EXPECT_EQ(x.rcBox.bottom - x.rcBox.top, y.rcBox.bottom - y.rcBox.top);
        } else if (where == Where::Exactly) {
            EXPECT_TRUE(EqualRect(&x.rcBox, &y.rcBox));
        }
    }
    if (where != Where::Exactly)
        return;
    EXPECT_EQ(a.areas.size(), b.areas.size());
    for (size_t i = 0; i < std::min(a.areas.size(), b.areas.size()); ++i) {
        const HtmlArea& x = a.areas[i];
        const HtmlArea& y = b.areas[i];
        SCOPED_TRACE(testing::Message() << "area " << i);
        EXPECT_EQ(x.left, y.left);
        EXPECT_EQ(x.top, y.top);
        EXPECT_EQ(x.right, y.right);
        EXPECT_EQ(x.bottom, y.bottom);
        EXPECT_EQ(x.nId, y.nId);
        EXPECT_EQ(x.nKind, y.nKind);
        EXPECT_EQ(x.sText, y.sText);
    }
}

TEST(MarkupLayoutFuzzTest, GeneratedTextsEndDrawWhatTheyMeasuredAndStayInTheBitmap)
{
    CMarkupCanvas canvas(320, 240, RGB(255, 255, 255));
    ASSERT_TRUE(canvas.IsValid());
    // Strips of four frames of 10 and of six frames of 6 (more where a tag
    // cuts smaller frames), and an image list of three images of 12.
    CFrameStrip wide(10, { RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 128, 0) });
    CFrameStrip narrow(
        6, { RGB(90, 0, 90), RGB(0, 90, 90), RGB(90, 90, 0), RGB(40, 40, 40), RGB(200, 0, 100), RGB(0, 100, 200) });
    ASSERT_TRUE(wide.IsValid());
    ASSERT_TRUE(narrow.IsValid());
    CSquareImageList images(canvas.GetDC(), 12, { RGB(0, 128, 0), RGB(128, 0, 0), RGB(0, 0, 128) });
    ASSERT_EQ(3, images.Count());
    CMarkupDrawer drawer;
    images.LendTo(drawer);
    CMarkupGenerator generator(21, { wide.Handle(), narrow.Handle() });
    CLayoutWatchdog watchdog(std::chrono::milliseconds(10000));
    const int kWidths[] = { 0, 1, 13, 60, 200 };
    const DWORD dwStart = GetTickCount();
    int nTexts = 0;
    int nPlaced = 0;    // animated strips that took room
    int nUnplaced = 0;  // animated strips that took none
    int nInRange = 0;   // texts held to their positions
    for (; nTexts < 3000 && GetTickCount() - dwStart < 5000; ++nTexts) {
        const std::wstring text = generator.Text();
        const int nMaxWidth = kWidths[nTexts % 5];
        SCOPED_TRACE(testing::Message() << "text " << nTexts << " width " << nMaxWidth << ": " << Narrow(text));
        watchdog.Begin(text, nMaxWidth);
        const CSize size = MeasureText(drawer, canvas.GetDC(), text, nMaxWidth);
        EXPECT_GE(size.cx, 0);
        EXPECT_GE(size.cy, 0);
        const PassRecord measured = LastPass(drawer);
        for (const HtmlPlacedStrip& strip : measured.places.strips)
            ++(strip.bPlaced ? nPlaced : nUnplaced);
        // Drawn where the size puts it, partly outside the bitmap at times.
        const int x = (nTexts % 7) * 20 - 40;
        const int y = (nTexts % 5) * 30 - 30;
        const int right = x + std::max<int>(1, size.cx);
        DrawMeasured(drawer, canvas.GetDC(), x, y, right, y + size.cy);
        const PassRecord drawn = LastPass(drawer);
        // A repaint after a few ticks, without measuring again, as the tip
        // repaints its animations: other frames, in the same places.
        for (int nTick = 0; nTick <= nTexts % 4; ++nTick)
            drawer.StepAnimations();
        DrawMeasured(drawer, canvas.GetDC(), x, y, right, y + size.cy);
        const PassRecord repainted = LastPass(drawer);
        const bool bPositions = WellInside(measured) && WellInside(drawn) && WellInside(repainted);
        nInRange += bPositions ? 1 : 0;
        ExpectPlacedAlike(measured, drawn, bPositions ? Where::InTheirLines : Where::Nowhere);
        ExpectPlacedAlike(measured, repainted, bPositions ? Where::InTheirLines : Where::Nowhere);
        ExpectPlacedAlike(drawn, repainted, bPositions ? Where::Exactly : Where::Nowhere);
        // Drawing leaves the measured text as it was: measured again, the same size.
        ASSERT_EQ(size, MeasureText(drawer, canvas.GetDC(), text, nMaxWidth));
        drawer.TrackHotArea(POINT{ nTexts % 320, nTexts % 240 });
        watchdog.End();
        ASSERT_TRUE(canvas.GuardsIntact());
        // One failing text says enough.
        if (HasFailure())
            break;
        if (nTexts % 50 == 0)
            canvas.Fill(RGB(255, 255, 255));
    }
    EXPECT_GE(nTexts, 200);
    EXPECT_GE(nInRange, nTexts / 2);
    EXPECT_GE(nPlaced, nTexts / 8);
    EXPECT_GE(nUnplaced, nTexts / 8);
    // The DC is left as it was found: no font of the drawer stays selected.
    EXPECT_EQ(GetStockObject(SYSTEM_FONT), GetCurrentObject(canvas.GetDC(), OBJ_FONT));
}

}  // namespace

// Small texts that the generated ones led to, each at the width that showed
// its fault: a line drawn fewer or more times than it was measured, or a text
// whose drawing did not come to an end.
struct ReducedCase
{
    const wchar_t* pszText;
    int nMaxWidth;
};

const ReducedCase kReducedCases[] = {
    // Only blanks: the drawn line loses its trailing blanks and must still end.
    { L"  ", 0 },
    { L"&nbsp; ", 0 },
    // A rule of 0 percent draws nothing but was measured a pixel wide.
    { L"<hr width=0%>", 0 },
    // A tab where x is held at the layout's edge still moves.
    { L"<table cellspacing=47483648<tr<td><t>", 0 },
    // Blanks cut away in a narrow fixed cell, drawn in the widened one.
    { L"<table<tr<td width=7>  ", 13 },
    { L"<table<tr><td width=7>a  <b>  </b></td><td>wide words here</td></tr></table>", 13 },
    // Rules thicker than any screen.
    { L"<hr size=-2147483648>", 60 },
    { L"<pre><table border=12px><tr><td align=right>a    <hr width=2147483647 size=-2147483648></td></tr></table>",
      60 },
    { L"<hr size=99999999 width=99999999>", 0 },
};

TEST(MarkupLayoutFuzzTest, ReducedCasesEndAndDrawTheLinesTheyMeasured)
{
    CMarkupCanvas canvas(320, 240, RGB(255, 255, 255));
    ASSERT_TRUE(canvas.IsValid());
    CLayoutWatchdog watchdog(std::chrono::milliseconds(10000));
    for (const ReducedCase& c : kReducedCases) {
        SCOPED_TRACE(testing::Message() << "width " << c.nMaxWidth << ": " << Narrow(c.pszText));
        CMarkupDrawer drawer;
        watchdog.Begin(c.pszText, c.nMaxWidth);
        const CSize size = MeasureText(drawer, canvas.GetDC(), c.pszText, c.nMaxWidth);
        EXPECT_GT(size.cy, 1);  // at least one line
        const int nLines = drawer.LastPassCounts().nLines;
        EXPECT_GE(nLines, 1);
        canvas.Fill(RGB(255, 255, 255));
        const DWORD dwStart = GetTickCount();
        DrawMeasured(drawer, canvas.GetDC(), 0, 0, std::max<int>(1, size.cx), size.cy);
        watchdog.End();
        EXPECT_LT(GetTickCount() - dwStart, 2000u);
        EXPECT_EQ(nLines, drawer.LastPassCounts().nLines);
        // Drawn again, the same pixels: the drawing decided nothing of its own.
        const std::vector<COLORREF> first = canvas.Pixels();
        canvas.Fill(RGB(255, 255, 255));
        DrawMeasured(drawer, canvas.GetDC(), 0, 0, std::max<int>(1, size.cx), size.cy);
        EXPECT_EQ(first, canvas.Pixels());
        EXPECT_TRUE(canvas.GuardsIntact());
    }
}
