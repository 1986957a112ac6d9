// The widgets' fields, as object files give them. Properties go through the widgets' setters, so a loaded widget keeps its invariants
// (clamped values, re-parsed text, children kept in place on a resize) whatever order a file gives
// its fields in; loading raises no change events.

#include <string_view>
#include <utility>

#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

// Specialisations such as this one stand ahead of the DeclareFields bodies, because a template has
// to be specialised before the first use that would instantiate it. The strings are written out
// apart from the enumerators, so renaming an enumerator leaves its name here as it was, and a new
// enumerator has no name until a pair is added.
template <>
struct EnumNames<ui::Alignment> {
  static constexpr std::pair<ui::Alignment, std::string_view> values[] = {
      {ui::Alignment::UpperLeft, "UpperLeft"},     {ui::Alignment::UpperCenter, "UpperCenter"},
      {ui::Alignment::UpperRight, "UpperRight"},   {ui::Alignment::MiddleLeft, "MiddleLeft"},
      {ui::Alignment::MiddleCenter, "MiddleCenter"}, {ui::Alignment::MiddleRight, "MiddleRight"},
      {ui::Alignment::LowerLeft, "LowerLeft"},     {ui::Alignment::LowerCenter, "LowerCenter"},
      {ui::Alignment::LowerRight, "LowerRight"},
  };
};

// Names for the Image field "imageType".
template <>
struct EnumNames<ui::ImageType> {
  static constexpr std::pair<ui::ImageType, std::string_view> values[] = {
      {ui::ImageType::Simple, "Simple"}, {ui::ImageType::Sliced, "Sliced"},
      {ui::ImageType::Tiled, "Tiled"},   {ui::ImageType::Filled, "Filled"},
  };
};

template <>
struct EnumNames<ui::FillMethod> {
  static constexpr std::pair<ui::FillMethod, std::string_view> values[] = {
      {ui::FillMethod::Horizontal, "Horizontal"}, {ui::FillMethod::Vertical, "Vertical"},
      {ui::FillMethod::Radial90, "Radial90"},     {ui::FillMethod::Radial180, "Radial180"},
      {ui::FillMethod::Radial360, "Radial360"},
  };
};

// Names for the ScrollView field "movementType".
template <>
struct EnumNames<ui::MovementType> {
  static constexpr std::pair<ui::MovementType, std::string_view> values[] = {
      {ui::MovementType::Unrestricted, "Unrestricted"}, {ui::MovementType::Clamped, "Clamped"}};
};

// The two fixed modes work with the grid's separate constraintCount field.
template <>
struct EnumNames<ui::GridConstraint> {
  static constexpr std::pair<ui::GridConstraint, std::string_view> values[] = {
      {ui::GridConstraint::Flexible, "Flexible"},
      {ui::GridConstraint::FixedColumnCount, "FixedColumnCount"},
      {ui::GridConstraint::FixedRowCount, "FixedRowCount"},
  };
};

