#pragma once

#include <string>

#include "toolkit/SaveLoad/BinaryRecordFormatter.h"
#include "toolkit/SaveLoad/LocalDataReadWrite.h"

namespace Quillmere::Toolwright::SaveLoad {

/// Local files "<id>.save" in the toolkit's own binary format (see BinaryRecordFormatter): each
/// file carries the record's type name and a checksum, so a file of another record type, a
/// damaged file or a foreign file is refused with an error line and reads as the empty value.
class BinaryDataReadWrite final : public LocalDataReadWrite {
public:
    /// Uses (and creates, if missing) <persistent data>/<dataFolderName>.
    explicit BinaryDataReadWrite(const std::string& dataFolderName);

protected:
    bool WriteRecord(const std::string& id, const std::string& typeName,
                     const nlohmann::json& record) override;
    std::optional<nlohmann::json> ReadRecord(const std::string& id,
                                             const std::string& typeName) override;

private:
    BinaryRecordFormatter _formatter;
};

}  // namespace Quillmere::Toolwright::SaveLoad
