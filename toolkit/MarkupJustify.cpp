// The blanks of a justified line widened by the layout, not by the platform.
#include "toolkit/MarkupJustify.h"

int MarkupJustifiedAdvances(HDC hDC, const wchar_t* p, int n, int nExtra, int nBreaks, std::vector<int>& dx)
{
    dx.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    if (n <= 0)
        return 0;
    // Partial extents give each character the advance TextOut would give it.
    std::vector<int> extents(static_cast<size_t>(n), 0);
    SIZE size = { 0, 0 };
    if (!::GetTextExtentExPointW(hDC, p, n, 0, NULL, extents.data(), &size))
        extents.assign(static_cast<size_t>(n), 0);
    const bool bSpread = nExtra > 0 && nBreaks > 0;
    const int nEach = bSpread ? nExtra / nBreaks : 0;
    int nRest = bSpread ? nExtra % nBreaks : 0;
    int nSum = 0;
    int nPrev = 0;
    for (int i = 0; i < n; ++i) {
        int nAdvance = extents[static_cast<size_t>(i)] - nPrev;
        nPrev = extents[static_cast<size_t>(i)];
        if (bSpread && p[i] == L' ') {
            nAdvance += nEach;
            if (nRest > 0) {
                ++nAdvance;
                --nRest;
            }
        }
        dx[static_cast<size_t>(i)] = nAdvance;
        nSum += nAdvance;
    }
    return nSum;
}
