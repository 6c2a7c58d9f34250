#include "directory/ServerProbe.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>
#include <vector>

using directory_detail::Clock;
using directory_detail::NextSlice;
using directory_detail::RunWithLimit;
using directory_detail::WaitEnd;

namespace {

struct Winsock {
    Winsock() {
        WSADATA data;
        ready = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    bool ready = false;
};

bool WinsockReady() {
    static const Winsock winsock;  // for the program's life: other searches follow
    return winsock.ready;
}

struct Socket {
    explicit Socket(SOCKET s) : s(s) {}
    ~Socket() {
        if (s != INVALID_SOCKET) ::closesocket(s);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    SOCKET s;
};

using Addresses = std::vector<sockaddr_storage>;

// The host's addresses; the look-up may wait on a name server.
Addresses Resolve(const std::wstring& host, unsigned short port) {
    Addresses addresses;
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    ADDRINFOW* found = nullptr;
    if (::GetAddrInfoW(host.c_str(), std::to_wstring(port).c_str(), &hints, &found) != 0) return addresses;
    for (ADDRINFOW* a = found; a != nullptr && addresses.size() < 16; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        sockaddr_storage address{};
        memcpy(&address, a->ai_addr, a->ai_addrlen);
        addresses.push_back(address);
    }
    ::FreeAddrInfoW(found);
    return addresses;
}

enum class Connect { kConnected, kRefused, kCancelled, kTimedOut };

Connect TryConnect(const sockaddr_storage& address, Clock::time_point deadline, const std::atomic<bool>* cancel) {
    Socket socket(::socket(address.ss_family, SOCK_STREAM, IPPROTO_TCP));
    if (socket.s == INVALID_SOCKET) return Connect::kRefused;
    u_long nonBlocking = 1;
    if (::ioctlsocket(socket.s, FIONBIO, &nonBlocking) != 0) return Connect::kRefused;
    const int length = address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (::connect(socket.s, reinterpret_cast<const sockaddr*>(&address), length) == 0) return Connect::kConnected;
    if (::WSAGetLastError() != WSAEWOULDBLOCK) return Connect::kRefused;
    for (;;) {
        WaitEnd over = WaitEnd::kDone;
        timeval tv{0, NextSlice(deadline, cancel, over)};
        if (tv.tv_usec == 0) return over == WaitEnd::kCancelled ? Connect::kCancelled : Connect::kTimedOut;
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(socket.s, &writable);
        FD_SET(socket.s, &failed);
        const int ready = ::select(0, nullptr, &writable, &failed, &tv);
        if (ready == SOCKET_ERROR) return Connect::kRefused;
        if (ready == 0) continue;
        if (FD_ISSET(socket.s, &failed)) return Connect::kRefused;
        int error = 0;
        int size = sizeof error;
        ::getsockopt(socket.s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
        return error == 0 ? Connect::kConnected : Connect::kRefused;
    }
}

}  // namespace

ProbeEnd ProbeServer(const ServerAddress& address, std::chrono::milliseconds limit, const std::atomic<bool>* cancel) {
    if (!WinsockReady()) return ProbeEnd::kNoServer;
    const auto deadline = Clock::now() + limit;
    Addresses addresses;
    const std::wstring host = address.host;
    const unsigned short port = address.port;
    switch (RunWithLimit<Addresses>([host, port] { return Resolve(host, port); }, deadline, cancel, addresses)) {
        case WaitEnd::kCancelled: return ProbeEnd::kCancelled;
        case WaitEnd::kTimedOut: return ProbeEnd::kNoServer;
        case WaitEnd::kDone: break;
    }
    for (const sockaddr_storage& a : addresses) {
        switch (TryConnect(a, deadline, cancel)) {
            case Connect::kConnected: return ProbeEnd::kAnswers;
            case Connect::kCancelled: return ProbeEnd::kCancelled;
            case Connect::kTimedOut: return ProbeEnd::kNoServer;
            case Connect::kRefused: break;
        }
    }
    return ProbeEnd::kNoServer;
}
