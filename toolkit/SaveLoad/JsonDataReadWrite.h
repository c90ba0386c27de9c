#pragma once

#include <string>

#include "toolkit/SaveLoad/LocalDataReadWrite.h"

namespace Quillmere::Toolwright::SaveLoad {

/// Local files "<id>.json", readable by people: one JSON object
/// {"Type": <record type name>, "Record": <the record>}. Like the binary back end it refuses a
/// file of another record type or one that does not parse, with an error line and the empty
/// value. Handy while developing, or for records a designer edits by hand.
class JsonDataReadWrite final : public LocalDataReadWrite {
public:
    /// Uses (and creates, if missing) <persistent data>/<dataFolderName>.
    explicit JsonDataReadWrite(const std::string& dataFolderName);

protected:
    bool WriteRecord(const std::string& id, const std::string& typeName,
                     const nlohmann::json& record) override;
    std::optional<nlohmann::json> ReadRecord(const std::string& id,
                                             const std::string& typeName) override;
};

}  // namespace Quillmere::Toolwright::SaveLoad
