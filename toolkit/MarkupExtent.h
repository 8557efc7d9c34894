// Saturating pixel arithmetic for the mark-up layout: sizes written in the
// mark-up (spans, widths, counts) are the author's, so sums and products of
// them are held inside a range that GDI coordinates and int can carry.
#pragma once

#include <limits.h>

// No extent, coordinate or offset of the layout goes beyond this; GDI
// coordinates themselves end near 2^27.
const int MARKUP_MAX_EXTENT = 1 << 24;

inline int MarkupClampExtent(long long n)
{
    if (n > MARKUP_MAX_EXTENT)
        return MARKUP_MAX_EXTENT;
    if (n < -MARKUP_MAX_EXTENT)
        return -MARKUP_MAX_EXTENT;
    return static_cast<int>(n);
}

inline int MarkupAdd(int a, long long b)
{
    return MarkupClampExtent(static_cast<long long>(a) + b);
}

// x after nCount tab stops nTab apart from nLeft: a count below 1 counts as
// 1 (a negative one would move back over the text), and an x between stops
// takes the next stop as its first. Without stops (nTab 0 or less) x stays.
inline int MarkupTabStop(int x, int nLeft, int nCount, int nTab)
{
    if (nCount < 1)
        nCount = 1;
    if (nTab <= 0)
        return x;
    const int nRem = (x - nLeft) % nTab;
    if (nRem != 0) {
        x = MarkupAdd(x, nRem > 0 ? nTab - nRem : -nRem);
        --nCount;
    }
    return MarkupAdd(x, static_cast<long long>(nCount) * nTab);
}
