/*
 * Turns a node tree into batches of SDL vertices and indices, then sends them to SDL or, on a
 * software target, partly to its own blitter. Shapes gather in verts_ and idx_ until the texture
 * or blend mode changes; flush() then appends them to the list record_ points to, or sends them at
 * once when record_ is null. beginFrame() must come first, draw() fills output_, and endFrame()
 * clears and sends, so a quad that covers the window can still discard what was recorded before
 * it. Masked groups record their children in a list of their own and reuse last frame's pixels
 * when that list is unchanged. Kept mask results compare textures by address, so they are dropped
 * whenever such a texture is destroyed.
 */
#include "platform/render/renderer.h"

#include "platform/render/sdl_triangles.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "platform/display/shapes.h"
#include "platform/render/coverage.h"
#include "platform/render/tiny_quad.h"
#include "platform/display/text.h"

namespace plat {
namespace {

// Channels are clamped and rounded to the nearest step: an alpha of 0.5 gives 127.5 and so 128.
// The rounded alpha decides later shortcuts, as 0.999 becomes 255 and counts as fully opaque in
// quad(), while 0.001 becomes 0 and counts as invisible.
SDL_Color toSdl(const Color& c, float alpha) {
    auto u8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {u8(c.r), u8(c.g), u8(c.b), u8(c.a * alpha)};
}

// Gives the next multiple of 64: 64 stays 64 and 65 becomes 128. Mask textures are sized in these
// steps, so a box that grows by a pixel or two seldom needs a new texture.
int roundUp64(int v) { return (v + 63) / 64 * 64; }

// Compares exactly, with no tolerance, because equal transforms let old mask pixels stand in for
// new ones. A NaN makes the two differ, which leads to a fresh render.
bool sameAffine(const Affine& p, const Affine& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

// Add and Screen both map to SDL's additive mode, so neighbours of the two kinds with one texture
// share a batch. SDL's MOD mode multiplies by the source colour and ignores its alpha, which is
// why invisibleAt() keeps multiplied shapes of zero alpha.
SDL_BlendMode sdlBlend(BlendMode b) {
    switch (b) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Screen: return SDL_BLENDMODE_ADD;
    case BlendMode::Normal: break;
    }
    return SDL_BLENDMODE_BLEND;
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here.
// textures_ copies resourceRoot before resourceRoot_ moves it away, so it has to stay declared
// before resourceRoot_.
Renderer::Renderer(SDL_Renderer* r, std::filesystem::path resourceRoot, std::shared_ptr<FontLibrary> fonts)
    : r_(r), textures_(r, resourceRoot), fonts_(std::move(fonts)), resourceRoot_(std::move(resourceRoot)) {
    verts_.reserve(4096);
    idx_.reserve(8192);
    SDL_RendererInfo info{};
    // Cutting quads starts switched on only for a renderer that exists, can describe itself and is
    // not SDL's software one. The flag decides both the cuts in quad() and, with skipHidden_,
    // whether endFrame() goes through sendShown().
    splitInsides_ = r && SDL_GetRendererInfo(r, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

// The drawing side and the texture store are switched together, since quad() can cut a picture
// only where the store hands it insides.
void Renderer::setSplitInsides(bool on) {
    splitInsides_ = on;
    textures_.setLearnInsides(on);
}

// Text textures, mask results and mask scratch targets are owned here and destroyed by hand. SDL
// textures belong to a renderer, so the SDL_Renderer has to outlive this object.
Renderer::~Renderer() {
    for (auto& [k, t] : textCache_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    dropMaskResults();
    for (auto& s : maskScratch_)
        if (s.target) SDL_DestroyTexture(s.target);
}

// Recorded batches may name these textures, so this must run only when no such batch is still
// waiting to be sent. It also ends any reference into maskResults_.
void Renderer::dropMaskResults() {
    for (auto& [g, res] : maskResults_)
        if (res.texture) SDL_DestroyTexture(res.texture);
    maskResults_.clear();
}

void Renderer::setPixelsPerUnit(float ppu) {
    const bool wasDouble = textures_.useDouble();
    textures_.setPixelsPerUnit(ppu);
    // Masks are loaded at one of two resolutions chosen by useDouble(), so a change of that choice
    // outdates the loaded masks and all results made from them. The results have to go too because
    // they remember their mask by address, and a newly loaded mask could take an old one's place.
    if (textures_.useDouble() != wasDouble) {
        dropMaskResults();
        masks_.clear();
    }
}

void Renderer::beginFrame(Color clear) {
    // frame_ counts drawn frames even when the app supplies its own count. Mask results are aged
    // by frame_, since they may be reused only from one drawn frame to the next, while pictures
    // and texts age by clock_.
    ++frame_;
    // Pictures age by the app's frames when it says them, so that idle times do
    // not stretch when not every frame is drawn.
    const unsigned clock = appFrame_ ? *appFrame_ : frame_;
    textures_.setFrame(clock);
    textures_.pumpDecodes();
    clock_ = clock;
    // Unsigned subtraction stays right when the counter wraps: a clock of 3 after a last sweep at
    // 4294967290 gives 9. The sweep is only decided here; endFrame() does the dropping once the
    // batches that name the textures are sent.
    sweepNow_ = clock - lastSweep_ >= kSweepEveryFrames;
    if (sweepNow_) lastSweep_ = clock;
    stats_ = {};
    clear_ = clear;
    covered_ = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    clipW_ = static_cast<float>(w);
    clipH_ = static_cast<float>(h);
    if (countPixels_) stats_.windowPixels = static_cast<double>(w) * h;
    // Resetting the count leaves the old batches in place, so flush() can refill their vectors
    // without allocating again.
    output_.used = 0;
    // From here until endFrame() a flush records instead of drawing. The covering step in quad()
    // relies on this, as it writes through record_ without a null check.
    record_ = &output_;
}

// Walks from the nearest parent outwards and multiplies on the left, so parent P and grandparent G
// give G * P. Only transforms are taken from the ancestors: their alpha, visibility and clips do
// not reach a subtree drawn this way.
void Renderer::draw(const Node& root) {
    Affine parentT;
    for (auto p = root.parent(); p; p = p->parent()) parentT = p->localTransform() * parentT;
    draw(root, parentT);
}

void Renderer::draw(const Node& root, const Affine& parentT) {
    // True only for the first tree drawn in a frame. A later tree lies over recorded content, so
    // it neither settles the leaving pictures nor starts with a fresh cover.
    const bool first = output_.used == 0 && verts_.empty() && !covered_;
    const bool fresh = skipHidden_ && first;
    // A screen just closed: what the tree no longer holds goes before anything new decodes.
    if (first) letGoLeaving(root);
    // letGoUnder() runs in the middle of the walk, from quad(), and needs the root to tell what
    // lies under the cover from what lies over it.
    root_ = &root;
    cover_.begin(root, fresh);
    drawNode(root, parentT, 1.f);
    // Nodes skipped under the old cover belong below batches that are already recorded, so they
    // cannot simply be appended. The record is thrown away and the whole tree walked again with
    // the cover off.
    if (cover_.mustRedraw()) {
        // Last frame's cover no longer covers: what it hid shows this very frame.
        cover_.stop();
        verts_.clear();
        idx_.clear();
        output_.used = 0;
        covered_ = false;
        // What it let go decodes on workers side by side, not one after another
        // here; what does not show now stays away until it is drawn or brought back.
        bringBackShown(root);
        drawNode(root, parentT, 1.f);
    }
    const unsigned clock = appFrame_ ? *appFrame_ : frame_;
    coverLetGo_ = cover_.heldFor(clock, kCoverLetGoFrames);
    if (!cover_.any()) coveredPictures_.uncovered();
    if (sweepNow_ || coverLetGo_) {
        // What a cover hides is not held: it goes soon unless something shown uses it too.
        bool covered = false;
        cover_.split(
            root,
            [this, &covered](const Node& under) {
                covered = true;
                forEachPicture(under, [this](const std::string& path, const SheetOptions*) { coveredPictures_.under(textures_, path); });
            },
            [this](const Node& over) {
                forEachPicture(over, [this](const std::string& path, const SheetOptions* frames) { textures_.touch(path, frames); });
            });
        if (!covered) coveredPictures_.uncovered();
    }
}

// Calls fn once for each use, so a path shared by two nodes is reported twice. Sheets pass their
// options and plain pictures pass null. With shownOnly a hidden or fully transparent group ends
// the walk for its whole subtree. The picture of a group's mask is not reported, since masks are
// kept in masks_ and not in textures_.
template <class Fn>
void Renderer::forEachPicture(const Node& n, Fn&& fn, bool shownOnly) {
    if (shownOnly && (!n.visible || n.alpha <= 0.f)) return;
    switch (n.kind()) {
    case NodeKind::Group:
        for (const auto& c : static_cast<const Group&>(n).children()) forEachPicture(*c, fn, shownOnly);
        return;
    case NodeKind::Image: fn(static_cast<const Image&>(n).path, nullptr); return;
    case NodeKind::SheetImage:
        if (const auto& sheet = static_cast<const SheetImage&>(n).sheet) fn(sheet->path, &sheet->options);
        return;
    case NodeKind::Sprite:
        if (const auto& sheet = static_cast<const Sprite&>(n).sheet) fn(sheet->path, &sheet->options);
        return;
    case NodeKind::Mesh:
        if (const auto& path = static_cast<const Mesh&>(n).path; !path.empty()) fn(path, nullptr);
        return;
    case NodeKind::Rect:
    case NodeKind::Circle:
    case NodeKind::Text: return;
    }
}

// Makes the same call drawNode() makes for a picture it does not know yet, so the cost falls here
// and not in the first frame that shows the subtree.
void Renderer::preload(const Node& subtree) {
    forEachPicture(subtree, [this](const std::string& path, const SheetOptions* frames) { textures_.get(path, frames); });
}

void Renderer::prefetch(const Node& subtree) {
    forEachPicture(subtree, [this](const std::string& path, const SheetOptions* frames) { textures_.prefetch(path, frames); });
}

// The pictures are noted as leaving, not dropped here. letGoLeaving() settles them at the start of
// the next frame's first draw, when it can see which ones the tree still uses.
void Renderer::letGoSoon(const Node& subtree) {
    forEachPicture(subtree, [this](const std::string& path, const SheetOptions*) {
        textures_.letGoSoon(path);
        prompt_.leaving(path);
    });
}

void Renderer::letGoHidden(const Node& subtree) {
    forEachPicture(subtree, [this](const std::string& path, const SheetOptions*) {
        textures_.holdWhileDrawn(path);
        prompt_.leaving(path);
    });
}

void Renderer::coverStays(const Node& cover) { prompt_.coverStays(cover); }

// Collects the paths on both sides of the cover and keeps those found only beneath it. The test
// for use above comes first in the condition, so a shared picture is never reported to
// coveredPictures_ as covered. Before the first draw there is no root and nothing happens.
void Renderer::letGoUnder(const Node& cover) {
    if (!root_) return;
    std::vector<std::string> under;
    std::unordered_set<std::string> over;
    splitAround(
        *root_, cover,
        [&](const Node& n) { forEachPicture(n, [&](const std::string& path, const SheetOptions*) { under.push_back(path); }); },
        [&](const Node& n) { forEachPicture(n, [&](const std::string& path, const SheetOptions*) { over.insert(path); }); });
    std::erase_if(under, [&](const std::string& path) { return over.count(path) || !coveredPictures_.under(textures_, path); });
    // Only batches from before the cover name them, and the cover has just dropped those.
    textures_.dropNow(under, [this](SDL_Texture*) { dropMaskResults(); });
}

void Renderer::holdWhileShown(const Node& subtree) {
    forEachPicture(subtree, [this](const std::string& path, const SheetOptions*) { textures_.holdWhileDrawn(path); });
}

void Renderer::bringBack(const Node& subtree) {
    forEachPicture(subtree, [this](const std::string& path, const SheetOptions* frames) {
        coveredPictures_.bringBack(textures_, path, frames);
    });
}

// Spares pictures in two passes and drops the rest. The first pass spares what any node of the
// tree names, unless the picture is held by drawing alone; the second spares what visible nodes
// name, whatever holds it. A drawn-only picture named just by a hidden node is spared by neither
// and goes.
void Renderer::letGoLeaving(const Node& root) {
    if (!prompt_.anyLeaving()) return;
    // A picture only drawing holds is not held by the tree's hidden objects.
    forEachPicture(root, [this](const std::string& path, const SheetOptions*) {
        const TextureInfo* held = textures_.peek(path);
        if (!held || !held->drawnOnly) prompt_.stillHeld(path);
    });
    forEachPicture(root, [this](const std::string& path, const SheetOptions*) { prompt_.stillHeld(path); }, true);
    textures_.dropNow(prompt_.takeLeaving(), [this](SDL_Texture*) { dropMaskResults(); });
}

void Renderer::bringBackShown(const Node& subtree) {
    // What is leaving goes first, so that it is never held beside what comes back.
    if (subtree.parent() == nullptr) letGoLeaving(subtree);
    forEachPicture(
        subtree,
        [this](const std::string& path, const SheetOptions* frames) { coveredPictures_.bringBack(textures_, path, frames); },
        true);
}

// With skipHidden_ off the answer is always false, so no shape is left out on this ground.
bool Renderer::lightsNoPixel(const Affine& t, float x0, float y0, float x1, float y1) const {
    const bool exactCopies = softwareTarget_ && !SDL_GetRenderTarget(r_);
    return skipHidden_ && plat::lightsNoPixel(t, x0, y0, x1, y1, exactCopies, !clips_.empty());
}

// The order matters: pending shapes are recorded first, record_ is then cleared so that later
// sends reach SDL, the window is cleared, the batches are sent, and only then may textures be
// destroyed, because the batches hold plain pointers to them.
void Renderer::endFrame() {
    flush();
    record_ = nullptr;
    // The clear waits until the whole tree has been walked, since only then is it known whether an
    // opaque quad fills the window and makes it needless.
    if (!covered_) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, static_cast<Uint8>(clear_.r * 255), static_cast<Uint8>(clear_.g * 255),
                               static_cast<Uint8>(clear_.b * 255), static_cast<Uint8>(clear_.a * 255));
        SDL_RenderClear(r_);
    }
    if (splitInsides_ && skipHidden_) sendShown();
    else
        for (size_t i = 0; i < output_.used; ++i) {
            const Batch& b = output_.batches[i];
            send(b.texture, b.blend, b.vertices, b.indices);
        }
    // A capture lasts for one frame: send() stops adding to it from here on.
    capture_ = nullptr;
    if (clock_ - lastTextSweep_ >= kTextSweepEveryFrames) {
        lastTextSweep_ = clock_;
        sweepTextCache();
    }
    if (sweepNow_ || coverLetGo_) {
        if (sweepNow_) sweepMaskResults();
        // A kept mask result may name a dropped texture, and a new one may take its address.
        // A cover's let-go keeps its own wait when a sweep falls on the same frame.
        textures_.dropUnused(kIdleTextureFrames, coverLetGo_ ? kCoverLetGoFrames - 1 : kSweepEveryFrames,
                             [this](SDL_Texture*) { dropMaskResults(); });
        sweepNow_ = coverLetGo_ = false;
    }
}

// Plans over all batches at once which triangles still need drawing, then sends them part by part.
// Batches without blending replace what is under them, so the plan is told which those are.
void Renderer::sendShown() {
    batchViews_.clear();
    for (size_t i = 0; i < output_.used; ++i) {
        const Batch& b = output_.batches[i];
        // One view is pushed for each batch, in order, so a part's batch number can be used
        // directly as an index into output_.batches.
        batchViews_.push_back({b.blend == SDL_BLENDMODE_NONE, b.vertices, b.indices});
    }
    shown_.plan(batchViews_, static_cast<int>(clipW_), static_cast<int>(clipH_), parts_);
    // leftOut() counts indices, three to a triangle.
    stats_.leftOut += static_cast<int>(shown_.leftOut() / 3);
    const std::vector<int>& all = shown_.indices();
    for (const DrawPart& p : parts_) {
        const Batch& b = output_.batches[p.batch];
        // The parts are ranges in one shared index list, and send() takes a vector of its own, so
        // the range is copied out. The vertices stay whole and the indices keep their meaning.
        partIdx_.assign(all.begin() + static_cast<std::ptrdiff_t>(p.first),
                        all.begin() + static_cast<std::ptrdiff_t>(p.first + p.count));
        // The far edges lie just outside the rectangle: x0 = 10 and x1 = 50 give a width of 40.
        // The clip is taken off again after the send, or it would cut the parts that follow.
        if (p.scissor) {
            const SDL_Rect r{p.scissor->x0, p.scissor->y0, p.scissor->x1 - p.scissor->x0, p.scissor->y1 - p.scissor->y0};
            SDL_RenderSetClipRect(r_, &r);
        }
        send(b.texture, b.blend, b.vertices, partIdx_);
        if (p.scissor) SDL_RenderSetClipRect(r_, nullptr);
    }
}

// Call this before adding vertices. flush() closes the batch under the old texture and blend mode,
// so anything added earlier would be drawn with those.
void Renderer::use(SDL_Texture* tex, SDL_BlendMode blend) {
    if (tex != curTex_ || blend != curBlend_) {
        flush();
        curTex_ = tex;
        curBlend_ = blend;
    }
}

// Closes the current batch. Vertices without indices stay behind when it returns early, which does
// no harm because later shapes start their indices at the current size of verts_.
void Renderer::flush() {
    if (idx_.empty()) return;
    if (record_) {
        // A new slot is added only when all are taken; otherwise one from an earlier frame is
        // refilled and its vectors keep their memory.
        if (record_->used == record_->batches.size()) record_->batches.emplace_back();
        Batch& b = record_->batches[record_->used++];
        b.texture = curTex_;
        b.blend = curBlend_;
        b.vertices.assign(verts_.begin(), verts_.end());
        b.indices.assign(idx_.begin(), idx_.end());
    } else {
        send(curTex_, curBlend_, verts_, idx_);
    }
    verts_.clear();
    idx_.clear();
}

// Draws one batch now, on whatever target is set. The software path gets the first try, and SDL
// draws the batch when that path declines it.
void Renderer::send(SDL_Texture* tex, SDL_BlendMode b, const std::vector<SDL_Vertex>& verts,
                    const std::vector<int>& idx) {
    if (countPixels_) countPixels(verts, idx, b != SDL_BLENDMODE_NONE);
    // SDL takes the blend mode from the texture for textured geometry and from the renderer for
    // plain geometry, so it is set on whichever applies.
    if (tex) SDL_SetTextureBlendMode(tex, b);
    else SDL_SetRenderDrawBlendMode(r_, b);
    if (!sendSoftware(tex, b, verts, idx)) {
        // A picture held as tiles: SDL draws its whole, made for it.
        SDL_Texture* drawn = tex ? textures_.forSdl(tex) : nullptr;
        if (drawn != tex && drawn) SDL_SetTextureBlendMode(drawn, b);
        // A batch whose picture has no SDL texture is left out. Passing null would draw its
        // triangles as plain coloured shapes.
        if (drawn || !tex)
            SDL_RenderGeometry(r_, drawn, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
    }
    if (capture_) {
        capture_->push_back({SDL_GetRenderTarget(r_), tex, b, verts, idx, std::nullopt});
        if (SDL_RenderIsClipEnabled(r_)) SDL_RenderGetClipRect(r_, &capture_->back().scissor.emplace());
    }
    stats_.flushes++;
    stats_.triangles += static_cast<int>(idx.size() / 3);
}

// False means that nothing was drawn and SDL must take the whole batch; true means the batch is
// dealt with, including the parts that go to SDL from here. Pixels written directly and triangles
// left to SDL have to land in batch order, so the pending triangles are sent before each direct
// write.
bool Renderer::sendSoftware(SDL_Texture* tex, SDL_BlendMode blend, const std::vector<SDL_Vertex>& verts,
                            const std::vector<int>& idx) {
    if (!softwareTarget_ || SDL_GetRenderTarget(r_)) return false;
    SoftwarePicture* pic = tex ? textures_.softwarePicture(tex) : nullptr;
    const int nverts = static_cast<int>(verts.size());
    if ((tex && !pic) || std::any_of(idx.begin(), idx.end(), [nverts](int v) { return v < 0 || v >= nverts; }))
        return false;  // a bad index is SDL's to report
    // The same walk as SDL's own over the triangles: two in a row that share two
    // corners and make an evenly coloured axis-aligned rectangle are a copy of a
    // part of the picture, or a fill without one. Those are drawn here; the
    // rest goes to SDL in order.
    sdlIdx_.clear();
    // What SDL draws from: the picture, or the whole of one held as tiles, made when first needed.
    SDL_Texture* sdlTex = nullptr;
    // Finds the SDL texture at most once per batch when there is one, and only if some triangle
    // needs it. A separate whole needs the blend mode too, since send() set it on tex alone.
    auto forSdl = [&] {
        if (!sdlTex && tex && (sdlTex = textures_.forSdl(tex)) != tex && sdlTex) SDL_SetTextureBlendMode(sdlTex, blend);
        return sdlTex;
    };
    auto toSdl = [&] {
        if (sdlIdx_.empty()) return;
        if (SDL_Texture* t = forSdl(); t || !tex)
            SDL_RenderGeometry(r_, t, verts.data(), static_cast<int>(verts.size()), sdlIdx_.data(),
                               static_cast<int>(sdlIdx_.size()));
        sdlIdx_.clear();
    };
    // A triangle SDL's arithmetic cannot take goes as pieces that it can.
    SdlTriangleSpace space;
    if (tex) {
        // A tiled picture gives its size itself, so its whole need not be made just to be
        // measured.
        if (textures_.heldAsTiles(tex)) space.texW = pic->w, space.texH = pic->h;
        else SDL_QueryTexture(tex, nullptr, nullptr, &space.texW, &space.texH);
        SDL_RenderGetScale(r_, &space.scaleX, &space.scaleY);
        SDL_Rect view{};
        SDL_RenderGetViewport(r_, &view);
        space.viewX = view.x, space.viewY = view.y;
        space.outW = softwareTarget_->w, space.outH = softwareTarget_->h;
    }
    auto triangle = [&](const int* t) {
        const SDL_Vertex& a = verts[static_cast<size_t>(t[0])];
        const SDL_Vertex& b = verts[static_cast<size_t>(t[1])];
        const SDL_Vertex& c = verts[static_cast<size_t>(t[2])];
        if (!tex || !overflowsSdlTriangle(a, b, c, space)) {
            sdlIdx_.insert(sdlIdx_.end(), t, t + 3);
            return;
        }
        // The triangles before this one go first, or its pieces would be drawn beneath them.
        toSdl();
        sdlPieces_.clear();
        splitForSdl(a, b, c, space, sdlPieces_);
        // One at a time: SDL would read two pieces in a row as one quad.
        if (SDL_Texture* whole = forSdl())
            for (size_t i = 0; i + 2 < sdlPieces_.size(); i += 3) SDL_RenderGeometry(r_, whole, &sdlPieces_[i], 3, nullptr, 0);
    };
    auto pos = [&](int k) { return verts[static_cast<size_t>(k)].position; };
    auto colour = [&](int k) {
        const SDL_Color c = verts[static_cast<size_t>(k)].color;
        return static_cast<Uint32>(c.r) | static_cast<Uint32>(c.g) << 8 | static_cast<Uint32>(c.b) << 16 |
               static_cast<Uint32>(c.a) << 24;
    };
    // prev is a triangle waiting for a partner, and -1 means that none waits. A pair drawn as a
    // rectangle uses up both, so the next triangle starts afresh.
    int prev[3] = {-1, -1, -1};
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const int k[3] = {idx[i], idx[i + 1], idx[i + 2]};
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
            continue;
        }
        // For a quad from (10,20) to (30,50), quad() writes the triangles 0,1,2 and 0,2,3, which
        // share the corners 0 and 2. A becomes 0, the top left, and B becomes 2, the bottom right.
        // The odd corners are C = 3 at (10,50) and C2 = 1 at (30,20). Each of them must take one
        // coordinate from A and the other from B, which a rotated quad fails.
        int shared = 0;
        for (int p : prev) shared += p == k[0] || p == k[1] || p == k[2];
        bool quad = shared == 2;
        int A = -1, B = -1, C = -1, C2 = -1;
        if (quad) {
            const SDL_FPoint p0 = pos(k[0]), p1 = pos(k[1]), p2 = pos(k[2]);
            if (p0.x <= p1.x && p0.y <= p1.y) A = (p0.x <= p2.x && p0.y <= p2.y) ? k[0] : k[2];
            else A = (p1.x <= p2.x && p1.y <= p2.y) ? k[1] : k[2];
            if (p0.x >= p1.x && p0.y >= p1.y) B = (p0.x >= p2.x && p0.y >= p2.y) ? k[0] : k[2];
            else B = (p1.x >= p2.x && p1.y >= p2.y) ? k[1] : k[2];
            C = (k[0] != A && k[0] != B) ? k[0] : (k[1] != A && k[1] != B) ? k[1] : k[2];
            C2 = (prev[0] != A && prev[0] != B) ? prev[0] : (prev[1] != A && prev[1] != B) ? prev[1] : prev[2];
            const SDL_FPoint a = pos(A), b = pos(B);
            for (int c : {C, C2}) {
                const SDL_FPoint q = pos(c);
                if (!((a.x == q.x && b.y == q.y) || (a.y == q.y && b.x == q.x))) quad = false;
            }
            const Uint32 c0 = colour(A);
            // The direct fill and copy take one colour for the whole rectangle, so a quad shaded
            // from corner to corner is left to SDL.
            if (colour(B) != c0 || colour(C) != c0 || colour(C2) != c0) quad = false;
        }
        // Only the waiting triangle is given up. The current one waits in its place, as it may
        // still make a rectangle with the next.
        if (!quad) {
            triangle(prev);
            std::copy(k, k + 3, prev);
            continue;
        }
        const SDL_Vertex& va = verts[static_cast<size_t>(A)];
        const SDL_Vertex& vb = verts[static_cast<size_t>(B)];
        // A textured batch without a software picture was turned away at the top, so no picture
        // here means a plain fill.
        if (!pic) {
            // SDL fills an untextured rectangle blending, whatever the batch's mode.
            const SDL_FRect d{va.position.x, va.position.y, vb.position.x - va.position.x, vb.position.y - va.position.y};
            bool filled = d.w == 0 || d.h == 0;  // SDL leaves those out
            auto sane = [](float v) { return std::fabs(v) < 1e7f; };  // no int overflow, here or in SDL
            if (!filled && sane(d.x) && sane(d.y) && sane(d.w) && sane(d.h)) {
                const SDL_Rect r{static_cast<int>(d.x), static_cast<int>(d.y), std::max(static_cast<int>(d.w), 1),
                                 std::max(static_cast<int>(d.h), 1)};
                toSdl();
                // SDL queues its drawing, so the queue is run before pixels are written to the
                // surface directly. Otherwise older shapes would land on top of this one.
                SDL_RenderFlush(r_);
                filled = SoftwareBlitter::fill(softwareTarget_, r, verts[static_cast<size_t>(k[0])].color);
            }
            // Both triangles go in next to each other, so SDL can find the same rectangle in them.
            if (!filled) {
                sdlIdx_.insert(sdlIdx_.end(), prev, prev + 3);
                sdlIdx_.insert(sdlIdx_.end(), k, k + 3);
            }
            prev[0] = -1;
            continue;
        }
        const float texw = static_cast<float>(pic->w), texh = static_cast<float>(pic->h);
        SDL_Rect src;
        // The far edge is measured from the already truncated near edge. On a picture 100 wide, u
        // from 0.255 to 0.755 gives x = 25 and a width of 75.5 - 25 = 50.5, cut to 50.
        src.x = static_cast<int>(va.tex_coord.x * texw);
        src.y = static_cast<int>(va.tex_coord.y * texh);
        src.w = static_cast<int>(vb.tex_coord.x * texw - static_cast<float>(src.x));
        src.h = static_cast<int>(vb.tex_coord.y * texh - static_cast<float>(src.y));
        const SDL_FRect d{va.position.x, va.position.y, vb.position.x - va.position.x, vb.position.y - va.position.y};
        const SDL_Rect whole{0, 0, pic->w, pic->h};
        const SDL_FRect view{0, 0, static_cast<float>(softwareTarget_->w), static_cast<float>(softwareTarget_->h)};
        SDL_Rect shown;
        bool done = false;
        // A mirrored or empty source part has no positive size, stays undone and goes to SDL.
        if (src.w > 0 && src.h > 0) {
            if (!SDL_IntersectRect(&src, &whole, &shown) || !SDL_HasIntersectionF(&d, &view)) {
                done = true;  // SDL draws nothing of it
            } else {
                const SDL_Rect dst{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                                   static_cast<int>(d.h)};
                toSdl();
                SDL_RenderFlush(r_);
                // The blitter may decline, for which it returns false; the pair then joins the
                // triangles for SDL below.
                done = blitter_.copy(softwareTarget_, *pic, shown, dst, va.color, blend);
            }
        }
        if (!done) {
            sdlIdx_.insert(sdlIdx_.end(), prev, prev + 3);
            sdlIdx_.insert(sdlIdx_.end(), k, k + 3);
        }
        prev[0] = -1;
    }
    // An odd triangle at the end never found a partner and is still waiting.
    if (prev[0] != -1) triangle(prev);
    toSdl();
    return true;
}

// Adds one half-plane for each edge of the transformed rectangle, with a*x + b*y + c >= 0 on the
// inside. Untransformed, a square from 0 to 10 gives 10y >= 0 for its top edge and -10x + 100 >= 0
// for its right edge. On false nothing has been added; on true the caller has to cut clips_ back
// to its earlier size.
bool Renderer::pushClip(const Bounds& r, const Affine& t) {
    float xs[4], ys[4];
    const float cx[4] = {r.xMin, r.xMax, r.xMax, r.xMin}, cy[4] = {r.yMin, r.yMin, r.yMax, r.yMax};
    for (int i = 0; i < 4; ++i) t.apply(cx[i], cy[i], xs[i], ys[i]);
    // The sum is twice the signed area. Its sign tells which way round the corners run, and
    // multiplying by it keeps the inside positive under a mirroring transform. A collapsed
    // rectangle or one that is not finite has no inside at all.
    float area = 0;
    for (int i = 0; i < 4; ++i) area += xs[i] * ys[(i + 1) % 4] - xs[(i + 1) % 4] * ys[i];
    if (!std::isfinite(area) || std::fabs(area) < 1e-6f) return false;  // nothing can show
    const float sign = area > 0 ? 1.f : -1.f;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const float a = -(ys[j] - ys[i]) * sign, b = (xs[j] - xs[i]) * sign;
        clips_.push_back({a, b, -(a * xs[i] + b * ys[i])});
    }
    return true;
}

// Moves the planes with the coordinates. For -10x + 100 >= 0, which is x <= 10, a shift of 5 makes
// c 150, which is x <= 15.
void Renderer::shiftClips(float dx, float dy) {
    for (auto& p : clips_) p.c -= p.a * dx + p.b * dy;
}

// Sums triangle areas inside the current clip, so overlapping shapes count again each time and the
// total measures work, not distinct pixels. The triangles are moved to the clip's corner because
// clippedArea() measures from zero.
void Renderer::countPixels(const std::vector<SDL_Vertex>& verts, const std::vector<int>& idx, bool blended) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    SDL_Rect clip{0, 0, w, h};
    if (SDL_RenderIsClipEnabled(r_)) SDL_RenderGetClipRect(r_, &clip);
    const SDL_FPoint at{static_cast<float>(clip.x), static_cast<float>(clip.y)};
    double area = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        SDL_FPoint tri[3] = {verts[static_cast<size_t>(idx[i])].position, verts[static_cast<size_t>(idx[i + 1])].position,
                             verts[static_cast<size_t>(idx[i + 2])].position};
        for (SDL_FPoint& p : tri) p = {p.x - at.x, p.y - at.y};
        area += clippedArea(tri, 3, static_cast<float>(std::min(clip.w, w - clip.x)),
                            static_cast<float>(std::min(clip.h, h - clip.y)));
    }
    stats_.pixels += area;
    if (blended) stats_.blendedPixels += area;
}

