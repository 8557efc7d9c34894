// One home for what the maker's server hands out at check-in and renews: the
// relay password, the user's real address and its country, and the times of
// the daily password renewal. The user-interface thread writes them while the
// relay's threads read the renewal times, so every value lives under the
// record's lock.
#pragma once

#include "afx.h"
#include "net/PasswordRenewal.h"

class CRelayServer;

#define PROXY_PASSWORD_SIZE 64  // at most 63 characters and the NUL
#define REAL_IP_SIZE 16         // dotted IPv4 and its NUL

// Each member holds the record's lock only around its own values and lets it
// go before the relay takes its own, so the lock nests with no other. Copies
// are of the whole record but its lock: the values and the relay the
// passwords go to.
class CCheckInState
{
public:
    // Passwords go on to pRelay; null keeps them here alone.
    explicit CCheckInState(CRelayServer* pRelay = nullptr);
    CCheckInState(const CCheckInState& other);
    CCheckInState& operator=(const CCheckInState& other);

    // Stores the password, then hands it with pszUser to the relay
    // (SetRelayCredentials); a null user stores it alone, for the relay's own
    // start to take. False, with the old password kept and nothing handed on,
    // when it does not fit PROXY_PASSWORD_SIZE with its NUL.
    bool SetProxyPassword(const char* pszPassword, const char* pszUser);
    void GetProxyPassword(char (&szPassword)[PROXY_PASSWORD_SIZE]) const;
    // Copies pszUser and the stored password into the relay. False for a null
    // user, without a relay, or when the relay refuses them (it keeps the old).
    bool SetRelayCredentials(const char* pszUser) const;

    // The real address's country-table index, -1 when not known.
    void SetRealCountry(int nCountry) { Store(&CValues::m_nRealCountry, nCountry); }
    int GetRealCountry() const { return Load(&CValues::m_nRealCountry); }
    // The real address as the server gave it, empty when not known. False,
    // with the old one kept, when it does not fit REAL_IP_SIZE with its NUL.
    bool SetRealIP(const char* pszAddress);
    void GetRealIP(char (&szAddress)[REAL_IP_SIZE]) const;

    // When the daily renewal is due; zero until the check-in reply sets it.
    void SetNextPasswordTime(RenewalTime next) { Store(&CValues::m_nextPasswordTime, next); }
    RenewalTime GetNextPasswordTime() const { return Load(&CValues::m_nextPasswordTime); }
    // Timer 2: PasswordCheckDelay on this record's times, the due time moved
    // on under the lock.
    UINT PasswordCheckDelay(RenewalTime now);

    // Timer 3, whether timer 2 or the relay armed it: a new password is asked
    // for at 'now'.
    void NotePasswordRequest(RenewalTime now) { Store(&CValues::m_lastPasswordRequestTime, now); }
    RenewalTime GetLastPasswordRequestTime() const { return Load(&CValues::m_lastPasswordRequestTime); }
    // The relay's threads on a 407 answer: RenewalPauseOver on this record's
    // last request.
    bool RenewalPauseOver(RenewalTime now) const;

private:
    struct CValues
    {
        CRelayServer* m_pRelay;
        char m_szProxyPassword[PROXY_PASSWORD_SIZE];
        RenewalTime m_nextPasswordTime;
        RenewalTime m_lastPasswordRequestTime;
        int m_nRealCountry;
        char m_szRealIP[REAL_IP_SIZE];
    };
    CValues Snapshot() const;

    template <class T>
    void Store(T CValues::*pValue, T value)
    {
        CSingleLock lock(&m_cs, TRUE);
        m_values.*pValue = value;
    }
    template <class T>
    T Load(T CValues::*pValue) const
    {
        CSingleLock lock(&m_cs, TRUE);
        return m_values.*pValue;
    }

    mutable CCriticalSection m_cs;
    CValues m_values;  // under m_cs
};

// The process's record, whose passwords go to g_relayServer.
CCheckInState& GetCheckInState();
