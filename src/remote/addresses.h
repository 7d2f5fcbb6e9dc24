#pragma once
// The machine's network addresses and loopback, from the system (addresses_posix, addresses_win).
#include <string>
#include <vector>

namespace remote {

// Every IPv4 address of an interface that is up and not the loopback, as A.B.C.D.
std::vector<std::string> LocalIPv4Addresses();

// Opens a TCP connection to 127.0.0.1:port and closes it at once (wakes a listener).
void TouchLoopbackPort(int port);

}  // namespace remote
