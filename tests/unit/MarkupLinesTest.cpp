// The line layout of the mark-up drawer on a memory DC: both passes cut the
// same lines, alignment and justification place them, tags change weight,
// breaks and tabs. Expected widths are measured on the same DC.
#include <gtest/gtest.h>

#include "tests/unit/MarkupLayoutSupport.h"
#include "tests/support/LinkNotes.h"
#include "toolkit/MarkupExtent.h"

#include <climits>
#include <cstdlib>

#include <algorithm>
#include <numeric>

#include "tests/support/RecordingWindow.h"

namespace {

class MarkupLinesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(canvas.IsValid()); }

    HDC dc() const { return canvas.GetDC(); }
    // Width of a text in the body font, measured as the drawer measures it.
    int BodyWidth(const std::wstring& text)
    {
        CMeasureFont font(dc(), BodyFontHeight(dc()));
        return font.Width(text);
    }
    // Height of a line of body text, measured by a drawer of its own so that
    // the layout of the drawer under test stays.
    int LineHeight()
    {
        CMarkupDrawer probe;
        return MeasureText(probe, dc(), L"x").cy - 1;
    }
    // The lines of a measured text, all of body text.
    int LinesOf(CSize size)
    {
        const int H = LineHeight();
        return H > 0 ? (size.cy - 1) / H : 0;
    }

    CMarkupCanvas canvas{ 600, 400 };
    CMarkupDrawer drawer;
};

const wchar_t* const kParagraphs[] = {
    L"lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt",
    L"supercalifragilisticexpialidocious is a word, and antidisestablishmentarianism another",
    L"well-known words: (brackets) [and] {braces}; questions? yes! a-b-c-d-e-f-g",
    L"<b>bold</b> and <i>italic</i> and <u>underlined</u> runs <b>mixed <i>within</i> each</b> other",
    L"one<t>two<t=2>three <br>four  five   six",
};

const wchar_t* const kAlignments[] = { L"left", L"center", L"right", L"justify" };

TEST_F(MarkupLinesTest, BothPassesCutTheSameLines)
{
    const int H = LineHeight();
    for (const wchar_t* paragraph : kParagraphs)
        for (int nMaxWidth : { 1, 9, 40, 90, 170 }) {
            // The lines of each alignment, as drawn: one alignment's cuts are
            // every alignment's, and each line starts where its alignment says.
            std::vector<std::vector<DrawnLine>> drawn;
            for (const wchar_t* align : kAlignments) {
                SCOPED_TRACE(testing::Message() << "width " << nMaxWidth << " " << align << ": " << paragraph);
                const std::wstring text =
                    std::wstring(L"<") + align + L"><a href=x>" + paragraph + L"</a></" + align + L">";
                const CSize size = MeasureText(drawer, dc(), text, nMaxWidth);
                const int nLines = (size.cy - 1) / H;
                ASSERT_EQ(nLines * H + 1, size.cy);
                DrawMeasured(drawer, dc(), 0, 0, nMaxWidth, 400);
                // One line more, to see that nothing is drawn below the measured ones.
                drawn.push_back(DrawnLines(drawer, 0, H, nLines + 1, -200, nMaxWidth + 200));
                EXPECT_EQ(0, drawn.back().back().pieces) << "a piece below every measured line";
                drawn.back().pop_back();
                EXPECT_TRUE(canvas.GuardsIntact());
            }
            SCOPED_TRACE(testing::Message() << "width " << nMaxWidth << ": " << paragraph);
            const std::vector<DrawnLine>& left = drawn[0];
            const std::vector<DrawnLine>& centre = drawn[1];
            const std::vector<DrawnLine>& right = drawn[2];
            const std::vector<DrawnLine>& justified = drawn[3];
            ASSERT_EQ(left.size(), centre.size());
            ASSERT_EQ(left.size(), right.size());
            ASSERT_EQ(left.size(), justified.size());
            // Tabs move pieces; italic pieces overhang their advance.
            const bool bTabs = std::wstring(paragraph).find(L"<") != std::wstring::npos;
            for (size_t i = 0; i < left.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "line " << i);
                if (left[i].pieces == 0 || bTabs)
                    continue;
                // A right-aligned line starts its measured width from the edge.
                const int nWidth = nMaxWidth - right[i].left;
                EXPECT_EQ(0, left[i].left);
                EXPECT_EQ(0, justified[i].left);
                // The last piece may lose one trailing blank.
                EXPECT_LE(left[i].width, nWidth);
                EXPECT_GE(left[i].width, nWidth - BodyWidth(L" "));
                EXPECT_EQ(left[i].width, right[i].width);
                EXPECT_EQ(left[i].width, centre[i].width);
                EXPECT_EQ((nMaxWidth - nWidth) / 2, centre[i].left);
            }
        }
}

