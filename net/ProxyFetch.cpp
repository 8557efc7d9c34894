// The fetches of the test page through a proxy, shared by both proxy checks.
#include "net/ProxyFetch.h"

#include "net/CurlBuffer.h"
#include "net/StepTimings.h"
#include "net/Worker.h"
#include "proxy/Settings.h"

#include <stdlib.h>
#include <string.h>

// Wait of one pass when libcurl names no time-out, and the longest time-out
// it may name that is still waited out exactly.
#define DEFAULT_WAIT_MS 1000
#define EXACT_WAIT_LIMIT_MS 2000
// Longest nap when libcurl gives no socket to wait on.
#define IDLE_WAIT_MS 100
// Built-in time-out for a process whose settings were never loaded.
#define DEFAULT_TEST_TIMEOUT_SECONDS 20

TestPageSettings ReadTestPageSettings()
{
    TestPageSettings page;
    CSettingTestItem* pTest = GetSettings().GetTest();
    if (pTest != NULL) {
        page.strURL = pTest->m_szURL;
        page.strCorrectValue = pTest->m_szCorrectValue;
        // Seconds are converted to milliseconds in long arithmetic; 20 s, for example, becomes
        // 20000.
        page.nTimeoutMs = (long)pTest->m_nTimeoutSeconds * 1000;
    } else {
        page.strURL = DEFAULT_TEST_URL;
        page.strCorrectValue = DEFAULT_TEST_VALUE;
        page.nTimeoutMs = DEFAULT_TEST_TIMEOUT_SECONDS * 1000;
    }
    return page;
}

bool EnsureCurlForTests()
{
    // A function-local static, so curl_global_init runs only on the first call. Later calls reuse
    // the stored result, so a failed initialisation is never retried.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_WIN32);
    return result == CURLE_OK;
}

CURL* CreateTestTransfer(const CProxy& proxy, const TestPageSettings& page, CCurlBuffer* pBuffer)
{
    // The buffer is reset before anything can fail, so ReleaseTestTransfers can free m_pData even
    // for a transfer whose handle was never made.
    pBuffer->m_pData = NULL;
    pBuffer->m_nSize = 0;
    pBuffer->m_nLimit = TEST_PAGE_MAX_BYTES;
    pBuffer->m_bTooLong = false;
    CURL* pEasy = curl_easy_init();
    if (pEasy == NULL)
        return NULL;
    curl_easy_setopt(pEasy, CURLOPT_URL, (const char*)page.strURL);
    curl_easy_setopt(pEasy, CURLOPT_TIMEOUT_MS, page.nTimeoutMs);
    curl_easy_setopt(pEasy, CURLOPT_WRITEFUNCTION, CurlWriteCallback);
    curl_easy_setopt(pEasy, CURLOPT_WRITEDATA, pBuffer);
    curl_easy_setopt(pEasy, CURLOPT_PROXY, proxy.m_szIP);
    curl_easy_setopt(pEasy, CURLOPT_PROXYPORT, (long)proxy.m_nPort);
    curl_easy_setopt(pEasy, CURLOPT_PROXYTYPE, (long)CURLPROXY_HTTP);
    curl_easy_setopt(pEasy, CURLOPT_USERAGENT, TEST_USER_AGENT);
    return pEasy;
}

namespace {
void PerformAll(CURLM* pMulti, int& nRunning)
{
    CStepTimer perform(STEP_PERFORM);
    // Repeats at once while libcurl asks to be called again; nRunning is left holding the number
    // of transfers still running.
    while (curl_multi_perform(pMulti, &nRunning) == CURLM_CALL_MULTI_PERFORM) {}
}
}  // namespace

