// The pieces of every request to the maker's server and the reading of its replies.
#include "net/ServerRequest.h"

#include "net/FileVersionInfo.h"
#include "net/HttpPost.h"
#include "net/MachineIdentity.h"
#include "net/ServerRoot.h"
#include "proxy/Settings.h"

#include <string.h>

// The path is appended exactly as given, with no separator added between the root and the path.
CStringA GetServerUrl(const char* pszPath)
{
    CStringA strUrl(GetServerRoot());
    strUrl += pszPath;
    return strUrl;
}

// An empty string when the file's version information cannot be opened.
CStringA GetProgramVersion()
{
    CFileVersionInfo info;
    if (!info.Open())
        return CStringA();
    return CStringA(info.GetProductVersion());
}

// A null Mac or version is sent as an empty value, and values go in unescaped; for example "AB",
// "1.2" and 2 give "Mac=AB&Version=1.2&OperationType=2".
CStringA BuildStartBody(const char* pszMac, const char* pszVersion, int nOperation)
{
    CStringA strBody;
    strBody.Format("Mac=%s&Version=%s&OperationType=%d", pszMac ? pszMac : "", pszVersion ? pszVersion : "",
                   nOperation);
    return strBody;
}

// Each chosen anonymity level adds its digit and a tab, so elite plus anonymous gives "1\t2\t".
// With all countries chosen the body ends at AllCountry=1. Otherwise every index whose entry is 1
// is listed with a trailing tab: entries {0,1,1} give "Countries=1\t2\t". A null selection array
// lists none.
CStringA BuildRetrieveBody(const char* pszMac, const CSettingAnonymousItem& anonymity,
                           const CSettingCountryItem& countries)
{
    CStringA strBody;
    strBody.Format("OperationType=%d&Mac=%s&AnonymousType=", OPERATION_RETRIEVE, pszMac ? pszMac : "");
    if (anonymity.m_bElite)
        strBody += "1\t";
    if (anonymity.m_bAnonymous)
        strBody += "2\t";
    if (countries.m_bAllCountries) {
        strBody += "&AllCountry=1";
        return strBody;
    }
    strBody += "&AllCountry=0&Countries=";
    for (int i = 0; i < countries.m_nCount && countries.m_pSelected != NULL; ++i) {
        if (countries.m_pSelected[i] == 1)
            strBody.AppendFormat("%d\t", i);
    }
    return strBody;
}

// Byte search of [pBegin, pEnd) that needs no NUL in the range; an empty needle or a range shorter
// than it gives NULL.
static const char* FindBytes(const char* pBegin, const char* pEnd, const char* pszNeedle)
{
    size_t nNeedle = strlen(pszNeedle);
    if (nNeedle == 0 || (size_t)(pEnd - pBegin) < nNeedle)
        return NULL;
    for (const char* p = pBegin; p + nNeedle <= pEnd; ++p) {
        if (*p == *pszNeedle && memcmp(p, pszNeedle, nNeedle) == 0)
            return p;
    }
    return NULL;
}

// The text between the first start marker and the first end marker after it; "xPWStartabcPWEnd"
// gives "abc", and adjacent markers give an empty value.
bool FindMarkedValue(const char* pReply, size_t nLength, const char* pszStart, const char* pszEnd, CStringA& strValue)
{
    if (pReply == NULL)
        return false;
    const char* pEnd = pReply + nLength;
    const char* pStart = FindBytes(pReply, pEnd, pszStart);
    if (pStart == NULL)
        return false;
    const char* pValue = pStart + strlen(pszStart);
    const char* pStop = FindBytes(pValue, pEnd, pszEnd);
    if (pStop == NULL)
        return false;
    strValue = CStringA(pValue, (int)(pStop - pValue));
    return true;
}

// strPassword is left unchanged whenever false is returned.
bool ParsePasswordReply(const char* pReply, size_t nLength, CStringA& strPassword)
{
    CStringA strValue;
    if (!FindMarkedValue(pReply, nLength, "PWStart", "PWEnd", strValue))
        return false;
    // A password cut to fit would be refused by every upstream proxy.
    if (strValue.GetLength() >= PROXY_PASSWORD_SIZE)
        return false;
    strPassword = strValue;
    return true;
}

bool ApplyPasswordReply(const CStringA& strReply, const char* pszProxyUser, CCheckInState& state)
{
    CStringA strPassword;
    if (!ParsePasswordReply(strReply.GetString(), (size_t)strReply.GetLength(), strPassword))
        return false;
    return state.SetProxyPassword(strPassword, pszProxyUser);
}

// The user is null when there are no misc settings. Whatever the post leaves in the reply is
// parsed, so a reply lacking either marker yields false.
bool RequestProxyPassword()
{
    CStringA strVersion = GetProgramVersion();
    const char* pszMac = GetMacAddress();
    CSettingMiscItem* pMisc = GetSettings().GetMisc();
    const char* pszUser = pMisc != NULL ? pMisc->m_szProxyUser : NULL;

    CStringA strReply;
    HttpPost(GetServerUrl(SERVER_START_PATH), BuildStartBody(pszMac, strVersion, OPERATION_RENEW_PASSWORD), strReply);
    return ApplyPasswordReply(strReply, pszUser, GetCheckInState());
}

void FetchTestDefinition(CStringA& strReply)
{
    // The test definition is requested with an empty body.
    HttpPost(GetServerUrl(SERVER_TESTURL_PATH), CStringA(), strReply);
}
