#pragma once

namespace plat {

// The device's online status: true when a network interface other than the
// loopback is up and has an address.
bool isOnline();

} // namespace plat