TEST_F(MarkupLinesTest, AWordCutByCharactersOnACentredLineIsDrawnAsMeasured)
{
    const std::wstring word = L"abcdefghijklmnopqrstuvwxyz";
    const int nMaxWidth = BodyWidth(L"abcdefg");
    const int nLines = LinesOf(MeasureText(drawer, dc(), L"<center><a href=x>" + word + L"</a></center>", nMaxWidth));
    ASSERT_GT(nLines, 2);
    DrawMeasured(drawer, dc(), 5, 0, 5 + nMaxWidth, 400);
    const std::vector<DrawnLine> drawn = DrawnLines(drawer, 0, LineHeight(), nLines + 1, 0, 600);
    EXPECT_EQ(0, drawn.back().pieces);
    int nTotal = 0;
    for (size_t i = 0; i + 1 < drawn.size(); ++i) {
        const DrawnLine& line = drawn[i];
        EXPECT_EQ(1, line.pieces);
        EXPECT_GE(line.left, 5);
        EXPECT_LE(line.right, 5 + nMaxWidth);
        nTotal += line.width;
    }
    EXPECT_EQ(BodyWidth(word), nTotal);
}

TEST_F(MarkupLinesTest, ACentredLineStartsHalfTheRestInAndARightOneAtTheEdge)
{
    const int w = BodyWidth(L"word");
    struct Case
    {
        const wchar_t* text;
        int left;
    } cases[] = {
        { L"<center><a href=x>word</a></center>", 7 + 201 / 2 },
        { L"<right><a href=x>word</a></right>", 7 + 201 },
        { L"<a href=x>word</a>", 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(w + 1, MeasureText(drawer, dc(), c.text).cx);
        DrawMeasured(drawer, dc(), 7, 3, 7 + w + 201, 100);
        const RECT box = AreaBox(drawer, canvas.Width(), canvas.Height());
        EXPECT_EQ(c.left, box.left);
        EXPECT_EQ(c.left + w, box.right);
        EXPECT_EQ(3, box.top);
    }
}

TEST_F(MarkupLinesTest, JustifiedLinesAreFlushAtBothEdgesButTheLastAndBrokenOnes)
{
    const std::wstring words = L"aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv";
    const int nMaxWidth = BodyWidth(L"aa bb cc dd ee");
    const int H = LineHeight();
    const int nParagraph = LinesOf(MeasureText(drawer, dc(), words, nMaxWidth));
    // The same lines, left as they are and justified.
    std::vector<DrawnLine> lines[2];
    for (int k = 0; k < 2; ++k) {
        const wchar_t* align = k == 0 ? L"left" : L"justify";
        const int nLines = LinesOf(MeasureText(
            drawer, dc(),
            std::wstring(L"<") + align + L"><a href=x>" + words + L"<br>" + words + L"</a></" + align + L">",
            nMaxWidth));
        ASSERT_EQ(2 * nParagraph, nLines);
        DrawMeasured(drawer, dc(), 10, 0, 10 + nMaxWidth, 400);
        lines[k] = DrawnLines(drawer, 0, H, nLines, 0, 600);
    }
    const std::vector<DrawnLine>& drawn = lines[1];
    int nFlush = 0, nRagged = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        EXPECT_EQ(10, drawn[i].left);
        // The line before the break and the last line are not spread.
        if (static_cast<int>(i) + 1 != nParagraph && i + 1 != drawn.size()) {
            EXPECT_EQ(10 + nMaxWidth, drawn[i].right);
            ++nFlush;
        } else {
            EXPECT_EQ(lines[0][i].right, drawn[i].right);
            EXPECT_LT(drawn[i].right, 10 + nMaxWidth);
            ++nRagged;
        }
    }
    EXPECT_GT(nFlush, 2);
    EXPECT_EQ(2, nRagged);
}

