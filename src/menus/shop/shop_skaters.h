#pragma once
#include <string>
#include <string_view>

// What the shop's skater view tells of each crew member.
namespace shop {

struct SkaterCard {
    const char* id;
    const char* superName;  // the super mode's name, shown between double quotes
    const char* handle;     // "" for none
    const char* town;
    const char* shoe;       // shoe colour, "" for none
    const char* voice;      // voice line as the view opens, "" for none
};

inline constexpr SkaterCard kSkaterCards[] = {
    {"skater01", "DRONE FLYER", "", "", "", ""},
    {"skater02", "MONSTER MISSILE", "@OSTROPELLANE", "MILWAUKEE, WI", "red", "ostro"},
    {"skater03", "JETPACK JAMMER", "@PELKO.R", "BROOKLYN, NY", "purple", "pelko"},
    {"skater04", "SPECIAL SAUCER", "@DOLMERSTAVIK", "TAMPA, FL", "blue", "dolmar"},
    {"skater05", "STEALTH STRIKER", "@GRAVENSOLTMARK", "ATLANTA, GA", "green", "zk"},
    {"skater06", "ROCKET RIDER", "@KREWZVUVO", "NEW ORLEANS, LA", "yellow", "vuvo"},
    {"skater07", "BUGATTI BLASTER", "@ZEVQUARTO", "NEW ORLEANS, LA", "gold", "krewzup"},
};

inline const SkaterCard* skaterCard(std::string_view id) {
    for (const auto& c : kSkaterCards)
        if (id == c.id) return &c;
    return nullptr;
}

// The name as the shop shows it: two crew members go by their full names.
std::string shownName(std::string_view rowName);

} // namespace shop