namespace {

// Mixes position, texture coordinate and colour alike, with k = 0 giving p and k = 1 giving q.
// Colours round to the nearest step: alpha 0 and 255 at k = 0.5 give 128.
SDL_Vertex between(const SDL_Vertex& p, const SDL_Vertex& q, float k) {
    auto mix = [k](Uint8 a, Uint8 b) {
        return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * k));
    };
    SDL_Vertex v;
    v.position = {p.position.x + (q.position.x - p.position.x) * k, p.position.y + (q.position.y - p.position.y) * k};
    v.tex_coord = {p.tex_coord.x + (q.tex_coord.x - p.tex_coord.x) * k,
                   p.tex_coord.y + (q.tex_coord.y - p.tex_coord.y) * k};
    v.color = {mix(p.color.r, q.color.r), mix(p.color.g, q.color.g), mix(p.color.b, q.color.b),
               mix(p.color.a, q.color.a)};
    return v;
}

// Nothing shows of a normal or added colour at zero alpha; a multiply still darkens.
bool invisibleAt(SDL_Color c, BlendMode blend) { return c.a == 0 && blend != BlendMode::Multiply; }

} // namespace

// Cuts what was added since the two given sizes. The new indices must refer only to new vertices,
// since both lists are shortened and rebuilt. Shapes wholly inside are left untouched, so an
// upright rectangle inside its clip stays a pair of triangles that sendSoftware() can recognise.
void Renderer::clipNew(size_t vertsBefore, size_t indicesBefore) {
    if (clips_.empty() || verts_.size() == vertsBefore) return;
    auto side = [](const ClipPlane& p, const SDL_Vertex& v) { return p.a * v.position.x + p.b * v.position.y + p.c; };
    bool allIn = true;
    for (const auto& p : clips_) {
        size_t out = 0;
        for (size_t i = vertsBefore; i < verts_.size(); ++i)
            if (side(p, verts_[i]) < 0) ++out;
        // Being outside one plane is enough to show nothing, as a point must be inside all of
        // them. A shape outside only by a mix of planes gets through here and is cut away below.
        if (out == verts_.size() - vertsBefore) {  // wholly outside one edge
            verts_.resize(vertsBefore);
            idx_.resize(indicesBefore);
            return;
        }
        if (out) allIn = false;
    }
    if (allIn) return;
    // Cut triangle by triangle (Sutherland-Hodgman) and fan the pieces back in.
    clipIn_.assign(verts_.begin() + static_cast<std::ptrdiff_t>(vertsBefore), verts_.end());
    clipIdx_.assign(idx_.begin() + static_cast<std::ptrdiff_t>(indicesBefore), idx_.end());
    verts_.resize(vertsBefore);
    idx_.resize(indicesBefore);
    const int base = static_cast<int>(vertsBefore);
    for (size_t i = 0; i + 2 < clipIdx_.size(); i += 3) {
        clipPoly_.clear();
        for (size_t k = 0; k < 3; ++k) clipPoly_.push_back(clipIn_[static_cast<size_t>(clipIdx_[i + k] - base)]);
        for (const auto& p : clips_) {
            clipNext_.clear();
            for (size_t k = 0; k < clipPoly_.size(); ++k) {
                const SDL_Vertex& cur = clipPoly_[k];
                const SDL_Vertex& nxt = clipPoly_[(k + 1) % clipPoly_.size()];
                const float sc = side(p, cur), sn = side(p, nxt);
                if (sc >= 0) clipNext_.push_back(cur);
                // Exactly one end is inside, so sc and sn differ and the division is never by
                // zero. With sc = 30 and sn = -10 the cut lies at 30 / 40 = 0.75 of the way to
                // nxt.
                if ((sc >= 0) != (sn >= 0)) clipNext_.push_back(between(cur, nxt, sc / (sc - sn)));
            }
            std::swap(clipPoly_, clipNext_);
            if (clipPoly_.size() < 3) break;
        }
        if (clipPoly_.size() < 3) continue;
        const int first = static_cast<int>(verts_.size());
        verts_.insert(verts_.end(), clipPoly_.begin(), clipPoly_.end());
        // A triangle cut by several planes may have more than three corners but stays convex, so a
        // fan from its first corner fills it: five corners give three triangles.
        for (int k = 1; k + 1 < static_cast<int>(clipPoly_.size()); ++k)
            for (int v : {first, first + k, first + k + 1}) idx_.push_back(v);
    }
}

