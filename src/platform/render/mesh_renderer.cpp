/*
 * Binds each scene-file key to the member that holds it; a key renamed here no longer matches
 * scenes already written with it.
 */
#include "platform/render/mesh_renderer.hpp"

namespace wm {

WM_REGISTER_COMPONENT(MeshRenderer) {
  r.Field("model", &MeshRenderer::model)
      .Field("node", &MeshRenderer::node)
      .Field("offset", &MeshRenderer::offset)
      .Field("rotation", &MeshRenderer::rotation)
      .Field("scale", &MeshRenderer::scale)
      .Field("tint", &MeshRenderer::tint)
      .Field("switchLight", &MeshRenderer::switchLight)
      .Field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace wm
