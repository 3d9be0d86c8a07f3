#pragma once
#include <cstdint>
#include <string>

// Build settings and constants of this build. Values that the store families
// or a deployment change live here, in one place.
struct GameConfig {
    std::string launchType = KR_LAUNCH_TYPE;  // "Apple", "Android" or "Samsung"
    std::string webLink = "https://krewzrun.example.com/api/";
    std::string registrationPlaceholder = "123456789";
    // No app of the social network is registered for this build; a deployment (or
    // --app-id) names one.
    std::string fbAppID;
    std::string probeUrl = "https://www.example.com/";
    std::string helpUrl = "https://krewzrun.example.com/help/";
    // The game's page in the store, where the rating prompt sends a player who says yes.
    std::string storeRatingUrl = "https://krewzrun.example.com/rate/";
    // The social network: its graph address and its dialogs (login, requests). An
    // empty address or app id leaves the network unconfigured: nothing is ready.
    std::string graphUrl = "https://graph.facebook.com/v2.5/";
    std::string dialogUrl = "https://www.facebook.com/v2.5/dialog/";
    // The game's web page (share links), the host of the share pictures, the
    // sweepstakes' terms.
    std::string gameWebPage = "https://krewzrun.example.com/";
    std::string sharePictureHost = "https://krewzrun.example.com/";
    std::string sweepsTermsUrl = "https://krewzrun.example.com/sweepstakes-terms/";
    uint32_t seed = 0;
    bool seeded = false;
};
