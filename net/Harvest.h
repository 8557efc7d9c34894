// The harvest: proxies picked out of the proxy-list pages and local page
// files, filtered, speed-tested, and put in place of a list, fastest first.
#pragma once

#include "afx.h"
#include "proxy/Proxy.h"

class CTabStdioFile;

#define HARVEST_RESULT_FILE L"AdminFile\\availProxyList.txt"

// The harvest driver; runs on a thread of its own and replaces list (the
// global list when HarvestThreadProc runs it) by what passed, writes it to
// HARVEST_RESULT_FILE and asks the main window to show it, even when the
// file could not be written. Always true.
bool HarvestProxies(CProxyList& list);
// The same, writing the file through the given (closed) file object.
bool HarvestProxies(CProxyList& list, CTabStdioFile& resultFile);

// HarvestProxies on the global list; no argument. Clears the running flag
// when it ends.
UINT AFX_CDECL HarvestThreadProc(LPVOID pParam);

// Starts HarvestThreadProc unless a harvest or a proxy test is running;
// false when nothing was started.
bool StartHarvestThread();

// A harvest is running: from StartHarvestThread until the harvest thread
// has put the new list in place. The commands that touch the global list
// (or the speed worker) do nothing meanwhile.
bool IsHarvestRunning();
