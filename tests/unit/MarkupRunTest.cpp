// Mark-up runs through the drawer's entry points only: closing tags that
// match or do not, font attributes, the disabled drawer, an image in the hot
// link, a rule in percent, the run that a stray '<' ends, and animated
// strips whose frames move on between measuring and drawing.
#include <gtest/gtest.h>

#include "tests/unit/MarkupLayoutSupport.h"

#include <string>
#include <vector>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 160, 0);
const COLORREF kOrange = RGB(255, 128, 0);

bool IsGrey(COLORREF cr)
{
    return GetRValue(cr) == GetGValue(cr) && GetGValue(cr) == GetBValue(cr) && cr != kWhite && cr != RGB(0, 0, 0);
}

// Pairs of texts that must draw alike, and a third that must not: the
// check that the comparison can see the difference at all.
struct SameDrawing
{
    const wchar_t* text;
    const wchar_t* same;
    const wchar_t* other;
};

class MarkupRunTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(canvas.IsValid()); }

    HDC dc() const { return canvas.GetDC(); }

    // Measures the text and draws it on a white canvas into a rectangle of
    // the measured size, as the tooltip does; the measured size.
    CSize Draw(const std::wstring& text, int nMaxWidth = 0)
    {
        canvas.Fill(kWhite);
        const CSize size = MeasureText(drawer, dc(), text, nMaxWidth);
        DrawMeasured(drawer, dc(), 0, 0, size.cx, size.cy);
        return size;
    }
    std::vector<COLORREF> Drawn(const std::wstring& text, int nMaxWidth = 0)
    {
        Draw(text, nMaxWidth);
        return canvas.Pixels();
    }
    template <size_t N>
    void ExpectDrawings(const SameDrawing (&cases)[N])
    {
        for (const SameDrawing& c : cases) {
            SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
            const std::vector<COLORREF> drawn = Drawn(c.text);
            EXPECT_TRUE(drawn == Drawn(c.same));
            EXPECT_FALSE(drawn == Drawn(c.other));
        }
    }
    int CountOf(COLORREF cr) const { return canvas.Count(cr, 0, 0, canvas.Width(), canvas.Height()); }
    int CountGrey() const
    {
        int n = 0;
        for (COLORREF cr : canvas.Pixels())
            n += IsGrey(cr) ? 1 : 0;
        return n;
    }

    CMarkupCanvas canvas{ 300, 100 };
    CMarkupDrawer drawer;
};

TEST_F(MarkupRunTest, AClosingTagPopsOnlyTheStyleItsOpeningPushed)
{
    const SameDrawing cases[] = {
        // "</i>" does not match the bold on top: the bold stays.
        { L"<b>HHH</i>HHH", L"<b>HHH</b><b>HHH</b>", L"<b>HHH</b>HHH" },
        { L"</b>HHH", L"HHH", L"<b>HHH</b>" },
        // "</i>" meets the underline on top and is ignored; "</u>" pops to
        // the italic style, which holds for the rest of the text.
        { L"<i><u>HHH</i></u>HHH", L"<i><u>HHH</u></i><i>HHH</i>", L"<i><u>HHH</u></i>HHH" },
        // Each opening switches italic over.
        { L"<i><i>HHH</i></i>", L"HHH", L"<i>HHH</i>" },
    };
    ExpectDrawings(cases);
}

TEST_F(MarkupRunTest, FontAttributesSetFaceSizeColourAndBackground)
{
    const int nBody = LaidOutWidth(drawer, dc(), L"iiii");
    const int nMono = LaidOutWidth(drawer, dc(), L"<font face=\"DejaVu Sans Mono\">iiii</font>");
    EXPECT_NE(nBody, nMono);
    // An empty face keeps the face in force.
    EXPECT_EQ(nMono, LaidOutWidth(drawer, dc(), L"<font face=\"DejaVu Sans Mono\"><font face=\"\">iiii</font></font>"));

    // A size in pixels is the font's height; a bare 1 to 7 picks from the HTML sizes.
    struct SizeCase
    {
        const wchar_t* size;
        int lfHeight;
    } sizes[] = { { L"30px", 30 }, { L"3", 12 }, { L"7", 36 } };
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.size)));
        const CSize size = MeasureText(drawer, dc(), std::wstring(L"<font size=") + c.size + L">x</font>");
        EXPECT_EQ(CMeasureFont(dc(), c.lfHeight).Metrics().tmHeight + 1, size.cy);
    }

    const CSize size = Draw(L"<font color=#ff0000>HHH</font>");
    EXPECT_GT(CountOf(kRed), 0);
    EXPECT_EQ(0, CountOf(RGB(0, 0, 0)));
    // An opaque background fills the text's cell around the ink.
    Draw(L"<font bkgnd=#00a000>HHH</font>");
    EXPECT_GT(CountOf(kGreen), (size.cx - 1) * (size.cy - 1) / 2);
    EXPECT_EQ(0, canvas.Count(kGreen, size.cx, 0, canvas.Width(), canvas.Height()));
    Draw(L"<font bkgnd=#00a000><font bkgnd=transparent>HHH</font></font>");
    EXPECT_EQ(0, CountOf(kGreen));
}