void DriveTestTransfers(CURLM* pMulti)
{
    CStepTimer drive(STEP_DRIVE);
    int nRunning = 0;
    PerformAll(pMulti, nRunning);
    while (nRunning > 0 && !g_bStopTest) {
        fd_set readSet, writeSet, exceptSet;
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_ZERO(&exceptSet);
        int nMaxFd = -1;
        long nWaitMs = DEFAULT_WAIT_MS;

        long nTimeoutMs = -1;
        curl_multi_timeout(pMulti, &nTimeoutMs);
        // libcurl's time-out is used only when it lies between 0 and 1999 ms. Otherwise the wait
        // is 1000 ms, so g_bStopTest is checked at least once a second. For example, 250 gives a
        // 250 ms wait, while 5000 or -1 gives 1000 ms.
        if (nTimeoutMs >= 0 && nTimeoutMs < EXACT_WAIT_LIMIT_MS)
            nWaitMs = nTimeoutMs;
        timeval wait;
        wait.tv_sec = nWaitMs / 1000;
        wait.tv_usec = (nWaitMs % 1000) * 1000;

        curl_multi_fdset(pMulti, &readSet, &writeSet, &exceptSet, &nMaxFd);
        CStepTimings::NoteLoopPass(nMaxFd < 0);
        if (nMaxFd < 0) {
            // Nothing to wait on (a transfer between its steps): winsock's
            // select refuses empty sets, so nap and drive the transfers on.
            CStepTimer nap(STEP_NAP);
            ::Sleep(nWaitMs < IDLE_WAIT_MS ? (DWORD)nWaitMs : IDLE_WAIT_MS);
            nap.Stop();
            PerformAll(pMulti, nRunning);
            continue;
        }
        CStepTimer selecting(STEP_SELECT);
        const int nReady = select(nMaxFd + 1, &readSet, &writeSet, &exceptSet, &wait);
        selecting.Stop();
        if (nReady == -1) {
            // A failed wait must not spin without driving the transfers.
            ::Sleep(10);
        }
        PerformAll(pMulti, nRunning);
    }
}

void RunTestTransfers(CURLM* pMulti, CURL* const* handles, int nCount, const std::function<void(int, CURLcode)>& onDone)
{
    DriveTestTransfers(pMulti);
    CStepTimer results(STEP_RESULTS);
    int nLeft = 0;
    // Messages other than CURLMSG_DONE are skipped. A done message is matched to its handle's
    // index, NULL entries are passed over, and a message for a handle not in the array is ignored.
    while (CURLMsg* pMsg = curl_multi_info_read(pMulti, &nLeft)) {
        if (pMsg->msg != CURLMSG_DONE)
            continue;
        for (int i = 0; i < nCount; ++i) {
            if (handles[i] == NULL || handles[i] != pMsg->easy_handle)
                continue;
            CStepTimings::NoteFetch(handles[i]);
            onDone(i, pMsg->data.result);
            break;
        }
    }
}

bool IsWholeReply(CURLcode result, const CCurlBuffer& buffer)
{
    // The length from strlen equals m_nSize only when the first NUL is the terminator, so a reply
    // with a NUL byte inside it fails.
    return result == CURLE_OK && !buffer.m_bTooLong && buffer.m_pData != NULL && buffer.m_nSize > 0 &&
           strlen(buffer.m_pData) == buffer.m_nSize;
}

void ReleaseTestTransfers(CURLM* pMulti, CURL** handles, CCurlBuffer* buffers, int nCount)
{
    // Replies are freed first. Each handle is then removed from the multi handle before the multi
    // handle is cleaned up, and the easy handles are ended last. NULL handles are skipped, and a
    // NULL multi handle skips the removals.
    for (int i = 0; i < nCount; ++i)
        free(buffers[i].m_pData);
    if (pMulti != NULL) {
        for (int i = 0; i < nCount; ++i) {
            if (handles[i] != NULL)
                curl_multi_remove_handle(pMulti, handles[i]);
        }
        curl_multi_cleanup(pMulti);
    }
    for (int i = 0; i < nCount; ++i) {
        if (handles[i] != NULL)
            curl_easy_cleanup(handles[i]);
    }
}
