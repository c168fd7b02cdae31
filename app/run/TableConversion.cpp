/*
 * Builds the run's converters: one that sets a given table on each job and reports its missing
 * rows, one over the built-in table.
 */
#include "app/run/TableConversion.h"

#include "character/BuildCharacterFiles.h"

namespace pomvella {

Converter ConverterFor(CharacterTable table)
{
    return [table = std::move(table)](CharacterJob job) {
        job.table = table;
        Conversion conversion;
        conversion.result = BuildCharacterFiles(job, conversion.rowsWithoutEntry);
        // Example: a three-row table missing all three sets noRowMade.
        conversion.noRowMade = conversion.rowsWithoutEntry.size() == table.rows.size();
        return conversion;
    };
}

Conversion ConvertWithBuiltInTable(const CharacterJob& job) { return Conversion{BuildCharacterFiles(job), {}, false}; }

Converter BuiltInConverter() { return &ConvertWithBuiltInTable; }

}  // namespace pomvella
