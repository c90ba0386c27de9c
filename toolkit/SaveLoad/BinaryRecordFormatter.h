#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "toolkit/SaveLoad/DecodeBudget.h"

namespace Quillmere::Toolwright::SaveLoad {

/// Encodes one record tree, tagged with its type name, into bytes and back. The format
/// (little-endian throughout):
///
///     "QTWS"  format version (u8 = 1)
///     type-name length (u32), type name (UTF-8)
///     payload length (u32), payload, CRC-32 of the payload (u32)
///
/// The payload is one value: a tag byte, then null/false/true (nothing more), int64, uint64 or
/// float64 (8 bytes), string (u32 length + bytes), list (u32 count + values) or record (u32
/// count + count × (u32 key length + key + value)).
///
/// Decoding trusts nothing: every length and count is checked against the bytes that remain
/// before anything is allocated for it, nesting is limited to MaxDepth, and trailing bytes or a
/// checksum mismatch reject the file. What the decoded values take in memory is bounded too
/// (DecodeBudget). A rejected input yields no value and a reason.
class BinaryRecordFormatter {
public:
    static constexpr int MaxDepth = 64;
    static constexpr size_t MaxTypeNameLength = 1024;

    /// `decodedBytesPerFileByte`: the memory budget of decoding, per byte of the input.
    explicit BinaryRecordFormatter(size_t decodedBytesPerFileByte = DecodeBudget::BytesPerFileByte)
        : _decodedBytesPerFileByte(decodedBytesPerFileByte) {}

    struct Decoded {
        std::string typeName;
        nlohmann::json record;
    };

    /// The bytes of `record`; nullopt (with `error` set) for a tree deeper than MaxDepth or
    /// holding a value the format has no tag for.
    std::optional<std::vector<std::byte>> Serialize(const std::string& typeName,
                                                    const nlohmann::json& record,
                                                    std::string& error) const;

    /// The record in `bytes`; nullopt (with `error` set) when they are not a whole, intact file.
    std::optional<Decoded> Deserialize(std::span<const std::byte> bytes, std::string& error) const;

private:
    size_t _decodedBytesPerFileByte;
};

}  // namespace Quillmere::Toolwright::SaveLoad