// The layout spreads the blanks itself: with a face whose break character
// the platform reports as the blank and with one (Liberation Sans, standing
// in for Verdana) whose break character it reports as '!'.
TEST_F(MarkupLinesTest, JustifiedLinesAreFlushWhateverTheFontsBreakCharacter)
{
    const std::wstring words = L"aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv";
    for (const wchar_t* pszFace : { L"Verdana", L"Liberation Sans", L"DejaVu Sans", L"Liberation Serif" }) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(pszFace)));
        const std::wstring font = std::wstring(L"<font face=\"") + pszFace + L"\">";
        const int nMaxWidth = LaidOutWidth(drawer, dc(), font + L"aa bb cc dd ee</font>");
        const int H = MeasureText(drawer, dc(), font + L"x</font>").cy - 1;
        const CSize size =
            MeasureText(drawer, dc(),
                        font + L"<justify><a href=x>" + words + L"<br>" + words + L"</a></justify></font>", nMaxWidth);
        const int nLines = (size.cy - 1) / H;
        ASSERT_EQ(nLines * H + 1, size.cy);
        ASSERT_EQ(0, nLines % 2);
        canvas.Fill(RGB(255, 255, 255));
        DrawMeasured(drawer, dc(), 10, 0, 10 + nMaxWidth, size.cy);
        // Each paragraph's last line stays as it is; every other line spans the width.
        for (int i = 0; i < nLines; ++i) {
            SCOPED_TRACE(testing::Message() << "line " << i);
            const std::pair<int, int> span = AreaSpanOnRow(drawer, i * H + H / 2, canvas.Width());
            EXPECT_EQ(10, span.first);
            if (i == nLines / 2 - 1 || i == nLines - 1)
                EXPECT_LT(span.second, 10 + nMaxWidth);
            else
                EXPECT_EQ(10 + nMaxWidth, span.second);
        }
        // Their blanks are wider: the ink reaches the right edge too.
        EXPECT_TRUE(canvas.AnyOtherThan(RGB(255, 255, 255), 10 + nMaxWidth - 4, 0, 10 + nMaxWidth, H));
    }
}

// A wrapped justified line without blanks has nothing to spread the room
// over: it is drawn exactly as the same line left-aligned, not spread over
// its characters nor moved right.
TEST_F(MarkupLinesTest, AJustifiedLineWithoutBlanksIsLeftAsItIs)
{
    const int nMaxWidth = BodyWidth(L"abcdefgh");
    const int H = LineHeight();
    struct Drawing
    {
        std::vector<COLORREF> pixels;
        std::vector<RECT> areas;
    };
    auto drawn = [&](const wchar_t* align) {
        const std::wstring text =
            std::wstring(L"<") + align + L"><a href=x>abcdefghijklmnopqrstuvwxyz</a></" + align + L">";
        const CSize size = MeasureText(drawer, dc(), text, nMaxWidth);
        EXPECT_GT((size.cy - 1) / H, 2);
        canvas.Fill(RGB(255, 255, 255));
        DrawMeasured(drawer, dc(), 7, 0, 7 + nMaxWidth, size.cy);
        Drawing drawing{ canvas.Pixels(), {} };
        for (const HtmlArea& area : drawer.LastPassAreas())
            drawing.areas.push_back(RECT{ area.left, area.top, area.right, area.bottom });
        return drawing;
    };
    const Drawing left = drawn(L"left");
    // Cut by characters, the wrapped lines leave room that justification could take.
    ASSERT_GT(left.areas.size(), 2u);
    int nShort = 0;
    for (size_t i = 0; i + 1 < left.areas.size(); ++i)
        nShort += left.areas[i].right < 7 + nMaxWidth ? 1 : 0;
    EXPECT_GT(nShort, 0);
    const Drawing justified = drawn(L"justify");
    EXPECT_TRUE(left.pixels == justified.pixels);
    ASSERT_EQ(left.areas.size(), justified.areas.size());
    for (size_t i = 0; i < left.areas.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        EXPECT_TRUE(EqualRect(&left.areas[i], &justified.areas[i]));
    }
}

