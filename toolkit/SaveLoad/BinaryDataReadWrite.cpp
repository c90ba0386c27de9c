/*
 * Turns a record into one checksummed binary file and back, leaving the bytes to the formatter and
 * the disk work to the base class. Writing goes from id check to encoding to atomic replacement,
 * so a record that cannot be encoded leaves the earlier save as it was. Reading runs the other way
 * and ends with a comparison of type names.
 */
#include "toolkit/SaveLoad/BinaryDataReadWrite.h"

#include <filesystem>

#include <spdlog/spdlog.h>

#include "toolkit/SaveLoad/SaveIds.h"
#include "toolkit/SaveLoad/StrictRecordReading.h"

namespace Quillmere::Toolwright::SaveLoad {

BinaryDataReadWrite::BinaryDataReadWrite(const std::string& dataFolderName)
    : LocalDataReadWrite(dataFolderName, ".save") {}

bool BinaryDataReadWrite::WriteRecord(const std::string& id, const std::string& typeName,
                                      const nlohmann::json& record) {
    if (!CheckId(id)) {
        return false;
    }
    const std::string path = GetFullFilePath(id);
    std::string error;
    const auto bytes = _formatter.Serialize(typeName, record, error);
    if (!bytes.has_value()) {
        spdlog::error("Не удалось записать файл. Путь - {}. Причина - {}.", path, error);
        return false;
    }
    return WriteFileAtomically(path, *bytes);
}

std::optional<nlohmann::json> BinaryDataReadWrite::ReadRecord(const std::string& id,
                                                              const std::string& typeName) {
    std::string path;
    const auto bytes = ReadSaveFile(id, path);
    // Nothing is logged here, because ReadSaveFile has already reported a bad id, a missing file
    // or a failed read.
    if (!bytes.has_value()) {
        return std::nullopt;
    }
    std::string error;
    auto decoded = _formatter.Deserialize(*bytes, error);
    if (!decoded.has_value()) {
        ReportUnreadableFile(path, error);
        return std::nullopt;
    }
    if (decoded->typeName != typeName) {
        ReleaseTree(decoded->record);
        ReportUnreadableFile(path, "в файле запись типа " + PrintableSaveId(decoded->typeName) +
                                       ", а запрошен тип " + typeName);
        return std::nullopt;
    }
    return std::move(decoded->record);
}

}  // namespace Quillmere::Toolwright::SaveLoad
