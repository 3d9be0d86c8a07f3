/*
 * Keeps a text's lines and measured size in step with its string. The constructor and each real
 * change of string run the same layout, which also raises the revision.
 */
#include "platform/display/text.h"

#include <algorithm>
#include <cmath>

namespace plat {

// A non-finite size becomes 12 before clamping; a negative or non-finite wrap width becomes 0,
// meaning one line.
Text::Text(std::shared_ptr<FontLibrary> fonts, std::string font, float size, float wrapWidth, TextAlign align)
    : Node(NodeKind::Text), fonts_(std::move(fonts)), font_(std::move(font)),
      size_(std::clamp(std::isfinite(size) ? size : 12.f, 1.f, 1000.f)),
      wrapWidth_(std::isfinite(wrapWidth) ? std::max(0.f, wrapWidth) : 0.f), align_(align) {
    layout();
}

void Text::setText(std::string s) {
    if (s == text_ && revision_ > 0) return;
    text_ = std::move(s);
    layout();
}

void Text::layout() {
    ++revision_;
    const int px = static_cast<int>(std::lround(size_));
    // Without fonts nothing can be measured, so the width is 0 and the height one line.
    if (!fonts_) {
        lines_ = {text_};
        lineHeight_ = size_;
        w_ = 0;
        h_ = size_;
        return;
    }
    lineHeight_ = fonts_->lineHeight(font_, px);
    if (wrapWidth_ > 0) {
        lines_ = fonts_->wrap(font_, px, text_, wrapWidth_);
        // Wrapped text reports the whole wrap width, even when its lines are shorter.
        w_ = wrapWidth_;
    } else {
        lines_ = {text_};
        w_ = fonts_->lineWidth(font_, px, text_);
    }
    h_ = lineHeight_ * static_cast<float>(lines_.size());
}

} // namespace plat
