// Loopback peers for the relay tests: blocking Winsock clients, and a small
// HTTP server that plays origin server or upstream proxy and keeps every
// request head it receives.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace relaytest {

// Bytes n of the deterministic body served for "/bytes/N".
inline char BodyByte(size_t n)
{
    unsigned int x = static_cast<unsigned int>(n) * 2654435761u;
    return static_cast<char>((x >> 13) ^ (x >> 24));
}

inline bool EnsureWinsock()
{
    static bool s_bStarted = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return s_bStarted;
}

// A blocking client socket; every receive gives up after the time-out.
inline SOCKET Connect(unsigned short port, DWORD timeoutMs = 30000, const char* ip = "127.0.0.1")
{
    EnsureWinsock();
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return s;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof(timeoutMs));
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof(timeoutMs));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = inet_addr(ip);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == SOCKET_ERROR) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

inline void SetReceiveTimeout(SOCKET s, DWORD timeoutMs)
{
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof(timeoutMs));
}

inline bool SendAll(SOCKET s, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        int chunk = static_cast<int>(std::min<size_t>(data.size() - sent, 65536));
        int n = send(s, data.data() + sent, chunk, 0);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Closes with a reset instead of a graceful end.
inline void Abort(SOCKET s)
{
    linger l = { 1, 0 };
    setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof(l));
    closesocket(s);
}

// What came back: the whole text up to the end of the stream or a time-out.
struct Reply
{
    std::string data;
    bool closed = false;  // the stream ended (0 bytes or reset)
    bool timedOut = false;
};

// Reads until the peer closes, a time-out, or (with stopAtLength) one whole
// response with a Content-Length has arrived.
inline Reply Receive(SOCKET s, bool stopAtLength = true)
{
    Reply reply;
    char buffer[65536];
    for (;;) {
        if (stopAtLength) {
            size_t head = reply.data.find("\r\n\r\n");
            if (head != std::string::npos) {
                size_t at = reply.data.find("Content-Length: ");
                if (at != std::string::npos && at < head) {
                    size_t length = strtoul(reply.data.c_str() + at + 16, nullptr, 10);
                    if (reply.data.size() >= head + 4 + length)
                        return reply;
                } else if (reply.data.compare(0, 12, "HTTP/1.1 200") == 0 &&
                           reply.data.find("Connection established") < head) {
                    return reply;
                }
            }
        }
        int n = recv(s, buffer, sizeof(buffer), 0);
        if (n > 0) {
            reply.data.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n == 0 || WSAGetLastError() != WSAETIMEDOUT)
            reply.closed = true;
        else
            reply.timedOut = true;
        return reply;
    }
}

inline std::string BodyOf(const std::string& response)
{
    size_t head = response.find("\r\n\r\n");
    return head == std::string::npos ? std::string() : response.substr(head + 4);
}

// Strict RFC 4648 decoding: false for a wrong length, padding or character.
inline bool DecodeBase64Strict(const std::string& text, std::string& out)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.clear();
    if (text.size() % 4 != 0)
        return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                if (i + 4 != text.size() || k < 2)
                    return false;
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad)
                return false;
            size_t at = alphabet.find(c);
            if (at == std::string::npos)
                return false;
            v[k] = static_cast<int>(at);
        }
        unsigned int group = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<char>(group >> 16));
        if (pad < 2)
            out.push_back(static_cast<char>(group >> 8));
        if (pad < 1)
            out.push_back(static_cast<char>(group));
    }
    return true;
}

// The value of a header line in a request head, empty when absent.
inline std::string HeaderValue(const std::string& head, const std::string& name)
{
    size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos)
        return std::string();
    at += name.size() + 4;
    return head.substr(at, head.find("\r\n", at) - at);
}

// A loopback HTTP server on a port of its own. As origin: "/bytes/N" gives N
// body bytes, a POST echoes its body, anything else "ok". As upstream proxy
// it answers the same way, accepts CONNECT by echoing the tunnel, and in
// 407 mode answers every request "407 Proxy Authentication Required". In
// ECHO mode it sends back every byte from the first on (a tunnel's far end).
// One thread serves every connection with non-blocking sockets: a test holds
// over a thousand open, more threads than a 32-bit Wine process can start.
class CTestServer
{
public:
    enum Mode
    {
        ANSWER,
        AUTH_REQUIRED,
        CHECK_BASIC,
        ECHO
    };