// The advances of the characters of s in the font selected into hDC, as
// TextOut gives them.
std::vector<int> PlainAdvances(HDC hDC, const std::wstring& s)
{
    std::vector<int> extents(s.size(), 0);
    SIZE size = { 0, 0 };
    GetTextExtentExPointW(hDC, s.c_str(), static_cast<int>(s.size()), 0, NULL, extents.data(), &size);
    std::vector<int> advances(s.size(), 0);
    for (size_t i = 0; i < s.size(); ++i)
        advances[i] = extents[i] - (i > 0 ? extents[i - 1] : 0);
    return advances;
}

// A justified line whose extra room does not divide evenly among its
// blanks: every blank takes the quotient and the first ones (as many as the
// remainder) a pixel more, as GDI's own justification gives it; every other
// character keeps its advance. The line is read back by its pixels against
// the same text drawn with those advances, and, in a face whose break
// character the platform reports as the blank, against GDI's own justification.
TEST_F(MarkupLinesTest, TheFirstBlanksOfAJustifiedLineTakeTheRemainder)
{
    const std::wstring line = L"ab cd ef gh";  // three blanks
    const int nBlanks = 3;
    int nByGdi = 0;
    for (const wchar_t* pszFace : { L"Verdana", L"DejaVu Sans" }) {
        for (int nExtra : { 4, 5, 7 }) {
            SCOPED_TRACE(testing::Message()
                         << "extra " << nExtra << " in " << testing::PrintToString(std::wstring(pszFace)));
            const std::wstring font = std::wstring(L"<font face=\"") + pszFace + L"\">";
            const int nMaxWidth = LaidOutWidth(drawer, dc(), font + line + L"</font>") + nExtra;
            const int H = MeasureText(drawer, dc(), font + L"x</font>").cy - 1;
            // The next word does not fit the room left: the line wraps after "gh".
            const CSize size =
                MeasureText(drawer, dc(), font + L"<justify>" + line + L" ij kl</justify></font>", nMaxWidth);
            ASSERT_EQ(2 * H + 1, size.cy);
            canvas.Fill(RGB(255, 255, 255));
            DrawMeasured(drawer, dc(), 0, 0, nMaxWidth, size.cy);

            CMarkupCanvas expected(canvas.Width(), H);
            CMeasureFont face(expected.GetDC(), BodyFontHeight(dc()), FW_NORMAL, pszFace);
            std::vector<int> dx = PlainAdvances(expected.GetDC(), line);
            int nBlank = 0;
            for (size_t i = 0; i < line.size(); ++i)
                if (line[i] == L' ')
                    dx[i] += nExtra / nBlanks + (nBlank++ < nExtra % nBlanks ? 1 : 0);
            SetBkMode(expected.GetDC(), TRANSPARENT);
            SetTextColor(expected.GetDC(), RGB(0, 0, 0));
            ExtTextOutW(expected.GetDC(), 0, 0, 0, NULL, line.c_str(), static_cast<UINT>(line.size()), dx.data());
            const std::vector<COLORREF> want = expected.Pixels();
            std::vector<COLORREF> got = canvas.Pixels();
            got.resize(want.size());
            EXPECT_TRUE(want == got);
            // The line ends flush with the right edge.
            EXPECT_EQ(nMaxWidth, std::accumulate(dx.begin(), dx.end(), 0));

            if (face.Metrics().tmBreakChar != L' ')
                continue;
            ++nByGdi;
            expected.Fill(RGB(255, 255, 255));
            SetTextJustification(expected.GetDC(), nExtra, nBlanks);
            TextOutW(expected.GetDC(), 0, 0, line.c_str(), static_cast<int>(line.size()));
            SetTextJustification(expected.GetDC(), 0, 0);
            EXPECT_TRUE(want == expected.Pixels()) << "GDI spreads the room otherwise";
        }
    }
    EXPECT_GT(nByGdi, 0);
}

