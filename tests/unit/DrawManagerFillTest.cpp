// Background effects read back from 32-bit memory DCs: solid fills and colour
// order, the 64 gradient bands, the shade palette and the grain of the shaded
// patterns under a fixed srand().
#include "toolkit/DrawManager.h"

#include "DibCanvas.h"

#include <stdlib.h>
#include <vector>

namespace {

DWORD Px(COLORREF c)
{
    return CDibSection::PixelFromColor(c);
}

TEST(DrawManagerFill, SolidAndUnknownEffectsFillWithTheBeginColourRedReadsAsRed)
{
    for (int effect : { -1, 0, 16, 99, -7 }) {
        DibCanvas c(6, 5, 0x00111111);
        CDrawManager dm;
        RECT r = { 1, 1, 5, 4 };
        dm.FillEffect(c.dc, r, effect, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), 5, 0);
        EXPECT_EQ(0x00FF0000u, c.At(1, 1)) << effect;
        EXPECT_EQ(0x00FF0000u, c.At(4, 3)) << effect;
        EXPECT_EQ(0, c.ChangedOutside(r, 0x00111111)) << effect;
    }
}

// Per channel (from * (64 - i) + to * i) / 64.
DWORD Band(COLORREF from, COLORREF to, int i)
{
    return Px(RGB((GetRValue(from) * (64 - i) + GetRValue(to) * i) >> 6,
                  (GetGValue(from) * (64 - i) + GetGValue(to) * i) >> 6,
                  (GetBValue(from) * (64 - i) + GetBValue(to) * i) >> 6));
}

TEST(DrawManagerFill, GradientHas64BandsAndTheLastIsNotQuiteTheEndColour)
{
    const COLORREF from = RGB(0, 200, 64), to = RGB(255, 0, 64);
    DibCanvas c(130, 3);
    CDrawManager dm;
    RECT r = { 1, 1, 129, 2 };
    dm.DrawGradient(c.dc, r, from, to, TRUE);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(Band(from, to, i), c.At(1 + 2 * i, 1)) << i;
        EXPECT_EQ(Band(from, to, i), c.At(2 + 2 * i, 1)) << i;
    }
    EXPECT_EQ(Px(RGB(251, 3, 64)), c.At(128, 1));
    EXPECT_EQ(0, c.ChangedOutside(r, 0));
}

TEST(DrawManagerFill, ANarrowGradientSkipsEmptyBandsAndStillEndsAtBand63)
{
    const COLORREF from = RGB(0, 0, 0), to = RGB(255, 255, 255);
    DibCanvas c(3, 12);
    CDrawManager dm;
    RECT r = { 1, 1, 2, 11 };  // 10 high: band i covers [i * 10 / 64, (i + 1) * 10 / 64)
    dm.DrawGradient(c.dc, r, from, to, FALSE);
    const int firstBand[10] = { 6, 12, 19, 25, 31, 38, 44, 51, 57, 63 };
    for (int y = 0; y < 10; ++y) {
        // The band drawn last over a row is the highest that starts there.
        int band = 63;
        for (int i = 0; i < 64; ++i)
            if ((i * 10) >> 6 == y && ((i + 1) * 10) >> 6 > y)
                band = i;
        EXPECT_EQ(firstBand[y], band);
        EXPECT_EQ(Band(from, to, band), c.At(1, 1 + y)) << y;
    }
    EXPECT_EQ(0, c.ChangedOutside(r, 0));
}

struct SplitCase
{
    int effect;
    bool horizontal;
    COLORREF firstStart, secondStart;  // the colour at the start of each half
};

