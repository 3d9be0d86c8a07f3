#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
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
    // The face at the size; a name that is unknown, or whose file cannot be opened
    // or draws nothing, gets the fallback face (said once per name). nullptr when
    // the fallback cannot be used either.
    _TTF_Font* get(const std::string& name, int pixelSize);

    // Width of one line at the size, in the size's units.
    float lineWidth(const std::string& font, int size, const std::string& text);
    float lineHeight(const std::string& font, int size);
    // Word wrap to a width; explicit line feeds always break.
    std::vector<std::string> wrap(const std::string& font, int size, const std::string& text, float width);

private:
    _TTF_Font* open(const std::string& face, int pixelSize);

    bool ready_ = false;
    std::map<std::string, std::filesystem::path> files_;
    std::map<std::pair<std::string, int>, _TTF_Font*> open_;
    std::set<std::string> broken_;  // faces that failed once: not tried again
    std::set<std::string> proven_;  // faces seen drawing a glyph
    std::string fallback_;
};

} // namespace plat
