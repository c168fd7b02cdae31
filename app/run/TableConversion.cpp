#include "app/run/TableConversion.h"

#include "character/BuildCharacterFiles.h"

namespace pomvella {

Converter ConverterFor(CharacterTable table)
{
    return [table = std::move(table)](CharacterJob job) {
        job.table = table;
        return BuildCharacterFiles(job);
    };
}

}  // namespace pomvella