TEST_F(MarkupRunTest, ADisabledDrawerDrawsEverythingInTheDisabledColourOnNoBackground)
{
    const int nSide = 12;
    CFrameStrip bitmap(nSide, { kRed });
    ASSERT_TRUE(bitmap.IsValid());
    const std::wstring text =
        L"<font color=#ff0000 bkgnd=#00a000>HHH</font><hr color=#ff8000 width=20><bmp handle=" + bitmap.Handle() + L">";
    Draw(text);
    EXPECT_GE(CountOf(kRed), nSide * nSide);
    EXPECT_GT(CountOf(kGreen), 0);
    EXPECT_EQ(20, CountOf(kOrange));

    const COLORREF crDisabled = ::GetSysColor(COLOR_BTNSHADOW);
    ASSERT_NE(kWhite, crDisabled);
    SetDrawerEnabled(drawer, FALSE);
    Draw(text);
    EXPECT_EQ(0, CountOf(kRed));
    EXPECT_EQ(0, CountOf(kGreen));
    EXPECT_EQ(0, CountOf(kOrange));
    // The bitmap as one colour (effect 8), the rule and the text's ink.
    EXPECT_GT(CountOf(crDisabled), nSide * nSide + 20);
}

TEST_F(MarkupRunTest, AnImageInTheHotLinkTakesItsHotStyle)
{
    const int nSide = 12;
    CFrameStrip bitmap(nSide, { kRed });
    ASSERT_TRUE(bitmap.IsValid());
    const std::wstring image = L"<bmp handle=" + bitmap.Handle() + L" hotstyle=g>";
    const std::wstring text = L"<a href=x>" + image + L"</a> <a href=y>" + image + L"</a>";
    // A point on the link with that number, or off every link for -1.
    auto pointOn = [&](int nLink) {
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                if (nLink >= 0 && drawer.FindAreaAt(POINT{ x, y }) == nLink)
                    return POINT{ x, y };
        return POINT{ canvas.Width() + 10, canvas.Height() + 10 };
    };
    struct Case
    {
        int nHot;
        int nRedImages;
    } cases[] = { { -1, 2 }, { 0, 1 }, { 1, 1 }, { -1, 2 } };
    Draw(text);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hot link " << c.nHot);
        drawer.TrackHotArea(pointOn(c.nHot));
        Draw(text);
        EXPECT_EQ(c.nRedImages * nSide * nSide, CountOf(kRed));
        EXPECT_EQ((2 - c.nRedImages) * nSide * nSide, CountGrey());
        // The first image stands at the left edge.
        const int y = AreaBox(drawer, canvas.Width(), canvas.Height()).top + nSide / 2;
        EXPECT_EQ(c.nHot == 0, IsGrey(canvas.Pixel(nSide / 2, y)));
    }
}

TEST_F(MarkupRunTest, ARuleInPercentWidensTheRunByItsShareOfTheWidestLine)
{
    // The rule counts 1 pixel and the tab then reaches 96; half of 96 more is
    // 144, 145 with the measure's extra pixel. The rule's line is 1 + 8 high.
    EXPECT_EQ(CSize(145, 10), CSize(MeasureText(drawer, dc(), L"<hr width=50%><t=3>")));
}

