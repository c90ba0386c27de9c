#pragma once

#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "toolkit/SaveLoad/SaveRecordTraits.h"
#include "toolkit/SaveLoad/StrictRecordReading.h"

namespace Quillmere::Toolwright::SaveLoad {

/// Base of every storage back end: records are kept one per string id. Where they live and how
/// they are encoded is the derived classes' business; this class turns a typed record into a
/// tree of values (nlohmann::json) and back, so every encoding is type-checked the same way.
///
/// No operation throws: failures are logged and reported through the result (false, or the
/// record type's empty value `T{}`). Main thread only.
class ReadWriteData {
public:
    virtual ~ReadWriteData() = default;

    /// True when at least one record has been written (and not all deleted).
    virtual bool HasWrittenData() const = 0;

    /// Stores `data` under `id`, replacing any earlier record of that id. False (logged) when
    /// the record could not be converted or stored; the earlier record is then left intact.
    template <class T>
    bool WriteData(const std::string& id, const T& data) {
        const std::string typeName = SaveRecordTraits<T>::TypeName();
        nlohmann::json tree;
        try {
            tree = data;
        } catch (const std::exception& error) {
            ReportConversionFailure(id, typeName, error.what());
            return false;
        }
        return WriteRecord(id, typeName, tree);
    }

    /// The record stored under `id`, or `T{}` (logged) when there is none, when the stored
    /// data is damaged, when it holds another record type, or when one of its numbers or bools
    /// does not fit its field exactly (out of range, a fraction for an integer, a bool for a
    /// number).
    template <class T>
    T ReadData(const std::string& id) {
        const std::string typeName = SaveRecordTraits<T>::TypeName();
        std::optional<nlohmann::json> tree = ReadRecord(id, typeName);
        if (!tree.has_value()) {
            return T{};
        }
        T record{};
        try {
            PrepareNumbersForConversion(*tree);
            record = tree->template get<T>();
            std::string reason;
            nlohmann::json back(record);
            const bool kept = RecordKeepsEveryValue(*tree, back, reason);
            ReleaseTree(back);
            if (!kept) {
                ReportConversionFailure(id, typeName, reason.c_str());
                record = T{};
            }
        } catch (const std::exception& error) {
            ReportConversionFailure(id, typeName, error.what());
            record = T{};
        }
        ReleaseTree(*tree);
        return record;
    }

    /// Removes the record of `id`. True when it existed and was removed; false (logged) else.
    virtual bool DeleteData(const std::string& id) = 0;

protected:
    /// Stores one record tree tagged with its type name; false (logged) on failure.
    virtual bool WriteRecord(const std::string& id, const std::string& typeName,
                             const nlohmann::json& record) = 0;
    /// The record tree of `id` if it exists, decodes and carries `typeName`; logs otherwise.
    virtual std::optional<nlohmann::json> ReadRecord(const std::string& id,
                                                     const std::string& typeName) = 0;

private:
    static void ReportConversionFailure(const std::string& id, const std::string& typeName,
                                        const char* reason);
};

}  // namespace Quillmere::Toolwright::SaveLoad
