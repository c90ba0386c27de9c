/*
 * Keeps one set of component lists per world, in a registry keyed by the world's address. Of makes
 * a set when there is none, while Find makes nothing and may give null. The lists hold plain
 * pointers without owning them, so a component must leave before it is destroyed.
 */
#include "engine/render/RenderComponents.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace Engine {

namespace {

std::unordered_map<const World*, std::unique_ptr<RenderComponents>>& Registry() {
    static std::unordered_map<const World*, std::unique_ptr<RenderComponents>> registry;
    return registry;
}

template <class T>
void Erase(std::vector<T*>& list, T& item) {
    // From the back: a scene being unloaded disables its newest components first.
    const auto found = std::find(list.rbegin(), list.rend(), &item);
    if (found != list.rend()) {
        // A reverse iterator's base() lies one past its element, so stepping on once first gives
        // the element itself: found at index 2 of 5, index 2 is erased.
        list.erase(std::next(found).base());
    }
}

}  // namespace

RenderComponents& RenderComponents::Of(const World& world) {
    std::unique_ptr<RenderComponents>& entry = Registry()[&world];
    if (!entry) {
        entry = std::make_unique<RenderComponents>();
    }
    return *entry;
}

const RenderComponents* RenderComponents::Find(const World& world) {
    const auto found = Registry().find(&world);
    return found != Registry().end() ? found->second.get() : nullptr;
}

void RenderComponents::Add(MeshRenderer& renderer) {
    _renderers.push_back(&renderer);
    // RenderSystem compares this number with the one it saw last to know when its own records are
    // out of step.
    ++_renderersVersion;
}

void RenderComponents::Remove(MeshRenderer& renderer) {
    Erase(_renderers, renderer);
    ++_renderersVersion;
}

void RenderComponents::Add(Light& light) {
    _lights.push_back(&light);
}

void RenderComponents::Remove(Light& light) {
    Erase(_lights, light);
}

void RenderComponents::Add(Camera& camera) {
    _cameras.push_back(&camera);
}

void RenderComponents::Remove(Camera& camera) {
    Erase(_cameras, camera);
}

void RenderComponents::Add(RenderSettings& settings) {
    _settings.push_back(&settings);
}

void RenderComponents::Remove(RenderSettings& settings) {
    Erase(_settings, settings);
}

}  // namespace Engine
