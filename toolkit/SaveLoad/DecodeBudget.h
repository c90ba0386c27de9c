#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace Quillmere::Toolwright::SaveLoad {

/// The allocator's block for `bytes`: rounded to 16 bytes with 8 of its own, at least 32.
constexpr size_t HeapBlock(size_t bytes) {
    return std::max<size_t>(32, (bytes + 8 + 15) / 16 * 16);
}

/// How much memory the values decoded from one file may take: BytesPerFileByte times the
/// file's size (at least MinBytes). Lengths and counts are already checked against the bytes
/// left, but one byte of a file can stand for a 16-byte value, a string object or a map node;
/// without a bound a 64 MiB file of nulls would take gigabytes while it is decoded. The costs
/// are what the library's value tree takes on the heap: a value slot in its list (lists are
/// made to their exact size), a string's own block (and its text when too long to sit inside
/// it), a list's or a record's own block, and a record entry's map node with its key; each
/// block as the allocator rounds it (HeapBlock).
class DecodeBudget {
public:
    static constexpr size_t BytesPerFileByte = 16;
    static constexpr size_t MinBytes = 64 * 1024;

    /// A text of `length` bytes held in a std::string already paid for: nothing while it fits
    /// the string's own buffer (15 bytes), else its block.
    static constexpr size_t TextCost(size_t length) {
        return length > 15 ? HeapBlock(length + 1) : 0;
    }

    static constexpr size_t ValueCost = sizeof(nlohmann::json);
    static constexpr size_t StringCost = HeapBlock(sizeof(std::string));
    static constexpr size_t ListCost = HeapBlock(sizeof(nlohmann::json::array_t));
    static constexpr size_t RecordCost = HeapBlock(sizeof(nlohmann::json::object_t));
    /// A map node: its links and color (32 bytes), the key's string and the value.
    static constexpr size_t EntryCost =
        HeapBlock(32 + sizeof(std::string) + sizeof(nlohmann::json));

    /// The element buffer of a list of `count` values, made to its exact size.
    static constexpr size_t ElementsCost(size_t count) {
        return count == 0 ? 0 : HeapBlock(count * ValueCost);
    }
    /// A string value of `length` bytes, and a record entry whose key has `length` bytes (the
    /// value slot of either is paid by its list, record entry or the root).
    static constexpr size_t StringValueCost(size_t length) { return StringCost + TextCost(length); }
    static constexpr size_t EntryWithKeyCost(size_t length) { return EntryCost + TextCost(length); }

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
