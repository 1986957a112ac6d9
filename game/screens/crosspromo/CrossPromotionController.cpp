/*
 * Sends every download request to the one page in kDownloadPage.
 */
#include "game/screens/crosspromo/CrossPromotionController.h"

#include "platform/engine/Application.h"

void CrossPromotionController::DownloadAPP(const std::string& /*url*/) {
  engine::Application::OpenURL(std::string(kDownloadPage));
}