TEST_F(MarkupLinesTest, BoldDoublesTheWeightUpTo900)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* drawnAs;
    } cases[] = {
        { L"<b>xw", L"<font weight=800>xw" },
        { L"<b><b>xw", L"<font weight=900>xw" },
        { L"<b><b><b>xw", L"<font weight=900>xw" },
        { L"<font weight=300><b>xw", L"<font weight=600>xw" },
        { L"<font weight=100><b><b>xw", L"<font weight=400>xw" },
    };
    auto drawn = [&](const wchar_t* text) {
        canvas.Fill(RGB(255, 255, 255));
        MeasureText(drawer, dc(), text);
        DrawMeasured(drawer, dc(), 0, 0, 600, 400);
        return canvas.Pixels();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(drawn(c.drawnAs), drawn(c.text));
    }
}

TEST_F(MarkupLinesTest, ABoldWordStaysOnItsLine)
{
    const CSize size = MeasureText(drawer, dc(), L"a<b>b</b>c");
    EXPECT_EQ(1, LinesOf(size));
    CMeasureFont regular(dc(), BodyFontHeight(dc()));
    const int nRegular = regular.Width(L"a") + regular.Width(L"c");
    CMeasureFont bold(dc(), BodyFontHeight(dc()), 800);
    EXPECT_EQ(nRegular + bold.Width(L"b") + 1, size.cx);
}

TEST_F(MarkupLinesTest, BreakCountIsWrittenWithAnEqualsSign)
{
    const int H = LineHeight();
    struct Case
    {
        const wchar_t* text;
        int height;
    } cases[] = {
        { L"a<br=3>b", 4 * H }, { L"a<br 3>b", 2 * H },  { L"a<br>b", 2 * H },
        { L"a<br=0>b", 2 * H }, { L"a<br=-4>b", 2 * H }, { L"a<br><br>b", 3 * H },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.height + 1, MeasureText(drawer, dc(), c.text).cy);
    }
}

TEST_F(MarkupLinesTest, TabsMoveToTheNextStop)
{
    const int a = BodyWidth(L"a");
    ASSERT_LT(a, 32);
    struct Case
    {
        const wchar_t* text;
        int tab;
        int width;
    } cases[] = {
        { L"<t>", 32, 32 },
        { L"<t=2>", 32, 64 },
        { L"<t=0>", 32, 32 },
        { L"<t=-3>", 32, 32 },
        { L"<hr width=1><t>", 32, 32 },   // one pixel right of a stop: the next stop only
        { L"<hr width=32><t>", 32, 64 },  // on a stop: one tab further
        { L"<hr width=1><t=3>", 32, 96 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " tab " << c.tab);
        EXPECT_EQ(c.width + a + 1, MeasureText(drawer, dc(), std::wstring(c.text) + L"a").cx);
    }
    // Stops of other widths, from a left edge of 5.
    struct Stop
    {
        int x;
        int count;
        int tab;
        int result;
    } stops[] = {
        { 5, 1, 20, 25 }, { 6, 1, 20, 25 },  { 25, 2, 20, 65 }, { 5, 1, 0, 5 },  // no stops
        { 5, 0, 20, 25 }, { 5, -3, 20, 25 }, { 6, 3, 32, 101 },
    };
    for (const Stop& c : stops)
        EXPECT_EQ(c.result, MarkupTabStop(c.x, 5, c.count, c.tab)) << c.x << " " << c.count << " " << c.tab;
}

