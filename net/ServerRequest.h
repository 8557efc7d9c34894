// The exchanges with the maker's server and the pieces of every request; the
// values its replies hand out are kept in net/CheckInState.h.
#pragma once

#include "afx.h"
#include "net/CheckInState.h"

#include <stddef.h>

class CSettingAnonymousItem;
class CSettingCountryItem;

#define SERVER_START_PATH "/Corvane/Tessaly/start.php"
#define SERVER_RETRIEVE_PATH "/Corvane/Tessaly/retrieve.php"
#define SERVER_TESTURL_PATH "/Corvane/testurl.txt"

#define OPERATION_CHECK_IN 1
#define OPERATION_RETRIEVE 4
#define OPERATION_RENEW_PASSWORD 5

// The ProductVersion of the program's own version resource in the ANSI code
// page; empty when it cannot be read.
CStringA GetProgramVersion();

// The body of a check-in (OPERATION_CHECK_IN) or renewal (OPERATION_RENEW_PASSWORD).
CStringA BuildStartBody(const char* pszMac, const char* pszVersion, int nOperation);

// The body of a retrieval: the anonymity types and countries of the settings.
CStringA BuildRetrieveBody(const char* pszMac, const CSettingAnonymousItem& anonymity,
                           const CSettingCountryItem& countries);

// The text between the first pszStart of the reply and the first pszEnd
// after it; false, with strValue untouched, when either marker is missing.
bool FindMarkedValue(const char* pReply, size_t nLength, const char* pszStart, const char* pszEnd, CStringA& strValue);

// The password of a check-in or renewal reply; false when the reply has none
// or it does not fit PROXY_PASSWORD_SIZE with its NUL.
bool ParsePasswordReply(const char* pReply, size_t nLength, CStringA& strPassword);

// Timer 3: asks the server for a new relay password and sets it in the
// process's check-in record, which hands it to the relay. False, with the old
// password left in use, when the reply has none.
bool RequestProxyPassword();

// The renewal on a reply already received, into the given record; what
// RequestProxyPassword does after its request.
bool ApplyPasswordReply(const CStringA& strReply, const char* pszProxyUser, CCheckInState& state);

// Fetches the maker's test definition (testurl.txt) for the test section's
// defaults; strReply stays empty when the server cannot be reached. Fits
// PFN_FETCH_TEST_DEFINITION of proxy/Settings.h.
void FetchTestDefinition(CStringA& strReply);
