#pragma once
// Safe reads of the saved records and the data tables. A field that is missing
// or has the wrong type reads as the caller's default; numbers are kept finite
// and within +-2^53, so amounts read from a file can be added without overflow
// and stay exact as JSON numbers. Nothing here throws.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rec {

using Json = nlohmann::ordered_json;
using Path = std::initializer_list<std::string_view>;

// The field key of an object, or null when rec is no object or lacks it.
inline const Json* find(const Json& rec, std::string_view key) noexcept {
    if (!rec.is_object()) return nullptr;
    for (auto it = rec.begin(); it != rec.end(); ++it) {
        if (it.key() == key) return &it.value();
    }
    return nullptr;
}

// Follows a path of field names through nested objects.
inline const Json* findAt(const Json& rec, Path path) noexcept {
    const Json* at = &rec;
    for (const auto key : path) {
        at = find(*at, key);
        if (at == nullptr) return nullptr;
    }
    return at;
}

// Largest whole amount a record holds exactly.
inline constexpr int64_t kMaxWhole = int64_t{1} << 53;

inline bool isFiniteNumber(const Json& v) noexcept {
    if (v.is_number_float()) return std::isfinite(v.get_ref<const Json::number_float_t&>());
    return v.is_number();
}

inline int64_t clampWhole(int64_t v) noexcept { return v > kMaxWhole ? kMaxWhole : v < -kMaxWhole ? -kMaxWhole : v; }

inline int64_t asInt(const Json* v, int64_t def) noexcept {
    if (v == nullptr) return def;
    if (v->is_number_unsigned()) {
        const auto u = v->get_ref<const Json::number_unsigned_t&>();
        return u > static_cast<uint64_t>(kMaxWhole) ? kMaxWhole : static_cast<int64_t>(u);
    }
    if (v->is_number_integer()) return clampWhole(v->get_ref<const Json::number_integer_t&>());
    if (v->is_number_float()) {
        const double d = v->get_ref<const Json::number_float_t&>();
        if (!std::isfinite(d)) return def;
        if (d >= static_cast<double>(kMaxWhole)) return kMaxWhole;
        if (d <= -static_cast<double>(kMaxWhole)) return -kMaxWhole;
        return static_cast<int64_t>(std::trunc(d));
    }
    return def;
}

inline bool withinWholeRange(const Json& v) noexcept {
    if (v.is_number_unsigned()) return v.get_ref<const Json::number_unsigned_t&>() <= static_cast<uint64_t>(kMaxWhole);
    if (v.is_number_integer()) return clampWhole(v.get_ref<const Json::number_integer_t&>()) == v.get_ref<const Json::number_integer_t&>();
    if (v.is_number_float()) return std::abs(v.get_ref<const Json::number_float_t&>()) <= static_cast<double>(kMaxWhole);
    return true;
}

inline double asNumber(const Json* v, double def) noexcept {
    if (v == nullptr || !v->is_number()) return def;
    constexpr double kMax = static_cast<double>(kMaxWhole);
    double d = 0;
    if (v->is_number_float()) d = v->get_ref<const Json::number_float_t&>();
    else if (v->is_number_unsigned()) d = static_cast<double>(v->get_ref<const Json::number_unsigned_t&>());
    else d = static_cast<double>(v->get_ref<const Json::number_integer_t&>());
    if (!std::isfinite(d)) return def;
    return d > kMax ? kMax : d < -kMax ? -kMax : d;
}

inline bool asBool(const Json* v, bool def) noexcept {
    return v != nullptr && v->is_boolean() ? v->get_ref<const Json::boolean_t&>() : def;
}

inline std::string asString(const Json* v, std::string_view def) {
    return v != nullptr && v->is_string() ? v->get_ref<const Json::string_t&>() : std::string(def);
}

inline int64_t getInt(const Json& rec, std::string_view key, int64_t def) noexcept { return asInt(find(rec, key), def); }
inline double getNumber(const Json& rec, std::string_view key, double def) noexcept {
    return asNumber(find(rec, key), def);
}
inline bool getBool(const Json& rec, std::string_view key, bool def) noexcept { return asBool(find(rec, key), def); }
inline std::string getString(const Json& rec, std::string_view key, std::string_view def) {
    return asString(find(rec, key), def);
}

inline int64_t getIntAt(const Json& rec, Path path, int64_t def) noexcept { return asInt(findAt(rec, path), def); }
inline double getNumberAt(const Json& rec, Path path, double def) noexcept {
    return asNumber(findAt(rec, path), def);
}
inline bool getBoolAt(const Json& rec, Path path, bool def) noexcept { return asBool(findAt(rec, path), def); }
inline std::string getStringAt(const Json& rec, Path path, std::string_view def) {
    return asString(findAt(rec, path), def);
}

// The counter at key raised by step, from 0 when it is missing or negative, and
// kept at kMaxWhole: a counter raised at every start must not leave the range the
// records hold exactly.
inline int64_t raisedCount(const Json& rec, std::string_view key, int64_t step = 1) noexcept {
    const int64_t now = std::max<int64_t>(0, getInt(rec, key, 0));
    return now > kMaxWhole - step ? kMaxWhole : now + step;
}

// What repair changed, as dotted field paths ("stats.bird").
struct RepairReport {
    std::vector<std::string> added;
    std::vector<std::string> reset;
    std::vector<std::string> clamped;
    bool empty() const { return added.empty() && reset.empty() && clamped.empty(); }
};

// True when value may stand where the default def stands: the same JSON kind,
// any finite number for a number; a null default accepts anything.
inline bool sameKind(const Json& value, const Json& def) noexcept {
    if (def.is_null()) return true;
    if (def.is_number()) return isFiniteNumber(value);
    return value.type() == def.type();
}

namespace detail {
inline void repairInto(Json& rec, const Json& defaults, const std::string& prefix, RepairReport& report) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const std::string& key = it.key();
        const std::string path = prefix.empty() ? key : prefix + "." + key;
        auto found = rec.find(key);
        if (found == rec.end()) {
            rec[key] = it.value();
            report.added.push_back(path);
        } else if (!sameKind(*found, it.value())) {
            *found = it.value();
            report.reset.push_back(path);
        } else if (it.value().is_object()) {
            repairInto(*found, it.value(), path, report);
        } else if (it.value().is_number() && !withinWholeRange(*found)) {
            *found = found->is_number_float() ? Json(asNumber(&*found, 0)) : Json(asInt(&*found, 0));
            report.clamped.push_back(path);
        }
    }
}
} // namespace detail

// Completes a loaded record from its default: missing fields (also nested) are
// appended in the default's order, fields of the wrong kind take the default
// value, numbers beyond +-2^53 are clamped; stored and unknown fields keep
// their values and order. rec must be an
// object (anything else is replaced by the defaults whole).
inline RepairReport repair(Json& rec, const Json& defaults) {
    RepairReport report;
    if (!defaults.is_object()) return report;
    if (!rec.is_object()) {
        rec = defaults;
        report.reset.emplace_back("(whole record)");
        return report;
    }
    detail::repairInto(rec, defaults, "", report);
    return report;
}

} // namespace rec
