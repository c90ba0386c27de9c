/*
 * Turns a JSON value tree into a framed, checksummed block of bytes and back. Serialize has a
 * recursive Writer encode the tree into its own buffer first, because the frame around it needs
 * the payload's length and checksum. Deserialize goes the other way with two Readers: one walks
 * the frame, and only when length and checksum agree does a second one, holding the real memory
 * budget, build the tree. Writer and Reader mirror each other tag by tag and share the depth
 * limit, so a change to one side's layout needs the same change on the other. Failures return
 * false up the recursion, with the error text set where the problem was met.
 */
#include "toolkit/SaveLoad/BinaryRecordFormatter.h"

#include "toolkit/SaveLoad/StrictRecordReading.h"

#include <array>
#include <cstring>

namespace Quillmere::Toolwright::SaveLoad {
namespace {

constexpr std::array<char, 4> Magic = {'Q', 'T', 'W', 'S'};
// Compared for equality when reading, so raising it makes files with the old number unreadable
// unless Deserialize learns to accept both.
constexpr uint8_t FormatVersion = 1;

// These numbers are stored in files: renumbering or reusing one changes what existing saves decode
// to.
enum class Tag : uint8_t {
    Null = 0,
    False = 1,
    True = 2,
    Int = 3,
    Unsigned = 4,
    Float = 5,
    String = 6,
    List = 7,
    Record = 8,
};

// The common reflected CRC-32, one table lookup per byte. The table is built on the first call,
// and initialisation of a local static is thread-safe. Empty input gives 0, since the initial and
// final inversions cancel out.
uint32_t Crc32(std::span<const std::byte> bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1u) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            }
            entries[i] = value;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const std::byte b : bytes) {
        crc = table[(crc ^ static_cast<uint8_t>(b)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Appends to a vector it doesn't own, which must outlive it. It keeps no position, so the owner
// may also append to the vector directly between calls.
class Writer {
public:
    explicit Writer(std::vector<std::byte>& out) : _out(out) {}

    void Byte(uint8_t value) { _out.push_back(static_cast<std::byte>(value)); }
    void U32(uint32_t value) { LittleEndian(value, 4); }
    void U64(uint64_t value) { LittleEndian(value, 8); }
    // The prefix counts bytes, not characters, and no terminator follows: "ab" becomes 02 00 00 00
    // 61 62.
    void Text(const std::string& text) {
        U32(static_cast<uint32_t>(text.size()));
        for (const char c : text) {
            _out.push_back(static_cast<std::byte>(c));
        }
    }

    // Writes the tag, then the content, recursing into lists and records. The root has depth 0, so
    // depth 64 still passes and 65 is refused. On failure the output keeps whatever was already
    // written, so the caller must drop it.
    bool Value(const nlohmann::json& value, int depth, std::string& error) {
        if (depth > BinaryRecordFormatter::MaxDepth) {
            error = "запись вложена глубже допустимого";
            return false;
        }
        switch (value.type()) {
            case nlohmann::json::value_t::null:
                Byte(static_cast<uint8_t>(Tag::Null));
                return true;
            case nlohmann::json::value_t::boolean:
                Byte(static_cast<uint8_t>(value.get<bool>() ? Tag::True : Tag::False));
                return true;
            case nlohmann::json::value_t::number_integer:
                Byte(static_cast<uint8_t>(Tag::Int));
                // The cast keeps the two's complement bits, so -1 is stored as eight FF bytes and
                // Reader's cast back restores it. Unsigned numbers have their own tag because
                // values above the int64 maximum would otherwise come back negative.
                U64(static_cast<uint64_t>(value.get<int64_t>()));
                return true;
            case nlohmann::json::value_t::number_unsigned:
                Byte(static_cast<uint8_t>(Tag::Unsigned));
                U64(value.get<uint64_t>());
                return true;
            case nlohmann::json::value_t::number_float: {
                Byte(static_cast<uint8_t>(Tag::Float));
                const double number = value.get<double>();
                uint64_t bits = 0;
                // Copying the bit pattern instead of converting to text brings every double back
                // exactly, negative zero included.
                std::memcpy(&bits, &number, sizeof bits);
                U64(bits);
                return true;
            }
            case nlohmann::json::value_t::string:
                Byte(static_cast<uint8_t>(Tag::String));
                Text(value.get_ref<const std::string&>());
                return true;
            case nlohmann::json::value_t::array:
                Byte(static_cast<uint8_t>(Tag::List));
                // The count goes before the elements so the reader can check and reserve up front.
                // An empty list is just its tag and four zero bytes.
                U32(static_cast<uint32_t>(value.size()));
                for (const nlohmann::json& element : value) {
                    if (!Value(element, depth + 1, error)) {
                        return false;
                    }
                }
                return true;
            case nlohmann::json::value_t::object:
                Byte(static_cast<uint8_t>(Tag::Record));
                U32(static_cast<uint32_t>(value.size()));
                // The library's default object type is sorted by key, so equal records give equal
                // bytes whatever order their fields were added in. Keys carry no tag, as they can
                // only be text.
                for (const auto& [key, element] : value.items()) {
                    Text(key);
                    if (!Value(element, depth + 1, error)) {
                        return false;
                    }
                }
                return true;
            default:
                error = "значение такого вида не сохраняется";
                return false;
        }
    }

private:
    void LittleEndian(uint64_t value, int bytes) {
        // Shifting, rather than copying memory, fixes the byte order on any host: 0x0102 written
        // as four bytes is 02 01 00 00.
        for (int i = 0; i < bytes; ++i) {
            _out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFFu));
        }
    }

    std::vector<std::byte>& _out;
};

// Walks a byte view it doesn't own. The position must never pass the end, or the subtraction in
// Remaining() would wrap and defeat the length checks built on it. The budget is this reader's own
// copy, shared by all levels of one Value recursion.
class Reader {
public:
    Reader(std::span<const std::byte> bytes, DecodeBudget budget)
        : _bytes(bytes), _budget(budget) {}

    size_t Remaining() const { return _bytes.size() - _position; }

    bool Byte(uint8_t& value) {
        if (Remaining() < 1) {
            return false;
        }
        value = static_cast<uint8_t>(_bytes[_position++]);
        return true;
    }
    bool U32(uint32_t& value) {
        uint64_t wide = 0;
        if (!LittleEndian(wide, 4)) {
            return false;
        }
        value = static_cast<uint32_t>(wide);
        return true;
    }
    bool U64(uint64_t& value) { return LittleEndian(value, 8); }
    /// A length-prefixed text; the length is checked against what remains before allocating.
    bool Text(std::string& text, size_t limit) {
        uint32_t length = 0;
        // U32 has to run first: it moves past the prefix, so Remaining() then counts only the
        // bytes the text itself may use.
        if (!U32(length) || length > Remaining() || length > limit) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(_bytes.data() + _position), length);
        _position += length;
        return true;
    }
    // Does no check of its own: `length` must not exceed Remaining(). The result is a view into
    // the input, not a copy.
    std::span<const std::byte> Take(size_t length) {
        const std::span<const std::byte> part = _bytes.subspan(_position, length);
        _position += length;
        return part;
    }

    // Decodes one value into `value` in place. After a failure `value` may hold a partly built
    // tree, which the caller has to dispose of.
    bool Value(nlohmann::json& value, int depth, std::string& error) {
        if (depth > BinaryRecordFormatter::MaxDepth) {
            error = "запись вложена глубже допустимого";
            return false;
        }
        uint8_t tag = 0;
        if (!Byte(tag)) {
            error = "данные обрываются";
            return false;
        }
        uint64_t bits = 0;
        switch (static_cast<Tag>(tag)) {
            case Tag::Null:
                value = nullptr;
                return true;
            case Tag::False:
            case Tag::True:
                value = static_cast<Tag>(tag) == Tag::True;
                return true;
            case Tag::Int:
            case Tag::Unsigned:
            case Tag::Float:
                if (!U64(bits)) {
                    error = "данные обрываются";
                    return false;
                }
                if (static_cast<Tag>(tag) == Tag::Int) {
                    value = static_cast<int64_t>(bits);
                } else if (static_cast<Tag>(tag) == Tag::Unsigned) {
                    value = bits;
                } else {
                    double number = 0.0;
                    std::memcpy(&number, &bits, sizeof number);
                    value = number;
                }
                return true;
            case Tag::String: {
                std::string text;
                // The length is peeked, not consumed, so the string is paid for before Text
                // allocates it. With fewer than four bytes left the peek is skipped and Text
                // reports the failure. A huge bogus length may therefore be refused by the budget
                // before the range check sees it.
                if (Remaining() >= 4 &&
                    !_budget.Spend(DecodeBudget::StringValueCost(size_t{PeekU32()}))) {
                    error = DecodeBudget::Refusal;
                    return false;
                }
                if (!Text(text, Remaining())) {
                    error = "длина строки выходит за пределы файла";
                    return false;
                }
                value = std::move(text);
                return true;
            }
            case Tag::List: {
                uint32_t count = 0;
                // Every element takes at least its tag byte.
                if (!U32(count) || count > Remaining()) {
                    error = "длина списка выходит за пределы файла";
                    return false;
                }
                // Paid before the reserve below allocates. With 16-byte values, 100 elements need
                // 1600 bytes and are charged as a 1616-byte block, plus the list's own cost.
                if (!_budget.Spend(DecodeBudget::ListCost + DecodeBudget::ElementsCost(count))) {
                    error = DecodeBudget::Refusal;
                    return false;
                }
                value = nlohmann::json::array();
                nlohmann::json::array_t& list = value.get_ref<nlohmann::json::array_t&>();
                list.reserve(count);
                for (uint32_t i = 0; i < count; ++i) {
                    // Built in place, so a refused file's values all hang in one tree that
                    // is released value by value.
                    list.emplace_back();
                    if (!Value(list.back(), depth + 1, error)) {
                        return false;
                    }
                }
                return true;
            }
            case Tag::Record: {
                // The limit applies to what follows the count: with 12 bytes left, 12 / 5 allows
                // at most 2 entries.
                uint32_t count = 0;
                // Every entry takes at least a key length and a tag byte.
                if (!U32(count) || count > Remaining() / 5) {
                    error = "число полей выходит за пределы файла";
                    return false;
                }
                if (!_budget.Spend(DecodeBudget::RecordCost + count * DecodeBudget::EntryCost)) {
                    error = DecodeBudget::Refusal;
                    return false;
                }
                value = nlohmann::json::object();
                for (uint32_t i = 0; i < count; ++i) {
                    std::string key;
                    if (!Text(key, Remaining())) {
                        error = "длина имени поля выходит за пределы файла";
                        return false;
                    }
                    // Must come before value[key] below, which would return the existing entry and
                    // let the second value overwrite the first. The JSON text reader differs here:
                    // it keeps the last of repeated keys.
                    if (value.contains(key)) {
                        error = "поле повторяется";
                        return false;
                    }
                    // The entry's node was paid with the record; its key's text is paid here.
                    if (!_budget.Spend(DecodeBudget::TextCost(key.size()))) {
                        error = DecodeBudget::Refusal;
                        return false;
                    }
                    // Indexing inserts a null entry and returns a reference to it, so the child is
                    // decoded directly inside the parent's tree.
                    if (!Value(value[key], depth + 1, error)) {
                        return false;
                    }
                }
                return true;
            }
        }
        // Reached only for a tag byte outside the enum, since every case above returns.
        error = "неизвестный вид значения";
        return false;
    }

private:
    // Reads without moving the position or checking bounds; the caller must have seen at least
    // four bytes remaining.
    uint32_t PeekU32() const {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(static_cast<uint8_t>(_bytes[_position + i])) << (8 * i);
        }
        return value;
    }

    // Checks the whole width first, so a short read consumes nothing.
    bool LittleEndian(uint64_t& value, int bytes) {
        if (Remaining() < static_cast<size_t>(bytes)) {
            return false;
        }
        value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= static_cast<uint64_t>(static_cast<uint8_t>(_bytes[_position++])) << (8 * i);
        }
        return true;
    }

    std::span<const std::byte> _bytes;
    size_t _position = 0;
    DecodeBudget _budget;
};

}  // namespace

