#pragma once
// A server of the settings' list: "host", "host:port", "[v6 address]" or
// "[v6 address]:port"; a bare IPv6 address takes the default port.
#include <string>
#include <string_view>

struct ServerAddress {
    std::wstring host;
    unsigned short port = 0;
};

// False for a text that names no server (empty host, a port that is no
// number from 1 to 65535, an unclosed bracket).
bool ParseServerAddress(std::wstring_view text, unsigned short defaultPort, ServerAddress& address);
