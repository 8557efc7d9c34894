// The texts of a check-in record and of a relay's credentials as strings,
// for the tests' expectations.
#pragma once

#include "net/CheckInState.h"
#include "net/RelayServer.h"

#include <string>

inline std::string ProxyPasswordOf(const CCheckInState& state)
{
    char szPassword[PROXY_PASSWORD_SIZE];
    state.GetProxyPassword(szPassword);
    return szPassword;
}

inline std::string RealIPOf(const CCheckInState& state)
{
    char szAddress[REAL_IP_SIZE];
    state.GetRealIP(szAddress);
    return szAddress;
}

struct RelayCredentials
{
    std::string user;
    std::string password;
};

inline RelayCredentials RelayCredentialsOf(CRelayServer& relay)
{
    char szUser[RELAY_CREDENTIAL_SIZE];
    char szPassword[RELAY_CREDENTIAL_SIZE];
    relay.GetCredentials(szUser, szPassword);
    return { szUser, szPassword };
}
