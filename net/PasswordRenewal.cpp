// The timing rules of the daily relay password renewal.
#include "net/PasswordRenewal.h"

#include <stdlib.h>
#include <time.h>

namespace {
const RenewalTime kOneDay = 86400;
const RenewalTime kOneHour = 3600;
const UINT kOneMinuteMs = 60000;
}  // namespace

UINT PasswordCheckDelay(RenewalTime now, RenewalTime& nextPasswordTime, RenewalTime lastPasswordRequestTime)
{
    if (now <= nextPasswordTime)
        return 0;
    // The due time moves on by one day even when a request in the last hour skips the renewal.
    // Example: due 1000, now 1001, last request 0 gives a due time of 87400, and rand()%30 equal
    // to 4 gives 300000 ms.
    nextPasswordTime += kOneDay;
    if (!RenewalPauseOver(now, lastPasswordRequestTime))
        return 0;
    srand(static_cast<unsigned>(now));
    return static_cast<UINT>(rand() % 30 + 1) * kOneMinuteMs;
}

bool RenewalPauseOver(RenewalTime now, RenewalTime lastPasswordRequestTime)
{
    return now > lastPasswordRequestTime + kOneHour;
}

RenewalTime CurrentRenewalTime()
{
    return _time64(nullptr);
}
