#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace Quillmere::Toolwright::SaveLoad {

/// How much memory the values decoded from one file may take: BytesPerFileByte times the
/// file's size (at least MinBytes). Lengths and counts are already checked against the bytes
/// left, but one byte of a file can stand for a 16-byte value, a string object or a map node;
/// without a bound a 64 MiB file of nulls would take gigabytes while it is decoded. The costs
/// follow the library's layout of a value tree, roughly.
class DecodeBudget {
public:
    static constexpr size_t BytesPerFileByte = 16;
    static constexpr size_t MinBytes = 64 * 1024;

    static constexpr size_t ValueCost = sizeof(nlohmann::json);
    static constexpr size_t StringCost = sizeof(std::string);
    static constexpr size_t ListCost = 3 * sizeof(void*);
    static constexpr size_t RecordCost = 48;
    static constexpr size_t EntryCost = sizeof(nlohmann::json) + sizeof(std::string) + 48;

    explicit DecodeBudget(size_t fileBytes, size_t bytesPerFileByte = BytesPerFileByte)
        : _left(std::max(MinBytes, fileBytes * bytesPerFileByte)) {}

    /// Takes `bytes` from what is left; false (taking nothing) once that is not enough.
    bool Spend(size_t bytes) {
        if (bytes > _left) {
            return false;
        }
        _left -= bytes;
        return true;
    }

    static constexpr const char* Refusal = "запись заняла бы в памяти слишком много места";

private:
    size_t _left;
};

}  // namespace Quillmere::Toolwright::SaveLoad
