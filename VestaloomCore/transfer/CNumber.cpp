// Reading and writing decimal numbers in C notation.
#include "transfer/CNumber.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace CNumber
{

namespace
{

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

std::optional<double> parse(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // strtod needs a terminated text; numbers are short, so copy.
    const std::string copy(text);
    char* end = nullptr;
    const double value = strtod_l(copy.c_str(), &end, cLocale());
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return value;
}

std::string plainText(double value)
{
    if (!std::isfinite(value))
        return {};
    // 1e308 written in full takes 309 digits; the fraction of the smallest subnormal 1074.
    char buffer[1100];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

} // namespace CNumber
