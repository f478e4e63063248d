// systemErrorText: the French reason for a system error number.
#pragma once

#include <QString>

// What the user reads for an errno value, in French whatever the process's locale: the C
// library's own text follows that locale, not the program's language. A number without a
// sentence of its own gives a general one with the number.
QString systemErrorText(int errorNumber);
