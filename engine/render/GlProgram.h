#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

/// A linked GL program. Internal to the render layer; needs a current context.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; on failure logs the driver's message, returns false and stays empty.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    /// Sees the name and both sources of every program built from now on, before the driver
    /// does: for checks of the shading code beyond what this machine's driver accepts. An empty
    /// function stops it.
    using BuildObserver =
        std::function<void(const char* name, const char* vertexSource, const char* fragmentSource)>;
    static void ObserveBuilds(BuildObserver observer);
    void Use() const;
    /// -1 when the uniform does not exist or was optimised away (setting it then does nothing).
    int Uniform(const char* name) const;
    std::uint32_t GetName() const { return _program; }
    /// Forgets the program without deleting it, for a context that is gone (and took it along);
    /// the program is empty again and may be built anew.
    void Abandon() { _program = 0; }

private:
    std::uint32_t _program = 0;
};

}  // namespace Engine