TEST_F(MarkupLinesTest, LinksAreNumberedFromZeroWithTheirKinds)
{
    // The test program's opener notes what it opens, in a directory of this test's own.
    CLinkNotesDir notes(L"markup-lines");
    ASSERT_TRUE(notes.Entered());
    CRecordingWindow window;
    drawer.SetNotify(window.m_hWnd, WM_USER + 101, 0);
    MeasureText(drawer, dc(), L"<a href=x>one</a> <a msg=y>two</a> <a>three</a> <a msg=m href=h>four</a>");
    DrawMeasured(drawer, dc(), 0, 0, 600, 100);
    // The areas in order along the line, each a link of its own.
    const int y = LineHeight() / 2;
    std::vector<int> areas;
    std::vector<POINT> points;
    for (int x = 0; x < 600; ++x) {
        const int nArea = drawer.FindAreaAt(POINT{ x, y });
        if (nArea >= 0 && (areas.empty() || areas.back() != nArea)) {
            areas.push_back(nArea);
            points.push_back(POINT{ x + 2, y });
        }
    }
    ASSERT_EQ((std::vector<int>{ 0, 1, 2, 3 }), areas);
    // Its id is what the hot link reports; a text shows the hand; only an
    // address goes to the shell, a message needs a target that none set here.
    const bool bHand = ::LoadCursorW(NULL, IDC_HAND) != NULL;
    struct Expect
    {
        bool bText;
        bool bAddress;
    } expect[] = { { true, true }, { true, false }, { false, false }, { true, true } };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bHand && expect[i].bText, drawer.TrackHotArea(points[i]) != FALSE);
        CRecordingWindow::Message message;
        ASSERT_TRUE(window.Take(WM_USER + 101, &message));
        EXPECT_EQ(static_cast<WPARAM>(i), message.wParam);
        EXPECT_EQ(expect[i].bAddress, drawer.FollowLink(static_cast<int>(i)) == 42);
    }
    std::vector<std::string> opened;
    for (const CLinkNote& note : CLinkNotesDir::Notes(LINK_RECORD_FILE))
        opened.push_back(note.file);
    EXPECT_EQ((std::vector<std::string>{ "x", "h" }), opened);
}

TEST_F(MarkupLinesTest, EachDrawingPassStartsItsAreasAfresh)
{
    MeasureText(drawer, dc(), L"<a href=x>one two three</a>", 30);
    DrawMeasured(drawer, dc(), 0, 0, 30, 100);
    const std::vector<int> areas = AreaMap(drawer, 60, 100);
    ASSERT_NE(areas.end(), std::find(areas.begin(), areas.end(), 1));
    // Drawn again elsewhere: the areas are where the last drawing put them, numbered afresh.
    for (int i = 0; i < 5; ++i)
        DrawMeasured(drawer, dc(), 0, 0, 30, 100);
    EXPECT_EQ(areas, AreaMap(drawer, 60, 100));
    DrawMeasured(drawer, dc(), 0, 50, 30, 150);
    EXPECT_EQ(-1, drawer.FindAreaAt(POINT{ 2, 2 }));
    EXPECT_EQ(0, drawer.FindAreaAt(POINT{ 2, 52 }));
}

TEST_F(MarkupLinesTest, TextWrapsAtBreakCharacters)
{
    const int nMaxWidth = BodyWidth(L"well-kn");
    const int nLines = LinesOf(MeasureText(drawer, dc(), L"<a href=x>well-known words</a>", nMaxWidth));
    DrawMeasured(drawer, dc(), 0, 0, nMaxWidth, 100);
    const std::vector<DrawnLine> drawn = DrawnLines(drawer, 0, LineHeight(), nLines, 0, 600);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(BodyWidth(L"well-"), drawn[0].width);
}

TEST_F(MarkupLinesTest, WithoutAMaximumWidthNothingWraps)
{
    const std::wstring words = L"aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv";
    const CSize size = MeasureText(drawer, dc(), words);
    EXPECT_EQ(1, LinesOf(size));
    EXPECT_EQ(BodyWidth(words) + 1, size.cx);
}

