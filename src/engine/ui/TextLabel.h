#pragma once
// A line or lines of text in a UI rectangle, in the tint colour. Glyphs come from a shared atlas of
// the font at the label's size (DejaVu Sans, regular or bold); the atlas is the label's main
// texture, so the generic UI drawing path draws it. Lines break at '\n' only; the block of lines is
// aligned horizontally and vertically inside the rectangle and may overflow it.

#include <memory>
#include <string>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"

namespace snake::engine {

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

class TextLabel : public Graphic {
 public:
  TextLabel() = default;

  // Each character is a quad of four vertices and six indices, a third of a kilobyte: a text is a
  // few lines, and a longer one is held to this many bytes.
  static constexpr std::size_t kMaxTextBytes = 16384;

  const std::string& text() const { return text_; }
  // A text past kMaxTextBytes is cut there (at the start of a character) and reported once as an
  // authoring fault.
  void SetText(std::string text);
  // The text as a scene file gives it: one past kMaxTextBytes is refused (a FieldError).
  void LoadText(std::string text);
  // Em size in canvas units.
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  bool bold() const { return bold_; }
  void SetBold(bool bold);
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment);
  TextVerticalAlignment verticalAlignment() const { return verticalAlignment_; }
  void SetVerticalAlignment(TextVerticalAlignment alignment);

  // The glyph atlas; nullptr when the font cannot be read.
  const std::shared_ptr<Bitmap>& mainTexture() const override;
  // Width of the widest line, in canvas units.
  float PreferredWidth() const;

  void PopulateMesh(UIMeshBuilder& builder) override;

 private:
  // The atlas for the current face and size (rasterised at the size in whole units, and scaled
  // from the largest atlas for bigger text).
  const FontAtlas* Atlas() const;
  float LineWidth(const FontAtlas& atlas, std::size_t begin, std::size_t end) const;

  std::string text_;
  float fontSize_ = 36.0f;
  bool bold_ = false;
  TextAlignment alignment_ = TextAlignment::Center;
  TextVerticalAlignment verticalAlignment_ = TextVerticalAlignment::Middle;
  mutable std::shared_ptr<const FontAtlas> atlas_;
  mutable std::shared_ptr<Bitmap> atlasBitmap_;
  mutable bool atlasLooked_ = false;
  mutable FontFace atlasFace_ = FontFace::Regular;
  mutable int atlasSize_ = 0;
};

}  // namespace snake::engine
