// The availability test: each proxy fetches the test page once; it passes
// when the page arrives whole and holds the expected text. Batches of up to
// five proxies, each batch driven by one thread with libcurl's multi
// interface (the fetches themselves are net/ProxyFetch.h).
#pragma once

#include "afx.h"

// Largest batch one thread drives.
#define AVAILABILITY_BATCH_SIZE 5

// One batch: pParam is a heap CProxyList of one to five proxies, owned and
// deleted by the thread.
UINT AFX_CDECL CheckProxyBatchProc(LPVOID pParam);