std::optional<std::vector<std::byte>> BinaryRecordFormatter::Serialize(const std::string& typeName,
                                                                       const nlohmann::json& record,
                                                                       std::string& error) const {
    // The same limit Deserialize applies, so a name accepted here can be read back.
    if (typeName.size() > MaxTypeNameLength) {
        error = "имя типа записи слишком длинное";
        return std::nullopt;
    }
    std::vector<std::byte> payload;
    if (!Writer(payload).Value(record, 0, error)) {
        return std::nullopt;
    }
    if (payload.size() > UINT32_MAX) {
        error = "запись слишком велика";
        return std::nullopt;
    }
    std::vector<std::byte> file;
    // The 17 bytes are magic 4, version 1, name length 4, payload length 4 and checksum 4. A null
    // record with a one-letter type name makes a 19-byte file.
    file.reserve(payload.size() + typeName.size() + 17);
    Writer writer(file);
    for (const char c : Magic) {
        writer.Byte(static_cast<uint8_t>(c));
    }
    writer.Byte(FormatVersion);
    writer.Text(typeName);
    writer.U32(static_cast<uint32_t>(payload.size()));
    // Goes into the same vector `writer` appends to, so the checksum written next lands right
    // after the payload.
    file.insert(file.end(), payload.begin(), payload.end());
    writer.U32(Crc32(payload));
    return file;
}

