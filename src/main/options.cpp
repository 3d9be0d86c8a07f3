/*
 * Turns the command line into LaunchOptions, or into a one-line error. parseOptions walks the
 * arguments once, with small strict parsers for numbers, FRAME:REST pairs and name paths, and
 * stops at the first bad one. Rules that involve two options wait until the walk is over, so the
 * order of the arguments does not matter to them. A repeated single-value option keeps its last
 * value, while scripted actions pile up in lists.
 */
#include "src/main/options.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// The whole text must be one number within min and max, so "12x" and "+5" both fail. Text too
// large for T fails through ec instead of wrapping round. The out value is written only on
// success.
template <class T>
bool parseInt(const std::string& s, T& out, T min, T max) {
    if (s.empty()) return false;
    T v{};
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// std::stof throws on text without a number and on overflow, hence the catch. It also stops
// quietly at the first odd character, so used must reach the end: "3px" parses as 3 with used at 1
// and is refused. It accepts "nan" and "inf" too, which isfinite rejects. Unlike parseInt, out may
// already be changed when this returns false.
bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        out = std::stof(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size() && std::isfinite(out) && std::fabs(out) < 1e6f;
}

// An argument echoed in an error: control characters would break the one line, and
// a huge argument would bury it.
std::string shown(const std::string& arg) {
    std::string out;
    // The bytes are unsigned so that those of 0x80 and above, as in UTF-8 text, don't compare as
    // negative and turn into '?'. The cut counts bytes: an argument of 100 comes out as 80 plus
    // the dots.
    for (const unsigned char c : arg.substr(0, 80)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    if (arg.size() > 80) out += "...";
    return out;
}

// Display-object names joined by dots: letters, digits, '_' and '-'.
bool isNamePath(const std::string& s) {
    // Refuses every form that would give an empty name between dots: ".a", "a." and "a..b".
    if (s.empty() || s.size() > 200 || s.front() == '.' || s.back() == '.' || s.find("..") != std::string::npos)
        return false;
    for (const unsigned char c : s)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

// "FRAME:REST"
bool splitFrame(const std::string& v, int64_t& frame, std::string& rest) {
    // Only the first colon splits, so the rest may hold more of them: "30:C:/a.png" gives frame 30
    // and "C:/a.png".
    const auto colon = v.find(':');
    if (colon == std::string::npos) return false;
    if (!parseInt<int64_t>(v.substr(0, colon), frame, 0, int64_t{1} << 40)) return false;
    rest = v.substr(colon + 1);
    return !rest.empty();
}

} // namespace

// The names, the limits and the default window size are repeated here by hand, so a change in
// parseOptions or LaunchOptions needs one here too.
std::string usageText() {
    return "usage: krewz [options]\n"
           "  --help                   show this text\n"
           "  --data-dir DIR           where the saved records live\n"
           "  --resources DIR          the game's resources (default: the shipped ones)\n"
           "  --window WxH             window size in pixels (default 1366x768)\n"
           "  --fullscreen             start fullscreen (F11 or Alt+Enter toggles)\n"
           "  --headless               no window: offscreen drawing, no sound, virtual clock\n"
           "  --virtual-clock          with a window: game time steps a frame per frame drawn,\n"
           "                           as fast as it draws, no sound (seeded windowed replays)\n"
           "  --seed N                 seed of the random-number generator\n"
           "  --frames N               quit after N frames\n"
           "  --screenshot FRAME:FILE  PNG of the window at that frame (repeatable)\n"
           "  --dump-tree FRAME:FILE   JSON of the display tree at that frame (repeatable)\n"
           "  --tap FRAME:X,Y          a touch at stage coordinates at that frame (repeatable)\n"
           "  --tap-at FRAME:PATH      a touch on the display object at that name path, such as\n"
           "                           layer_menus.grp_main.main.play (repeatable)\n"
           "  --tap-if FRAME:PATH      the same when that object shows then, else nothing (repeatable)\n"
           "  --swipe FRAME:X,Y,X2,Y2  a drag from one stage point to another at that frame (repeatable)\n"
           "  --key FRAME:KEY          a key press at that frame (repeatable)\n"
           "  --event FRAME:suspend|resume  a system event at that frame (repeatable)\n"
           "  --audio-log FILE         with --headless: what the sound device played, as JSON lines\n"
           "  --graph URL              the social network's graph address (its dialogs under URL/dialog/)\n"
           "  --dialog URL             the social network's dialog address\n"
           "  --web URL                the game's web service\n"
           "  --app-id ID              the social network's application id\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    auto& o = r.options;
    // Returns a copy of the result with whatever options were filled in so far, so a caller must
    // check error before using them.
    auto fail = [&](const std::string& msg) {
        r.error = msg;
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, which the loop then skips. The value is taken as it stands,
        // even if it looks like an option: "--data-dir --headless" names a directory "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument further along still ends in an error
            // instead of the help text.
            o.help = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--virtual-clock") {
            o.virtualClock = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
            o.dataDir = v;
        } else if (a == "--resources") {
            if (!value(v) || v.empty()) return fail("--resources needs a directory");
            o.resources = v;
        } else if (a == "--audio-log") {
            if (!value(v) || v.empty()) return fail("--audio-log needs a file");
            o.audioLog = v;
        } else if (a == "--graph" || a == "--dialog" || a == "--web") {
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            if (!value(v) || (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0))
                return fail(a + " needs an http:// or https:// address");
            // Brings the address to the same form as the defaults in GameConfig, which end in a
            // slash.
            if (v.back() != '/') v += '/';
            (a == "--graph" ? o.graphUrl : a == "--dialog" ? o.dialogUrl : o.webUrl) = v;
        } else if (a == "--app-id") {
            if (!value(v) || v.empty() || v.size() > 64) return fail("--app-id needs an id");
            o.appId = v;
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs WxH, for example 1366x768");
            const auto x = v.find('x');
            int w = 0, h = 0;
            // "800x600" splits into 800 and 600. In "800x600x2" the second part is "600x2", which
            // parseInt refuses. The options change only once both sizes have passed.
            if (x == std::string::npos || !parseInt(v.substr(0, x), w, 64, 16384) ||
                !parseInt(v.substr(x + 1), h, 64, 16384))
                return fail("--window needs WxH with sizes from 64 to 16384, got '" + shown(v) + "'");
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--seed") {
            uint32_t s = 0;
            if (!value(v) || !parseInt<uint32_t>(v, s, 0, UINT32_MAX)) return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = s;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v) || !parseInt<int64_t>(v, n, 0, int64_t{1} << 40)) return fail("--frames needs a whole number of frames");
            o.frames = n;
        } else if (a == "--screenshot" || a == "--dump-tree") {
            int64_t f = 0;
            std::string file;
            // Pictures and dumps are taken after a frame, so the first chance is frame 1.
            if (!value(v) || !splitFrame(v, f, file) || f < 1) return fail(a + " needs FRAME:FILE with FRAME from 1");
            (a == "--screenshot" ? o.screenshots : o.treeDumps).push_back({f, file});
        } else if (a == "--tap") {
            int64_t f = 0;
            std::string rest;
            if (!value(v) || !splitFrame(v, f, rest)) return fail("--tap needs FRAME:X,Y");
            const auto comma = rest.find(',');
            float x = 0, y = 0;
            // A third number fails here as well: "1,2,3" leaves "2,3" for y, and parseFloat wants
            // the whole text used.
            if (comma == std::string::npos || !parseFloat(rest.substr(0, comma), x) || !parseFloat(rest.substr(comma + 1), y))
                return fail("--tap needs FRAME:X,Y with numbers, got '" + shown(v) + "'");
            o.taps.push_back({f, x, y});
        } else if (a == "--tap-at" || a == "--tap-if") {
            int64_t f = 0;
            std::string path;
            if (!value(v) || !splitFrame(v, f, path) || !isNamePath(path))
                return fail(a + " needs FRAME:PATH with a dotted name path, got '" + shown(v) + "'");
            // The zeros only fill the coordinates, since a set path decides where the tap lands.
            o.taps.push_back({f, 0, 0, path, a == "--tap-if"});
        } else if (a == "--swipe") {
            int64_t f = 0;
            std::string rest;
            float p[4] = {};
            bool ok = value(v) && splitFrame(v, f, rest);
            for (int k = 0; ok && k < 4; ++k) {
                const auto comma = rest.find(',');
                // The first three numbers must have a comma after them and the fourth must not.
                // For "1,2,3,4" rest shrinks to "2,3,4", "3,4" and "4", where find gives npos and
                // substr takes all that is left. Too few numbers or too many both make the two
                // sides differ.
                if ((comma == std::string::npos) != (k == 3)) ok = false;
                else ok = parseFloat(rest.substr(0, comma), p[k]);
                if (ok && k < 3) rest = rest.substr(comma + 1);
            }
            if (!ok) return fail("--swipe needs FRAME:X,Y,X2,Y2 with numbers, got '" + shown(v) + "'");
            o.swipes.push_back({f, p[0], p[1], p[2], p[3]});
        } else if (a == "--key") {
            int64_t f = 0;
            std::string key;
            // The key's name is not checked here beyond being non-empty.
            if (!value(v) || !splitFrame(v, f, key)) return fail("--key needs FRAME:KEY");
            o.keys.push_back({f, key});
        } else if (a == "--event") {
            int64_t f = 0;
            std::string type;
            if (!value(v) || !splitFrame(v, f, type) || (type != "suspend" && type != "resume"))
                return fail("--event needs FRAME:suspend or FRAME:resume");
            o.events.push_back({f, type});
        } else {
            return fail("unknown option '" + shown(a) + "' (try --help)");
        }
    }
    // Checked after the loop, because --headless may come later on the line than --audio-log.
    if (!o.audioLog.empty() && !o.headless) return fail("--audio-log works only with --headless");
    // Something scripted past the last frame would silently never happen.
    if (o.frames) {
        // With --frames 100 a screenshot at frame 100 is still taken, but the last useful tap is
        // at 99. With --frames 0 every scripted action is refused.
        const int64_t last = *o.frames;
        auto late = [&](const char* what, int64_t frame) {
            return fail(std::string(what) + " at frame " + std::to_string(frame) + " comes after the last frame (" +
                        std::to_string(last) + ")");
        };
        for (const auto& s : o.screenshots)
            if (s.frame > last) return late("--screenshot", s.frame);
        for (const auto& d : o.treeDumps)
            if (d.frame > last) return late("--dump-tree", d.frame);
        // Input is queued after frame N and handled in frame N + 1.
        for (const auto& t : o.taps)
            if (t.frame >= last) return late("--tap", t.frame);
        for (const auto& w : o.swipes)
            if (w.frame >= last) return late("--swipe", w.frame);
        for (const auto& k : o.keys)
            if (k.frame >= last) return late("--key", k.frame);
        for (const auto& e : o.events)
            if (e.frame >= last) return late("--event", e.frame);
    }
    return r;
}