namespace ui {
namespace {

// A component reference held as a pointer-returning getter and a pointer-taking setter.
template <class W, class T>
auto RefGetter(T* (W::*get)() const) {
  // The member pointer is captured by value, so the lambda stays valid after RefGetter has
  // returned. W and T are deduced from the getter's signature, which must be const and return a
  // plain T*.
  return [get](const W& widget) { return Ref<T>((widget.*get)()); };
}
// The counterpart of RefGetter: the widget's setter must return void and take one plain T*, or
// deduction fails.
template <class W, class T>
auto RefSetter(void (W::*set)(T*)) {
  // The widget's setter receives the pointer the reference yields when the field is applied; the
  // Ref itself is not passed on.
  return [set](W& widget, Ref<T> reference) { (widget.*set)(reference.get()); };
}

}  // namespace

// These are the inputs of the rectangle, not its resulting corners. sizeDelta is added to the span
// between the anchors: with anchors 0 and 1 across a parent 200 wide, a sizeDelta.x of 0 gives a
// width of 200, while with both anchors at one point sizeDelta is the size itself.
void RectTransform::DeclareFields(FieldList<RectTransform>& fields) {
  fields.Add("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
      .Add("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
      .Add("pivot", &RectTransform::pivot, &RectTransform::setPivot)
      .Add("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
      .Add("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
}

// viewingCamera needs the two Ref adapters because the canvas takes and returns a plain pointer;
// the other fields pass their accessors directly.
void Canvas::DeclareFields(FieldList<Canvas>& fields) {
  fields.Add("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder)
      .Add("overrideSorting", &Canvas::overrideSorting, &Canvas::setOverrideSorting)
      .Add("screenSize", &Canvas::screenSize, &Canvas::SetScreenSize)
      .Add("viewingCamera", RefGetter(&Canvas::viewingCamera), RefSetter(&Canvas::setViewingCamera));
}

void WidgetGroup::DeclareFields(FieldList<WidgetGroup>& fields) {
  fields.Add("alpha", &WidgetGroup::alpha, &WidgetGroup::setAlpha, Range{0, 1})
      .Add("interactable", &WidgetGroup::interactable, &WidgetGroup::setInteractable)
      .Add("blocksPointer", &WidgetGroup::blocksPointer, &WidgetGroup::setBlocksPointer)
      .Add("ignoreParentGroups", &WidgetGroup::ignoreParentGroups, &WidgetGroup::setIgnoreParentGroups);
}

// Image, RawImage and Text take these fields in through Base<Graphic>(), so a field added here
// appears in all three. The shader belongs to the graphic's material and has no accessor pair on
// Graphic to point at, hence the lambdas. The getter's deduced return type drops any reference, so
// it yields a string of its own.
void Graphic::DeclareFields(FieldList<Graphic>& fields) {
  fields.Add("color", &Graphic::color, &Graphic::setColor)
      .Add("receivesPointer", &Graphic::receivesPointer, &Graphic::setReceivesPointer)
      .Add(
          "shader", [](const Graphic& graphic) { return graphic.material().shader(); },
          [](Graphic& graphic, std::string shader) { graphic.material().setShader(std::move(shader)); });
}

// The field is called "imageType" although the accessors are type and setType; the string is what
// counts as the field's name, so the two can't be aligned by renaming the string alone.
void Image::DeclareFields(FieldList<Image>& fields) {
  fields.Base<Graphic>()
      .Add("sprite", &Image::sprite, &Image::setSprite)
      .Add("imageType", &Image::type, &Image::setType)
      .Add("fillMethod", &Image::fillMethod, &Image::setFillMethod)
      .Add("fillAmount", &Image::fillAmount, &Image::setFillAmount, Range{0, 1})
      .Add("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect);
}

// Plain data members with no setter, since the four numbers have no rule to keep among themselves.
// Declaring them gives UvRect a field list of its own, for use as the value of RawImage's uvRect
// field.
void RawImage::UvRect::DeclareFields(FieldList<UvRect>& fields) {
  fields.Add("x", &UvRect::x).Add("y", &UvRect::y).Add("width", &UvRect::width).Add("height", &UvRect::height);
}

// uvRect is a single field here: setUvRect receives the whole struct and not its four numbers one
// by one.
void RawImage::DeclareFields(FieldList<RawImage>& fields) {
  fields.Base<Graphic>()
      .Add("texture", &RawImage::texture, &RawImage::setTexture)
      .Add("uvRect", &RawImage::uvRect, &RawImage::setUvRect);
}

// The shown characters and links depend on both text and richText, so both must go through their
// setters and not straight into the members. The lower bound of fontSize agrees with setFontSize,
// which turns 0 or less into 1; the upper bound of 1000 stands in this range alone, as the setter
// itself keeps a larger size.
void Text::DeclareFields(FieldList<Text>& fields) {
  fields.Base<Graphic>()
      .Add("text", &Text::text, &Text::setText)
      .Add("font", &Text::font, &Text::setFont)
      .Add("fontMaterial", &Text::fontMaterial, &Text::setFontMaterial)
      .Add("fontSize", &Text::fontSize, &Text::setFontSize, Range{1, 1000})
      .Add("richText", &Text::richText, &Text::setRichText)
      .Add("alignment", &Text::alignment, &Text::setAlignment)
      .Add("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing);
}

void Selectable::DeclareFields(FieldList<Selectable>& fields) {
  fields.Add("interactable", &Selectable::interactable, &Selectable::setInteractable)
      .Add("targetGraphic", RefGetter(&Selectable::targetGraphic), RefSetter(&Selectable::setTargetGraphic));
}

// A button adds no field to Selectable's. Its click listeners are not among the fields, so code
// has to add them.
void Button::DeclareFields(FieldList<Button>& fields) { fields.Base<Selectable>(); }

// "graphic" is a second reference beside the "targetGraphic" inherited from Selectable; the two
// names must stay distinct. isOn uses the setter without notification, so that loading a toggle
// doesn't run its listeners.
void Toggle::DeclareFields(FieldList<Toggle>& fields) {
  fields.Base<Selectable>()
      .Add("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
      .Add("graphic", RefGetter(&Toggle::graphic), RefSetter(&Toggle::setGraphic));
}

// As with Toggle, the silent setter keeps a loaded text from looking like typed input to
// listeners.
void InputField::DeclareFields(FieldList<InputField>& fields) {
  fields.Base<Selectable>().Add("text", &InputField::text, &InputField::SetTextWithoutNotify);
}

// The limits and the whole-number flag are applied together by Configure, so each of the three
// lambdas passes its new value along with the two the slider already holds. A file giving minValue
// 10 and then maxValue 20 calls Configure first with 10 and the old maximum, then with 10 and 20;
// Configure can therefore meet a minimum above the maximum in between. The lambdas may read the
// underscored members because they are written inside a member function of Slider.
void Slider::DeclareFields(FieldList<Slider>& fields) {
  fields.Base<Selectable>()
      .Add("minValue", &Slider::minValue,
           [](Slider& s, float value) { s.Configure(value, s.maxValue_, s.wholeNumbers_, false); })
      .Add("maxValue", &Slider::maxValue,
           [](Slider& s, float value) { s.Configure(s.minValue_, value, s.wholeNumbers_, false); })
      .Add("wholeNumbers", &Slider::wholeNumbers,
           [](Slider& s, bool value) { s.Configure(s.minValue_, s.maxValue_, value, false); })
      .Add("value", &Slider::value, &Slider::SetValueWithoutNotify);
}

// viewport reads the stored member itself where content goes through its getter; both are set by
// pointer. No scroll position is declared, as that follows from where the content's rectangle
// lies.
void ScrollView::DeclareFields(FieldList<ScrollView>& fields) {
  fields.Add("content", RefGetter(&ScrollView::content), RefSetter(&ScrollView::setContent))
      .Add("viewport", [](const ScrollView& scroll) { return scroll.viewport_; },
           RefSetter(&ScrollView::setViewport))
      .Add("horizontal", &ScrollView::horizontal, &ScrollView::setHorizontal)
      .Add("vertical", &ScrollView::vertical, &ScrollView::setVertical)
      .Add("movementType", &ScrollView::movementType, &ScrollView::setMovementType);
}

// Like UvRect, plain numbers without setters; the group receives them together through setPadding.
void Padding::DeclareFields(FieldList<Padding>& fields) {
  fields.Add("left", &Padding::left).Add("right", &Padding::right).Add("top", &Padding::top).Add("bottom", &Padding::bottom);
}

// The part shared by rows, columns and grids. Spacing is left to the derived groups because its
// type differs: one number for a row or column, a pair for a grid.
void LayoutGroup::DeclareFields(FieldList<LayoutGroup>& fields) {
  fields.Add("padding", &LayoutGroup::padding, &LayoutGroup::setPadding)
      .Add("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::setChildAlignment);
}

void LinearLayoutGroup::DeclareFields(FieldList<LinearLayoutGroup>& fields) {
  fields.Base<LayoutGroup>()
      .Add("spacing", &LinearLayoutGroup::spacing, &LinearLayoutGroup::setSpacing)
      .Add("controlChildWidth", &LinearLayoutGroup::controlChildWidth, &LinearLayoutGroup::setControlChildWidth)
      .Add("controlChildHeight", &LinearLayoutGroup::controlChildHeight, &LinearLayoutGroup::setControlChildHeight);
}

// Adds no field, but needs its own function: the inherited one takes a FieldList of
// LinearLayoutGroup, which is a different type.
void HorizontalLayoutGroup::DeclareFields(FieldList<HorizontalLayoutGroup>& fields) {
  fields.Base<LinearLayoutGroup>();
}

void VerticalLayoutGroup::DeclareFields(FieldList<VerticalLayoutGroup>& fields) { fields.Base<LinearLayoutGroup>(); }

// constraint and constraintCount arrive through separate setters, so for a moment during loading
// the grid can hold the new mode with the old count.
void GridLayoutGroup::DeclareFields(FieldList<GridLayoutGroup>& fields) {
  fields.Base<LayoutGroup>()
      .Add("cellSize", &GridLayoutGroup::cellSize, &GridLayoutGroup::setCellSize)
      .Add("spacing", &GridLayoutGroup::spacing, &GridLayoutGroup::setSpacing)
      .Add("constraint", &GridLayoutGroup::constraint, &GridLayoutGroup::setConstraint)
      .Add("constraintCount", &GridLayoutGroup::constraintCount, &GridLayoutGroup::setConstraintCount);
}


}  // namespace ui
}  // namespace engine
