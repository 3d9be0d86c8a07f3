#pragma once
#include <cstdint>
#include <string>

// Build settings and constants of this build. Values that the store families
// or a deployment change live here, in one place.
struct GameConfig {
    std::string launchType = KR_LAUNCH_TYPE;  // "Apple", "Android" or "Samsung"
    std::string webLink = "https://krewzrun.example.com/api/";
    std::string registrationPlaceholder = "123456789";
    std::string fbAppID = "000000000000000";
    std::string probeUrl = "https://www.example.com/";
    std::string helpUrl = "https://krewzrun.example.com/help/";
    // The game's page in the store, where the rating prompt sends a player who says yes.
    std::string storeRatingUrl = "https://krewzrun.example.com/rate/";
    uint32_t seed = 0;
    bool seeded = false;
};
