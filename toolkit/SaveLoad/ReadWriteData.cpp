/*
 * Logs failed conversions for the WriteData and ReadData templates, out of line, which keeps
 * spdlog out of the header.
 */
#include "toolkit/SaveLoad/ReadWriteData.h"

#include <spdlog/spdlog.h>

namespace Quillmere::Toolwright::SaveLoad {

void ReadWriteData::ReportConversionFailure(const std::string& id, const std::string& typeName,
                                            const char* reason) {
    spdlog::error("Не удалось преобразовать запись \"{}\" типа {}: {}", id, typeName, reason);
}

}  // namespace Quillmere::Toolwright::SaveLoad