// Adds one rectangle to the current batch after dropping it if nothing of it can show.
// opaqueTexels says that the texture has no see-through texel in the used part; together with full
// alpha it turns blending off.
void Renderer::quad(SDL_Texture* tex, BlendMode blend, const Affine& t, float x0, float y0, float x1, float y1,
                    float u0, float v0, float u1, float v1, SDL_Color c, bool opaqueTexels) {
    if (skipHidden_ && invisibleAt(c, blend)) return;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    SDL_Vertex v[4];
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        t.apply(xs[i], ys[i], v[i].position.x, v[i].position.y);
        v[i].color = c;
        v[i].tex_coord = {us[i], vs[i]};
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    // A quad that just touches the edge is outside: in a window 800 wide, minX = 800 fails the
    // test. Written as a negation, the test also rejects a quad none of whose coordinates is a
    // number.
    if (skipHidden_ && !(maxX > 0 && maxY > 0 && minX < clipW_ && minY < clipH_)) return;  // wholly outside
    // Opaque texels at full alpha replace what is under them: no blending needed,
    // and over the whole target nothing drawn before them shows.
    SDL_BlendMode mode = sdlBlend(blend);
    if (skipHidden_ && blend == BlendMode::Normal && c.a == 255 && opaqueTexels) {
        mode = SDL_BLENDMODE_NONE;
        // Discarding needs an upright quad without clips, because only then do its bounds equal
        // the area it fills. What is thrown away is the list being recorded, which inside a mask
        // is that mask's own, so only a cover of output_ spares the window's clear or counts for
        // cover_.
        if (clips_.empty() && t.b == 0 && t.c == 0 && minX <= 0 && minY <= 0 && maxX >= clipW_ && maxY >= clipH_) {
            verts_.clear();
            idx_.clear();
            record_->used = 0;
            covered_ = record_ == &output_;
            if (covered_ && drawing_) {
                cover_.covered(*drawing_);
                if (prompt_.firstCover(*drawing_)) letGoUnder(*drawing_);
            }
        }
    }
    use(tex, mode);
    const int base = static_cast<int>(verts_.size());
    verts_.insert(verts_.end(), v, v + 4);
    // Both triangles share the corners 0 and 2 and follow each other directly; sendSoftware()
    // depends on this to see a rectangle.
    for (int i : {0, 1, 2, 0, 2, 3}) idx_.push_back(base + i);
    clipNew(static_cast<size_t>(base), idx_.size() - 6);
}