TEST_F(MarkupLinesTest, ARuleInPercentWidensTheRunByItsShare)
{
    const int w = BodyWidth(L"abcdefghij");
    const CSize size = MeasureText(drawer, dc(), L"abcdefghij<br><hr width=50%>");
    // The rule counts 1 pixel plus half the widest line.
    EXPECT_EQ(std::max(w, 1 + w / 2) + 1, size.cx);
    MeasureText(drawer, dc(), L"<hr width=50%>");
    DrawMeasured(drawer, dc(), 0, 0, 200, 100);
    const RECT ink = canvas.InkBox(RGB(255, 255, 255));
    EXPECT_EQ(0, ink.left);
    EXPECT_EQ(100, ink.right);
}

TEST_F(MarkupLinesTest, AnEmptyLineIsAsHighAsTheFont)
{
    const int H = LineHeight();
    EXPECT_EQ(3 * H + 1, MeasureText(drawer, dc(), L"<br><br>a").cy);
}

struct VerticalCase
{
    const wchar_t* pszTag;  // vertical alignment of the item
    int nAlign;             // 0 top, 1 middle, 2 bottom, 3 baseline
};

const VerticalCase kVerticalCases[] = {
    { L"top", 0 },
    { L"middle", 1 },
    { L"bottom", 2 },
    { L"baseline", 3 },
};

// Where a text of ascent A and height H, or an object of height h, starts on
// a line of height L and descent D.
int TextTop(int nAlign, int L, int D, int A, int H)
{
    switch (nAlign) {
    case 0: return 0;
    case 1: return (L - H) / 2;
    case 2: return L - A;
    default: return L - D - A;
    }
}

int ObjectTop(int nAlign, int L, int D, int h)
{
    switch (nAlign) {
    case 0: return 0;
    case 1: return (L - h) / 2;
    case 2: return L - h;
    default: return L - D - h;
    }
}

TEST_F(MarkupLinesTest, TextAndImagesSitOnTheLineAsTheirVerticalAlignmentSays)
{
    const TEXTMETRICW tm = CMeasureFont(dc(), BodyFontHeight(dc())).Metrics();
    const int A = tm.tmAscent;
    const int H = tm.tmHeight;
    const int D = H - A;
    // An image taller than the text: the line is as high as the image plus the text's descent.
    const int h = 2 * H + 3;
    CSquareImageList images(dc(), h);
    images.LendTo(drawer);
    const int L = h + D;
    for (const VerticalCase& c : kVerticalCases) {
        const std::wstring tag = c.pszTag;
        // The image placed under the alignment, then the text; then the other way round.
        const std::wstring texts[] = {
            L"<" + tag + L"><a href=i><ilst index=0></a></" + tag + L"><a href=t>word</a>",
            L"<a href=i><ilst index=0></a><" + tag + L"><a href=t>word</a></" + tag + L">",
        };
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(testing::Message() << (k == 0 ? "image " : "text ") << c.pszTag);
            // One line, as high as the image and the text's descent below it.
            EXPECT_EQ(L + 1, MeasureText(drawer, dc(), texts[k]).cy);
            canvas.Fill(RGB(255, 255, 255));
            DrawMeasured(drawer, dc(), 0, 10, 600, 10 + L);
            const std::vector<RECT> boxes = AreaBoxes(drawer, 600, 10 + L + D + 4);
            ASSERT_EQ(2u, boxes.size());
            const RECT& image = boxes[0];
            const RECT& word = boxes[1];
            const int nImageAlign = k == 0 ? c.nAlign : 3;
            const int nTextAlign = k == 1 ? c.nAlign : 3;
            EXPECT_EQ(10 + ObjectTop(nImageAlign, L, D, h), image.top);
            EXPECT_EQ(h, image.bottom - image.top);
            EXPECT_EQ(10 + TextTop(nTextAlign, L, D, A, H), word.top);
            // The image is drawn where its area is.
            EXPECT_EQ(RGB(0, 128, 0), canvas.Pixel(image.left + h / 2, image.top + 1));
            EXPECT_EQ(RGB(0, 128, 0), canvas.Pixel(image.left + h / 2, image.bottom - 1));
            EXPECT_NE(RGB(0, 128, 0), canvas.Pixel(image.left + h / 2, image.bottom));
        }
    }
}

}  // namespace
