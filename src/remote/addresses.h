#pragma once
// The machine's network addresses, from the system (addresses_posix, addresses_win).
#include <string>
#include <vector>

namespace remote {

// Every IPv4 address of an interface that is up and not the loopback, as A.B.C.D.
std::vector<std::string> LocalIPv4Addresses();

}  // namespace remote
