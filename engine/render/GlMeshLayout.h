#pragma once

namespace engine {

/// Describes MeshVertex (position, normal, uv, colour at attribute locations 0 to 3, as the mesh
/// shader reads them) for the vertex array and array buffer bound now. Internal to the renderer.
void describeMeshVertexLayout();

} // namespace engine
