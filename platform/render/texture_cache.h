#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

struct TextureInfo {
    SDL_Texture* texture = nullptr;
    int pixelWidth = 0, pixelHeight = 0;
};

// Textures loaded once per file and shared. From 1.2 device pixels per content
// unit up, "name@2x.png" stands in for "name.png" when it exists.
class TextureCache {
public:
    TextureCache(SDL_Renderer* r, std::filesystem::path resourceRoot) : r_(r), root_(std::move(resourceRoot)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setPixelsPerUnit(float ppu);
    bool useDouble() const { return double_; }
    // nullptr texture when the file is missing or does not decode (logged once).
    const TextureInfo& get(const std::string& path);
    size_t textureBytes() const;
    void clear();

private:
    SDL_Renderer* r_;
    std::filesystem::path root_;
    bool double_ = false;
    std::unordered_map<std::string, TextureInfo> cache_;
};

// "a/b.png" -> "a/b@2x.png"
std::string doubleDensityPath(const std::string& path);

} // namespace plat