void Renderer::quad(SDL_Texture* tex, BlendMode blend, const Affine& t, const TexturedQuad& q, SDL_Color c,
                    bool opaqueTexels, std::span<const Inside> insides, int texW, int texH) {
    // Cut only where the cuts stay upright and unmirrored, so that they fall on
    // the whole's own pixel boundaries, and where enough pixels are spared
    // blending to pay for the extra pieces and batches.
    constexpr double kMinSparedPixels = 4096;
    const bool normal = blend == BlendMode::Normal;
    // Insides help only where a clear texel changes nothing, which holds for normal and added
    // blending. A picture that is opaque throughout needs no cutting.
    const bool cut = splitInsides_ && skipHidden_ && !opaqueTexels && !insides.empty() &&
                     (normal || blend == BlendMode::Add) && t.a > 0 && t.d > 0 && t.b == 0 && t.c == 0;
    if (cut) splitQuad(q, texW, texH, insides, pieces_);
    double spared = 0;
    if (cut)
        for (const QuadPiece& p : pieces_) {
            // Clear pieces are always a gain. Opaque ones are a gain only with a normal blend at
            // full alpha, because with any other they are blended all the same.
            if (p.kind == PieceKind::Mixed || (p.kind == PieceKind::Opaque && !(normal && c.a == 255))) continue;
            float ax, ay, bx, by;
            t.apply(p.at.x0, p.at.y0, ax, ay);
            t.apply(p.at.x1, p.at.y1, bx, by);
            // Only the part within the target counts. A clear piece showing 200 by 100 pixels
            // spares 20000 and is worth the cut; one of 60 by 60 spares 3600, which alone is not.
            const double w = std::min(std::max(ax, bx), clipW_) - std::max(std::min(ax, bx), 0.f);
            const double h = std::min(std::max(ay, by), clipH_) - std::max(std::min(ay, by), 0.f);
            if (w > 0 && h > 0) spared += w * h;
        }
    if (!cut || spared < kMinSparedPixels) {
        quad(tex, blend, t, q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, c, opaqueTexels);
        return;
    }
    // Clear pieces leave what is under them as it is (with a normal or an
    // added blend). The others do not overlap, so either kind may go first: the
    // kind the current batch draws joins it.
    const bool opaqueFirst = curTex_ == tex && curBlend_ == SDL_BLENDMODE_NONE;
    for (const bool opaque : {opaqueFirst, !opaqueFirst})
        for (const QuadPiece& p : pieces_)
            if (p.kind != PieceKind::Clear && (p.kind == PieceKind::Opaque) == opaque)
                quad(tex, blend, t, p.at.x0, p.at.y0, p.at.x1, p.at.y1, p.at.u0, p.at.v0, p.at.u1, p.at.v1, c, opaque);
}

