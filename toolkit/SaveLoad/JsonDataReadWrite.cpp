/*
 * Wraps a record tree in an object beside its type name, writes it as indented text through the
 * base class's atomic replace, and on reading checks that wrapper before handing back the inner
 * tree. ReadData in ReadWriteData then converts the tree to the typed record. A failed step ends
 * in false or nullopt.
 */
#include "toolkit/SaveLoad/JsonDataReadWrite.h"

#include <filesystem>

#include <spdlog/spdlog.h>

#include "toolkit/SaveLoad/BudgetedJsonReader.h"
#include "toolkit/SaveLoad/DecodeBudget.h"
#include "toolkit/SaveLoad/SaveIds.h"
#include "toolkit/SaveLoad/StrictRecordReading.h"

namespace Quillmere::Toolwright::SaveLoad {

JsonDataReadWrite::JsonDataReadWrite(const std::string& dataFolderName)
    : LocalDataReadWrite(dataFolderName, ".json") {}

bool JsonDataReadWrite::WriteRecord(const std::string& id, const std::string& typeName,
                                    const nlohmann::json& record) {
    if (!CheckId(id)) {
        return false;
    }
    const std::string path = GetFullFilePath(id);
    std::string text;
    try {
        // Invalid UTF-8 in a string is replaced rather than refused, so a record always saves.
        text = nlohmann::json{{"Type", typeName}, {"Record", record}}.dump(
            2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& error) {
        spdlog::error("Не удалось записать файл. Путь - {}. Причина - {}.", path, error.what());
        return false;
    }
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::byte*>(text.data()), text.size()));
}

std::optional<nlohmann::json> JsonDataReadWrite::ReadRecord(const std::string& id,
                                                            const std::string& typeName) {
    std::string path;
    // ReadSaveFile logs its own failures, so nothing is reported here; it also fills path for the
    // error lines below.
    const auto bytes = ReadSaveFile(id, path);
    if (!bytes.has_value()) {
        return std::nullopt;
    }
    DecodeBudget budget(bytes->size());
    std::string why;
    std::optional<nlohmann::json> read = BudgetedJsonReader::Read(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), budget, why);
    if (!read) {
        ReportUnreadableFile(path, why);
        return std::nullopt;
    }
    nlohmann::json& file = *read;
    // A bare list such as [1, 2] parses too, so it is turned away here with a reason of its own.
    if (!file.is_object()) {
        ReleaseTree(file);
        ReportUnreadableFile(path, "файл не является записью JSON");
        return std::nullopt;
    }
    const auto type = file.find("Type");
    const auto record = file.find("Record");
    if (type == file.end() || !type->is_string() || record == file.end()) {
        ReleaseTree(file);
        ReportUnreadableFile(path, "в файле нет полей Type и Record");
        return std::nullopt;
    }
    if (type->get_ref<const std::string&>() != typeName) {
        // Reported before ReleaseTree because type points into file and would dangle once the tree
        // is emptied. The name found in the file is arbitrary text, hence PrintableSaveId.
        ReportUnreadableFile(path, "в файле запись типа " +
                                       PrintableSaveId(type->get<std::string>()) +
                                       ", а запрошен тип " + typeName);
        ReleaseTree(file);
        return std::nullopt;
    }
    // The explicit move is needed: *record is an element inside file, so a plain return would copy
    // the whole tree.
    return std::move(*record);
}

}  // namespace Quillmere::Toolwright::SaveLoad
