// The check-in record: the server's values under one lock, and the hand-off
// of each new password to the relay.
#include "net/CheckInState.h"

#include "net/RelayServer.h"

#include <string.h>

CCheckInState::CCheckInState(CRelayServer* pRelay) : m_values{}
{
    m_values.m_pRelay = pRelay;
    m_values.m_nRealCountry = -1;
}

CCheckInState::CCheckInState(const CCheckInState& other) : m_values(other.Snapshot()) {}

CCheckInState& CCheckInState::operator=(const CCheckInState& other)
{
    // Taken whole first, so the two records' locks are never held together.
    CValues values = other.Snapshot();
    CSingleLock lock(&m_cs, TRUE);
    m_values = values;
    return *this;
}

CCheckInState::CValues CCheckInState::Snapshot() const
{
    CSingleLock lock(&m_cs, TRUE);
    return m_values;
}

bool CCheckInState::SetProxyPassword(const char* pszPassword, const char* pszUser)
{
    // Cut short it would be refused by every upstream proxy.
    if (pszPassword == nullptr || strlen(pszPassword) >= PROXY_PASSWORD_SIZE)
        return false;
    {
        CSingleLock lock(&m_cs, TRUE);
        strcpy(m_values.m_szProxyPassword, pszPassword);
    }
    // A relay that refuses it keeps its old credentials; the stored
    // password stays the server's.
    SetRelayCredentials(pszUser);
    return true;
}

void CCheckInState::GetProxyPassword(char (&szPassword)[PROXY_PASSWORD_SIZE]) const
{
    CSingleLock lock(&m_cs, TRUE);
    memcpy(szPassword, m_values.m_szProxyPassword, sizeof(szPassword));
}

bool CCheckInState::SetRelayCredentials(const char* pszUser) const
{
    if (pszUser == nullptr)
        return false;
    CRelayServer* pRelay;
    char szPassword[PROXY_PASSWORD_SIZE];
    {
        CSingleLock lock(&m_cs, TRUE);
        pRelay = m_values.m_pRelay;
        memcpy(szPassword, m_values.m_szProxyPassword, sizeof(szPassword));
    }
    // The relay takes its own lock: this record's is let go first.
    bool bTaken = pRelay != nullptr && pRelay->SetCredentials(pszUser, szPassword);
    SecureZeroMemory(szPassword, sizeof(szPassword));
    return bTaken;
}

bool CCheckInState::SetRealIP(const char* pszAddress)
{
    // Cut short it would name another host.
    if (pszAddress == nullptr || strlen(pszAddress) >= REAL_IP_SIZE)
        return false;
    CSingleLock lock(&m_cs, TRUE);
    strcpy(m_values.m_szRealIP, pszAddress);
    return true;
}

void CCheckInState::GetRealIP(char (&szAddress)[REAL_IP_SIZE]) const
{
    CSingleLock lock(&m_cs, TRUE);
    memcpy(szAddress, m_values.m_szRealIP, sizeof(szAddress));
}

UINT CCheckInState::PasswordCheckDelay(RenewalTime now)
{
    CSingleLock lock(&m_cs, TRUE);
    return ::PasswordCheckDelay(now, m_values.m_nextPasswordTime, m_values.m_lastPasswordRequestTime);
}

bool CCheckInState::RenewalPauseOver(RenewalTime now) const
{
    return ::RenewalPauseOver(now, GetLastPasswordRequestTime());
}

CCheckInState& GetCheckInState()
{
    // Never destroyed: the relay's threads read it until the process ends.
    static CCheckInState* s_pState = new CCheckInState(&g_relayServer);
    return *s_pState;
}