// Adds an indexed shape to the current batch. A null uv gives all vertices the coordinate 0,0, for
// use without a texture. The shape is always blended as asked, since nothing here says whether its
// texels are opaque.
void Renderer::triangles(SDL_Texture* tex, BlendMode blend, const Affine& t, const float* xy, const float* uv,
                         size_t nverts, const int* idx, size_t nidx, SDL_Color c) {
    if (nverts == 0 || (skipHidden_ && invisibleAt(c, blend))) return;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (size_t i = 0; i < nverts; ++i) {
        float wx, wy;
        t.apply(xy[2 * i], xy[2 * i + 1], wx, wy);
        minX = std::min(minX, wx);
        maxX = std::max(maxX, wx);
        minY = std::min(minY, wy);
        maxY = std::max(maxY, wy);
    }
    if (skipHidden_ && !(maxX > 0 && maxY > 0 && minX < clipW_ && minY < clipH_)) return;  // wholly outside
    use(tex, sdlBlend(blend));
    const int base = static_cast<int>(verts_.size());
    // The size is remembered because the number of indices added is not known beforehand:
    // triangles with a bad index are skipped.
    const size_t indicesBefore = idx_.size();
    for (size_t i = 0; i < nverts; ++i) {
        SDL_Vertex v;
        t.apply(xy[2 * i], xy[2 * i + 1], v.position.x, v.position.y);
        v.color = c;
        v.tex_coord = uv ? SDL_FPoint{uv[2 * i], uv[2 * i + 1]} : SDL_FPoint{0, 0};
        verts_.push_back(v);
    }
    // Hostile mesh data: a triangle with a bad index is dropped whole, a loose index ignored.
    auto bad = [nverts](int i) { return i < 0 || static_cast<size_t>(i) >= nverts; };
    for (size_t i = 0; i + 2 < nidx; i += 3) {
        if (bad(idx[i]) || bad(idx[i + 1]) || bad(idx[i + 2])) continue;
        for (size_t k = 0; k < 3; ++k) idx_.push_back(base + idx[i + k]);
    }
    clipNew(static_cast<size_t>(base), indicesBefore);
}

