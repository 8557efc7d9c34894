// The words a drawer reads mark-up with (tags, entities, colour names and the
// default style sheet), filled as a drawer fills them, for tests of the free
// readers on plain data.
#pragma once

#include "toolkit/MarkupAttributes.h"
#include "toolkit/MarkupStyleSheet.h"
#include "toolkit/MarkupVocabulary.h"

struct MarkupWords
{
    MarkupTagTable tags;
    MarkupEntityTable entities;
    MarkupColorTable colors;
    MarkupStyleSheet sheet;

    MarkupWords()
    {
        FillTagTable(tags);
        FillEntityTable(entities);
        FillColorTable(colors);
        ParseStyleRules(sheet, CString(MARKUP_DEFAULT_STYLE_SHEET));
    }

    // What a new drawer reads values with: enabled, its disabled colour and
    // image shadows, sizes measured on hDC (none without one).
    MarkupValueContext Values(HDC hDC = NULL, int nEmHeight = 0) const
    {
        MarkupValueContext values;
        values.hDC = hDC;
        values.nEmHeight = nEmHeight;
        values.pColors = &colors;
        values.bEnabled = TRUE;
        values.crDisabled = ::GetSysColor(COLOR_BTNSHADOW);
        values.szShadowOffset = SIZE{ 4, 4 };
        values.bShadowGradient = TRUE;
        return values;
    }
};
