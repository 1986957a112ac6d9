/*
 * Registers the widget components as one library, "platform_ui", through a callback that adds each
 * type to the chain.
 */
#include "platform/ui/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/MarkdownView.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine::ui {

void RegisterTypes() {
  RegisterLibrary("platform_ui", [](LibraryTypes& types) {
    // A new widget component has to be added to this chain to be registered with the library.
    // Selectable is not listed itself; the concrete widgets derived from it are: Button, Toggle,
    // Slider and InputField.
    types.Component<RectTransform>()
        .Component<Canvas>()
        .Component<WidgetGroup>()
        .Component<Image>()
        .Component<RawImage>()
        .Component<Text>()
        .Component<MarkdownView>()
        .Component<Button>()
        .Component<Toggle>()
        .Component<Slider>()
        .Component<InputField>()
        .Component<ScrollView>()
        .Component<PagedScrollView>()
        .Component<HorizontalLayoutGroup>()
        .Component<VerticalLayoutGroup>()
        .Component<GridLayoutGroup>()
        .Component<PointerRouter>();
  });
}

}  // namespace engine::ui
