#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

/// A GL program that keeps its name and sources, so that it can stay unbuilt until a draw or a
/// quiet frame asks for it, and be built again after its context is gone. Internal to the render
/// layer; building and using need a current context.
class GlProgram {
public:
    GlProgram() = default;
    /// Keeps the sources; nothing is built yet.
    GlProgram(std::string name, std::string vertexSource, std::string fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    /// Compiles and links the kept sources unless built already. On failure logs the driver's
    /// message once, returns false and stays unbuilt; later calls return false at once.
    bool Build();
    /// Keeps these sources and builds them (a program built before is deleted first).
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool IsBuilt() const { return _program != 0; }
    /// Known and neither built nor failed: a quiet frame may build it.
    bool IsPending() const { return _program == 0 && !_failed && !_vertex.empty(); }
    bool HasFailed() const { return _failed; }
    /// Its context is gone and the GL name with it: forgets the name without a GL call and
    /// clears a failure, keeping the sources, so that Build() makes it anew in the next context.
    void Abandon();
    const std::string& GetName() const { return _name; }

    /// Sees the name and both sources of every program built from now on, before the driver
    /// does: for checks of the shading code beyond what this machine's driver accepts. An empty
    /// function stops it.
    using BuildObserver =
        std::function<void(const char* name, const char* vertexSource, const char* fragmentSource)>;
    static void ObserveBuilds(BuildObserver observer);
    void Use() const;
    /// -1 when the uniform does not exist or was optimised away (setting it then does nothing).
    int Uniform(const char* name) const;
    std::uint32_t GetHandle() const { return _program; }

private:
    std::string _name;
    std::string _vertex;
    std::string _fragment;
    std::uint32_t _program = 0;
    bool _failed = false;
};

}  // namespace Engine
