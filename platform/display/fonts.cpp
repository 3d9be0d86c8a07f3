#include "platform/display/fonts.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <sstream>

namespace plat {

FontLibrary::FontLibrary() {
    // Counted: every library starts the engine, so closing one leaves the others working.
    ready_ = TTF_Init() == 0;
    if (!ready_) std::fprintf(stderr, "fonts: cannot start the font engine: %s\n", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (auto& [key, f] : open_)
        if (f) TTF_CloseFont(f);
    open_.clear();
    if (ready_) TTF_Quit();
}

void FontLibrary::registerFont(const std::string& name, const std::filesystem::path& file) {
    files_[name] = file;
    if (fallback_.empty()) fallback_ = name;
}

TTF_Font* FontLibrary::get(const std::string& name, int pixelSize) {
    if (!ready_) return nullptr;
    pixelSize = std::max(1, std::min(pixelSize, 1000));
    auto fileIt = files_.find(name);
    if (fileIt == files_.end()) fileIt = files_.find(fallback_);
    if (fileIt == files_.end()) return nullptr;
    const auto key = std::make_pair(fileIt->first, pixelSize);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fileIt->second.string().c_str(), pixelSize);
    if (!f) std::fprintf(stderr, "fonts: cannot open %s: %s\n", fileIt->first.c_str(), TTF_GetError());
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
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(size);
}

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
    if (lines.empty()) lines.emplace_back();
    return lines;
}

} // namespace plat
