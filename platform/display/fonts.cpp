/*
 * Opens fonts on demand, caches them by face and pixel size, and measures and wraps text with
 * them. Measuring goes through get, which settles on a face and asks open for it; open checks the
 * file, tries out the face and remembers the outcome. A face that fails is marked broken and the
 * fallback takes its place, so callers need to handle a null font only when the fallback fails
 * too.
 */
#include "platform/display/fonts.h"

#include <SDL_ttf.h>

#include <SDL.h>

#include <cstdio>
#include <sstream>

#include "platform/storage/regular_file.h"

namespace plat {

FontLibrary::FontLibrary() {
    // Counted: every library starts the engine, so closing one leaves the others working.
    ready_ = TTF_Init() == 0;
    if (!ready_) std::fprintf(stderr, "fonts: cannot start the font engine: %s\n", TTF_GetError());
}

// Fonts must be closed while the engine still runs, so TTF_Quit comes last, and only if this
// library's own start succeeded.
FontLibrary::~FontLibrary() {
    for (auto& [key, f] : open_)
        if (f) TTF_CloseFont(f);
    open_.clear();
    if (ready_) TTF_Quit();
}

// Forgetting the earlier verdicts gives a name registered again a new try. The first name
// registered becomes the fallback unless one was set before.
void FontLibrary::registerFont(const std::string& name, const std::filesystem::path& file) {
    files_[name] = file;
    broken_.erase(name);
    proven_.erase(name);
    if (fallback_.empty()) fallback_ = name;
}

namespace {

// A cut-off font file opens and measures but draws blank glyphs: draw one and look.
bool drawsGlyphs(TTF_Font* font) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "A", SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    bool inked = false;
    if (SDL_LockSurface(s) == 0) {
        for (int y = 0; y < s->h && !inked; ++y) {
            // The pitch is in bytes and a blended surface has four bytes per pixel, hence the
            // division. One pixel with any alpha is proof enough and ends both loops.
            const auto* row = static_cast<const Uint32*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch / 4;
            for (int x = 0; x < s->w && !inked; ++x) inked = (row[x] & s->format->Amask) != 0;
        }
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    return inked;
}

} // namespace

TTF_Font* FontLibrary::get(const std::string& name, int pixelSize) {
    if (!ready_) return nullptr;
    pixelSize = std::max(1, std::min(pixelSize, 1000));
    const std::string& face = files_.count(name) != 0 && broken_.count(name) == 0 ? name : fallback_;
    if (TTF_Font* f = open(face, pixelSize)) return f;
    // open may have just marked the face as broken, in which case the fallback is tried in the
    // same call. If the face was the fallback already, a second try could not help.
    return face == fallback_ ? nullptr : open(fallback_, pixelSize);
}

TTF_Font* FontLibrary::open(const std::string& face, int pixelSize) {
    const auto fileIt = files_.find(face);
    // The broken check comes before the cache, so a face that fails at one size is refused at
    // every size until it is registered again.
    if (fileIt == files_.end() || broken_.count(face) != 0) return nullptr;
    const auto key = std::make_pair(face, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;

    const auto& file = fileIt->second;
    std::string why;
    TTF_Font* f = nullptr;
    switch (checkRegularFile(file, file_limits::font, reasonInto(file, why))) {
    case FileProblem::None:
        f = TTF_OpenFont(file.string().c_str(), pixelSize);
        if (!f) why = std::string("does not open: ") + TTF_GetError();
        else if (proven_.count(face) == 0 && !drawsGlyphs(f)) why = "it draws nothing";
        break;
    case FileProblem::Missing: why = "missing"; break;
    default: break;
    }
    // From here why alone decides: a branch that fails must leave text in it, or its font would be
    // cached as good.
    if (!why.empty()) {
        if (f) TTF_CloseFont(f);
        broken_.insert(face);
        const std::string instead =
            face == fallback_ ? "texts in it are not drawn" : "its texts use the fallback face \"" + fallback_ + "\"";
        stderrSink()("fonts: cannot use \"" + face + "\" from " + file.string() + " (" + why + "); " + instead);
        return nullptr;
    }
    proven_.insert(face);
    open_[key] = f;
    return f;
}

float FontLibrary::lineWidth(const std::string& font, int size, const std::string& text) {
    TTF_Font* f = get(font, size);
    if (!f || text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

float FontLibrary::lineHeight(const std::string& font, int size) {
    TTF_Font* f = get(font, size);
    // Without a font the size itself stands in, so lines keep some distance.
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(size);
}

// Splits at line feeds first, then fills each line word by word. Runs of spaces shrink to one, a
// blank paragraph gives an empty line, and a final line feed adds none: "a\n\nb" gives three
// lines, "a\n" one.
std::vector<std::string> FontLibrary::wrap(const std::string& font, int size, const std::string& text, float width) {
    std::vector<std::string> lines;
    std::stringstream paragraphs(text);
    std::string para;
    while (std::getline(paragraphs, para, '\n')) {
        std::string line;
        std::stringstream words(para);
        std::string word;
        bool any = false;
        while (words >> word) {
            const std::string trial = line.empty() ? word : line + " " + word;
            // A word wider than the width gets a line of its own and is not cut, because an empty
            // line takes any word. A width of 0 or less turns wrapping off.
            if (!line.empty() && width > 0 && lineWidth(font, size, trial) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = trial;
            }
            any = true;
        }
        lines.push_back(any ? line : std::string());
    }
    // Empty text still yields one empty line, so the result has at least one entry.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

} // namespace plat
