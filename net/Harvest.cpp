// The harvest run: pick, filter and speed-test proxies, then put them in place of a list.
#include "net/Harvest.h"

#include "net/WorkerMessages.h"
#include "net/HarvestExclusion.h"
#include "net/ObtainWebSiteWorker.h"
#include "net/WorkerRun.h"
#include "proxy/ProxyFile.h"
#include "proxy/ProxySort.h"
#include "proxy/TabStdioFile.h"

#include <atomic>

namespace {
std::atomic<bool> s_bHarvestRunning{ false };

void PostToMainWindow(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = g_hMainWnd;
    if (hWnd != NULL)
        ::PostMessageW(hWnd, nMessage, wParam, lParam);
}

}  // namespace

bool HarvestProxies(CProxyList& list)
{
    CTabStdioFile resultFile;
    return HarvestProxies(list, resultFile);
}

bool HarvestProxies(CProxyList& list, CTabStdioFile& resultFile)
{
    RenewExclusionList();

    CObtainWebSiteWorker& sites = GetObtainWebSiteWorker();
    RunWorkerToEnd(sites, ObtainWebSiteDispatchProc);
    CProxyList harvested(10);
    sites.TakeResults(harvested);
    sites.Clear();
    for (POSITION pos = sites.m_sites.GetHeadPosition(); pos != NULL;)
        sites.m_sites.GetNext(pos).m_bDone = false;

    PostToMainWindow(WM_HARVEST_PROGRESS_START, 1, (LPARAM)harvested.GetCount());

    CTestSpeedWorker& speed = GetTestSpeedWorker();
    speed.AddProxies(harvested);
    RunWorkerToEnd(speed, TestSpeedDispatchProc);
    harvested.RemoveAll();
    speed.TakeResults(harvested);
    speed.Clear();

    list.RemoveAll();
    list.AddTail(&harvested);
    SortProxyList(list, PROXY_SORT_SPEED, true);
    // The rows must show the list that is now in place, whatever the write
    // gives: a file that cannot be written (a full disk) is not shown, as
    // the harvest has no window of its own.
    try {
        WriteProxyFile(list, HARVEST_RESULT_FILE, resultFile);
    } catch (CException* e) {
        e->Delete();
    }

    PostToMainWindow(WM_REFRESH_PROXY_LIST, 0, 0);
    return true;
}

UINT AFX_CDECL HarvestThreadProc(LPVOID)
{
    try {
        HarvestProxies(GetProxyList());
    } catch (CException* e) {
        e->Delete();
    } catch (...) {}
    s_bHarvestRunning = false;
    return 0;
}

bool StartHarvestThread()
{
    // A proxy test owns the global list and the speed worker until its
    // driver ends.
    if (IsProxyTestRunning())
        return false;
    bool bIdle = false;
    if (!s_bHarvestRunning.compare_exchange_strong(bIdle, true))
        return false;
    if (AfxBeginThread(HarvestThreadProc, NULL) != NULL)
        return true;
    s_bHarvestRunning = false;
    return false;
}

bool IsHarvestRunning()
{
    return s_bHarvestRunning;
}
