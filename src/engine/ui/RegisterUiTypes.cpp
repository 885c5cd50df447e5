/*
 * Tells the component registry how UI components are named, loaded and saved. RegisterUiTypes
 * binds each type's text names to members, setters and callable methods, and adds the factory for
 * the UI system. The FieldCodec specialisations above it turn the text alignments into names and
 * back through a shared helper. They have to come before the registrations that use those types.
 * The strings are what authored data refers to, so renaming one breaks existing data.
 */
#include "engine/ui/RegisterUiTypes.h"

#include <memory>

#include "engine/graphics/BitmapCodec.h"
#include "engine/graphics/MaterialCodec.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Icon.h"
#include "engine/ui/PauseCard.h"
#include "engine/ui/PauseOverlay.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace snake::engine {
namespace {
// An enumeration behind a setter, by name.
template <class E>
struct NamedEnumCodec {
  // A name's position in the list becomes the enumerator's value, so the list must follow the
  // enumeration's order, starting at zero without gaps: "Right", third in its list, gives 2.
  static void Read(const Json& v, E& out, std::initializer_list<const char*> names) {
    if (v.is_string()) {
      int i = 0;
      std::string all;
      for (const char* n : names) {
        if (v.get<std::string>() == n) {
          out = static_cast<E>(i);
          return;
        }
        // Collected while searching, so that a failed lookup can list the accepted names in its
        // error.
        all += (all.empty() ? "" : ", ") + std::string(n);
        ++i;
      }
      throw FieldError("unknown value \"" + v.get<std::string>() + "\" (one of " + all + ")");
    }
    ThrowExpected("a name", v);
  }
  static Json Write(E value, std::initializer_list<const char*> names) {
    // A negative value turns into a huge index here, so it takes the numeric fallback like one
    // past the end, and the list is not read out of bounds.
    const auto i = static_cast<std::size_t>(value);
    return i < names.size() ? Json(*(names.begin() + i)) : Json(static_cast<int>(value));
  }
};
}  // namespace

template <>
struct FieldCodec<TextAlignment> {
  static const char* Label() { return "Left, Center or Right"; }
  static void Read(const Json& v, TextAlignment& out, LoadContext&) {
    // Same names and order as in Write below; the two lists must change together, or a saved value
    // loads as another.
    NamedEnumCodec<TextAlignment>::Read(v, out, {"Left", "Center", "Right"});
  }
  static Json Write(const TextAlignment& a) {
    return NamedEnumCodec<TextAlignment>::Write(a, {"Left", "Center", "Right"});
  }
};

template <>
struct FieldCodec<TextVerticalAlignment> {
  static const char* Label() { return "Top, Middle or Bottom"; }
  static void Read(const Json& v, TextVerticalAlignment& out, LoadContext&) {
    NamedEnumCodec<TextVerticalAlignment>::Read(v, out, {"Top", "Middle", "Bottom"});
  }
  static Json Write(const TextVerticalAlignment& a) {
    return NamedEnumCodec<TextVerticalAlignment>::Write(a, {"Top", "Middle", "Bottom"});
  }
};

void RegisterUiTypes(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("fitReference", &Canvas::fitReference)
      .Field("pixelPerfect", &Canvas::pixelPerfect)
      .Field("sortOrder", &Canvas::sortOrder);
  registry.Register<RectLayout>("RectLayout")
      .Field("anchorMin", &RectLayout::anchorMin)
      .Field("anchorMax", &RectLayout::anchorMax)
      .Field("pivot", &RectLayout::pivot)
      .Field("anchoredPosition", &RectLayout::anchoredPosition)
      .Field("sizeDelta", &RectLayout::sizeDelta)
      .Field("inSafeArea", &RectLayout::inSafeArea);
  // Colour, material and sprite go through their setters so that loading marks the mesh dirty. The
  // raycast flag plays no part in the mesh and is bound directly.
  registry.Register<Graphic>("Graphic")
      .Property("color", &Graphic::color, &Graphic::SetColor)
      .Property("material", &Graphic::material, &Graphic::SetMaterial)
      .Property("sprite", &Graphic::sprite, &Graphic::SetSprite)
      .Field("raycastTarget", &Graphic::raycastTarget);
  // The setter clamps a loaded fill amount, so data holding 1.5 ends up as 1.
  registry.Register<Image>("Image")
      .Inherits<Graphic>()
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Field("filled", &Image::filled);
  // The names stand in the order of Icon::Shape; a new shape needs its name at the matching place.
  // The value is written past SetShape, which is fine while loading because a new graphic starts
  // out dirty.
  registry.Register<Icon>("Icon").Inherits<Graphic>().EnumField(
      "shape", &Icon::shape, {"Pause", "Play", "SoundOn", "SoundOff", "VibrationOn", "VibrationOff"});
  registry.Register<TextLabel>("TextLabel")
      .Inherits<Graphic>()
      .Property("text", &TextLabel::text, &TextLabel::LoadText)
      .Property("fontSize", &TextLabel::fontSize, &TextLabel::SetFontSize)
      .Property("bold", &TextLabel::bold, &TextLabel::SetBold)
      .Property("alignment", &TextLabel::alignment, &TextLabel::SetAlignment)
      .Property("verticalAlignment", &TextLabel::verticalAlignment, &TextLabel::SetVerticalAlignment);
  registry.Register<Button>("Button")
      .Field("clickFX", &Button::clickFX)
      .Field("target", &Button::target)
      .Field("method", &Button::method)
      .Field("interactable", &Button::interactable)
      .Field("pressedTint", &Button::pressedTint)
      .Method("Click", &Button::Click);
  // These two are pure markers: having the component on an object is all the information there is.
  registry.Register<PauseOverlay>("PauseOverlay");
  registry.Register<PauseButton>("PauseButton");
  // A button reaches the card by this method name; the call only raises a flag, which TakeResume
  // later reads and clears.
  registry.Register<PauseCard>("PauseCard").Method("Resume", &PauseCard::Resume);

  // Graphic::Created looks this system up in the scene to join its list of graphics.
  registry.RegisterSystem(
      "ui", [](Scene& scene) -> std::unique_ptr<SceneSystem> { return std::make_unique<UiSystem>(scene); });
}

}  // namespace snake::engine
