#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct _TTF_Font;

namespace plat {

// Named fonts mapped to the files we ship; opened per pixel size on demand.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    void registerFont(const std::string& name, const std::filesystem::path& file);
    // The fallback for unknown names.
    void setFallback(const std::string& name) { fallback_ = name; }
    // nullptr when the font cannot be opened.
    _TTF_Font* get(const std::string& name, int pixelSize);

    // Width of one line at the size, in the size's units.
    float lineWidth(const std::string& font, int size, const std::string& text);
    float lineHeight(const std::string& font, int size);
    // Word wrap to a width; explicit line feeds always break.
    std::vector<std::string> wrap(const std::string& font, int size, const std::string& text, float width);

private:
    bool ready_ = false;
    std::map<std::string, std::filesystem::path> files_;
    std::map<std::pair<std::string, int>, _TTF_Font*> open_;
    std::string fallback_;
};

} // namespace plat
