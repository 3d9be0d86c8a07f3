/*
 * Reports whether the machine has a network interface, loopback aside, that is up, running and
 * holds an IPv4 or IPv6 address.
 */
#include "platform/net/online.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace plat {

bool isOnline() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool online = false;
    for (ifaddrs* a = list; a && !online; a = a->ifa_next) {
        // An entry may have no address, hence the null test.
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        if (a->ifa_flags & IFF_LOOPBACK) continue;
        const int fam = a->ifa_addr->sa_family;
        online = fam == AF_INET || fam == AF_INET6;
    }
    freeifaddrs(list);
    return online;
}

} // namespace plat
