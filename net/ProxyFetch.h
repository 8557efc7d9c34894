// The fetches of the test page through a proxy that both proxy checks make:
// the options of an easy handle, the loop that drives a multi handle's
// transfers, what counts as a whole reply, and the release of them all.
#pragma once

#include "afx.h"
#include "proxy/Proxy.h"

#include <curl/curl.h>

#include <functional>

struct CCurlBuffer;

// User agent of every test fetch.
#define TEST_USER_AGENT "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)"

// What the test threads read of the test settings, copied once per thread.
struct TestPageSettings
{
    CStringA strURL;
    CStringA strCorrectValue;
    long nTimeoutMs;
};
TestPageSettings ReadTestPageSettings();

// libcurl's global state for the test threads: set up once for the life of
// the process, so that the requests to the maker's server, which set it up
// and release it around each request, never tear it down under a running
// test.
bool EnsureCurlForTests();

// An easy handle fetching the test page through proxy into pBuffer, with the
// options both tests set; a page past TEST_PAGE_MAX_BYTES fails the fetch.
// NULL when libcurl cannot make one.
CURL* CreateTestTransfer(const CProxy& proxy, const TestPageSettings& page, CCurlBuffer* pBuffer);

// Drives the multi handle's transfers until none runs or g_bStopTest is set.
void DriveTestTransfers(CURLM* pMulti);

// DriveTestTransfers, then onDone(i, result) for each of the nCount handles
// whose transfer completed, i its index. Completed transfers are read also
// after a stop: a fetch that completed before it counts.
void RunTestTransfers(CURLM* pMulti, CURL* const* handles, int nCount,
                      const std::function<void(int, CURLcode)>& onDone);

// A transfer that ended well and whose data holds no NUL byte.
bool IsWholeReply(CURLcode result, const CCurlBuffer& buffer);

// Frees the replies, takes the transfers off the multi handle and ends them all.
void ReleaseTestTransfers(CURLM* pMulti, CURL** handles, CCurlBuffer* buffers, int nCount);
