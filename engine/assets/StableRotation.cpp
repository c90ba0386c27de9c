#include "engine/assets/StableRotation.h"

#include <array>
#include <cstring>

namespace Engine::StableRotation {
namespace {

bool Same(const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A fixed order on the bits, so every member of a cycle picks the same representative.
bool Before(const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof a) < 0;
}

}  // namespace

glm::quat PreImage(const glm::quat& rotation) {
    constexpr size_t limit = 32;
    std::array<glm::quat, limit> trail;
    size_t count = 0;
    glm::quat current = glm::normalize(rotation);
    while (count < limit) {
        for (size_t i = 0; i < count; ++i) {
            if (!Same(trail[i], current)) {
                continue;
            }
            // trail[i..count) is the cycle; pick its smallest member and hand back the member
            // before it, whose normalisation gives exactly that member.
            size_t best = i;
            for (size_t j = i + 1; j < count; ++j) {
                if (Before(trail[j], trail[best])) {
                    best = j;
                }
            }
            return trail[best == i ? count - 1 : best - 1];
        }
        trail[count++] = current;
        current = glm::normalize(current);
    }
    return current;  // never seen in practice: give the plain normalised value
}

}  // namespace Engine::StableRotation