TEST_F(MarkupRunTest, AStrayLessThanEndsTheRunBeforeIt)
{
    // The text after it shows, a last one shows itself.
    const SameDrawing cases[] = {
        { L"ab<cd", L"ab<x>cd", L"ab" },
        { L"ab<", L"ab&lt;", L"ab" },
    };
    ExpectDrawings(cases);

    // A line that the first run fills exactly: the second run cannot join
    // it and starts the next line, where one run would wrap at its blank.
    const int nMaxWidth = LaidOutWidth(drawer, dc(), L"aaa bbb");
    const int H = MeasureText(drawer, dc(), L"x").cy - 1;
    EXPECT_EQ(CSize(nMaxWidth + 1, 2 * H + 1), Draw(L"aaa bbb<ccc", nMaxWidth));
    const std::vector<COLORREF> wrapped = canvas.Pixels();
    EXPECT_TRUE(wrapped == Drawn(L"aaa bbb<x>ccc", nMaxWidth));
    EXPECT_FALSE(wrapped == Drawn(L"aaa bbbccc", nMaxWidth));

    // Each run starts with a capital.
    drawer.ParseStyleSheet(CString(MARKUP_DEFAULT_STYLE_SHEET) +
                           L"body {font-size: 10pt; color:black; font-family:Verdana; text-transform:capitalize}\r\n");
    const std::vector<COLORREF> capitals = Drawn(L"ab<cd");
    EXPECT_TRUE(capitals == Drawn(L"Ab<x>Cd"));
    EXPECT_FALSE(capitals == Drawn(L"Abcd"));
}

TEST_F(MarkupRunTest, DrawingAfterAnAnimationStepPlacesWhatMeasuringPlaced)
{
    const int nSide = 10;
    const std::vector<COLORREF> frames = { kRed, kGreen, kOrange };
    CFrameStrip strip(nSide, frames);
    ASSERT_TRUE(strip.IsValid());
    // The first strip's index is past its three frames: measuring leaves it
    // out, and a step moves its frame into range. The second one animates.
    const std::wstring text = L"<a href=x>aa bb<ilst handle=" + strip.Handle() +
                              L" speed=1 index=5>cc dd ee</a> <a href=y><ilst handle=" + strip.Handle() +
                              L" speed=1 index=0></a>";
    const int nMaxWidth = LaidOutWidth(drawer, dc(), L"aa bbcc") + 2;
    const CSize size = Draw(text, nMaxWidth);
    const std::vector<COLORREF> measured = canvas.Pixels();
    const std::vector<int> areas = AreaMap(drawer, canvas.Width(), canvas.Height());
    const RECT box = AreaBox(drawer, canvas.Width(), canvas.Height());
    EXPECT_LT(box.right, size.cx);
    EXPECT_LT(box.bottom, size.cy);
    EXPECT_EQ(nSide * nSide, CountOf(kRed));
    // Where the animated strip stands: the last area, a frame's square.
    int nLast = -1;
    for (int index : areas)
        nLast = std::max(nLast, index);
    RECT frame = { canvas.Width(), canvas.Height(), -1, -1 };
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (areas[static_cast<size_t>(y * canvas.Width() + x)] == nLast) {
                frame.left = std::min<LONG>(frame.left, x);
                frame.top = std::min<LONG>(frame.top, y);
                frame.right = std::max<LONG>(frame.right, x);
                frame.bottom = std::max<LONG>(frame.bottom, y);
            }
    ASSERT_EQ(nSide, frame.right - frame.left);
    ASSERT_EQ(nSide, frame.bottom - frame.top);

    for (int nStep = 1; nStep <= 4; ++nStep) {
        SCOPED_TRACE(testing::Message() << "step " << nStep);
        EXPECT_TRUE(drawer.StepAnimations());
        canvas.Fill(kWhite);
        DrawMeasured(drawer, dc(), 0, 0, size.cx, size.cy);
        EXPECT_TRUE(areas == AreaMap(drawer, canvas.Width(), canvas.Height()));
        // Only the animated strip's frame changes, and to the next colour.
        const std::vector<COLORREF> drawn = canvas.Pixels();
        int nChanged = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                const size_t i = static_cast<size_t>(y * canvas.Width() + x);
                const bool bInFrame = x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
                if (drawn[i] != measured[i] && !bInFrame)
                    ++nChanged;
            }
        EXPECT_EQ(0, nChanged);
        EXPECT_EQ(nSide * nSide, CountOf(frames[static_cast<size_t>(nStep % 3)]));
        EXPECT_EQ(frames[static_cast<size_t>(nStep % 3)], canvas.Pixel(frame.left + nSide / 2, frame.top + nSide / 2));
    }
}

}  // namespace
