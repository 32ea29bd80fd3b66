#pragma once

#include "store/sale_record.h"

#include <QString>
#include <optional>
#include <vector>

// Sale.db read back as sales with their positions, for the tests and the crash driver to check what
// the commands wrote. The program itself reads the journal through salesjournal::readRecords.
namespace journalsales {

struct PositionedSale
{
    qint32 position;
    SaleRecord record;
};

// Every whole record, as stored. Nothing when the file is missing or unreadable.
std::optional<std::vector<PositionedSale>> read(const QString& dataDir);

} // namespace journalsales
