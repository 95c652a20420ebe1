/*
 * Accepts text that toInt16 turns into a number. An empty box or a lone minus stays Intermediate
 * so typing can go on.
 */
#include "app/widgets/int16_validator.h"

#include "app/widgets/digits.h"
#include "domain/plain_text.h"

namespace qudrim::app {

QValidator::State Int16Validator::validate(QString& input, int&) const
{
    if (input.isEmpty() || input == QLatin1String("-"))
        return Intermediate;
    for (qsizetype i = 0; i < input.size(); ++i) {
        // A minus is allowed only as the first character.
        if (!isAsciiDigit(input[i]) && !(input[i] == QLatin1Char('-') && i == 0))
            return Invalid;
    }
    return toInt16(input.toStdString()) ? Acceptable : Invalid;
}

}  // namespace qudrim::app
