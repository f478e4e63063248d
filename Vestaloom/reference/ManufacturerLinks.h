// The web and phone links of a manufacturer's after-sales data.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace ManufacturerLinks
{
// A link titled with the stored text, never with the address.
struct Link {
    QString title;
    QUrl address;
};
// The stored text as is when it holds "://", else behind "https://". Only web addresses are
// linked: any other scheme, like an address the parser rejects, gives no link.
std::optional<Link> web(const std::optional<QString>& stored);
// "tel:" and the numbers and plus signs of the stored text.
std::optional<Link> phone(const std::optional<QString>& stored);
} // namespace ManufacturerLinks