    explicit CTestServer(Mode mode = ANSWER, unsigned short port = 0) : m_mode(mode)
    {
        EnsureWinsock();
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        u_long nonBlocking = 1;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == SOCKET_ERROR ||
            listen(m_listener, SOMAXCONN) == SOCKET_ERROR || ioctlsocket(m_listener, FIONBIO, &nonBlocking) != 0) {
            closesocket(m_listener);
            m_listener = INVALID_SOCKET;
            return;
        }
        int length = sizeof(address);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Loop(); });
    }

    ~CTestServer()
    {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener != INVALID_SOCKET)
            closesocket(m_listener);
        for (CPeer& peer : m_peers)
            closesocket(peer.s);
    }

    bool Ok() const { return m_listener != INVALID_SOCKET; }
    unsigned short Port() const { return m_port; }

    // The credentials CHECK_BASIC accepts ("user:password").
    void ExpectCredentials(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_expected = text;
    }

    std::vector<std::string> Heads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heads;
    }
    int Connections() const { return m_connections.load(); }
    // Every third connection of the stress test is reset mid-answer.
    void SetAbortEveryThird(bool on) { m_abortEveryThird = on; }

private:
    enum Ending
    {
        KEEP_OPEN,
        CLOSE,  // once the answer is out, end the sending side and close
        RESET,  // once the half answer is out, close with a reset
        CLOSE_NOW
    };
    struct CPeer
    {
        SOCKET s;
        int number;
        bool tunnel;
        std::string pending;  // received, not yet a whole request
        std::string outbox;   // to send
        size_t sent;          // of outbox
        Ending ending;
    };

    void Loop()
    {
        std::vector<char> block(65536);
        std::vector<WSAPOLLFD> polled;
        while (!m_stopping) {
            polled.clear();
            polled.push_back({ m_listener, POLLRDNORM, 0 });
            for (const CPeer& peer : m_peers) {
                SHORT events = peer.ending == KEEP_OPEN ? POLLRDNORM : 0;
                if (peer.sent < peer.outbox.size())
                    events |= POLLWRNORM;
                polled.push_back({ peer.s, events, 0 });
            }
            // A short wait, so that the destructor is seen soon.
            if (WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), 20) <= 0)
                continue;
            if (polled[0].revents & POLLRDNORM)
                AcceptAll();
            // New peers were added at the end; only those polled are looked at.
            for (size_t i = polled.size() - 1; i >= 1; --i) {
                CPeer& peer = m_peers[i - 1];
                SHORT revents = polled[i].revents;
                if (revents & (POLLRDNORM | POLLHUP | POLLERR))
                    ReadFrom(peer, block);
                if (peer.ending != CLOSE_NOW && (revents & POLLWRNORM))
                    WriteTo(peer);
                if (peer.ending != KEEP_OPEN && peer.sent == peer.outbox.size())
                    Finish(peer);
                if (peer.ending == CLOSE_NOW) {
                    closesocket(peer.s);
                    m_peers.erase(m_peers.begin() + static_cast<std::ptrdiff_t>(i - 1));
                }
            }
        }
    }

    void AcceptAll()
    {
        for (;;) {
            SOCKET s = accept(m_listener, nullptr, nullptr);
            if (s == INVALID_SOCKET)
                return;
            u_long nonBlocking = 1;
            ioctlsocket(s, FIONBIO, &nonBlocking);
            m_peers.push_back({ s, ++m_connections, m_mode == ECHO, std::string(), std::string(), 0, KEEP_OPEN });
        }
    }

    void ReadFrom(CPeer& peer, std::vector<char>& block)
    {
        if (peer.ending != KEEP_OPEN)
            return;
        int n = recv(peer.s, block.data(), static_cast<int>(block.size()), 0);
        if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            return;
        if (n <= 0) {
            // What is still to send goes first, as a blocking server would have.
            peer.ending = n == 0 ? CLOSE : CLOSE_NOW;
            return;
        }
        if (peer.tunnel) {
            peer.outbox.append(block.data(), static_cast<size_t>(n));
            return;
        }
        peer.pending.append(block.data(), static_cast<size_t>(n));
        while (peer.ending == KEEP_OPEN && !peer.tunnel) {
            size_t head = peer.pending.find("\r\n\r\n");
            if (head == std::string::npos)
                break;
            std::string headText = peer.pending.substr(0, head + 4);
            size_t bodyLength = strtoul(HeaderValue(headText, "Content-Length").c_str(), nullptr, 10);
            if (peer.pending.size() < head + 4 + bodyLength)
                break;
            std::string body = peer.pending.substr(head + 4, bodyLength);
            peer.pending.erase(0, head + 4 + bodyLength);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_heads.push_back(headText);
            }
            if (headText.compare(0, 8, "CONNECT ") == 0 && m_mode == ANSWER) {
                peer.outbox += "HTTP/1.1 200 Connection established\r\n\r\n" + peer.pending;
                peer.pending.clear();
                peer.tunnel = true;
                break;
            }
            std::string answer = Answer(headText, body);
            if (m_abortEveryThird && peer.number % 3 == 0) {
                peer.outbox += answer.substr(0, answer.size() / 2);
                peer.ending = RESET;
            } else {
                peer.outbox += answer;
                if (headText.find("Connection: close") != std::string::npos)
                    peer.ending = CLOSE;
            }
        }
    }

    void WriteTo(CPeer& peer)
    {
        while (peer.sent < peer.outbox.size()) {
            int chunk = static_cast<int>(std::min<size_t>(peer.outbox.size() - peer.sent, 65536));
            int n = send(peer.s, peer.outbox.data() + peer.sent, chunk, 0);
            if (n <= 0) {
                if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
                    return;
                peer.ending = CLOSE_NOW;
                return;
            }
            peer.sent += static_cast<size_t>(n);
        }
        peer.outbox.clear();
        peer.sent = 0;
    }

    // The answer is out: end the connection as it asked.
    void Finish(CPeer& peer)
    {
        if (peer.ending == CLOSE) {
            shutdown(peer.s, SD_SEND);
        } else if (peer.ending == RESET) {
            linger l = { 1, 0 };
            setsockopt(peer.s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof(l));
        }
        peer.ending = CLOSE_NOW;
    }

    std::string Answer(const std::string& head, const std::string& body)
    {
        if (m_mode == AUTH_REQUIRED)
            return "HTTP/1.0 407 Proxy Authentication Required\r\n"
                   "Proxy-Authenticate: Basic realm=\"test\"\r\nContent-Length: 0\r\n\r\n";
        if (m_mode == CHECK_BASIC) {
            std::string value = HeaderValue(head, "Proxy-Authorization");
            std::string decoded;
            bool good = value.compare(0, 6, "Basic ") == 0 && DecodeBase64Strict(value.substr(6), decoded);
            std::lock_guard<std::mutex> lock(m_mutex);
            good = good && decoded == m_expected;
            return std::string(good ? "HTTP/1.1 200 OK" : "HTTP/1.1 403 Forbidden") + "\r\nContent-Length: 0\r\n\r\n";
        }
        std::string content;
        size_t at = head.find("/bytes/");
        if (at != std::string::npos && at < head.find("\r\n")) {
            size_t length = strtoul(head.c_str() + at + 7, nullptr, 10);
            content.resize(length);
            for (size_t i = 0; i < length; ++i)
                content[i] = BodyByte(i);
        } else if (head.compare(0, 5, "POST ") == 0) {
            content = body;
        } else {
            content = "ok";
        }
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(content.size()) + "\r\n\r\n" + content;
    }

    Mode m_mode;
    SOCKET m_listener = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{ false };
    std::atomic<int> m_connections{ 0 };
    std::atomic<bool> m_abortEveryThird{ false };
    std::thread m_thread;
    std::vector<CPeer> m_peers;  // the serving thread's
    std::mutex m_mutex;
    std::vector<std::string> m_heads;
    std::string m_expected;
};

}  // namespace relaytest
