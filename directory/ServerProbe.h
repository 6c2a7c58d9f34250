#pragma once
// Whether a server takes a TCP connection, found out with a time limit: the
// LDAP client's own connect waits as long as the system lets it.
#include <atomic>
#include <chrono>

#include "directory/LimitedCall.h"
#include "directory/ServerAddress.h"

enum class ProbeEnd { kAnswers, kNoServer, kCancelled };

// Tries each address the host name gives until one takes the connection or
// `limit` has passed.
ProbeEnd ProbeServer(const ServerAddress& address, std::chrono::milliseconds limit, const std::atomic<bool>* cancel);
