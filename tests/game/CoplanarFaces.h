#pragma once

// Finds faces of box meshes that lie in one plane, face the same way and overlap: the depth test
// cannot order them, so they flicker (z-fighting) as the view moves.

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class World;
}

namespace GrimhaldeTest {

/// One face of a box in world space: a rectangle around `Centre` spanned by the half axes.
struct BoxFace {
    std::string Owner;
    int Box = 0;  ///< faces of one box share this number
    glm::vec3 Centre{0.0f};
    glm::vec3 Normal{0.0f};
    glm::vec3 HalfU{0.0f};
    glm::vec3 HalfV{0.0f};
};

struct CoplanarOverlap {
    std::string First;
    std::string Second;
    glm::vec3 Normal{0.0f};
    float Area = 0.0f;  ///< square metres shared by the two faces
};

/// The six faces of a box of `size` (metres) placed by `model`.
std::vector<BoxFace> FacesOfBox(const std::string& owner, int box, const glm::mat4& model,
                                const glm::vec3& size);

/// The faces of every box drawn by an enabled mesh renderer of an active object.
std::vector<BoxFace> BoxFacesIn(const Engine::World& world);

/// Pairs of faces of different boxes closer than `tolerance` metres to one plane, facing the
/// same way and sharing more than `minArea` square metres. A face pressed flat against another
/// box (a wall's foot on the floor) is never seen and does not count.
std::vector<CoplanarOverlap> FindCoplanarOverlaps(const std::vector<BoxFace>& faces,
                                                  float tolerance = 0.0005f,
                                                  float minArea = 0.0001f);

std::string Describe(const CoplanarOverlap& overlap);

}  // namespace GrimhaldeTest
