// Readers of the mark-up's tag attributes, as free functions: table, row and
// cell attributes into a style, image attributes into an image record, the
// font tag's flag letters, image effect letters, background effect names,
// and the grid that a table's cells and spans make. MarkupAttributes.cpp
// holds them.
#pragma once

#include "afxwin.h"

#include "toolkit/MarkupRecords.h"
#include "toolkit/MarkupScan.h"
#include "toolkit/MarkupValues.h"

// (colspan, rowspan), each 1 to MARKUP_MAX_TABLE_SPAN. bTable: the table's
// own tag, whose padding, spacing and background only it reads.
CSize ParseTableAttributes(const MarkupValueContext& values, const CString& sAttributes, BOOL bTable, HtmlStyle& style);
void ParseImageAttributes(const MarkupValueContext& values, const CString& sAttributes, HtmlImage& image);
void ParseFontFlags(const CString& sValue, HtmlStyle& style);
int ParseImageStyle(const MarkupValueContext& values, const CString& sValue);
int ParseBackgroundEffect(const MarkupValueContext& values, int nCurrent, const CString& sValue);
BOOL EndsWithPercent(const CString& sValue);
CString ValueOrDefault(const CString& sValue, const CString& sCurrent);
// (columns, rows) of the table text that starts at its "<table".
CSize MeasureTableGrid(const MarkupValueContext& values, MarkupSpan table);