// Draws a node and what is below it. Alpha multiplies down the tree, so a group at zero ends its
// whole subtree. Transforms reach the window because each parent's is applied on the left.
void Renderer::drawNode(const Node& n, const Affine& parentT, float parentAlpha) {
    if (!cover_.reach(n)) return;  // under last frame's cover
    if (!n.visible) return;
    const float alpha = parentAlpha * n.alpha;
    if (alpha <= 0.f) return;
    const Affine t = parentT * n.localTransform();
    stats_.objects++;
    // Tells quad() which node to report when its shape covers the window.
    drawing_ = &n;
    switch (n.kind()) {
    case NodeKind::Group: {
        const auto& g = static_cast<const Group&>(n);
        // pushClip() adds nothing when it fails, so the early return leaves the list as it was. In
        // the other case the planes are taken off after the children, or they would cut the
        // group's siblings as well.
        const size_t clipsBefore = clips_.size();
        if (g.clip && !pushClip(*g.clip, t)) return;
        // A masked group that has no mask is drawn as a plain group.
        if (const auto* mg = dynamic_cast<const MaskedGroup*>(&n); mg && mg->mask) drawMasked(*mg, t, alpha);
        else
            for (const auto& c : g.children()) drawNode(*c, t, alpha);
        clips_.resize(clipsBefore);
        return;
    }
    case NodeKind::Image: {
        const auto& img = static_cast<const Image&>(n);
        const Bounds whole = n.localBounds();
        const SDL_Color colour = toSdl(n.fill, alpha);
        // Nothing that cannot show asks for its picture, so it does not count as used.
        if ((skipHidden_ && invisibleAt(colour, n.blend)) || lightsNoPixel(t, whole.xMin, whole.yMin, whole.xMax, whole.yMax))
            return;
        // A trimmed picture draws its kept part where it lands on the whole's own
        // sampling grid, and is drawn whole where it would not.
        const auto wantsWhole = [&](const TextureInfo& i) { return i.texture && !i.trim.samplesAsWhole(t, whole, i.pixelWidth, i.pixelHeight); };
        // peek() finds a picture without asking for it to be loaded. A known one that fits is used
        // as it is; an unknown one is fetched first, as its trim can be judged only then. In both
        // cases one that would not sample as the whole is replaced by the whole picture.
        TextureInfo* known = textures_.peek(img.path);
        const TextureInfo* pick = known && !wantsWhole(*known) ? &textures_.touched(*known) : nullptr;
        if (!pick) {
            pick = known ? known : &textures_.get(img.path);
            if (wantsWhole(*pick)) pick = &textures_.getWhole(img.path);
        }
        const TextureInfo& ti = *pick;
        if (!ti.texture) return;
        // The texture holds only the kept part, so the quad shrinks to that part and still uses
        // the full range from 0 to 1.
        const Bounds b = ti.trim.keptOf(whole);
        quad(ti.texture, n.blend, t, {b.xMin, b.yMin, b.xMax, b.yMax, 0, 0, 1, 1}, colour, ti.opaque, ti.insides.of(0),
             ti.pixelWidth, ti.pixelHeight);
        return;
    }
    case NodeKind::SheetImage:
    case NodeKind::Sprite: {
        ImageSheetPtr sheet;
        int frameNo = 0;
        if (n.kind() == NodeKind::SheetImage) {
            const auto& si = static_cast<const SheetImage&>(n);
            sheet = si.sheet;
            frameNo = si.frameNumber;
        } else {
            const auto& sp = static_cast<const Sprite&>(n);
            sheet = sp.sheet;
            frameNo = sp.frameNumber();
        }
        const SheetFrame* f = sheet ? sheet->frame(frameNo) : nullptr;
        if (!f) return;
        const Bounds b = n.localBounds();
        // A frame trimmed in the sheet is put back at its offset within the untrimmed bounds, so
        // it does not jump as an animation runs.
        const float x0 = b.xMin + static_cast<float>(f->sourceX);
        const float y0 = b.yMin + static_cast<float>(f->sourceY);
        const float x1 = x0 + static_cast<float>(f->width), y1 = y0 + static_cast<float>(f->height);
        const SDL_Color colour = toSdl(n.fill, alpha);
        if ((skipHidden_ && invisibleAt(colour, n.blend)) || lightsNoPixel(t, x0, y0, x1, y1)) return;
        // Cut by a clipping group, a frame's coordinates are mixed across the
        // cut: only the whole sheet gives those the texels they had.
        const SheetPick pick = textures_.sheetFrame(sheet->path, sheet->options, frameNo, clips_.empty());
        const TextureInfo& ti = *pick.info;
        if (!ti.texture || sheet->options.sheetContentWidth <= 0 || sheet->options.sheetContentHeight <= 0) return;
        const FrameCoordinates uv = pick.kept ? pick.kept->at : frameCoordinates(*f, sheet->options);
        // Frame numbers start at 1 and the lists at 0. The size check covers a picture that has
        // opacity known for fewer frames than the sheet has; such a frame is blended.
        const auto at = static_cast<size_t>(frameNo - 1);
        quad(ti.texture, n.blend, t, {x0, y0, x1, y1, uv.u0, uv.v0, uv.u1, uv.v1}, colour,
             at < ti.frameOpaque.size() && ti.frameOpaque[at], ti.insides.of(at), ti.pixelWidth, ti.pixelHeight);
        return;
    }
    case NodeKind::Rect: {
        const auto& r = static_cast<const Rect&>(n);
        const Bounds b = n.localBounds();
        quad(nullptr, n.blend, t, b.xMin, b.yMin, b.xMax, b.yMax, 0, 0, 0, 0, toSdl(n.fill, alpha), true);
        // The stroke lies inside the bounds, over the fill. The side strips leave out the corners,
        // so a see-through stroke is not blended twice there: at 100 by 50 with a stroke of 4, the
        // top and bottom are 100 by 4 and the sides 4 by 42.
        if (r.strokeWidth > 0) {
            const float s = r.strokeWidth;
            const SDL_Color sc = toSdl(r.stroke, alpha);
            quad(nullptr, n.blend, t, b.xMin, b.yMin, b.xMax, b.yMin + s, 0, 0, 0, 0, sc, true);
            quad(nullptr, n.blend, t, b.xMin, b.yMax - s, b.xMax, b.yMax, 0, 0, 0, 0, sc, true);
            quad(nullptr, n.blend, t, b.xMin, b.yMin + s, b.xMin + s, b.yMax - s, 0, 0, 0, 0, sc, true);
            quad(nullptr, n.blend, t, b.xMax - s, b.yMin + s, b.xMax, b.yMax - s, 0, 0, 0, 0, sc, true);
        }
        return;
    }
    case NodeKind::Circle: {
        const auto& c = static_cast<const Circle&>(n);
        const Bounds b = n.localBounds();
        const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
        // A fan of 48 triangles around the centre, which is vertex 0, with the ring at 1 to 48.
        // The last triangle has i = 47 and wraps to 1 + 48 % 48 = 1, which closes the circle.
        constexpr int kSeg = 48;
        float xy[2 * (kSeg + 1)];
        int idx[3 * kSeg];
        xy[0] = cx;
        xy[1] = cy;
        for (int i = 0; i < kSeg; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / kSeg;
            xy[2 + 2 * i] = cx + c.radius * std::cos(a);
            xy[3 + 2 * i] = cy + c.radius * std::sin(a);
            idx[3 * i] = 0;
            idx[3 * i + 1] = 1 + i;
            idx[3 * i + 2] = 1 + (i + 1) % kSeg;
        }
        triangles(nullptr, n.blend, t, xy, nullptr, kSeg + 1, idx, 3 * kSeg, toSdl(n.fill, alpha));
        return;
    }
    case NodeKind::Mesh: {
        const auto& m = static_cast<const Mesh&>(n);
        SDL_Texture* tex = nullptr;
        if (!m.path.empty()) {
            tex = textures_.get(m.path).texture;
            // A mesh that names a picture but has no texture is left out, not drawn in plain
            // colour.
            if (!tex) return;
        }
        // Uvs matter only with a texture; a plain mesh may have none.
        const size_t nv = (tex ? std::min(m.vertices.size(), m.uvs.size()) : m.vertices.size()) / 2;
        triangles(tex, n.blend, t, m.vertices.data(), tex ? m.uvs.data() : nullptr, nv, m.indices.data(),
                  m.indices.size(), toSdl(n.fill, alpha));
        return;
    }
    case NodeKind::Text:
        drawText(static_cast<const Text&>(n), t, alpha);
        return;
    }
}

