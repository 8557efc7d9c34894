// Mark-up runs through the drawer's entry points only: animated strips whose
// frames move on between measuring and drawing.
#include <gtest/gtest.h>

#include "tests/unit/MarkupLayoutSupport.h"

#include <string>
#include <vector>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 160, 0);
const COLORREF kOrange = RGB(255, 128, 0);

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
    int CountOf(COLORREF cr) const { return canvas.Count(cr, 0, 0, canvas.Width(), canvas.Height()); }

    CMarkupCanvas canvas{ 300, 100 };
    CMarkupDrawer drawer;
};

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
