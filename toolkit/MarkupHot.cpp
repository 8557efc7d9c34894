// Hit tests and animation ticks on a layout's records.
#include "toolkit/MarkupHot.h"

int FindAreaAt(const std::vector<HtmlArea>& areas, POINT pt)
{
    // The right and bottom edges count as inside; the first area recorded wins.
    for (size_t i = 0; i < areas.size(); ++i) {
        const HtmlArea& area = areas[i];
        if (pt.x >= area.left && pt.x <= area.right && pt.y >= area.top && pt.y <= area.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

BOOL StepAnimations(std::vector<HtmlAnimation>& animations)
{
    BOOL bMoved = FALSE;
    for (HtmlAnimation& animation : animations) {
        if (animation.nFrameCount <= 0)
            continue;
        if (++animation.nTick < animation.nTicksPerFrame)
            continue;
        animation.nTick = 0;
        if (++animation.nFrame >= animation.nFrameCount)
            animation.nFrame = 0;
        bMoved = TRUE;
    }
    return bMoved;
}
