/* A library whose code marks the process's environment as soon as it runs:
   the window tests open it for its images, as a tip's text may name any
   library, and check that it was only read, never started. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved)
{
    (void)hInstance;
    (void)lpReserved;
    if (dwReason == DLL_PROCESS_ATTACH)
        SetEnvironmentVariableW(L"CORVANE_LIBRARY_CODE_RAN", L"1");
    return TRUE;
}
