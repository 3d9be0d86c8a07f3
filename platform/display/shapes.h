#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/node.h"
#include "platform/display/sheet_options.h"

namespace plat {

// A picture file drawn at its natural size (the plain file's size, also when
// the "@2x" file is what gets drawn).
class Image : public Node {
public:
    Image(std::string path, float w, float h) : Node(NodeKind::Image), path(std::move(path)), w_(w), h_(h) {}
    std::string path;  // relative to the resource root
    float width() const override { return w_; }
    float height() const override { return h_; }

private:
    float w_, h_;
};

// A packed image and its frame list, made once per build and shared by its pictures.
struct ImageSheet {
    std::string path;  // relative to the resource root
    SheetOptions options;
    const SheetFrame* frame(int frameNumber) const {
        if (frameNumber < 1 || frameNumber > static_cast<int>(options.frames.size())) return nullptr;
        return &options.frames[static_cast<size_t>(frameNumber - 1)];
    }
};
using ImageSheetPtr = std::shared_ptr<const ImageSheet>;

// One frame of a sheet at its untrimmed size, the packed pixels at their source offset.
class SheetImage : public Node {
public:
    SheetImage(ImageSheetPtr sheet, int frameNumber) : Node(NodeKind::SheetImage), sheet(std::move(sheet)), frameNumber(frameNumber) {}
    ImageSheetPtr sheet;
    int frameNumber;  // 1-based
    float width() const override;
    float height() const override;
};

// Equal-frame animation: a sheet and the frames it cycles through.
class Sprite : public Node {
public:
    Sprite(ImageSheetPtr sheet, std::vector<int> frames, double frameMs, int loops)
        : Node(NodeKind::Sprite), sheet(std::move(sheet)), frames(std::move(frames)), frameMs(frameMs), loops(loops) {}
    ImageSheetPtr sheet;
    std::vector<int> frames;  // sheet frame numbers in play order
    double frameMs;           // time per frame
    int loops;                // 0 = forever
    bool playing = false;
    size_t current = 0;       // index into frames
    double startMs = 0;
    void play(double nowMs) { playing = true; startMs = nowMs; current = 0; }
    void pause() { playing = false; }
    void setFrame(size_t index) { current = index < frames.size() ? index : current; }
    // Called by the app loop every frame.
    void advance(double nowMs);
    int frameNumber() const { return frames.empty() ? 0 : frames[current]; }
    float width() const override;
    float height() const override;
};

class Rect : public Node {
public:
    Rect(float w, float h) : Node(NodeKind::Rect), w(w), h(h) {}
    float w, h;
    float strokeWidth = 0;
    Color stroke{0, 0, 0, 1};
    float width() const override { return w; }
    float height() const override { return h; }
};

class Circle : public Node {
public:
    explicit Circle(float radius) : Node(NodeKind::Circle), radius(radius) {}
    float radius;
    float width() const override { return radius * 2; }
    float height() const override { return radius * 2; }
};

// Triangles with a texture (or plain fill when the path is empty); vertices
// in local coordinates, uvs 0..1.
class Mesh : public Node {
public:
    Mesh() : Node(NodeKind::Mesh) {}
    std::string path;
    std::vector<float> vertices;  // x, y pairs
    std::vector<float> uvs;       // u, v pairs
    std::vector<int> indices;     // triangles
    float width() const override;
    float height() const override;
    Bounds localBounds() const override;
};

} // namespace plat

namespace plat {

// A sprite strip of equal frames, laid out left to right in rows (a strip wider
// than its image wraps onto the next row). Frames numbered from 1.
ImageSheetPtr makeStripSheet(const std::string& path, int imageWidth, int imageHeight, int frameWidth,
                             int frameHeight, int frameCount);

} // namespace plat
