/*
 * Asks Windows for all adapters in one buffer, then walks each adapter's unicast addresses and
 * returns the distinct IPv4 ones as text.
 */
#include "remote/addresses.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <algorithm>
#include <vector>

namespace remote {

std::vector<std::string> LocalIPv4Addresses() {
    std::vector<std::string> found;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // When the buffer is too small the call puts the size it needs into size, and the next round
    // resizes to that. The need can grow between two calls, hence up to three tries; any other
    // failure ends the loop and gives an empty list.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                      nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR) return found;
    // The adapter entries and the addresses they point to lie inside buffer, so it must stay
    // untouched during the walk.
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter; adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
        for (auto* u = adapter->FirstUnicastAddress; u; u = u->Next) {
            if (!u->Address.lpSockaddr || u->Address.lpSockaddr->sa_family != AF_INET) continue;
            const auto* in = reinterpret_cast<const sockaddr_in*>(u->Address.lpSockaddr);
            const unsigned long host = ntohl(in->sin_addr.s_addr);
            if ((host >> 24) == 127) continue;
            char text[INET_ADDRSTRLEN] = {};
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) &&
                std::find(found.begin(), found.end(), text) == found.end())
                found.emplace_back(text);
        }
    }
    return found;
}

}  // namespace remote
