/*
 * Declares a text object that stores its laid-out lines and size, so that reading them costs no
 * measuring. The font, size, wrap width and alignment are set at construction and have no setters;
 * the string alone changes, through setText, which refreshes the stored results.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/fonts.h"
#include "platform/display/node.h"

namespace plat {

enum class TextAlign { Left, Center, Right };

// One-line text, or text wrapped to a width when wrapWidth > 0.
class Text : public Node {
public:
    Text(std::shared_ptr<FontLibrary> fonts, std::string font, float size, float wrapWidth = 0,
         TextAlign align = TextAlign::Left);

    void setText(std::string s);
    const std::string& text() const { return text_; }
    const std::string& font() const { return font_; }
    float size() const { return size_; }
    float wrapWidth() const { return wrapWidth_; }
    TextAlign align() const { return align_; }
    const std::vector<std::string>& lines() const { return lines_; }
    float lineHeight() const { return lineHeight_; }
    // Null when the text was built without fonts; the pointer stays owned by the shared pointer
    // held here.
    FontLibrary* fonts() const { return fonts_.get(); }
    // Bumped whenever the raster must be redrawn.
    unsigned revision() const { return revision_; }

    float width() const override { return w_; }
    float height() const override { return h_; }

private:
    // Must run after any change to the string, or the lines, size and revision describe the old
    // one.
    void layout();
    std::shared_ptr<FontLibrary> fonts_;
    std::string font_;
    float size_;
    float wrapWidth_;
    TextAlign align_;
    std::string text_;
    std::vector<std::string> lines_;
    float lineHeight_ = 0;
    float w_ = 0, h_ = 0;
    unsigned revision_ = 0;
};

} // namespace plat
