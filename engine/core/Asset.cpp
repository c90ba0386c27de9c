/*
 * Builds Asset's type record on first use and shares it afterwards.
 */
#include "engine/core/Asset.h"

namespace Engine {

const TypeInfo& Asset::StaticType() {
    static const TypeInfo type("Asset", nullptr, TypeInfo::Kind::Asset);
    return type;
}

}  // namespace Engine
