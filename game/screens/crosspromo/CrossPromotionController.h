#pragma once
// CrossPromotionController: a scene component holding a list of promoted apps and a download
// action. DownloadAPP opens the publisher's page in the store whatever address it is given.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

class CrossPromotionController : public engine::Component {
 public:
  // One promoted app.
  struct APP {
    engine::AssetRef<engine::render::Sprite> _gameIcon;
    std::string _gameUrlIOS;
    std::string gameUrlGoogle;
    std::string _crossEventIOS;
    std::string _crossEventGoogle;

    static void DeclareFields(engine::FieldList<APP>& fields) {
      fields.Add("_gameIcon", &APP::_gameIcon)
          .Add("_gameUrlIOS", &APP::_gameUrlIOS)
          .Add("gameUrlGoogle", &APP::gameUrlGoogle)
          .Add("_crossEventIOS", &APP::_crossEventIOS)
          .Add("_crossEventGoogle", &APP::_crossEventGoogle);
    }
  };

  static constexpr std::string_view kDownloadPage = "https://play.google.com/store/apps/developer?id=Quillmoor+Games";

  static void DeclareFields(engine::FieldList<CrossPromotionController>& fields) {
    fields.Add("staticIcon", &CrossPromotionController::staticIcon)
        .Add("downloadButton", &CrossPromotionController::downloadButton)
        .Add("apps", &CrossPromotionController::apps);
  }

  // Opens kDownloadPage; `url` is not used.
  void DownloadAPP(const std::string& url);

  engine::Ref<engine::ui::Image> staticIcon;
  engine::Ref<engine::ui::Button> downloadButton;
  std::vector<APP> apps;
};
