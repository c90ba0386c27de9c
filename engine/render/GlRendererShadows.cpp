#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/LightSelection.h"

// The shadow pass: the one spot light that casts shadows draws its casters' depth into the
// shadow map, which is redrawn only when the light or a caster moved.

namespace Engine {

namespace {

glm::mat4 SpotLightMatrix(const SpotLight& spot) {
    const glm::vec3 dir = glm::normalize(spot.Direction);
    const glm::vec3 up =
        std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 view = glm::lookAtLH(spot.Position, spot.Position + dir, up);
    // A little wider than the cone so the soft edge never samples outside the map.
    const float fov = glm::radians(std::clamp(spot.OuterConeDegrees + 4.0f, 1.0f, 170.0f));
    const glm::mat4 projection =
        glm::perspectiveLH_NO(fov, 1.0f, 0.05f, std::max(spot.Range, 0.1f));
    return projection * view;
}

}  // namespace

int GlRenderer::FindShadowCaster() const {
    const int count = std::min<int>(static_cast<int>(_lighting.SpotLights.size()), kMaxSpotLights);
    for (int i = 0; i < count; ++i) {
        if (_lighting.SpotLights[static_cast<std::size_t>(i)].CastsShadows) {
            return i;
        }
    }
    return -1;
}

void GlRenderer::DrawShadowPass(int spotIndex) {
    if (!EnsureShadowProgram()) {
        return;  // the map stays as cleared: nothing is in shadow
    }
    const glm::mat4 lightMatrix = SpotLightMatrix(_lighting.SpotLights[spotIndex]);
    // Maps clip space (-1..1) to texture space (0..1) for the lookup in the scene shader.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));

    // The map only depends on the light and the casters: when neither moved (a player standing
    // still, a lamp on a table) last frame's map is still right and the pass is skipped.
    // Only what the cone reaches can throw a shadow into it.
    const SpotLight& spot = _lighting.SpotLights[static_cast<std::size_t>(spotIndex)];
    _casters.clear();
    for (const DrawItem& item : _items) {
        if (!item.MaterialCopy.Translucent && !item.MaterialCopy.Unlit &&
            item.MaterialCopy.CastsShadows && SpotLightReaches(spot, item.Bounds)) {
            _casters.push_back(&item);
        }
    }
    std::vector<float>& key = _shadowKeyScratch;
    key.clear();
    key.insert(key.end(), glm::value_ptr(lightMatrix), glm::value_ptr(lightMatrix) + 16);
    for (const DrawItem* item : _casters) {
        key.push_back(static_cast<float>(item->MeshRef->GetNativeHandle()));
        key.push_back(static_cast<float>(item->MeshRef->GetIndexCount()));
        key.insert(key.end(), glm::value_ptr(item->Model), glm::value_ptr(item->Model) + 16);
    }
    if (key == _shadowKey) {
        _shadowFresh = false;
        return;
    }
    // A hand-held light sways a little every frame; redrawing the map every other frame then
    // halves the pass at the price of shadows one frame late. The matrix stays the one the map
    // was drawn with, so the stale map still lines up with the casters. Any caster moving, or
    // the light jumping, redraws at once.
    if (_shadowFresh && key.size() == _shadowKey.size() &&
        std::equal(key.begin() + 16, key.end(), _shadowKey.begin() + 16)) {
        float moved = 0.0f;
        for (int i = 0; i < 16; ++i) {
            moved = std::max(moved, std::abs(key[static_cast<std::size_t>(i)] -
                                             _shadowKey[static_cast<std::size_t>(i)]));
        }
        if (moved < 0.05f) {
            _shadowFresh = false;
            return;
        }
    }
    std::swap(_shadowKey, _shadowKeyScratch);
    _shadowFresh = true;
    _shadowMatrix = bias * lightMatrix;

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    _shadowProgram.Use();
    for (const DrawItem* item : _casters) {
        const glm::mat4 m = lightMatrix * item->Model;
        glUniformMatrix4fv(_shadowLightMatrixUniform, 1, GL_FALSE, glm::value_ptr(m));
        glBindVertexArray(item->MeshRef->GetNativeHandle());
        glDrawElements(GL_TRIANGLES, item->MeshRef->GetIndexCount(), GL_UNSIGNED_INT, nullptr);
        ++_frameStats.DrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace Engine
