/*
 * Walks the system's interface list once and returns each distinct IPv4 address as text, in the
 * order the system lists them.
 */
#include "remote/addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

namespace remote {

std::vector<std::string> LocalIPv4Addresses() {
    std::vector<std::string> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so the pointer is tested before the
        // family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) &&
            std::find(found.begin(), found.end(), text) == found.end())
            found.emplace_back(text);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace remote
