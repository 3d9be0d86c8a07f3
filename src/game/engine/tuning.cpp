/*
 * Loads the table of tuning values and spreads it over the engine. loadData reads the file,
 * applyVariables keeps the records in g_.variableData and then asks for each key by name. A number
 * gets through only if it lies in its range; otherwise the value already there stays. The prize
 * wheel and the HUD receive theirs through calls at the end.
 */
#include <cmath>
#include <cstdio>

#include "platform/storage/json_file.h"
#include "src/common/loadsave.h"
#include "src/game/engine/engine.h"
#include "src/game/engine/run_numbers.h"
#include "src/main/game.h"

using Json = nlohmann::ordered_json;

namespace {
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

void Engine::loadData() {
    constexpr std::string_view kFile = "game/info/json/variables.json";
    // Read quietly: a damaged table gets one line that also says what the run does about it.
    std::string why = "is missing";
    std::optional<Json> table;
    if (g_.loadsave) {
        const auto path = g_.loadsave->storage().resolve(kFile, plat::Dir::Resource);
        if (path) {
            const std::string prefix = path->string() + ": ";
            table = plat::readJsonFile(*path, [&](std::string_view line) {
                // Cuts the path off the reader's message, since the log line below names the file
                // itself.
                why = line.substr(0, prefix.size()) == prefix ? std::string(line.substr(prefix.size()))
                                                              : std::string(line);
            });
        }
    }
    if (table && !table->is_array()) {
        table.reset();
        why = "is not a list of records";
    }
    if (!table) {
        // Returns before applyVariables, so tuning_ and any records loaded earlier stay untouched.
        g_.log("engine: " + std::string(kFile) + ": " + why + "; the run keeps its start values");
        return;
    }
    applyVariables(*table);
}

std::optional<Json> Engine::getVariable(std::string_view key) const {
    if (!g_.variableData.is_array()) return std::nullopt;
    // Points into g_.variableData, so only the record that wins is copied, at the return.
    const Json* found = nullptr;
    for (const auto& r : g_.variableData) {
        if (!r.is_object()) continue;
        auto k = r.find("variable");
        if (k == r.end() || !k->is_string() || k->get_ref<const std::string&>() != key) continue;
        auto v = r.find("value");
        if (v != r.end()) found = &*v;  // the last record of a key wins
    }
    if (!found) return std::nullopt;
    // Switches may be written as text: "TRUE" and "FALSE" become booleans, any other string is
    // returned as a string.
    if (found->is_string()) {
        const auto& s = found->get_ref<const std::string&>();
        if (s == "TRUE") return Json(true);
        if (s == "FALSE") return Json(false);
    }
    return *found;
}

bool Engine::readTuningNumber(std::string_view key, double lo, double hi, double& out) {
    auto v = getVariable(key);
    if (!v) return false;
    // The type test must come first, because get<double> throws on a value that is not a number.
    // Both limits are allowed values: SPEED_INC may be 0, LEVEL_STEP may not.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < lo || v->get<double>() > hi) {
        g_.log("engine: tuning value " + std::string(key) + " = " + v->dump() + " is outside " + num(lo) +
               " .. " + num(hi) + "; keeping " + num(out));
        return false;
    }
    out = v->get<double>();
    return true;
}

void Engine::applyVariables(const Json& records) {
    // Has to be set first, as getVariable searches this copy. Anything but an array becomes an
    // empty one, and then no key is found.
    g_.variableData = records.is_array() ? records : Json::array();
    auto& t = tuning_;
    readTuningNumber("BASE_SPEED_LOW", 1, 20000, t.BASE_SPEED_LOW);
    readTuningNumber("BASE_SPEED_HIGH", 1, 20000, t.BASE_SPEED_HIGH);
    readTuningNumber("SPEED_INC", 0, 5000, t.SPEED_INC);
    readTuningNumber("OBS_INC", 0, 60000, t.OBS_INC);
    // SPECIAL_TIME is an int, so it is read through a double and rounded: 599.6 becomes 600.
    double special = t.SPECIAL_TIME;
    if (readTuningNumber("SPECIAL_TIME", 1, 216000, special)) t.SPECIAL_TIME = static_cast<int>(std::lround(special));
    readTuningNumber("MAG_FORCE", 0, 5000, t.MAG_FORCE);
    readTuningNumber("MAG_RADIUS", 1, 20000, t.MAG_RADIUS);
    if (auto v = getVariable("RAIL_DAMAGE")) {
        if (v->is_boolean()) t.RAIL_DAMAGE = v->get<bool>();
        else g_.log("engine: tuning value RAIL_DAMAGE = " + v->dump() + " is no switch; keeping it off");
    }
    readTuningNumber("JUMP_VELOCITY", 1, 20000, t.JUMP_VELOCITY);
    jumpSpeed = t.JUMP_VELOCITY;  // every run start sets run::kJumpSpeed again

    // The prize wheel and the HUD hold their own values; they get ours as numbers.
    double spin = 10000;
    // The wheel is only told when the table has a valid number, whereas the HUD call below is made
    // every time, with the defaults where a key is missing.
    if (readTuningNumber("CASINO_SPIN_CASH", 0, 1e12, spin)) g_.casino->setVariables(spin);
    double levelStep = run::kLevelStep, feetScale = run::kFeetScale, diamond = 1;
    readTuningNumber("LEVEL_STEP", 1, 1e9, levelStep);
    if (readTuningNumber("FEET_SCALE", 1e-6, 100, feetScale)) t.FEET_SCALE = feetScale;
    readTuningNumber("DIAMOND_VALUE", 0, 1e9, diamond);
    guiSetVariables(levelStep, feetScale, diamond);
}
