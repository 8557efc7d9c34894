// The part of opening links that every build shares: the command line of the
// browser registered for web pages.
#include "toolkit/LinkOpener.h"

CString CommandWithUrl(const CString& sCommand, const CString& sUrl)
{
    CString sLine = sCommand;
    int nCut = sLine.Find(L"\"%1\"");
    if (nCut < 0)
        nCut = sLine.Find(L"%1");
    if (nCut >= 0)
        sLine = sLine.Left(nCut);
    CString sQuoted = sUrl;
    sQuoted.Replace(L"\"", L"%22");
    return sLine + L" \"" + sQuoted + L"\"";
}