// Records the children, renders them through the mask only if something changed, and adds the
// result as one quad to the outer list. The children are moved so that the mask's box starts at
// 0,0 of the scratch texture; the clip planes and the visible size move with them and are put back
// afterwards.
void Renderer::drawMasked(const MaskedGroup& g, const Affine& t, float alpha) {
    const Mask& mask = *g.mask;
    auto it = masks_.find(mask.path);
    // A failed load is kept as an empty entry, so the file is not tried again each frame.
    if (it == masks_.end()) it = masks_.emplace(mask.path, loadMaskPixels(resourceRoot_, mask.path, textures_.useDouble())).first;
    if (!it->second) return;  // a mask that cannot be read hides its group
    const MaskPixels& pixels = *it->second;
    const Affine maskToWindow = t * mask.localTransform();
    // Coverage is found by going back from window pixels to mask pixels, which needs the inverse.
    if (!maskToWindow.invertible()) return;

    // Only the mask's own rectangle can show, clipped to the output.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const float cx : {-pixels.width / 2, pixels.width / 2})
        for (const float cy : {-pixels.height / 2, pixels.height / 2}) {
            float wx, wy;
            maskToWindow.apply(cx, cy, wx, wy);
            minX = std::min(minX, wx);
            minY = std::min(minY, wy);
            maxX = std::max(maxX, wx);
            maxY = std::max(maxY, wy);
        }
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(r_, &outW, &outH) != 0) return;
    if (!(std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY))) return;
    // Edges round outwards so that partly covered pixels are kept: 10.3 to 20.2 becomes 10 to 21,
    // a width of 11.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::max(minX, -1e6f))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::max(minY, -1e6f))));
    const int x1 = std::min(outW, static_cast<int>(std::ceil(std::min(maxX, 1e6f))));
    const int y1 = std::min(outH, static_cast<int>(std::ceil(std::min(maxY, 1e6f))));
    if (x1 <= x0 || y1 <= y0) return;
    const int bw = x1 - x0, bh = y1 - y0;

    // What was drawn before the group still belongs to the outer list, so it is closed before
    // record_ changes.
    flush();
    // The children are recorded, not drawn: when they send what they sent last
    // frame, through the same mask in the same place, last frame's pixels stand.
    MaskResult& res = maskResults_[&g];
    // Results are found by the group's address. The weak owner shows whether a new group has taken
    // the address of a dead one, whose pixels must not be shown for it.
    if (res.owner.lock().get() != &g) {
        res.owner = g.weak_from_this();
        res.ready = false;
    }
    // A nested mask that renders anew keeps its texture, so the outer batches would look unchanged
    // although the pixels differ. Comparing this count afterwards reveals it.
    const unsigned rendersBefore = maskRenders_;
    if (recordings_.size() <= maskDepth_) recordings_.resize(maskDepth_ + 1);
    Recording& rec = recordings_[maskDepth_];
    rec.used = 0;
    Recording* const outer = record_;
    record_ = &rec;
    ++maskDepth_;  // nested masks record and draw on the next level
    const Affine shifted = Affine::translate(static_cast<float>(-x0), static_cast<float>(-y0)) * t;
    shiftClips(static_cast<float>(-x0), static_cast<float>(-y0));  // the children draw into the scratch texture
    const float outerW = clipW_, outerH = clipH_;
    clipW_ = static_cast<float>(bw);
    clipH_ = static_cast<float>(bh);
    for (const auto& c : g.children()) drawNode(*c, shifted, alpha);
    shiftClips(static_cast<float>(x0), static_cast<float>(y0));
    flush();
    clipW_ = outerW;
    clipH_ = outerH;
    --maskDepth_;
    record_ = outer;

    // Compares bytes, which is stricter than comparing values but never calls different batches
    // equal. Textures are compared by address alone.
    auto sameBatch = [](const Batch& a, const Batch& b) {
        return a.texture == b.texture && a.blend == b.blend && a.vertices.size() == b.vertices.size() &&
               a.indices.size() == b.indices.size() &&
               std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(SDL_Vertex)) == 0 &&
               std::memcmp(a.indices.data(), b.indices.data(), a.indices.size() * sizeof(int)) == 0;
    };
    // A frame difference of 0 is allowed as well as 1, because a group can be drawn twice in one
    // frame when draw() starts over.
    bool same = res.ready && maskRenders_ == rendersBefore && frame_ - res.lastFrame <= 1 && res.pixels == &pixels &&
                sameAffine(res.maskToWindow, maskToWindow) && res.x0 == x0 && res.y0 == y0 && res.x1 == x1 &&
                res.y1 == y1 && res.content.used == rec.used;
    for (size_t i = 0; same && i < rec.used; ++i) same = sameBatch(res.content.batches[i], rec.batches[i]);
    res.lastFrame = frame_;
    if (!same) {
        ++maskRenders_;
        // On failure the group does not show this frame, and with ready cleared its old pixels
        // cannot be reused in the next.
        if (!renderMasked(res, rec, pixels, maskToWindow, x0, y0, x1, y1)) {
            res.ready = false;
            return;
        }
    }
    // The position is already in window coordinates and the children carry the alpha, so the
    // transform is the identity and the colour white. The texture may be larger than the box: 100
    // pixels in one 128 wide end at u = 0.78125.
    quad(res.texture, BlendMode::Normal, Affine{}, static_cast<float>(x0), static_cast<float>(y0),
         static_cast<float>(x1), static_cast<float>(y1), 0, 0, static_cast<float>(bw) / static_cast<float>(res.w),
         static_cast<float>(bh) / static_cast<float>(res.h), SDL_Color{255, 255, 255, 255}, false);
    flush();
}