class DrawManagerSplit : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(DrawManagerSplit, TheHalvesMeetAtTheMiddleWithTheirOwnColourPairs)
{
    const SplitCase& s = GetParam();
    const COLORREF begin = RGB(10, 20, 30), mid = RGB(100, 110, 120), end = RGB(200, 210, 220);
    DibCanvas c(140, 140, 0x00010101);
    CDrawManager dm;
    RECT r = { 3, 3, 3 + 129, 3 + 129 };  // 129: the halves are 64 and 65
    dm.FillEffect(c.dc, r, s.effect, begin, mid, end, 5, 0);
    int mx = s.horizontal ? 3 + 64 : 10, my = s.horizontal ? 10 : 3 + 64;
    EXPECT_EQ(Px(s.firstStart), c.At(3, 3));
    EXPECT_EQ(Px(s.secondStart), c.At(mx, my));
    EXPECT_NE(Px(s.secondStart), c.At(s.horizontal ? mx - 1 : mx, s.horizontal ? my : my - 1));
    EXPECT_EQ(0, c.ChangedOutside(r, 0x00010101));
}

INSTANTIATE_TEST_SUITE_P(Tables, DrawManagerSplit,
                         ::testing::Values(SplitCase{ 3, true, RGB(10, 20, 30), RGB(200, 210, 220) },
                                           SplitCase{ 4, false, RGB(10, 20, 30), RGB(200, 210, 220) },
                                           SplitCase{ 5, true, RGB(10, 20, 30), RGB(100, 110, 120) },
                                           SplitCase{ 6, false, RGB(10, 20, 30), RGB(100, 110, 120) },
                                           SplitCase{ 1, true, RGB(10, 20, 30),
                                                      RGB(105, 115, 125) },  // one gradient: band 32 at the middle
                                           SplitCase{ 2, false, RGB(10, 20, 30), RGB(105, 115, 125) }));

TEST(DrawManagerShade, PaletteRunsFromDarkThroughMiddleToLight)
{
    const COLORREF light = RGB(250, 240, 230), mid = RGB(128, 64, 32), dark = RGB(2, 4, 8);
    CDrawManager dm;
    RECT r = { 0, 0, 4, 3 };
    dm.DrawShadeEffect(r, CDrawManager::EFFECT_HSHADE, 5, 0, light, mid, dark);
    const CPaletteDib& canvas = dm.GetCanvas();
    ASSERT_EQ(256, canvas.GetPaletteEntries());
    EXPECT_EQ(4, canvas.GetWidth());
    EXPECT_EQ(3, canvas.GetHeight());
    const RGBQUAD* pal = canvas.GetPalette();
    auto rgb = [](const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); };
    EXPECT_EQ(dark, rgb(pal[0]));
    EXPECT_EQ(RGB((2 * 64 + 128 * 64) / 128, (4 * 64 + 64 * 64) / 128, (8 * 64 + 32 * 64) / 128), rgb(pal[64]));
    EXPECT_EQ(RGB((2 + 128 * 127) / 128, (4 + 64 * 127) / 128, (8 + 32 * 127) / 128), rgb(pal[127]));
    // Entry 128 is written twice; the second run wins.
    EXPECT_EQ(RGB((128 * 127 + 250) / 128, (64 * 127 + 240) / 128, (32 * 127 + 230) / 128), rgb(pal[128]));
    EXPECT_EQ(light, rgb(pal[255]));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(0, pal[i].rgbReserved);
}

