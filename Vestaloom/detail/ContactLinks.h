// The addresses behind contact links (web site, e-mail, telephone) and how one is opened.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Every link the screens offer for a stored contact text is built here, so that a stored text can
// never hand the desktop an address it should not launch: a web link is http or https and nothing
// else, an e-mail link carries one plain address and no mail-client parameters, a telephone link
// carries only the dialable characters.

// The web address of a stored web site: the text as it stands when it holds "://", else
// "https://" in front of it. None when the text is empty, does not parse strictly, has no host, or
// names any scheme but http and https (file:, smb:, custom schemes …).
std::optional<QUrl> webSiteLink(const QString& stored);

// Whether a text is one plain e-mail address: exactly one "@" with text on both sides, and no
// white space, control character, "?", "&" or "#" (which would add mail-client parameters).
bool isPlainMailAddress(const QString& address);

// The "mailto:" address of a plain e-mail address, built as a URL and never by joining texts.
// None for anything else.
std::optional<QUrl> mailLink(const QString& address);

// The characters of a phone text that can be dialled: every Unicode numeric character and "+", in
// their order; blanks, dots, dashes, brackets and letters are dropped.
QString dialableNumber(const QString& phone);

// "tel:" followed by the dialable number (possibly nothing); none when that is no valid URL.
std::optional<QUrl> phoneLink(const QString& phone);

enum class LinkOpening { opened, copiedNumber, failed };

// Hands the link to the desktop (QDesktopServices::openUrl unless a test gives its own opener).
// A "tel:" link that nothing opens copies its number to the clipboard instead, so the user can
// still dial it by hand.
LinkOpening openContactLink(const QUrl& url, const std::function<bool(const QUrl&)>& opener = {});