// Draws the recorded children into the scratch target, reads the pixels back, multiplies in the
// mask's coverage and uploads them to the group's own texture. False leaves the result unusable,
// and the caller then marks it so.
bool Renderer::renderMasked(MaskResult& res, Recording& rec, const MaskPixels& pixels, const Affine& maskToWindow,
                            int x0, int y0, int x1, int y1) {
    const int bw = x1 - x0, bh = y1 - y0;
    if (maskScratch_.size() <= maskDepth_) maskScratch_.resize(maskDepth_ + 1);
    MaskScratch& s = maskScratch_[maskDepth_];
    // Scratch textures only grow, and the groups on one level share them, so the pixels have to be
    // read out before the next group draws.
    if (s.w < bw || s.h < bh) {
        if (s.target) SDL_DestroyTexture(s.target);
        s.w = std::max(s.w, roundUp64(bw));
        s.h = std::max(s.h, roundUp64(bh));
        s.target = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, s.w, s.h);
        if (!s.target) std::fprintf(stderr, "render: no offscreen texture for a mask: %s\n", SDL_GetError());
    }
    if (res.w < bw || res.h < bh) {
        if (res.texture) SDL_DestroyTexture(res.texture);
        res.w = std::max(res.w, roundUp64(bw));
        res.h = std::max(res.h, roundUp64(bh));
        res.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, res.w, res.h);
        if (!res.texture) std::fprintf(stderr, "render: no texture for a masked group: %s\n", SDL_GetError());
    }
    if (!s.target || !res.texture) return false;

    SDL_Texture* const previous = SDL_GetRenderTarget(r_);
    if (SDL_SetRenderTarget(r_, s.target) != 0) return false;
    const SDL_Rect area{0, 0, bw, bh};
    // Without blending, the transparent fill replaces what an earlier group left. With blending it
    // would change nothing.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderFillRect(r_, &area);
    for (size_t i = 0; i < rec.used; ++i) {
        const Batch& b = rec.batches[i];
        send(b.texture, b.blend, b.vertices, b.indices);
    }
    maskBuf_.resize(static_cast<size_t>(bw) * static_cast<size_t>(bh) * 4);
    // Reading takes pixels from the current target, so it comes before the old target is restored.
    // The restore happens even if the read failed, so that later drawing does not land in the
    // scratch.
    const bool read = SDL_RenderReadPixels(r_, &area, SDL_PIXELFORMAT_RGBA32, maskBuf_.data(), bw * 4) == 0;
    SDL_SetRenderTarget(r_, previous);
    if (!read) return false;

    // The mask is sampled again only when it moved.
    if (!res.ready || res.pixels != &pixels || !sameAffine(res.maskToWindow, maskToWindow) || res.x0 != x0 ||
        res.y0 != y0 || res.x1 != x1 || res.y1 != y1)
        maskCoverage(res.coverage, bw, bh, x0, y0, maskToWindow.inverse(), pixels);
    applyCoverage(maskBuf_.data(), bw, bh, bw * 4, res.coverage.data());
    SDL_UpdateTexture(res.texture, &area, maskBuf_.data(), bw * 4);
    res.pixels = &pixels;
    res.maskToWindow = maskToWindow;
    res.x0 = x0;
    res.y0 = y0;
    res.x1 = x1;
    res.y1 = y1;
    // The swap keeps this frame's batches for the next comparison and hands the old ones back as
    // buffers to refill, without copying. It must follow the sends, which read rec.
    std::swap(res.content, rec);
    res.ready = true;
    return true;
}

// Draws a text from one cached texture holding all its lines. The raster is white and the colour
// comes from the vertices, so a text that only fades or changes colour needs no new raster.
void Renderer::drawText(const Text& t, const Affine& world, float alpha) {
    if (t.text().empty() || !t.fonts()) return;
    // Raster at the on-screen size so text stays crisp at any layer scale.
    const float scale = std::clamp(world.meanScale(), 0.05f, 8.f);
    // A text of size 20 at scale 1.5 is rastered at 30 pixels. Whole sizes and the limits bound
    // how many rasters a zoom can create.
    const int px = std::clamp(static_cast<int>(std::lround(t.size() * scale)), 1, 400);
    // The key is built in a kept buffer so that a frame of unchanged texts allocates nothing.
    std::string& key = textKey_;
    key.clear();
    auto number = [&key](int v) {
        char buf[16];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        key.append(buf, res.ptr);
    };
    key += t.font();
    // The separator keeps neighbouring fields apart: without it, 12 followed by 3 would read the
    // same as 1 followed by 23.
    key += '\x1f';
    number(px);
    key += '\x1f';
    number(static_cast<int>(t.align()));
    key += '\x1f';
    number(static_cast<int>(t.wrapWidth()));
    for (const auto& l : t.lines()) {
        key += '\x1f';
        key += l;
    }
    auto it = textCache_.find(key);
    if (it == textCache_.end()) {
        TextTex tt;
        TTF_Font* f = t.fonts()->get(t.font(), px);
        if (f) {
            const int lineSkip = TTF_FontLineSkip(f);
            // The true ratio after rounding, not the scale asked for: size 20 at scale 1.52
            // rasters at 30 pixels and gives 1.5. Drawing divides by it to get back to the text's
            // own units.
            const float pixelScale = static_cast<float>(px) / t.size();
            // Hinting at the raster size can make a line wider than it was laid out at the
            // text's own size; the raster grows to hold it rather than cut its last letter.
            const int laidOut = std::max(1, static_cast<int>(std::ceil(t.width() * pixelScale)));
            int w = laidOut;
            for (const auto& line : t.lines()) {
                int lw = 0, lh = 0;
                if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &lw, &lh) == 0) w = std::max(w, lw);
            }
            const int extra = w - laidOut;
            // Tells how far the widened raster sticks out on the left of the laid-out text. With 6
            // extra pixels that is 3 when centred, 6 when aligned right and 0 when aligned left.
            tt.overhang = t.align() == TextAlign::Center ? extra / 2 : t.align() == TextAlign::Right ? extra : 0;
            const int h = std::max(1, lineSkip * static_cast<int>(t.lines().size()));
            SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            if (all) {
                // The empty pixels are clear but white, so linear filtering at a letter's edge
                // mixes in no dark colour.
                SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, 255, 255, 255, 0));
                int y = 0;
                for (const auto& line : t.lines()) {
                    if (!line.empty()) {
                        SDL_Surface* ls = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
                        if (ls) {
                            int x = 0;
                            if (t.align() == TextAlign::Center) x = (w - ls->w) / 2;
                            else if (t.align() == TextAlign::Right) x = w - ls->w;
                            SDL_Rect dst{x, y, ls->w, ls->h};
                            // Copies the letters' alpha as it is. Blending them onto the clear
                            // surface would change their edges.
                            SDL_SetSurfaceBlendMode(ls, SDL_BLENDMODE_NONE);
                            SDL_BlitSurface(ls, nullptr, all, &dst);
                            SDL_FreeSurface(ls);
                        }
                    }
                    y += lineSkip;
                }
                tt.tex = SDL_CreateTextureFromSurface(r_, all);
                tt.w = w;
                tt.h = h;
                tt.pixelScale = pixelScale;
                if (tt.tex) SDL_SetTextureScaleMode(tt.tex, SDL_ScaleModeLinear);
                SDL_FreeSurface(all);
            }
        }
        // An entry is stored even when the font or texture could not be made, so the same failure
        // is not repeated each frame while the text is in use.
        it = textCache_.emplace(key, tt).first;
    }
    it->second.lastUsed = clock_;
    if (!it->second.tex) return;
    const Bounds b = t.localBounds();
    // From raster pixels back to text units: 300 pixels at a ratio of 1.5 are 200 units wide,
    // which the world transform scales up again.
    const float w = static_cast<float>(it->second.w) / it->second.pixelScale;
    const float h = static_cast<float>(it->second.h) / it->second.pixelScale;
    const float x0 = b.xMin - static_cast<float>(it->second.overhang) / it->second.pixelScale;
    quad(it->second.tex, t.blend, world, x0, b.yMin, x0 + w, b.yMin + h, 0, 0, 1, 1, toSdl(t.fill, alpha), false);
}

// Estimates four bytes a pixel for textures and adds the loaded masks' luminance. Pictures in
// textures_ and the recorded batches are not part of the sum.
size_t Renderer::heldBytes() const {
    auto px = [](int w, int h) { return static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)) * 4; };
    size_t n = 0;
    for (const auto& [k, t] : textCache_) n += t.tex ? px(t.w, t.h) : 0;
    for (const auto& [g, res] : maskResults_) n += res.texture ? px(res.w, res.h) : 0;
    for (const auto& s : maskScratch_) n += s.target ? px(s.w, s.h) : 0;
    for (const auto& [k, m] : masks_) n += m ? m->luminance.size() : 0;
    return n;
}

void Renderer::sweepMaskResults() {
    for (auto it = maskResults_.begin(); it != maskResults_.end();) {
        // A result is reusable only if it was drawn in the frame before, so one that missed a
        // frame can go at once.
        if (frame_ - it->second.lastFrame > 1) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = maskResults_.erase(it);
        } else {
            ++it;
        }
    }
}

// Ages texts by clock_, and runs after the batches are sent, as they may name these textures.
// Dropping the mask results for several texts in one sweep costs little, since the map is empty
// after the first.
void Renderer::sweepTextCache() {
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (clock_ - it->second.lastUsed > kIdleTextFrames) {
            // A kept mask result may name this texture, and a new one may take its address.
            dropMaskResults();
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace plat