std::optional<BinaryRecordFormatter::Decoded> BinaryRecordFormatter::Deserialize(
    std::span<const std::byte> bytes, std::string& error) const {
    // This reader handles only the frame and spends no budget, so a zero file size will do.
    Reader reader(bytes, DecodeBudget(0));
    for (const char expected : Magic) {
        uint8_t actual = 0;
        if (!reader.Byte(actual) || actual != static_cast<uint8_t>(expected)) {
            error = "это не файл сохранения";
            return std::nullopt;
        }
    }
    uint8_t version = 0;
    if (!reader.Byte(version) || version != FormatVersion) {
        error = "неизвестная версия формата";
        return std::nullopt;
    }
    Decoded decoded;
    if (!reader.Text(decoded.typeName, MaxTypeNameLength)) {
        error = "повреждено имя типа записи";
        return std::nullopt;
    }
    uint32_t payloadLength = 0;
    uint32_t storedCrc = 0;
    // The test for four bytes comes before the subtraction, which would otherwise wrap. Equality
    // also refuses bytes after the checksum: a 1-byte payload needs exactly 5 bytes left.
    if (!reader.U32(payloadLength) || reader.Remaining() < 4 ||
        payloadLength != reader.Remaining() - 4) {
        error = "длина данных не совпадает с размером файла";
        return std::nullopt;
    }
    const std::span<const std::byte> payload = reader.Take(payloadLength);
    // The result can be ignored: the length check above left exactly four bytes.
    reader.U32(storedCrc);
    if (Crc32(payload) != storedCrc) {
        error = "контрольная сумма не совпадает";
        return std::nullopt;
    }
    // The budget follows the whole file's size, not the payload's. At the default factor of 16, a
    // 10,000-byte file gets 160,000 bytes, while files up to 4096 bytes get the 65,536 minimum.
    Reader payloadReader(payload, DecodeBudget(bytes.size(), _decodedBytesPerFileByte));
    if (!payloadReader.Value(decoded.record, 0, error)) {
        ReleaseTree(decoded.record);
        return std::nullopt;
    }
    // A matching checksum doesn't prove the payload is a single value, so leftover bytes are
    // refused here and the finished tree is released.
    if (payloadReader.Remaining() != 0) {
        error = "лишние байты после записи";
        ReleaseTree(decoded.record);
        return std::nullopt;
    }
    return decoded;
}

}  // namespace Quillmere::Toolwright::SaveLoad
