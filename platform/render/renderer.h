#pragma once
#include <SDL.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/node.h"
#include "platform/display/fonts.h"
#include "platform/display/mask.h"
#include "platform/render/cover_skip.h"
#include "platform/render/prompt_let_go.h"
#include "platform/render/quad_split.h"
#include "platform/render/shown_parts.h"
#include "platform/render/texture_cache.h"

namespace plat {

// One batch as it went to SDL_RenderGeometry (for measuring the renderer against a bare draw).
struct CapturedBatch {
    SDL_Texture* target = nullptr;  // the offscreen texture it went into; nullptr for the output
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::optional<SDL_Rect> scissor;  // the box it was cut to
};

struct RenderStats {
    int flushes = 0;
    int triangles = 0;
    int leftOut = 0;  // triangles nothing of which shows, not sent (OpenGL)
    int objects = 0;
    // With pixel counting on: device pixels filled (each triangle's area clipped
    // to the target it went to and to its scissor, masks' offscreen targets
    // included), those of them blended, and the window's own pixels, for the
    // ratio of the two.
    double pixels = 0;
    double blendedPixels = 0;
    double windowPixels = 0;
};

// Draws a display tree through SDL_RenderGeometry, batching triangles that
// share a texture and blend mode.
class Renderer {
public:
    // Pictures that nothing in a drawn tree used for this many frames (20 s) are let
    // go; a hidden object still holds its picture, so that showing it never waits
    // for a decode. A screen closed for that long decodes again when it reopens.
    static constexpr unsigned kIdleTextureFrames = 1200;
    static constexpr unsigned kSweepEveryFrames = 120;
    // What a full cover hides goes once the cover has shown this long (a flash
    // of a frame or two lets go of nothing).
    static constexpr unsigned kCoverLetGoFrames = 60;
    // A text not drawn for this long (1 s) lets go of its raster: a counter
    // leaves one behind at every value it passes, and those never come back.
    static constexpr unsigned kIdleTextFrames = 60;
    static constexpr unsigned kTextSweepEveryFrames = 30;
    Renderer(SDL_Renderer* r, std::filesystem::path resourceRoot, std::shared_ptr<FontLibrary> fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setPixelsPerUnit(float ppu);
    // The app's frame number, which picture idle times count in from then on;
    // unset, each drawn frame counts one.
    void setAppFrame(unsigned frame) { appFrame_ = frame; }
    // What nothing opaque covers shows clear, its alpha included.
    void beginFrame(Color clear);
    // The root's world transform maps it to window pixels.
    void draw(const Node& root);
    // The same with parentT in place of what the root's parents would apply.
    void draw(const Node& root, const Affine& parentT);
    void endFrame();  // flushes; the caller presents
    const RenderStats& stats() const { return stats_; }
    void setCountPixels(bool on) { countPixels_ = on; }
    // Off, everything is drawn as given: also what is outside the target, at zero
    // alpha or under a full opaque cover, and opaque pictures blend (for comparing).
    void setSkipHidden(bool on) { skipHidden_ = on; }
    // On, partly see-through pictures are drawn in pieces: their opaque insides
    // without blending, their clear insides not at all (the same pixels; a
    // software OpenGL driver blends at several times the cost of a copy). On
    // by default wherever the renderer is not SDL's software one; pictures
    // loaded before it is turned on draw whole.
    void setSplitInsides(bool on);
    TextureCache& textures() { return textures_; }
    // Decodes every picture of a subtree now, shown or not, so that it is ready
    // before it comes into view (at a moment when a decode does not show).
    void preload(const Node& subtree);
    // The same on a worker thread, for pictures a moment announces ahead (a combo
    // begun): ready when they come into view, with no pause to decode them.
    void prefetch(const Node& subtree);
    // The subtree is gone for a while (a closed screen, a page far from the one
    // shown): its large pictures go as soon as nothing drawn uses them, and
    // those the next drawn tree does not hold at all go before it draws.
    void letGoSoon(const Node& subtree);
    // The subtree stays in the tree but shows nothing more (a panel faded out
    // for good): only drawing holds its pictures from now on, and they go
    // before the next frame draws unless something shown holds them.
    void letGoHidden(const Node& subtree);
    // The cover (a screen's opaque backdrop) will stay a while: the first frame
    // it covers the whole window, what it hides goes at once, before the
    // pictures over it decode. Brought back as any cover's are.
    void coverStays(const Node& cover);
    // The subtree shows now and then, each moment announced with prefetch: from
    // now on only drawing its pictures holds them (its hidden objects no longer
    // do), and they go soon after they stop showing.
    void holdWhileShown(const Node& subtree);
    // The subtree shows again soon (the screen over it is about to go): the
    // pictures of it that a full cover let go decode again on workers, and are
    // held while the cover stays.
    void bringBack(const Node& subtree);
    // The same for only what of it shows now (its hidden and faded-out objects'
    // pictures stay away): for a cover about to go over a scene that stays as it is.
    // Given the whole tree, what is leaving it goes first.
    void bringBackShown(const Node& subtree);
    // Bytes held apart from the pictures: text rasters, mask pictures and masked results.
    size_t heldBytes() const;
    // The batches of the next frame are copied into out (nullptr stops).
    void captureBatches(std::vector<CapturedBatch>* out) { capture_ = out; }
    SDL_Renderer* sdl() const { return r_; }
    // The surface a software renderer draws into, for drawing its textured
    // rectangles here instead of through SDL (same pixels, a fraction of the work).
    void setSoftwareTarget(SDL_Surface* s) { softwareTarget_ = s; }

private:
    void drawNode(const Node& n, const Affine& parentT, float parentAlpha);
    // Whether a picture's quad lights no pixel of the current target.
    bool lightsNoPixel(const Affine& t, float x0, float y0, float x1, float y1) const;
    // opaqueTexels: the texels used have no see-through pixel (always so without a texture).
    void quad(SDL_Texture* tex, BlendMode blend, const Affine& t, float x0, float y0, float x1, float y1,
              float u0, float v0, float u1, float v1, SDL_Color c, bool opaqueTexels);
    // The same for a picture with opaque or clear insides (texels of its texW x texH texture).
    void quad(SDL_Texture* tex, BlendMode blend, const Affine& t, const TexturedQuad& q, SDL_Color c, bool opaqueTexels,
              std::span<const Inside> insides, int texW, int texH);
    void triangles(SDL_Texture* tex, BlendMode blend, const Affine& t, const float* xy, const float* uv,
                   size_t nverts, const int* idx, size_t nidx, SDL_Color c);
    // Clipping groups: half-planes in output pixels that every triangle is cut to.
    struct ClipPlane {
        float a, b, c;  // a x + b y + c >= 0 inside
    };
    bool pushClip(const Bounds& r, const Affine& t);
    void shiftClips(float dx, float dy);
    void clipNew(size_t vertsBefore, size_t indicesBefore);
    std::vector<ClipPlane> clips_;
    std::vector<SDL_Vertex> clipIn_, clipPoly_, clipNext_;
    std::vector<int> clipIdx_;
    void use(SDL_Texture* tex, SDL_BlendMode blend);
    void flush();
    // The output's batches cut to what later opaque draws leave showing of them.
    void sendShown();
    ShownParts shown_;
    std::vector<BatchView> batchViews_;
    std::vector<DrawPart> parts_;
    std::vector<int> partIdx_;
    void send(SDL_Texture* tex, SDL_BlendMode blend, const std::vector<SDL_Vertex>& verts, const std::vector<int>& idx);
    void countPixels(const std::vector<SDL_Vertex>& verts, const std::vector<int>& idx, bool blended);
    // False when SDL is to draw the batch as it stands.
    bool sendSoftware(SDL_Texture* tex, SDL_BlendMode blend, const std::vector<SDL_Vertex>& verts,
                      const std::vector<int>& idx);
    SDL_Surface* softwareTarget_ = nullptr;
    SoftwareBlitter blitter_;
    std::vector<int> sdlIdx_;
    std::vector<SDL_Vertex> sdlPieces_;  // a triangle too big for SDL's arithmetic, cut
    void drawText(const class Text& t, const Affine& world, float alpha);
    void sweepTextCache();
    void sweepMaskResults();
    // A masked group: drawn into an offscreen texture, masked, then blended in.
    void drawMasked(const MaskedGroup& g, const Affine& t, float alpha);

    SDL_Renderer* r_;
    TextureCache textures_;
    std::shared_ptr<FontLibrary> fonts_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    SDL_Texture* curTex_ = nullptr;
    SDL_BlendMode curBlend_ = SDL_BLENDMODE_BLEND;
    RenderStats stats_;
    bool countPixels_ = false;
    bool skipHidden_ = true;
    bool splitInsides_ = false;
    std::vector<QuadPiece> pieces_;
    // What the current target shows, in its pixels: nothing is sent outside it.
    float clipW_ = 0, clipH_ = 0;
    // Something opaque covers the whole output: what came before it is dropped
    // and the output needs no clearing.
    bool covered_ = false;
    CoverSkip cover_;
    CoveredPictures coveredPictures_;
    PromptLetGo prompt_;
    const Node* root_ = nullptr;  // the tree being drawn
    // What the cover hides goes now, unless something drawn with it uses it too.
    void letGoUnder(const Node& cover);
    // The pictures said to be leaving that the tree under root no longer holds go now.
    void letGoLeaving(const Node& root);
    const Node* drawing_ = nullptr;  // the object whose quads are being made
    std::vector<CapturedBatch>* capture_ = nullptr;
    unsigned frame_ = 0;
    std::optional<unsigned> appFrame_;
    unsigned lastSweep_ = 0;
    unsigned lastTextSweep_ = 0;
    unsigned clock_ = 0;  // the app's frame when it says it, else the renderer's
    bool sweepNow_ = false;  // this frame marks what the trees use and lets go of the rest
    bool coverLetGo_ = false;  // this frame lets go of what a cover has hidden a while
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int overhang = 0;  // pixels the raster starts left of the laid-out box
        float pixelScale = 1;
        unsigned lastUsed = 0;
    };
    std::unordered_map<std::string, TextTex> textCache_;
    std::string textKey_;
    std::filesystem::path resourceRoot_;
    std::unordered_map<std::string, std::optional<MaskPixels>> masks_;
    // What a masked group's children would send, held back while it is compared.
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    struct Recording {
        std::vector<Batch> batches;  // kept between frames so that recording allocates little
        size_t used = 0;
    };
    std::deque<Recording> recordings_;  // one per level of nested masks; a deque keeps them in place
    // The output's batches, held until the frame ends so that a full cover can drop what it hides.
    Recording output_;
    Recording* record_ = nullptr;
    Color clear_{0, 0, 0, 1};
    // A masked group's finished pixels, drawn again as they are while its
    // children send the same batches through the same mask in the same place
    // on consecutive frames.
    struct MaskResult {
        std::weak_ptr<const Node> owner;
        unsigned lastFrame = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        const MaskPixels* pixels = nullptr;
        Affine maskToWindow{0, 0, 0, 0, 0, 0};
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::vector<float> coverage;  // the mask sampled over x0..x1, y0..y1
        Recording content;
        bool ready = false;
    };
    bool renderMasked(MaskResult& res, Recording& rec, const MaskPixels& pixels, const Affine& maskToWindow, int x0,
                      int y0, int x1, int y1);
    std::unordered_map<const MaskedGroup*, MaskResult> maskResults_;
    unsigned maskRenders_ = 0;  // grows each time a masked group is drawn afresh
    void dropMaskResults();
    // Calls fn for each picture of a whole subtree, hidden objects included, with
    // its sheet's frames when it is one.
    template <class Fn>
    static void forEachPicture(const Node& n, Fn&& fn, bool shownOnly = false);
    // One offscreen texture per level of nested masks.
    struct MaskScratch {
        SDL_Texture* target = nullptr;
        int w = 0, h = 0;
    };
    std::vector<MaskScratch> maskScratch_;
    size_t maskDepth_ = 0;
    std::vector<uint8_t> maskBuf_;
};

} // namespace plat
