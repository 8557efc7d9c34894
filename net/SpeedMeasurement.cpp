// The speed test: parallel fetches of the test page through one proxy.
#include "net/SpeedMeasurement.h"

#include "net/CurlBuffer.h"
#include "net/ProxyAuthorization.h"
#include "net/ProxyFetch.h"
#include "net/RelayServer.h"
#include "net/ServerRequest.h"
#include "net/StepTimings.h"
#include "net/Worker.h"
#include "net/WorkerMessages.h"
#include "proxy/Settings.h"

#include <shlwapi.h>
#include <stdlib.h>
#include <string.h>

namespace {
// IsCleanTestPage looks for each of these anywhere in a reply, ignoring case. One hit in any of
// the fetches rejects the whole proxy, not just that fetch.
const char* const s_blockWords[] = { "error", "forbidden", "denied", "deny", "human", "proxy" };

// The header the relay writes, from the user name of the settings and the
// password handed out by the maker's server as they stand now.
CStringA CurrentAuthorizationHeader()
{
    // Sized like the settings field so lstrcpynA copies the name whole. When there are no misc
    // settings, DEFAULT_PROXY_USER is used instead.
    char szUser[sizeof(((CSettingMiscItem*)0)->m_szProxyUser)];
    CSettingMiscItem* pMisc = GetSettings().GetMisc();
    lstrcpynA(szUser, pMisc != NULL ? pMisc->m_szProxyUser : DEFAULT_PROXY_USER, sizeof(szUser));
    // The user-interface thread may renew the password meanwhile: the relay's
    // copy is read whole under the lock that the renewal writes it under.
    char szRelayUser[RELAY_CREDENTIAL_SIZE];
    char szPassword[RELAY_CREDENTIAL_SIZE];
    g_relayServer.GetCredentials(szRelayUser, szPassword);

    char szHeader[PROXY_AUTHORIZATION_LINE_BUFFER];
    FormatProxyAuthorization(szHeader, sizeof(szHeader), szUser, szPassword);
    // Only the local password copy is wiped here; the formatted header still holds the credentials
    // in the returned string.
    SecureZeroMemory(szPassword, sizeof(szPassword));
    return CStringA(szHeader);
}
}  // namespace

bool IsCleanTestPage(const char* pszBody)
{
    // A missing or empty body counts as a block page, so MeasureProxySpeed rejects the proxy
    // instead of just not counting the fetch.
    if (pszBody == NULL || pszBody[0] == '\0')
        return false;
    for (const char* pszWord : s_blockWords) {
        if (StrStrIA(pszBody, pszWord) != NULL)
            return false;
    }
    return true;
}

bool MeasureProxySpeed(CProxy& proxy)
{
    CStepTimer setup(STEP_SETUP);
    // Without libcurl ready nothing is measured, and the proxy fails as if every fetch had failed.
    if (!EnsureCurlForTests())
        return false;
    const TestPageSettings page = ReadTestPageSettings();
    // Built once and shared by all fetches, so they all carry the same password even if the
    // user-interface thread renews it during the test.
    const CStringA strHeader = CurrentAuthorizationHeader();

    // Zero-initialised so every slot starts NULL. A header slot left NULL frees to nothing in the
    // cleanup loop below.
    CCurlBuffer buffers[SPEED_TEST_FETCHES] = {};
    CURL* handles[SPEED_TEST_FETCHES] = {};
    curl_slist* headers[SPEED_TEST_FETCHES] = {};
    int nCounted = 0;
    double dSumMs = 0;
    bool bRejected = false;

    CURLM* pMulti = curl_multi_init();
    if (pMulti != NULL) {
        for (int i = 0; i < SPEED_TEST_FETCHES; ++i) {
            handles[i] = CreateTestTransfer(proxy, page, &buffers[i]);
            // A transfer that cannot be built stays NULL and is not added to the multi handle. The
            // proxy can then pass on fewer than SPEED_TEST_FETCHES fetches.
            if (handles[i] == NULL)
                continue;
            // Credentials too long for the header go without one, as the relay's do.
            if (!strHeader.IsEmpty()) {
                headers[i] = curl_slist_append(NULL, strHeader);
                curl_easy_setopt(handles[i], CURLOPT_HTTPHEADER, headers[i]);
            }
            curl_multi_add_handle(pMulti, handles[i]);
        }
    }
    // Ends setup before any transfer runs, so STEP_SETUP holds no network time.
    setup.Stop();

    if (pMulti != NULL) {
        RunTestTransfers(pMulti, handles, SPEED_TEST_FETCHES, [&](int i, CURLcode result) {
            // A reply that is not whole neither counts nor rejects; it is simply left out.
            if (!IsWholeReply(result, buffers[i]))
                return;
            // Rejection sticks for the whole proxy, even when other fetches passed.
            if (!IsCleanTestPage(buffers[i].m_pData)) {
                bRejected = true;
            } else if (StrStrIA(buffers[i].m_pData, page.strCorrectValue) != NULL) {
                double dSeconds = 0;
                // CURLINFO_TOTAL_TIME comes in seconds as a double, so it is scaled to
                // milliseconds below.
                curl_easy_getinfo(handles[i], CURLINFO_TOTAL_TIME, &dSeconds);
                ++nCounted;
                dSumMs += dSeconds * 1000.0;
            }
        });
    }

    CStepTimer cleanup(STEP_CLEANUP);
    ReleaseTestTransfers(pMulti, handles, buffers, SPEED_TEST_FETCHES);
    for (int i = 0; i < SPEED_TEST_FETCHES; ++i)
        curl_slist_free_all(headers[i]);
    cleanup.Stop();

    // For example, three counted fetches of 200, 300 and 400 ms give uptime 3 and speed (900 / 3)
    // = 300. The early return leaves the proxy unchanged.
    if (bRejected || nCounted == 0)
        return false;
    proxy.m_nUptime = nCounted;
    proxy.m_nSpeed = (int)(dSumMs / nCounted);
    return true;
}

UINT AFX_CDECL TestProxySpeedProc(LPVOID pParam)
{
    // Must use the same pointer the dispatcher passed to NoteThreadStarting, and must run before
    // that pointer is deleted below.
    CStepTimings::NoteThreadEntry(pParam);
    CTestSpeedWorker& worker = GetTestSpeedWorker();
    CProxy* pProxy = static_cast<CProxy*>(pParam);
    if (pProxy != NULL) {
        if (MeasureProxySpeed(*pProxy)) {
            CStepTimer results(STEP_RESULTS);
            worker.AddResult(*pProxy);
        }
        // The thread owns the proxy; AddResult keeps its own copy.
        delete pProxy;
    }
    // Progress and the slot release happen even for a null pParam or a failed test, so the run's
    // count and the slot count still move.
    CStepTimer finish(STEP_FINISH);
    PostTestProgress(1);
    worker.ReleaseSlot();
    return 0;
}

UINT AFX_CDECL RetestProxyThreadProc(LPVOID pParam)
{
    CRetestRequest* pRequest = static_cast<CRetestRequest*>(pParam);
    if (pRequest == NULL)
        return 0;
    bool bPassed = MeasureProxySpeed(pRequest->m_proxy);
    // Ownership passes to the main window only when the post succeeds. Otherwise the request is
    // freed here.
    if (g_hMainWnd == NULL || !::PostMessageW(g_hMainWnd, WM_RETEST_RESULT, (WPARAM)pRequest, bPassed ? 1 : 0))
        delete pRequest;  // nobody will take it
    return 0;
}
