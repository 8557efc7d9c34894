// The availability test: one fetch of the test page per proxy, in batches.
#include "net/AvailabilityCheck.h"

#include "net/CurlBuffer.h"
#include "net/ProxyFetch.h"
#include "net/StepTimings.h"
#include "net/Worker.h"

#include <shlwapi.h>

// Both exits delete the batch and call ReleaseSlot, including the early rejection.
UINT AFX_CDECL CheckProxyBatchProc(LPVOID pParam)
{
    CStepTimings::NoteThreadEntry(pParam);
    CCheckAnonymousWorker& worker = GetCheckAnonymousWorker();
    CProxyList* pBatch = static_cast<CProxyList*>(pParam);
    // The proxy, buffer and handle arrays below hold at most AVAILABILITY_BATCH_SIZE entries, so a
    // larger batch is refused here.
    if (pBatch == NULL || pBatch->GetCount() > AVAILABILITY_BATCH_SIZE) {
        delete pBatch;
        worker.ReleaseSlot();
        return 0;
    }

    CStepTimer setup(STEP_SETUP);
    const int nCount = (int)pBatch->GetCount();
    const TestPageSettings page = ReadTestPageSettings();
    CProxy proxies[AVAILABILITY_BATCH_SIZE];
    // The arrays start zeroed, so a transfer that could not be created stays NULL. It is skipped
    // when adding and is passed as NULL to ReleaseTestTransfers.
    CCurlBuffer buffers[AVAILABILITY_BATCH_SIZE] = {};
    CURL* handles[AVAILABILITY_BATCH_SIZE] = {};

    // Without libcurl or a multi handle, no transfer is made and no proxy passes. Progress is
    // still posted and cleanup still runs, with a NULL multi handle.
    CURLM* pMulti = EnsureCurlForTests() ? curl_multi_init() : NULL;
    if (pMulti != NULL) {
        POSITION pos = pBatch->GetHeadPosition();
        for (int i = 0; i < nCount; ++i) {
            // The proxies are copied out of the list, so deleting the batch later does not touch
            // the results added through them.
            proxies[i] = pBatch->GetNext(pos);
            handles[i] = CreateTestTransfer(proxies[i], page, &buffers[i]);
        }
        for (int i = 0; i < nCount; ++i) {
            if (handles[i] != NULL)
                curl_multi_add_handle(pMulti, handles[i]);
        }
    }
    setup.Stop();

    if (pMulti != NULL) {
        RunTestTransfers(pMulti, handles, nCount, [&](int i, CURLcode result) {
            // A proxy passes only when its reply arrived whole and contains the expected text,
            // matched case-insensitively by StrStrIA.
            if (IsWholeReply(result, buffers[i]) && StrStrIA(buffers[i].m_pData, page.strCorrectValue) != NULL)
                worker.AddResult(proxies[i]);
        });
    }

    {
        CStepTimer finish(STEP_FINISH);
        // Progress counts the whole batch, including proxies whose transfer was never created.
        PostTestProgress(nCount);
    }
    {
        CStepTimer cleanup(STEP_CLEANUP);
        ReleaseTestTransfers(pMulti, handles, buffers, nCount);
        delete pBatch;
    }
    // A second STEP_FINISH timer spans the slot release until the function returns.
    CStepTimer finish(STEP_FINISH);
    worker.ReleaseSlot();
    return 0;
}
