/*
 * Lists the render components and assets under one library name, through a callback that
 * RegisterLibrary is given, so that files can name them.
 */
#include "platform/render/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Particles.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/VideoPlayer.h"

namespace engine::render {

void RegisterTypes() {
  RegisterLibrary("platform_render", [](LibraryTypes& types) {
    // Renderer is not listed itself: it is the base whose fields PlainRenderer and SkinnedRenderer
    // take in through Base.
    types.Component<Camera>()
        .Component<Light>()
        .Component<MeshHolder>()
        .Component<ParticleEffect>()
        .Component<Trail>()
        .Component<Line>()
        .Component<PlainRenderer>()
        .Component<SkinnedRenderer>()
        .Component<VideoPlayer>();
    types.Asset<Shader>().Asset<Material>().Asset<Mesh>().Asset<Texture>().Asset<Sprite>();
  });
}

}  // namespace engine::render
