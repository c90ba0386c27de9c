#pragma once

namespace Engine {

/// Something that holds GL names made from a copy it keeps on the CPU (a mesh, a texture), so
/// that it can make them again when the context that held them is gone.
class GpuResident {
public:
    /// The old names are gone with their context, unreleased; makes new ones in the current
    /// context from the CPU copy, if there were any.
    virtual void RemakeGpuCopy() = 0;

protected:
    ~GpuResident() = default;
};

}  // namespace Engine
