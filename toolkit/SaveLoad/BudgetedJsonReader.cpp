#include "toolkit/SaveLoad/BudgetedJsonReader.h"

#include <cstdint>
#include <vector>

#include "engine/core/JsonTextCheck.h"

namespace Quillmere::Toolwright::SaveLoad {
namespace {

using Json = nlohmann::json;

// The number of elements of every list in the text, in the order the lists open. Text that is
// not JSON may give wrong counts; the parse then fails anyway, and a count is never more than
// the bytes of the text.
std::vector<uint32_t> CountListElements(std::string_view text) {
    struct Open {
        bool list;
        size_t count;  // index into counts, for a list
        bool empty;
    };
    std::vector<uint32_t> counts;
    std::vector<Open> open;
    bool inString = false;
    const auto valueStarts = [&] {
        if (!open.empty() && open.back().list && open.back().empty) {
            open.back().empty = false;
            counts[open.back().count] = 1;
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                break;
            case '[':
                valueStarts();
                open.push_back({true, counts.size(), true});
                counts.push_back(0);
                break;
            case '{':
                valueStarts();
                open.push_back({false, 0, false});
                break;
            case ']':
            case '}':
                if (!open.empty()) {
                    open.pop_back();
                }
                break;
            case ',':
                if (!open.empty() && open.back().list) {
                    ++counts[open.back().count];
                }
                break;
            case '"':
                valueStarts();
                inString = true;
                break;
            default:
                valueStarts();
                break;
        }
    }
    return counts;
}

// The library's tree builder, with every value charged to the budget as it is made.
class Builder final : public nlohmann::json_sax<Json> {
public:
    Builder(Json& root, DecodeBudget& budget, const std::vector<uint32_t>& counts)
        : _root(root), _budget(budget), _counts(counts) {}

    bool Refused() const { return _refused; }

    bool null() override { return Add(nullptr, 0); }
    bool boolean(bool value) override { return Add(value, 0); }
    bool number_integer(number_integer_t value) override { return Add(value, 0); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value, 0); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value, 0); }
    // Strings and keys are copied, not moved out of the reader's buffer: a copy is made to its
    // exact length, which is what the budget is charged.
    bool string(string_t& value) override {
        return Add(string_t(value), DecodeBudget::StringValueCost(value.size()));
    }
    bool binary(binary_t&) override { return false; }  // JSON text has none

    bool start_object(std::size_t) override {
        Json* made = Add(Json::object(), DecodeBudget::RecordCost) ? _last : nullptr;
        if (made == nullptr) {
            return false;
        }
        _open.push_back(made);
        return true;
    }
    bool key(string_t& key) override {
        if (!Spend(DecodeBudget::EntryWithKeyCost(key.size()))) {
            return false;
        }
        // The last of repeated keys wins, as in the library's own reading.
        _entry = &_open.back()->get_ref<Json::object_t&>()[string_t(key)];
        return true;
    }
    bool end_object() override {
        _open.pop_back();
        return true;
    }

    bool start_array(std::size_t) override {
        const size_t count = _nextList < _counts.size() ? _counts[_nextList] : 0;
        ++_nextList;
        if (!Add(Json::array(), DecodeBudget::ListCost) ||
            !Spend(DecodeBudget::ElementsCost(count))) {
            return false;
        }
        _last->get_ref<Json::array_t&>().reserve(count);
        _open.push_back(_last);
        return true;
    }
    bool end_array() override {
        _open.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Spend(size_t bytes) {
        if (!_budget.Spend(bytes)) {
            _refused = true;
            return false;
        }
        return true;
    }

    // Puts `value` where the text has it: the root, the next element of the open list, or the
    // value of the key just read.
    template <class V>
    bool Add(V&& value, size_t cost) {
        if (!Spend(cost)) {
            return false;
        }
        if (_open.empty()) {
            if (!Spend(DecodeBudget::ValueCost)) {
                return false;
            }
            _root = Json(std::forward<V>(value));
            _last = &_root;
        } else if (_open.back()->is_array()) {
            Json::array_t& list = _open.back()->get_ref<Json::array_t&>();
            if (list.size() == list.capacity() && !Spend(list.size() * DecodeBudget::ValueCost)) {
                return false;  // more elements than counted: the growth is paid too
            }
            list.emplace_back(std::forward<V>(value));
            _last = &list.back();
        } else {
            *_entry = Json(std::forward<V>(value));
            _last = _entry;
        }
        return true;
    }

    Json& _root;
    DecodeBudget& _budget;
    const std::vector<uint32_t>& _counts;
    size_t _nextList = 0;
    std::vector<Json*> _open;
    Json* _entry = nullptr;
    Json* _last = nullptr;
    bool _refused = false;
};

}  // namespace

std::optional<nlohmann::json> BudgetedJsonReader::Read(std::string_view text, DecodeBudget& budget,
                                                       std::string& error) {
    if (const std::optional<Engine::JsonTextProblem> problem =
            Engine::FindJsonTextProblem(text, MaxDepth)) {
        error = text[problem->offset] == '\0'
                    ? "в файле нулевой байт (смещение " + std::to_string(problem->offset) + ")"
                    : "записи вложены глубже " + std::to_string(MaxDepth) + " уровней";
        return std::nullopt;
    }
    const std::vector<uint32_t> counts = CountListElements(text);
    if (!budget.Spend(counts.capacity() * sizeof(uint32_t))) {
        error = DecodeBudget::Refusal;
        return std::nullopt;
    }
    Json root;
    Builder builder(root, budget, counts);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception&) {
        parsed = false;
    }
    if (!parsed) {
        error = builder.Refused() ? DecodeBudget::Refusal : "файл не является записью JSON";
        return std::nullopt;
    }
    return root;
}

}  // namespace Quillmere::Toolwright::SaveLoad