TEST(DrawManagerShade, ColouringMovesThePaletteTowardTheLightColour)
{
    CDrawManager dm;
    RECT r = { 0, 0, 2, 2 };
    dm.DrawShadeEffect(r, CDrawManager::EFFECT_NOISE, 0, 50, RGB(200, 100, 0), RGB(0, 0, 0), RGB(0, 0, 0));
    const RGBQUAD* pal = dm.GetCanvas().GetPalette();
    EXPECT_EQ(100, pal[0].rgbRed);  // (0 * 50 + 200 * 50) / 100
    EXPECT_EQ(50, pal[0].rgbGreen);
    EXPECT_EQ(200, pal[255].rgbRed);
    dm.DrawShadeEffect(r, CDrawManager::EFFECT_NOISE, 0, 255, RGB(200, 100, 0), RGB(0, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(200, dm.GetCanvas().GetPalette()[0].rgbRed);  // capped at 100 %
}

// The rand() values a pattern will draw, taken from the same seed.
std::vector<int> Rands(unsigned seed, size_t n)
{
    srand(seed);
    std::vector<int> v(n);
    for (int& x : v)
        x = rand();
    srand(seed);
    return v;
}

BYTE Stored(const CPaletteDib& canvas, int x, int r)
{
    return canvas.GetRow(r)[x];
}

TEST(DrawManagerShade, NoiseIsTheMiddlePlusOneGrainPerPixelRowsBottomUp)
{
    const int w = 7, h = 5, g = 5, q = 32767 / 10;
    std::vector<int> rnd = Rands(4242, w * h);
    CDrawManager dm;
    RECT r = { 0, 0, w, h };
    dm.DrawShadeEffect(r, CDrawManager::EFFECT_NOISE, g, 0, 0, 0, 0);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ((BYTE)(128 + rnd[row * w + x] / q - g), Stored(dm.GetCanvas(), x, row)) << x << "," << row;
}

TEST(DrawManagerShade, VerticalShadeDrawsItsGrainColumnByColumn)
{
    const int w = 6, h = 4, g = 20, q = 32767 / 40;
    std::vector<int> rnd = Rands(99, w * h);
    CDrawManager dm;
    RECT r = { 0, 0, w, h };
    dm.DrawShadeEffect(r, CDrawManager::EFFECT_VSHADE, g, 0, 0, 0, 0);
    for (int x = 0; x < w; ++x)
        for (int row = 0; row < h; ++row) {
            int v = g + ((w - x) * (255 - 2 * g)) / w + rnd[x * h + row] / q - g;
            EXPECT_EQ((BYTE)v, Stored(dm.GetCanvas(), x, row)) << x << "," << row;
        }
    // The ramp: light at the left, dark at the right, whatever the grain.
    EXPECT_GT(Stored(dm.GetCanvas(), 0, 0), Stored(dm.GetCanvas(), w - 1, 0));
}

TEST(DrawManagerShade, HorizontalShadeAtGranularityZeroHasGrainOnlyFromTheTopRand)
{
    const int w = 3, h = 10;
    std::vector<int> rnd = Rands(7, w * h);
    CDrawManager dm;
    RECT r = { 0, 0, w, h };
    dm.DrawShadeEffect(r, CDrawManager::EFFECT_HSHADE, 0, 0, RGB(255, 255, 255), RGB(128, 128, 128), 0);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ((BYTE)((row * 255) / h + (rnd[row * w + x] == 32767)), Stored(dm.GetCanvas(), x, row));
}

TEST(DrawManagerShade, SoftBumpIsClampedSoItNeverWrapsRound)
{
    // At granularity 0 the upper left sums to 128 + 128 + 125 = 381 and the
    // lower right to 128 - 125 - 125 = -122: clamped to 255 and 0.
    const int w = 300, h = 300;
    std::vector<int> rnd = Rands(5, w * h);
    CDrawManager dm;
    RECT r = { 0, 0, w, h };
    dm.DrawShadeEffect(r, CDrawManager::EFFECT_SOFTBUMP, 0, 0, RGB(255, 255, 255), RGB(128, 128, 128), 0);
    const CPaletteDib& canvas = dm.GetCanvas();
    EXPECT_EQ((BYTE)(255 + (rnd[(h - 1) * w] == 32767)), Stored(canvas, 0, h - 1));
    EXPECT_EQ((BYTE)(rnd[w - 1] == 32767), Stored(canvas, w - 1, 0));
    // And on screen: the light colour at the upper left, the dark at the lower right.
    DibCanvas c(w, h);
    RECT all = { 0, 0, w, h };
    dm.FillEffect(c.dc, all, CDrawManager::EFFECT_SOFTBUMP, RGB(250, 0, 0), RGB(128, 128, 128), RGB(0, 0, 90), 0, 0);
    EXPECT_EQ(0x00FA0000u, c.At(0, 0));
    EXPECT_EQ(0x0000005Au, c.At(w - 1, h - 1));
}

TEST(DrawManagerShade, SoftBumpKeepsWithinTheGranularityBandBeforeTheGrain)
{
    const int w = 50, h = 40, g = 30, q = 32767 / 60;
    std::vector<int> rnd = Rands(11, w * h);
    CPaletteDib canvas;
    ASSERT_NE(nullptr, canvas.CreateDib(w, h, 8));
    CDrawManager::ShadePixels(canvas.GetBits(), canvas.GetRowBytes(), w, h, CDrawManager::EFFECT_SOFTBUMP, g);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            int v = Stored(canvas, x, row) - (rnd[row * w + x] / q - g);
            EXPECT_GE(v, g);
            EXPECT_LE(v, 255 - g);
        }
}

TEST(DrawManagerShade, HardBumpBevelsTheLeftAndRightEdges)
{
    // 96 x 32: bevel e = 16; on the middle row K = 32, so x below 16 takes
    // the left bevel 255 - x * 128 / 16 and x above 80 the right bevel.
    const int w = 96, h = 32, mid = h / 2;
    std::vector<int> rnd = Rands(3, 2 * w * h);
    CDrawManager dm;
    RECT r = { 0, 0, w, h };
    dm.DrawShadeEffect(r, CDrawManager::EFFECT_HARDBUMP, 0, 0, 0, 0, 0);
    auto grain2 = [&](int x, int row) { return rnd[w * h + row * w + x] == 32767 ? 1 : 0; };
    const CPaletteDib& canvas = dm.GetCanvas();
    EXPECT_EQ((BYTE)(255 + grain2(0, mid)), Stored(canvas, 0, mid));
    EXPECT_EQ((BYTE)(255 - 15 * 8 + grain2(15, mid)), Stored(canvas, 15, mid));
    EXPECT_EQ((BYTE)((w - 95) * 8 + grain2(95, mid)), Stored(canvas, 95, mid));
    EXPECT_EQ((BYTE)((w - 81) * 8 + grain2(81, mid)), Stored(canvas, 81, mid));
    // Between the bevels, the first pass: 128 + c(y') * 128 / 128 and two grains.
    int yr = (255 * mid) / h - 127;
    int first = 128 + (yr * yr * yr / 16384 * 64 * 2) / 128 + (rnd[mid * w + 48] == 32767);
    EXPECT_EQ((BYTE)(first + grain2(48, mid)), Stored(canvas, 48, mid));
}

// Literal palette indices after srand(1), whose rand() runs 41, 18467, 6334,
// 26500, 19169, 15724, 11478, 29358, 26962, 24464, 5705, 28145, 23281, 16827,
// 9961, ... At granularity 8 the grain is rand() / 2047 - 8; x' = 255 (w - x) /
// w - 127, y' = 255 r / h - 127 and c(t) = t^3 / 16384, all truncated toward
// zero; r is the stored row, 0 at the bottom.
struct ShadeCase
{
    int effect, w, h, x, r;
    BYTE value;
    const char* how;
};

const ShadeCase kShadeCases[] = {
    // Diagonal shade, 5 x 4: a = (255 - 16) / 2 = 119; 8 + r a / 4 + (5 - x) a / 5 + grain.
    { 8, 5, 4, 0, 0, 119, "8 + 0 + 119, rand 41: -8" },
    { 8, 5, 4, 4, 0, 32, "8 + 0 + 23, rand 19169: +1" },
    { 8, 5, 4, 2, 1, 114, "8 + 29 + 71, rand 29358: +6" },
    { 8, 5, 4, 0, 3, 208, "8 + 89 + 119, rand 491: -8" },
    // Horizontal bump, 3 x 5: 128 + c(y') x 120 / 128 + grain, rows bottom up.
    { 11, 3, 5, 0, 0, 3, "y' -127, c -125: 128 - 117, rand 41: -8" },
    { 11, 3, 5, 1, 0, 12, "128 - 117, rand 18467: +1" },
    { 11, 3, 5, 0, 1, 108, "y' -76, c -26 (not -27): 128 - 24, rand 26500: +4" },
    { 11, 3, 5, 2, 2, 133, "y' -25, c 0: 128, rand 26962: +5" },
    { 11, 3, 5, 0, 4, 156, "y' 77, c 27: 128 + 25, rand 23281: +3" },
    // Vertical bump, 5 x 3: 128 + c(x') x 120 / 128 + grain, column by column.
    { 12, 5, 3, 0, 0, 240, "x' 128, c 128: 248, rand 41: -8" },
    { 12, 5, 3, 0, 1, 249, "248, the second rand 18467: +1" },
    { 12, 5, 3, 1, 0, 157, "x' 77, c 27: 153, the fourth rand 26500: +4" },
    { 12, 5, 3, 4, 2, 100, "x' -76, c -26: 104, rand 9961: -4" },
    // Hard bump, 24 x 8: e = 4. First pass 128 + c(y') x 56 x 2 / 128 + grain;
    // then K = 4 A^2 / 16 + 12 - 4 with A = r - 4: the bevels narrow away from
    // the middle row. Bevelled pixels are 247 - 32 x (left) or (24 - x) x 32 + 8
    // (right); every pixel takes a second grain from rand 192 on.
    { 14, 24, 8, 0, 0, 15, "A -4, K 12: no bevel; 128 - 109 = 19, grains -8 and +4" },
    { 14, 24, 8, 2, 2, 183, "A -2, K 9: u -10 + 9 < 0, 247 - 64; second grain 0" },
    { 14, 24, 8, 3, 2, 125, "u -9 + 9 = 0: no bevel; c(-64) -16: 114, grains +5 and +6" },
    { 14, 24, 8, 3, 4, 158, "the middle row, K 8: u -9 + 8 < 0, 247 - 96; second grain +7" },
    { 14, 24, 8, 21, 2, 118, "u 9, K 9: no bevel; 114, grains +3 and +1" },
    { 14, 24, 8, 21, 4, 100, "u 9 > K 8: 3 x 32 + 8; second grain -4" },
    { 14, 24, 8, 1, 7, 216, "A 3, K 10: u -11 + 10 < 0, 247 - 32; second grain +1" },
    { 14, 24, 8, 23, 7, 35, "u 11 > 10: 32 + 8; second grain -5" },
    // Metal, 8 x 6: 200 strokes of four rand()s each (x0 = rand / 4095, y0 =
    // rand / 5461 counted from the top, length rand / 5461 / 2, shade rand /
    // 819), then r x 99 / 6 + (8 - x) x 99 / 8 + rand / 2047 from rand 800 on.
    { 15, 8, 6, 1, 0, 118, "stroke 180 (2, 4, length 2, shade 22), j 1: (1, 5 from the top); 22 + 0 + 86 + 10" },
    { 15, 8, 6, 7, 2, 71, "stroke 180 mirrored, j 1: (8 - 2 + 1, 3 from the top); 22 + 33 + 12 + 4" },
    { 15, 8, 6, 3, 1, 98,
      "stroke 192 (6, 5, length 2, shade 20) mirrored, j 1: (3, 4 from the top); 20 + 16 + 61 + 1" },
    { 15, 8, 6, 4, 4, 152, "stroke 198 (5, 0, length 2, shade 25), j 1: (4, 1 from the top); 25 + 66 + 49 + 12" },
    { 15, 8, 6, 0, 3, 157, "no stroke reaches column 0: 0 + 49 + 99 + 9, nothing taken off the grain" },
};

TEST(DrawManagerShade, ShadedPatternsAfterSrandOneGiveTheseIndices)
{
    CDrawManager dm;
    for (const ShadeCase& c : kShadeCases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " " << c.w << " x " << c.h << " at (" << c.x << ", "
                                        << c.r << "): " << c.how);
        srand(1);
        RECT r = { 0, 0, c.w, c.h };
        dm.DrawShadeEffect(r, c.effect, 8, 0, RGB(255, 255, 255), RGB(128, 128, 128), 0);
        ASSERT_EQ(c.w, dm.GetCanvas().GetWidth());
        EXPECT_EQ(c.value, Stored(dm.GetCanvas(), c.x, c.r));
    }
}

}  // namespace
